// Frame cost of the manicure, the fish spa and the pedicure while their
// routes play from the level map to Next, headless at 1024x768: median and
// worst update + draw per frame of each scene, over the frames in which it
// is the running scene (the map and the routers are left out).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

namespace {

using benchsupport::runSceneRoute;

void BM_Frames_ManicureGirlRoute(benchmark::State& state) {
    runSceneRoute(state, "level4_manicure_girl.txt", "Manicure_Girl", 4);
}
void BM_Frames_ManicureDaddyRoute(benchmark::State& state) {
    runSceneRoute(state, "level6_manicure_daddy.txt", "Manicure_Daddy", 6);
}
void BM_Frames_FishSpaGirlRoute(benchmark::State& state) {
    runSceneRoute(state, "level5_pedicure_girl.txt", "Pedicure_Leg_Part_Girl", 5);
}
void BM_Frames_PedicureGirlRoute(benchmark::State& state) {
    runSceneRoute(state, "level5_pedicure_girl.txt", "Pedicure_Girl", 5);
}
void BM_Frames_FishSpaDaddyRoute(benchmark::State& state) {
    runSceneRoute(state, "level7_pedicure_daddy.txt", "Pedicure_Leg_Part_Daddy", 7);
}
void BM_Frames_PedicureDaddyRoute(benchmark::State& state) {
    runSceneRoute(state, "level7_pedicure_daddy.txt", "Pedicure_Daddy", 7);
}

}  // namespace

BENCHMARK(BM_Frames_ManicureGirlRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_ManicureDaddyRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_FishSpaGirlRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_PedicureGirlRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_FishSpaDaddyRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_PedicureDaddyRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
