// Frame cost of the main screen. BM_MainScreenFrames measures only the
// screen's own frames once it stands: ten seconds of its loops (title
// jumps and parts, play button, rays, wobbles, lips) with a title tap every
// 3.5 s, whose two particle trails are the heaviest thing the screen draws.
// BM_Frames_MainScreenRoute plays tests/routes/main_screen_buttons.txt whole
// (start-up, every button, play to the map and home) through the frame
// harness. Counters: median and worst update + draw time per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/shell/MainScreen.h"

namespace {

constexpr double kMeasuredSeconds = 10.0;
constexpr double kTitleTapEvery = 3.5;

MainScreen* waitForMainScreen(desk::Driver& driver) {
    for (int i = 0; i < 600; ++i) {
        const std::vector<MainScreen*> screens = driver.findByType<MainScreen>();
        if (screens.size() == 1 && screens[0]->getTouchListener() &&
            !eng::Director::getInstance()->isInTransition()) {
            return screens[0];
        }
        driver.stepFrames(1);
    }
    return nullptr;
}

void BM_MainScreenFrames(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    std::vector<double> samples;
    for (auto _ : state) {
        desk::Driver driver(desk::frameRunOptions("", w, h, 60.0));
        if (!driver.start()) {
            state.SkipWithError(driver.error().c_str());
            return;
        }
        MainScreen* screen = waitForMainScreen(driver);
        if (!screen) {
            state.SkipWithError("the main screen did not come up");
            return;
        }
        // The title's box in window pixels, tapped near its top left corner.
        const eng::Rect box = screen->getTitle()->getBoundingBox();
        const eng::Vec2 world =
            screen->convertToWorldSpace(eng::Vec2(box.getMinX() + 20, box.getMaxY() - 20));
        const eng::Size design = eng::Director::getInstance()->getWinSize();
        const eng::Vec2 titlePx(world.x * float(w) / design.width,
                                float(h) - world.y * float(h) / design.height);

        const size_t first = driver.frameStats().count();
        double nextTap = 0.0;
        for (double t = 0.0; t < kMeasuredSeconds; t += 1.0 / 60.0) {
            if (t >= nextTap) {
                driver.tap(titlePx);
                nextTap += kTitleTapEvery;
            } else {
                driver.stepFrames(1);
            }
        }
        samples = benchsupport::samplesSince(driver, first);
        driver.shutdown();
    }
    benchsupport::reportFrames(state, samples);
}

}  // namespace

BENCHMARK(BM_MainScreenFrames)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
WR_FRAME_BENCHMARK(MainScreenRoute, "main_screen_buttons.txt", 1024, 768);
