// Frame cost of the ironing chapter while its route plays: the level-10
// script from the level map through the ironing stage and the wardrobe.
// Headless; each frame's update + draw time (as the driver measures it) is
// put down to the scene that was running in it, and each benchmark reports
// the median and worst frame of one scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "desktop/FrameHarness.h"

namespace {

std::string routeScript() {
    std::string here = __FILE__;
    const size_t slash = here.rfind('/');
    here = slash == std::string::npos ? std::string(".") : here.substr(0, slash);
    return here + "/../tests/routes/level10_ironing.txt";
}

struct SceneFrames {
    std::vector<double> samples;
    double worstAt = 0.0;  // game seconds of the worst frame
    std::string error;
};

// Plays the route once and keeps the frame times of the scene asked for.
SceneFrames playRouteFor(const std::string& sceneClass, int w, int h) {
    SceneFrames out;
    desk::DriverOptions options = desk::frameRunOptions(routeScript(), w, h);
    options.startScene = 20;
    options.seed = 3;
    desk::Driver driver(options);
    if (!driver.start()) {
        out.error = driver.error();
        driver.shutdown();
        return out;
    }
    while (!driver.isEnded()) {
        const double planned = driver.plannedSeconds();
        if (planned >= 0.0 && driver.gameTime() >= planned) break;
        const size_t before = driver.frameStats().count();
        driver.stepFrames(1);
        const std::vector<double>& all = driver.frameStats().samples();
        if (all.size() <= before || driver.runningSceneClass() != sceneClass) continue;
        if (out.samples.empty() || all.back() > *std::max_element(out.samples.begin(), out.samples.end()))
            out.worstAt = driver.gameTime();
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
    std::vector<double>& s = frames.samples;
    std::sort(s.begin(), s.end());
    const size_t n = s.size();
    const double median = n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2.0;
    state.counters["frames"] = double(n);
    state.counters["medianMs"] = median;
    state.counters["worstMs"] = s.back();
    state.counters["worstAtS"] = frames.worstAt;
    state.SetLabel(sceneClass);
}

void BM_IroningStageFrames(benchmark::State& state) { runSceneBenchmark(state, "Ironing_Fun_View"); }
void BM_WardrobeStageFrames(benchmark::State& state) { runSceneBenchmark(state, "Ironing_Fun_Third_View"); }

}  // namespace

BENCHMARK(BM_IroningStageFrames)->Args({1024, 768})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WardrobeStageFrames)->Args({1024, 768})->Unit(benchmark::kMillisecond)->Iterations(1);
