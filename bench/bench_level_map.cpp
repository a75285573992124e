// Frame cost of the level map while the car drives: the whole road of 13
// tiles scrolls, the tyres turn and the riders blink. Headless, 600 frames
// of driving; the counters are the median and worst update + draw time per
// frame as the driver measures them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/LevelScreen.h"

namespace {

constexpr int kDrivingFrames = 600;

bool arrived(const LevelScreen* map) {
    const eng::Sprite* tile = map->getTile(map->getCurBgNo());
    return std::fabs(tile->getPositionX() - designCentre().x) < LevelScreen::kDriveStep;
}

void BM_LevelMapDriving(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        desk::Driver driver(desk::frameRunOptions("", int(state.range(0)), int(state.range(1))));
        if (!driver.start()) {
            state.SkipWithError(driver.error().c_str());
            return;
        }
        // Drive on from 12, then on and on to the end of the road.
        whichLevel = 12;
        isDriveOn = true;
        LevelScreen* map = nullptr;
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<LevelScreen>(&map));
        driver.stepFrames(1);
        if (!map) {
            state.SkipWithError("the level map could not be made");
            return;
        }
        const size_t first = driver.frameStats().count();
        for (int i = 0; i < kDrivingFrames; ++i) {
            if (arrived(map) && whichLevel < LevelScreen::kLastLevel) {
                map->getHomeButton()->stopAllActions();
                whichLevel += 1;
                map->moveCar(1);
            }
            driver.stepFrames(1);
        }
        samples = benchsupport::samplesSince(driver, first);
        driver.shutdown();
    }
    benchsupport::reportFrames(state, samples);
}

}  // namespace

BENCHMARK(BM_LevelMapDriving)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
