// Frame cost of the car makeover while its route plays: the level-17 script
// from the level map through the five categories, a page flip, a seat
// unlocked behind a rewarded video, the finish and Next. Only the frames of
// the makeover itself count (median and worst).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

namespace {

void BM_MakeoverFrames(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level17_makeover.txt", "Car_Makeover", 3);
}

}  // namespace

BENCHMARK(BM_MakeoverFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
