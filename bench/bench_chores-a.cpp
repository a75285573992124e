// Frame cost of the living room and the toilet while their routes play from
// the level map to Next, headless at 1024x768: median and worst update +
// draw per frame, counted only over the frames in which the scene itself runs
// (the map and the routers of the route are left out). The scene's first
// frame, where its pictures are loaded and first drawn, is reported apart.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

namespace {

void BM_Frames_LivingRoomRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "living_room.txt", "Leaving_Room_View");
}
void BM_Frames_ToiletRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "toilet.txt", "Toilet_View");
}

}  // namespace

BENCHMARK(BM_Frames_LivingRoomRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_ToiletRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
