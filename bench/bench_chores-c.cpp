// Frame cost of the ironing chapter while its route plays: the level-10
// script from the level map through the ironing stage and the wardrobe.
// Headless; each frame's update + draw time (as the driver measures it) is
// put down to the scene that was running in it, and each benchmark reports
// the median and worst frame of one scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "desktop/FrameHarness.h"

namespace {

struct SceneFrames {
    std::vector<double> samples;
    double worstAt = 0.0;  // game seconds of the worst frame
    std::string error;
};

// Plays the route once and keeps the frame times of the scene asked for.
SceneFrames playRouteFor(const std::string& sceneClass, int w, int h) {
    SceneFrames out;
    desk::DriverOptions options = desk::frameRunOptions(benchsupport::routePath("level10_ironing.txt"), w, h);
    options.startScene = 20;
    options.seed = 3;
    desk::Driver driver(options);
    if (!driver.start()) {
        out.error = driver.error();
        driver.shutdown();
        return out;
    }
    double worstMs = -1.0;
    while (!driver.isEnded()) {
        const double planned = driver.plannedSeconds();
        if (planned >= 0.0 && driver.gameTime() >= planned) break;
        const size_t before = driver.frameStats().count();
        driver.stepFrames(1);
        const std::vector<double>& all = driver.frameStats().samples();
        if (all.size() <= before || driver.runningSceneClass() != sceneClass) continue;
        if (all.back() > worstMs) {
            worstMs = all.back();
            out.worstAt = driver.gameTime();
        }
        out.samples.push_back(all.back());
    }
    driver.shutdown();
    if (out.samples.empty()) out.error = "the route never ran " + sceneClass;
    return out;
}

void runSceneBenchmark(benchmark::State& state, const std::string& sceneClass) {
    SceneFrames frames;
    for (auto _ : state) {
        frames = playRouteFor(sceneClass, int(state.range(0)), int(state.range(1)));
        if (!frames.error.empty()) {
            state.SkipWithError(frames.error.c_str());
            return;
        }
    }
    benchsupport::setFrameCounters(state, benchsupport::summarise(frames.samples));
    state.counters["worstAtS"] = frames.worstAt;
    state.SetLabel(sceneClass);
}

void BM_IroningStageFrames(benchmark::State& state) { runSceneBenchmark(state, "Ironing_Fun_View"); }
void BM_WardrobeStageFrames(benchmark::State& state) { runSceneBenchmark(state, "Ironing_Fun_Third_View"); }

}  // namespace

BENCHMARK(BM_IroningStageFrames)->Args({1024, 768})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WardrobeStageFrames)->Args({1024, 768})->Unit(benchmark::kMillisecond)->Iterations(1);
