// The engine bench and the long drive.
//
// Frame cost while each scene's route plays from the level map, headless at
// 1024x768: median and worst update + draw of the frames in which the scene
// runs (the scene's first frame, where its pictures are loaded, is counted
// apart; so are the frames over 16 ms).
//
// The long drive's own work per frame, the drive step (barriers, score,
// parallax tiles, recycling) and the collision test, timed alone over ten
// game minutes at the top speed: it must stay flat, so the first and the
// last minute are reported side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/scenes/car/LongDriveView.h"

namespace {

void BM_Frames_EngineRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level15_engine.txt", "EngineView", 15);
}
void BM_Frames_LongDriveRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level18_long_drive.txt", "LongDriveView", 18);
}

constexpr int kFramesPerMinute = 60 * 60;
constexpr int kMinutes = 10;

void BM_LongDrive_StepAndCollisionPerFrame(benchmark::State& state) {
    desk::DriverOptions o;
    o.headless = true;
    o.hasSeed = true;
    o.seed = 18;
    std::vector<double> early, late;
    long recycled = 0;
    int hits = 0;
    for (auto _ : state) {
        desk::Driver driver(o);
        if (!driver.start()) {
            state.SkipWithError(driver.error().c_str());
            return;
        }
        whichLevel = 18;
        LongDriveView* drive = nullptr;
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<LongDriveView>(&drive));
        driver.stepFrames(2);
        if (!drive) {
            state.SkipWithError("the long drive did not build");
            return;
        }
        drive->setDriveSpeed(LongDriveView::kMaxSpeed);
        early.clear();
        late.clear();
        hits = 0;
        for (int frame = 0; frame < kMinutes * kFramesPerMinute; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            drive->driveStep(LongDriveView::kStepSeconds);
            // The test alone: a hit is counted, the run is not ended, so the
            // road keeps its full load for the whole ten minutes.
            hits += drive->collidingBarrier() >= 0 ? 1 : 0;
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (frame < kFramesPerMinute) early.push_back(us);
            if (frame >= (kMinutes - 1) * kFramesPerMinute) late.push_back(us);
        }
        recycled = drive->recycledCount();
        driver.shutdown();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    state.counters["firstMinuteMedianUs"] = median(early);
    state.counters["firstMinuteWorstUs"] = worst(early);
    state.counters["lastMinuteMedianUs"] = median(late);
    state.counters["lastMinuteWorstUs"] = worst(late);
    state.counters["barriersRecycled"] = double(recycled);
    state.counters["framesTouching"] = hits;
    state.SetLabel("10 game minutes at speed 50");
}

}  // namespace

BENCHMARK(BM_Frames_EngineRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_LongDriveRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_StepAndCollisionPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
