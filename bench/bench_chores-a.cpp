// Frame cost of the living room and the toilet while their routes play from
// the level map to Next, headless at 1024x768: median and worst update +
// draw per frame, counted only over the frames in which the scene itself runs
// (the map and the routers of the route are left out). The scene's first
// frame, where its pictures are loaded and first drawn, is reported apart.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "desktop/FrameStats.h"

namespace {

void runChoreRoute(benchmark::State& state, const char* script, const char* sceneClass) {
    desk::FrameStats inScene;
    double firstMs = 0.0;
    for (auto _ : state) {
        desk::DriverOptions o = desk::frameRunOptions(benchsupport::routePath(script), 1024, 768);
        o.startScene = 20;  // the routes begin at the level map
        o.seed = 11;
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
            // The first frame is the fade's start, where the scene's pictures
            // are first drawn; the play is the rest.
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
    benchsupport::setFrameCounters(state, s);
    state.counters["firstFrameMs"] = firstMs;
    // Frames over one 60 Hz frame: on a busy host the worst frame is often
    // the process waiting for a core, which this count makes visible.
    int over = 0;
    for (const double ms : inScene.samples()) over += ms > 1000.0 / 60.0 ? 1 : 0;
    state.counters["framesOver16ms"] = over;
    state.SetLabel(sceneClass);
}

void BM_Frames_LivingRoomRoute(benchmark::State& state) {
    runChoreRoute(state, "living_room.txt", "Leaving_Room_View");
}
void BM_Frames_ToiletRoute(benchmark::State& state) { runChoreRoute(state, "toilet.txt", "Toilet_View"); }

}  // namespace

BENCHMARK(BM_Frames_LivingRoomRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_ToiletRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
