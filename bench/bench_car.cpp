// Frame cost of the car tool games while their routes play: the level-13,
// level-14 and level-16 scripts from the level map through the tyre repair,
// the dent and scratch repair and the car wash. Headless at 1024x768; each
// benchmark reports the median and worst frame of its scene.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

namespace {

// The seed the route tests play with.
constexpr uint32_t kRouteSeed = 3;

void BM_TyreRepairFrames(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level13_tyre.txt", "TyreRepair", kRouteSeed);
}
void BM_CarRepairLevel3Frames(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level14_dents.txt", "CarRepairLevel3", kRouteSeed);
}
void BM_CarWashLevel2Frames(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level16_wash.txt", "CarWashLevel2", kRouteSeed);
}

}  // namespace

BENCHMARK(BM_TyreRepairFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CarRepairLevel3Frames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CarWashLevel2Frames)->Unit(benchmark::kMillisecond)->Iterations(1);
