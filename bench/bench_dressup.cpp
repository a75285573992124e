// The dress-up: each scene's frame cost while its route plays from the level
// map (every category dressed, a video lock, Done, a photo, Next), and the
// time the camera takes to render the scene and save it as a PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/scenes/dressup/DressUpView.h"
#include "game/scenes/shell/StoryView.h"

namespace {

void BM_DressUpGirlFrames(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level11_dressup_girl.txt", "DressUpView_Girl", 3);
}
void BM_DressUpDaddyFrames(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level12_dressup_daddy.txt", "DressUpView_Daddy", 3);
}

// The camera's work alone: the render texture, the draw of the whole layer
// and the PNG written to the data directory; the frame that shows it later
// is not counted.
void BM_DressUpPhoto(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("wr-bench-dressup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    desk::DriverOptions options;
    options.headless = true;
    options.windowWidth = int(state.range(0));
    options.windowHeight = int(state.range(1));
    options.dataDir = data.string();
    options.hasSeed = true;
    options.seed = 3;
    desk::Driver driver(options);
    if (!driver.start()) {
        state.SkipWithError(driver.error().c_str());
        return;
    }
    whichLevel = 11;
    DressUpView_Girl* view = nullptr;
    eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<DressUpView_Girl>(&view));
    driver.step(2.1);
    if (!view) {
        state.SkipWithError("the dress-up did not build");
        driver.shutdown();
        return;
    }
    view->removeChildByTag(StoryView::kTag);
    view->DoneAction(nullptr);
    driver.step(3.7);
    int saved = 0;
    for (auto _ : state) {
        view->photoAction(nullptr);
        state.PauseTiming();
        saved += view->lastPhotoSaved() ? 1 : 0;
        view->unschedule("photoFrame");
        view->imgCloseAction(nullptr);
        state.ResumeTiming();
    }
    state.counters["saved"] = saved;
    std::error_code missing;
    state.counters["photoBytes"] = double(std::filesystem::file_size(view->photoPath(), missing));
    driver.shutdown();
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_DressUpGirlFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DressUpDaddyFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DressUpPhoto)
    ->Args({1024, 768})
    ->Args({768, 1024})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
