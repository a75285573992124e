/*
 * Turns command-line arguments into DriverOptions and supplies the help text and the default data
 * directory. parseCommandLine() looks each name up in a table of rules, finds its value in the
 * same argument or the next, and lets the rule's handler check it and store it. A handler answers
 * with error text, and the first such text ends the parse. What the handlers accept is described
 * again by hand in their messages and in usageText(), so a change to an option touches these
 * places together.
 */
#include "desktop/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "desktop/Monkey.h"

namespace desk {
namespace {

constexpr int kMaxWindowSide = 8192;
constexpr double kMaxSeconds = 1e6;
constexpr long kMaxMonkeyEvents = 10000000;

// The character test refuses what strtod would otherwise take: leading spaces, "inf", "nan" and
// hexadecimal such as 0x10. The end test then refuses leftovers, so "1e3" gives 1000 and "1-2"
// fails. out may be written even when the result is false, so callers pass a local and store it
// after their own range check.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// Base 10 throughout, so "010" is 10. Overflow shows up in errno, which strtol sets but never
// clears; that is why it is zeroed first.
bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

}  // namespace

// Splits at the first x, so 1024x768 gives 1024 and 768, while 1024x768x2 fails because "768x2" is
// not a whole number. w and h are written together after the checks, so a failure leaves both as
// they were.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseLong(text.substr(0, x), lw) || !parseLong(text.substr(x + 1), lh)) return false;
    // Checked while still long, before the casts to int could cut a large number down.
    if (lw < 1 || lh < 1 || lw > kMaxWindowSide || lh > kMaxWindowSide) return false;
    w = int(lw);
    h = int(lh);
    return true;
}

