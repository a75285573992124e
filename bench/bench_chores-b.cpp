// Frame cost of the dishes while the level-2 route plays from the level map,
// headless: the median and worst update + draw time per frame of the sink
// and of the rack, each over the frames while it was the running scene (the
// fade into it included). The run's frames are fixed 1/60 s steps, so frame
// k starts at k / 60 s and the scene history says whose frame it was.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "desktop/FrameHarness.h"

namespace {

// The frames while `scene` was the running scene.
std::vector<double> framesOf(const std::string& scene, const std::vector<desk::SceneRecord>& history,
                             const std::vector<double>& samples) {
    std::vector<double> mine;
    for (size_t i = 0; i < history.size(); ++i) {
        if (history[i].className != scene) continue;
        const double from = history[i].time;
        const double to = i + 1 < history.size() ? history[i + 1].time : 1e300;
        for (size_t k = 0; k < samples.size(); ++k) {
            const double t = double(k) / 60.0;
            if (t >= from && t < to) mine.push_back(samples[k]);
        }
    }
    return mine;
}

void BM_DishesRoute(benchmark::State& state) {
    desk::FrameStatistics sink;
    desk::FrameStatistics rack;
    for (auto _ : state) {
        desk::DriverOptions options =
            desk::frameRunOptions(benchsupport::routePath("level2_dishes.txt"), 1024, 768);
        options.startScene = 20;
        options.seed = 12;
        // The route's screenshots go beside the run's data, not into the working directory.
        options.screenshotPrefix = options.dataDir + "/shot";
        desk::Driver driver(options);
        if (!driver.start()) {
            state.SkipWithError(driver.error().c_str());
            return;
        }
        driver.run();
        sink = benchsupport::summarise(
            framesOf("Dish_View", driver.sceneHistory(), driver.frameStats().samples()));
        rack = benchsupport::summarise(
            framesOf("Dish_Second_View", driver.sceneHistory(), driver.frameStats().samples()));
        driver.shutdown();
    }
    if (sink.count == 0 || rack.count == 0) {
        state.SkipWithError("the route did not reach both dish scenes");
        return;
    }
    benchsupport::setFrameCounters(state, sink, "sink");
    benchsupport::setFrameCounters(state, rack, "rack");
}
BENCHMARK(BM_DishesRoute)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
