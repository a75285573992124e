/*
 * Plays one headless run from start to shutdown and returns its frame figures, with options that
 * pin the seed and clear the data directory so that runs can be compared.
 */
#include "desktop/FrameHarness.h"

#include <filesystem>
#include <system_error>

#include "desktop/Driver.h"

namespace desk {

DriverOptions frameRunOptions(const std::string& scriptPath, int windowWidth, int windowHeight,
                              double seconds) {
    DriverOptions o;
    o.headless = true;
    o.scriptPath = scriptPath;
    o.windowWidth = windowWidth;
    o.windowHeight = windowHeight;
    o.seconds = seconds;
    o.hasSeed = true;
    o.seed = 1;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / "wimbleroost-bench";
    // Data an earlier run left could change what this one loads, so it goes first; the overloads
    // taking ec report file errors without throwing.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    o.dataDir = dir.string();
    return o;
}

FrameRun runFramesHeadless(const DriverOptions& options) {
    FrameRun run;
    Driver driver(options);
    if (!driver.start()) {
        run.error = driver.error();
        driver.shutdown();
        return run;
    }
    driver.run();
    run.ok = true;
    run.frames = driver.frameStats().summary();
    run.gameSeconds = driver.gameTime();
    run.lastScene = driver.runningSceneClass();
    driver.shutdown();
    return run;
}

}  // namespace desk