namespace {

// One option: its name, whether it takes a value, and what it does with it.
// The handler returns the error text, or "".
struct OptionRule {
    const char* name;
    bool takesValue;
    // Gets an empty value when the option takes none.
    std::function<std::string(DriverOptions&, const std::string&)> apply;
};

std::string badValue(const char* option, const std::string& value, const char* expected) {
    return std::string("bad value '") + value + "' for " + option + " (expected " + expected + ")";
}

const std::vector<OptionRule>& optionRules() {
    // Built on the first call and shared from then on, so the pointer parseCommandLine() keeps
    // into it stays valid.
    static const std::vector<OptionRule> rules = {
        {"--help", false,
         [](DriverOptions& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
        {"--headless", false,
         [](DriverOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--offline", false,
         [](DriverOptions& o, const std::string&) {
             o.offline = true;
             return std::string();
         }},
        {"--window", true,
         [](DriverOptions& o, const std::string& v) {
             return parseWindowSize(v, o.windowWidth, o.windowHeight)
                        ? std::string()
                        : badValue("--window", v, "WxH, each side 1..8192");
         }},
        {"--seconds", true,
         [](DriverOptions& o, const std::string& v) {
             double s = 0;
             if (!parseDouble(v, s) || s < 0 || s > kMaxSeconds) {
                 return badValue("--seconds", v, "a number of seconds >= 0");
             }
             o.seconds = s;
             return std::string();
         }},
        {"--script", true,
         [](DriverOptions& o, const std::string& v) {
             o.scriptPath = v;
             return std::string();
         }},
        {"--script-window", true,
         [](DriverOptions& o, const std::string& v) {
             return parseWindowSize(v, o.scriptWidth, o.scriptHeight)
                        ? std::string()
                        : badValue("--script-window", v, "WxH, each side 1..8192");
         }},
        {"--screenshot", true,
         [](DriverOptions& o, const std::string& v) {
             std::stringstream in(v);
             std::string item;
             // Gathered apart from the options, so a bad item late in the list adds nothing.
             // "1,2.5" gives two times, while "1,,2" fails on its empty middle item.
             std::vector<double> times;
             while (std::getline(in, item, ',')) {
                 double t = 0;
                 if (!parseDouble(item, t) || t < 0)
                     return badValue("--screenshot", v, "times T[,T...] >= 0");
                 times.push_back(t);
             }
             // An empty value never enters the loop, so it is caught here.
             if (times.empty()) return badValue("--screenshot", v, "times T[,T...] >= 0");
             // Appended, so a repeated option adds its times to those given before; they stay in
             // the order given.
             o.screenshotTimes.insert(o.screenshotTimes.end(), times.begin(), times.end());
             return std::string();
         }},
        {"--screenshot-prefix", true,
         [](DriverOptions& o, const std::string& v) {
             if (v.empty()) return badValue("--screenshot-prefix", v, "a file name prefix");
             o.screenshotPrefix = v;
             return std::string();
         }},
        {"--video", true,
         [](DriverOptions& o, const std::string& v) {
             if (v == "watched")
                 o.video = VideoOutcome::Watched;
             else if (v == "skipped")
                 o.video = VideoOutcome::Skipped;
             else
                 return badValue("--video", v, "watched or skipped");
             return std::string();
         }},
        {"--data", true,
         [](DriverOptions& o, const std::string& v) {
             if (v.empty()) return badValue("--data", v, "a directory");
             o.dataDir = v;
             return std::string();
         }},
        {"--seed", true,
         [](DriverOptions& o, const std::string& v) {
             long s = 0;
             if (!parseLong(v, s) || s < 0 || s > long(UINT32_MAX))
                 return badValue("--seed", v, "0..4294967295");
             // A flag of its own, because 0 is a seed that can be asked for and cannot also mean
             // none given.
             o.hasSeed = true;
             o.seed = uint32_t(s);
             return std::string();
         }},
        {"--start", true,
         [](DriverOptions& o, const std::string& v) {
             long n = 0;
             if (!parseLong(v, n) || n < 0 || n > 1000)
                 return badValue("--start", v, "a scene number 0..1000");
             o.startScene = int(n);
             return std::string();
         }},
        {"--report", true,
         [](DriverOptions& o, const std::string& v) {
             if (v.empty()) return badValue("--report", v, "a file path");
             o.reportPath = v;
             return std::string();
         }},
        {"--monkey", true,
         [](DriverOptions& o, const std::string& v) {
             long n = 0;
             if (!parseLong(v, n) || n < 0 || n > kMaxMonkeyEvents) {
                 return badValue("--monkey", v, "a count of events 0..10000000");
             }
             o.monkeyEvents = int(n);
             return std::string();
         }},
        {"--monkey-fingers", true,
         [](DriverOptions& o, const std::string& v) {
             long n = 0;
             // The limit comes from MonkeyMix, but the 5 in the message and in the help text is
             // written by hand and has to follow it.
             if (!parseLong(v, n) || n < 1 || n > MonkeyMix::kMaxFingers) {
                 return badValue("--monkey-fingers", v, "a count of fingers 1..5");
             }
             o.monkeyFingers = int(n);
             return std::string();
         }},
        {"--monkey-stay", false,
         [](DriverOptions& o, const std::string&) {
             o.monkeyStay = true;
             return std::string();
         }},
        {"--missing-host-method", true,
         [](DriverOptions& o, const std::string& v) {
             if (v.empty()) return badValue("--missing-host-method", v, "a host method name");
             // Repeats add up here; the name itself is not compared with any list.
             o.missingHostMethods.push_back(v);
             return std::string();
         }},
        {"--exit-popup", true,
         [](DriverOptions& o, const std::string& v) {
             if (v == "quit")
                 o.exitPopup = ExitPopupAnswer::Quit;
             else if (v == "stay")
                 o.exitPopup = ExitPopupAnswer::Stay;
             else
                 return badValue("--exit-popup", v, "quit or stay");
             return std::string();
         }},
    };
    return rules;
}

}  // namespace

// The result also holds the options applied before an error, so look at error before using them.
// Arguments are handled from left to right, and a single-valued option given twice keeps the later
// value: "--seed 1 --seed 2" ends with 2.
OptionsParseResult parseCommandLine(const std::vector<std::string>& args) {
    OptionsParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        const size_t eq = name.find('=');
        // Only an argument that begins with two dashes is split, at its first equals sign, so
        // "--report=a=b" has the value "a=b". rfind with position 0 is a prefix test.
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const OptionRule* known = nullptr;
        // Names must match whole: "--screen" finds nothing, though two options begin that way.
        for (const OptionRule& s : optionRules()) {
            if (name == s.name) known = &s;
        }
        if (!known) {
            result.error = "unknown option '" + args[i] + "' (try --help)";
            return result;
        }
        // An argument such as "--report=" counts as having a value, an empty one, and goes to the
        // handler to judge.
        if (known->takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = "missing value for " + name;
                return result;
            }
            // Taken whatever it looks like, even with leading dashes. Stepping i past it keeps the
            // loop from reading it as an option.
            value = args[++i];
        } else if (!known->takesValue && inlineValue) {
            result.error = name + " takes no value";
            return result;
        }
        result.error = known->apply(result.options, value);
        if (!result.error.empty()) return result;
    }
    return result;
}

OptionsParseResult parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is by custom the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

std::string usageText(const std::string& programName) {
    // Neighbouring literals join at compile time, so a row may run over two of them and ends only
    // at its line break.
    return "Usage: " + programName +
           " [options]\n"
           "Plays the game in a window, or headless in fixed 1/60 s frames.\n"
           "\n"
           "  --headless                 no window: offscreen drawing, silent audio\n"
           "  --window WxH               window size in pixels (portrait when H > W; default 1024x768)\n"
           "  --seconds N                game seconds to run (default: the script's end + 1 s, or 10 s)\n"
           "  --script FILE              play an input script (tap, press, move, release, drag, wait,\n"
           "                             at, back, background, foreground, screenshot, await)\n"
           "  --script-window WxH        the window the script's pixels were written for (default:\n"
           "                             the run's window); touches land on the same design points\n"
           "  --screenshot T[,T...]      save PNG pictures at these game times\n"
           "  --screenshot-prefix P      picture names are P-<t>.png (default \"shot\")\n"
           "  --offline                  the host reports no internet connection\n"
           "  --video watched|skipped    how rewarded videos end (default watched)\n"
           "  --data DIR                 the writable directory (default: a per-user directory)\n"
           "  --seed N                   random seed\n"
           "  --start N                  begin at the router for scene number N instead of the main screen\n"
           "  --report FILE              write a JSON report of the run at exit\n"
           "  --monkey N                 play N seeded random events (back keys that would quit are "
           "skipped)\n"
           "  --monkey-fingers K         the monkey keeps up to K fingers down at once (1..5, default 1)\n"
           "  --monkey-stay              keep the monkey on the scene the start number opens: made\n"
           "                             again once it has been elsewhere for 2 s\n"
           "  --missing-host-method NAME act as a host without that method (repeatable)\n"
           "  --exit-popup quit|stay     headless answer to the exit pop-up (default stay)\n"
           "  --help                     this text\n"
           "\n"
           "In a window the mouse is finger 0, touchscreen fingers are fingers of their own, and Escape or "
           "Backspace is the back key.\n"
           "Exit status: 0 after a normal run or a quit, 2 for a bad option or script line.\n";
}

// Only builds the path; nothing is created here. An empty variable counts as unset. With
// XDG_DATA_HOME unset and HOME=/home/player the answer is /home/player/.local/share/wimbleroost.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/wimbleroost";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/wimbleroost";
    }
    // The last resort, with another folder name, for an environment that has neither variable set.
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/wimbleroost-data";
}

}  // namespace desk
