// What the frame benchmarks share: where the route scripts are, the frame
// counters every benchmark reports, and whole-run benchmarks of a route.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "desktop/FrameHarness.h"
#include "desktop/FrameStats.h"

namespace benchsupport {

// A script in tests/routes/, found from this file so that the benchmarks run
// from any working directory.
inline std::string routePath(const std::string& name) {
    std::string here = __FILE__;
    const size_t slash = here.rfind('/');
    here = slash == std::string::npos ? std::string(".") : here.substr(0, slash);
    return here + "/../tests/routes/" + name;
}

// frames, medianMs and worstMs (each name after `prefix`), as every frame
// benchmark reports them.
inline void setFrameCounters(benchmark::State& state, const desk::FrameStatistics& f,
                             const std::string& prefix = "") {
    const bool bare = prefix.empty();
    state.counters[bare ? std::string("frames") : prefix + "Frames"] = double(f.count);
    state.counters[bare ? std::string("medianMs") : prefix + "MedianMs"] = f.medianMs;
    state.counters[bare ? std::string("worstMs") : prefix + "WorstMs"] = f.worstMs;
}

// The frame times the driver measured from frame `first` on.
inline std::vector<double> samplesSince(const desk::Driver& driver, size_t first) {
    const std::vector<double>& all = driver.frameStats().samples();
    return std::vector<double>(all.begin() + long(std::min(first, all.size())), all.end());
}

inline desk::FrameStatistics summarise(const std::vector<double>& samples) {
    desk::FrameStats stats;
    for (const double ms : samples) stats.add(ms);
    return stats.summary();
}

// The counters of the frames measured, or the benchmark skipped when there
// were none.
inline void reportFrames(benchmark::State& state, const std::vector<double>& samples) {
    if (samples.empty()) {
        state.SkipWithError("no frames were measured");
        return;
    }
    setFrameCounters(state, summarise(samples));
}

// Plays one headless run (a route script, or `seconds` of the game untouched
// when the script is empty) and reports its frames.
inline void runFrameBenchmark(benchmark::State& state, const std::string& script, int w, int h,
                              double seconds) {
    const std::string path = script.empty() ? std::string() : routePath(script);
    desk::FrameRun last;
    for (auto _ : state) {
        last = desk::runFramesHeadless(desk::frameRunOptions(path, w, h, seconds));
        if (!last.ok) {
            state.SkipWithError(last.error.c_str());
            return;
        }
    }
    setFrameCounters(state, last.frames);
    state.counters["gameSeconds"] = last.gameSeconds;
    state.SetLabel(last.lastScene);
}

}  // namespace benchsupport

// A whole route as one benchmark:
//   WR_FRAME_BENCHMARK(ShellMap, "shell_map.txt", 1024, 768);
#define WR_FRAME_BENCHMARK(name, script, w, h)                                            \
    static void BM_Frames_##name(benchmark::State& state) {                               \
        benchsupport::runFrameBenchmark(state, script, w, h, -1);                         \
    }                                                                                     \
    BENCHMARK(BM_Frames_##name)->Unit(benchmark::kMillisecond)->Iterations(1)
