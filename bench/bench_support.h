// What the frame benchmarks share: where the route scripts are, the frame
// counters every benchmark reports, and whole-run benchmarks of a route.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "desktop/FrameHarness.h"
#include "desktop/FrameStats.h"

namespace benchsupport {

// A script in tests/routes/, found from the source tree so that the
// benchmarks run from any working directory.
inline std::string routePath(const std::string& name) {
#ifdef WR_SOURCE_DIR
    return std::string(WR_SOURCE_DIR) + "/tests/routes/" + name;
#else
    std::string here = __FILE__;
    const size_t slash = here.rfind('/');
    here = slash == std::string::npos ? std::string(".") : here.substr(0, slash);
    return here + "/../tests/routes/" + name;
#endif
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

// A route from the level map (start 20) to Next, headless at 1024x768, with
// the frames counted only while the scene class runs (the map and the
// routers left out). The scene's first frame, where its pictures are loaded
// and first drawn, is reported apart, and so is the number of frames over
// one 60 Hz frame: on a busy host the worst frame is often the process
// waiting for a core, which that count makes visible.
inline void runSceneRoute(benchmark::State& state, const char* script, const char* sceneClass,
                          uint32_t seed = 11) {
    desk::FrameStats inScene;
    double firstMs = 0.0;
    for (auto _ : state) {
        desk::DriverOptions o = desk::frameRunOptions(routePath(script), 1024, 768);
        o.startScene = 20;
        o.seed = seed;
        desk::Driver driver(o);
        if (!driver.start()) {
            state.SkipWithError(driver.error().c_str());
            return;
        }
        inScene.clear();
        firstMs = 0.0;
        while (!driver.isEnded() &&
               (driver.plannedSeconds() < 0 || driver.gameTime() < driver.plannedSeconds())) {
            driver.stepFrames(1);
            const auto& samples = driver.frameStats().samples();
            if (samples.empty() || driver.runningSceneClass() != sceneClass) continue;
            if (inScene.count() == 0 && firstMs == 0.0) {
                firstMs = samples.back();
                continue;
            }
            inScene.add(samples.back());
        }
        driver.shutdown();
    }
    const desk::FrameStatistics s = inScene.summary();
    if (s.count == 0) {
        state.SkipWithError("the scene never ran");
        return;
    }
    setFrameCounters(state, s);
    state.counters["firstFrameMs"] = firstMs;
    int over = 0;
    for (const double ms : inScene.samples()) over += ms > 1000.0 / 60.0 ? 1 : 0;
    state.counters["framesOver16ms"] = over;
    state.SetLabel(sceneClass);
}

}  // namespace benchsupport

// A whole route as one benchmark:
//   WR_FRAME_BENCHMARK(ShellMap, "shell_map.txt", 1024, 768);
#define WR_FRAME_BENCHMARK(name, script, w, h)                    \
    static void BM_Frames_##name(benchmark::State& state) {       \
        benchsupport::runFrameBenchmark(state, script, w, h, -1); \
    }                                                             \
    BENCHMARK(BM_Frames_##name)->Unit(benchmark::kMillisecond)->Iterations(1)
