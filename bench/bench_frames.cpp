// Frame cost of whole headless runs: each benchmark plays one run and
// reports the median and worst update + draw time per frame as counters
// (the wall time of the run is the benchmark's own figure).
//
// To measure a route of your own, add a line to any bench file:
//   WR_FRAME_BENCHMARK(ShellMap, "shell_map.txt", 1024, 768);
// The script is looked up in tests/routes/.
#include <benchmark/benchmark.h>

#include <string>

#include "desktop/FrameHarness.h"

namespace {

std::string routesDir() {
    std::string here = __FILE__;
    const size_t slash = here.rfind('/');
    here = slash == std::string::npos ? std::string(".") : here.substr(0, slash);
    return here + "/../tests/routes/";
}

void runFrameBenchmark(benchmark::State& state, const std::string& script, int w, int h, double seconds) {
    const std::string path = script.empty() ? std::string() : routesDir() + script;
    desk::FrameRun last;
    for (auto _ : state) {
        last = desk::runFramesHeadless(desk::frameRunOptions(path, w, h, seconds));
        if (!last.ok) {
            state.SkipWithError(last.error.c_str());
            return;
        }
    }
    state.counters["frames"] = last.frames.count;
    state.counters["medianMs"] = last.frames.medianMs;
    state.counters["worstMs"] = last.frames.worstMs;
    state.counters["gameSeconds"] = last.gameSeconds;
    state.SetLabel(last.lastScene);
}

}  // namespace

#define WR_FRAME_BENCHMARK(name, script, w, h)                                                            \
    static void BM_Frames_##name(benchmark::State& state) { runFrameBenchmark(state, script, w, h, -1); } \
    BENCHMARK(BM_Frames_##name)->Unit(benchmark::kMillisecond)->Iterations(1)

// Start-up, the router and the main screen's intro, with nothing touched.
static void BM_Frames_MainScreenIdle(benchmark::State& state) {
    runFrameBenchmark(state, "", int(state.range(0)), int(state.range(1)), 6.0);
}
BENCHMARK(BM_Frames_MainScreenIdle)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
