// How a run is set up: the host program's command line and the test
// driver's settings are the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desk {

enum class VideoOutcome { Watched, Skipped };
enum class ExitPopupAnswer { Quit, Stay };

struct DriverOptions {
    bool headless = false;
    int windowWidth = 1024;
    int windowHeight = 768;
    // Game seconds to run; < 0 means: until the script ends plus one
    // second, or kDefaultSeconds without a script.
    double seconds = -1.0;
    std::string scriptPath;
    // The window the script's pixels were written for (0: the run's own);
    // a smaller window plays the same touches at the same design points.
    int scriptWidth = 0;
    int scriptHeight = 0;
    std::vector<double> screenshotTimes;
    std::string screenshotPrefix = "shot";
    bool offline = false;
    VideoOutcome video = VideoOutcome::Watched;
    // The writable directory; empty means the per-user default.
    std::string dataDir;
    bool hasSeed = false;
    uint32_t seed = 0;
    // The scene number the first router goes to; < 0 means the main screen.
    int startScene = -1;
    std::string reportPath;
    int monkeyEvents = 0;
    // Fingers the monkey may keep down at once.
    int monkeyFingers = 1;
    // Keep the monkey on the scene the start number opens.
    bool monkeyStay = false;
    std::vector<std::string> missingHostMethods;
    ExitPopupAnswer exitPopup = ExitPopupAnswer::Stay;
    // Off, the renderer draws every quad, even those that cannot show: for
    // comparing pictures and draw figures with and without culling.
    bool culling = true;
    // Each frame's cost and drawing, for the report and the benchmarks. At
    // sixty frames a second they grow for as long as the game runs, so the
    // host program keeps them only when a report is asked for.
    bool keepFrameSamples = true;
    bool help = false;

    static constexpr double kDefaultSeconds = 10.0;
    static constexpr double kAfterScriptSeconds = 1.0;
};

struct OptionsParseResult {
    DriverOptions options;
    std::string error;  // empty when the command line was good
    bool ok() const { return error.empty(); }
};

OptionsParseResult parseCommandLine(const std::vector<std::string>& args);
// "WxH" with both sides 1..8192; false leaves w and h as they were.
bool parseWindowSize(const std::string& text, int& w, int& h);
OptionsParseResult parseCommandLine(int argc, char** argv);

// The --help text.
std::string usageText(const std::string& programName);

// $XDG_DATA_HOME/wimbleroost, else ~/.local/share/wimbleroost, else a
// directory under the system's temporary directory.
std::string defaultDataDir();

}  // namespace desk
