// Cold start to the first drawn frame, headless: platform and GL surface,
// engine services, the game's launch and its first router scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "desktop/Driver.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
    desk::Driver::Options o;
    o.headless = true;
    o.windowWidth = int(state.range(0));
    o.windowHeight = int(state.range(1));
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) / "wimbleroost-bench-startup";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
        o.dataDir = dir.string();
        desk::Driver driver(o);
        state.ResumeTiming();

        if (!driver.start()) {
            state.SkipWithError(driver.error().c_str());
            return;
        }
        driver.stepFrames(1);

        state.PauseTiming();
        driver.shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
