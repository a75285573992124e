// Frame cost of whole headless runs: each benchmark plays one run and
// reports the median and worst update + draw time per frame as counters
// (the wall time of the run is the benchmark's own figure).
//
// To measure a route of your own, add a line to any bench file that
// includes bench/bench_support.h:
//   WR_FRAME_BENCHMARK(ShellMap, "shell_map.txt", 1024, 768);
// The script is looked up in tests/routes/.
#include "bench/bench_support.h"

using benchsupport::runFrameBenchmark;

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
