/*
 * Checks a run's JSON report against expectations given as command line options. A static table
 * pairs each option with a function that looks into the report and returns a failure sentence, or
 * an empty string when the expectation is met. checkReport first parses all the arguments into a
 * plan and stops at the first usage error; after that it runs the plan and collects the failures.
 * The check functions rely on that parsing: those that split NAME=VALUE ignore the split's result,
 * because a malformed pair never reaches them.
 */
#include "desktop/ReportCheck.h"

#include <cstdlib>
#include <functional>
#include <sstream>

namespace desk {
namespace {

using Check = std::function<std::string(const JsonValue& report, const std::string& value)>;

// The option is matched whole against the argument, leading dashes included. The check gets the
// value as typed, or an empty string for an option that takes none.
struct Expectation {
    const char* option;
    Check check;  // returns the failure sentence, or ""
};

// Empty items are dropped, so "A,,B," gives A and B. Spaces are kept as part of an item.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// "a=b" into a and b; false without '=' or with an empty name.
bool splitPair(const std::string& text, std::string& name, std::string& value) {
    // The first '=' splits, so a value may hold more of them: "a=b=c" gives "a" and "b=c". "a=" is
    // accepted with an empty value. On false, name and value are left as they were.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    name = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// The classes come in the order of the run, and a scene entered twice is listed twice, which the
// sequence check depends on.
std::vector<std::string> sceneClasses(const JsonValue& r) {
    std::vector<std::string> out;
    for (const JsonValue& s : r.get("scenes").items()) out.push_back(s.get("class").asString());
    return out;
}

// Used in failure sentences, where "(none)" reads better than a blank.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : ",") + s;
    return out.empty() ? "(none)" : out;
}

// Counts the entries whose field equals the value exactly. With a kindPrefix, an entry must also
// have a "kind" that begins with it: rfind with position 0 can match at the start alone, so it
// works as a starts-with test. Host calls and message boxes are counted without a prefix.
int countEntries(const JsonValue& list, const char* field, const std::string& value,
                 const char* kindPrefix = nullptr) {
    int n = 0;
    for (const JsonValue& e : list.items()) {
        if (kindPrefix && e.get("kind").asString().rfind(kindPrefix, 0) != 0) continue;
        if (e.get(field).asString() == value) ++n;
    }
    return n;
}

// A JSON value against text: numbers compare as numbers, the rest as text.
bool valueMatches(const JsonValue& v, const std::string& want) {
    // The whole of the wanted text must parse as a number: against a reported 3, both "3" and
    // "3.0" match, while "3x" and an empty text don't.
    if (v.isNumber()) {
        char* end = nullptr;
        const double w = std::strtod(want.c_str(), &end);
        return end != want.c_str() && *end == '\0' && w == v.asNumber();
    }
    return v.toText() == want;
}

// The search is for a plain, case-sensitive substring of the log text; the tag isn't searched.
// firstMatch may be null, and it is left alone when nothing matches.
bool anyLogContains(const JsonValue& r, const std::string& text, std::string* firstMatch) {
    for (const JsonValue& l : r.get("logs").items()) {
        if (l.get("text").asString().find(text) != std::string::npos) {
            if (firstMatch) *firstMatch = l.get("tag").asString() + ": " + l.get("text").asString();
            return true;
        }
    }
    return false;
}

std::string named(const std::string& what, const std::string& name) { return what + " '" + name + "'"; }

// A loop started before `at` that has no stop at or before it, as "file"
// (id N); "" when every such loop had stopped.
std::string loopPlayingAt(const JsonValue& sounds, double at) {
    // The scene's start and the stops it brings share one frame's time.
    constexpr double kSameFrame = 1e-6;
    // For each looping start, the whole list is searched for its stop. Say loop 7 starts at 2.0
    // and the scene begins at 5.0: a stop at 5.0 counts as in time, but one at 5.1 doesn't, and
    // the loop is named in the answer.
    for (const JsonValue& start : sounds.items()) {
        if (start.get("kind").asString() != "effect_start" || !start.get("loop").asBool()) continue;
        if (start.get("time").asNumber() > at + kSameFrame) continue;
        // Start and stop are paired by id and not by file, since the same file can be playing more
        // than once.
        const double id = start.get("id").asNumber();
        bool stopped = false;
        for (const JsonValue& stop : sounds.items()) {
            stopped =
                stopped || (stop.get("kind").asString() == "effect_stop" && stop.get("id").asNumber() == id &&
                            stop.get("time").asNumber() <= at + kSameFrame);
        }
        if (!stopped) return "'" + start.get("file").asString() + "' (id " + start.get("id").toText() + ")";
    }
    return std::string();
}

// The table is built on the first call and then lives unchanged for the rest of the program, so
// checkReport can keep pointers to its entries. An option added here whose check splits a pair
// must also be listed in needsPair, and one without a value in takesNoValue.
const std::vector<Expectation>& expectations() {
    static const std::vector<Expectation> list = {
        {"--scene-sequence",
         [](const JsonValue& r, const std::string& v) {
             const std::vector<std::string> want = splitList(v);
             const std::vector<std::string> ran = sceneClasses(r);
             // next counts how many wanted scenes have been found so far. Other scenes may come
             // between them: "A,B" is met by A, C, B but not by B, A, where next stops at 1 and
             // the sentence names 'B' as missing after the first 1.
             size_t next = 0;
             for (const std::string& s : ran) {
                 // The bounds test must come first, because scenes that run after the last wanted
                 // one still pass through here.
                 if (next < want.size() && s == want[next]) ++next;
             }
             if (next == want.size()) return std::string();
             return "scene sequence " + v + " not run: missing '" + want[next] + "' after the first " +
                    std::to_string(next) + "; scenes were " + joined(ran);
         }},
        {"--scene",
         [](const JsonValue& r, const std::string& v) {
             for (const std::string& s : sceneClasses(r)) {
                 if (s == v) return std::string();
             }
             return named("no scene", v) + "; scenes were " + joined(sceneClasses(r));
         }},
        {"--no-scene",
         [](const JsonValue& r, const std::string& v) {
             for (const std::string& s : sceneClasses(r)) {
                 if (s == v) return named("unexpected scene", v);
             }
             return std::string();
         }},
        {"--sound-played",
         [](const JsonValue& r, const std::string& v) {
             // Only starts count. A stop event for the same file doesn't prove that it was played.
             return countEntries(r.get("sounds"), "file", v, "effect_start")
                        ? std::string()
                        : named("sound never played:", v);
         }},
        {"--no-sound-played",
         [](const JsonValue& r, const std::string& v) {
             return countEntries(r.get("sounds"), "file", v, "effect_start") ? named("sound played:", v)
                                                                             : std::string();
         }},
        {"--sound-count",
         [](const JsonValue& r, const std::string& v) {
             std::string file, count;
             splitPair(v, file, count);
             const int n = countEntries(r.get("sounds"), "file", file, "effect_start");
             // The counts are compared as text, so the number has to be written the way
             // std::to_string writes it. "file=0" demands that the sound never started.
             return std::to_string(n) == count ? std::string()
                                               : named("sound", file) + " started " + std::to_string(n) +
                                                     " times, expected " + count;
         }},
        {"--no-loop-into",
         [](const JsonValue& r, const std::string& v) {
             // Every entry into the scene is examined, not just the first, so a loop left running
             // on a later visit is found as well. A run that never enters the scene passes.
             for (const JsonValue& s : r.get("scenes").items()) {
                 if (s.get("class").asString() != v) continue;
                 const std::string loop = loopPlayingAt(r.get("sounds"), s.get("time").asNumber());
                 if (!loop.empty()) {
                     return "loop " + loop + " still playing when '" + v + "' began at " +
                            s.get("time").toText() + " s";
                 }
             }
             return std::string();
         }},
        {"--music-played",
         [](const JsonValue& r, const std::string& v) {
             return countEntries(r.get("music"), "file", v, "music_start") ? std::string()
                                                                           : named("music never started:", v);
         }},
        {"--host-call",
         [](const JsonValue& r, const std::string& v) {
             return countEntries(r.get("hostCalls"), "name", v) ? std::string() : named("no host call", v);
         }},
        {"--no-host-call",
         [](const JsonValue& r, const std::string& v) {
             // The number is kept, and not just a yes or no, so that the failure can say how often
             // the call was made.
             const int n = countEntries(r.get("hostCalls"), "name", v);
             return n ? named("unexpected host call", v) + " (" + std::to_string(n) + " times)"
                      : std::string();
         }},
        {"--host-call-count",
         [](const JsonValue& r, const std::string& v) {
             std::string name, count;
             splitPair(v, name, count);
             const int n = countEntries(r.get("hostCalls"), "name", name);
             return std::to_string(n) == count ? std::string()
                                               : named("host call", name) + " made " + std::to_string(n) +
                                                     " times, expected " + count;
         }},
        {"--host-answer",
         [](const JsonValue& r, const std::string& v) {
             std::string what, answer;
             splitPair(v, what, answer);
             std::vector<std::string> seen;
             // One matching answer is enough, whatever else was answered. The other answers to the
             // same question are gathered for the failure sentence.
             for (const JsonValue& a : r.get("hostAnswers").items()) {
                 if (a.get("what").asString() != what) continue;
                 if (a.get("answer").asString() == answer) return std::string();
                 seen.push_back(a.get("answer").asString());
             }
             return "host never answered " + what + " with '" + answer + "'; answers were " + joined(seen);
         }},
        {"--global",
         [](const JsonValue& r, const std::string& v) {
             std::string name, want;
             splitPair(v, name, want);
             const JsonValue& globals = r.get("globals");
             // A missing name gets its own sentence, so it isn't mistaken for a global with the
             // wrong value.
             if (!globals.has(name)) return named("no global", name);
             const JsonValue& got = globals.get(name);
             return valueMatches(got, want) ? std::string()
                                            : "global " + name + " is " + got.toText() + ", expected " + want;
         }},
        {"--setting",
         [](const JsonValue& r, const std::string& v) {
             std::string key, want;
             splitPair(v, key, want);
             const JsonValue& settings = r.get("settings");
             if (!settings.has(key)) return named("no stored setting", key);
             const JsonValue& got = settings.get(key);
             // settingValue gave the setting its type, so an Int of 5 is met by "5" and by "5.0",
             // while a String setting must match character for character.
             return valueMatches(got, want) ? std::string()
                                            : "setting " + key + " is " + got.toText() + ", expected " + want;
         }},
        {"--setting-at-least",
         [](const JsonValue& r, const std::string& v) {
             std::string key, floor;
             splitPair(v, key, floor);
             const JsonValue& settings = r.get("settings");
             if (!settings.has(key)) return named("no stored setting", key);
             const JsonValue& got = settings.get(key);
             char* end = nullptr;
             const double least = std::strtod(floor.c_str(), &end);
             // The limit is parsed here and not while the arguments are read, so a limit that
             // isn't a number is reported as a failed expectation and not as a usage error.
             const bool numeric = end != floor.c_str() && *end == '\0';
             if (!numeric) return "setting-at-least needs a number, not '" + floor + "'";
             // The limit itself passes: with "coins=10", a stored 10 is enough and 9 fails. A
             // setting stored as text fails even if it looks like a number.
             return got.isNumber() && got.asNumber() >= least
                        ? std::string()
                        : "setting " + key + " is " + got.toText() + ", expected at least " + floor;
         }},
        {"--no-setting",
         [](const JsonValue& r, const std::string& v) {
             const JsonValue& settings = r.get("settings");
             if (!settings.has(v)) return std::string();
             const JsonValue& got = settings.get(v);
             // A setting stored as false counts as not set, so a flag may be absent or switched
             // off. Any other stored value fails, a numeric 0 included, because "false" doesn't
             // parse as a number.
             return valueMatches(got, "false") ? std::string() : "setting " + v + " is " + got.toText();
         }},
        {"--message-box",
         [](const JsonValue& r, const std::string& v) {
             return countEntries(r.get("messageBoxes"), "title", v) ? std::string()
                                                                    : named("no message box", v);
         }},
        {"--no-message-box",
         [](const JsonValue& r, const std::string&) {
             const JsonValue& boxes = r.get("messageBoxes");
             // Any box at all is a failure. The first one's title is quoted, and at(0) is reached
             // only when the list has an entry.
             return boxes.size() ? named("unexpected message box", boxes.at(0).get("title").asString())
                                 : std::string();
         }},
        {"--file-written",
         [](const JsonValue& r, const std::string& v) {
             for (const JsonValue& f : r.get("filesWritten").items()) {
                 const std::string& p = f.asString();
                 // The path's end is compared, so an expectation needn't know the data directory:
                 // "save/a.dat" is met by "/tmp/run/save/a.dat". The size test comes first because
                 // the subtraction is unsigned and would wrap around for a path shorter than the
                 // value.
                 if (p.size() >= v.size() && p.compare(p.size() - v.size(), v.size(), v) == 0)
                     return std::string();
             }
             return named("no file written ending in", v);
         }},
        {"--log-match",
         [](const JsonValue& r, const std::string& v) {
             return anyLogContains(r, v, nullptr) ? std::string() : named("no log line contains", v);
         }},
        {"--no-log-match",
         [](const JsonValue& r, const std::string& v) {
             // The offending line is fetched along with its tag, so the failure shows what was
             // logged and not just the text searched for.
             std::string line;
             return anyLogContains(r, v, &line) ? named("a log line contains", v) + ": " + line
                                                : std::string();
         }},
        {"--exit-status",
         [](const JsonValue& r, const std::string& v) {
             return valueMatches(r.get("exitStatus"), v)
                        ? std::string()
                        : "exit status " + r.get("exitStatus").toText() + ", expected " + v;
         }},
        {"--nothing-held",
         [](const JsonValue& r, const std::string&) {
             const JsonValue& rest = r.get("rest");
             // reportToJson leaves "rest" out when the run made no such check. That must fail
             // here, or a run that never looked would pass as one that held nothing.
             if (!rest.has("touches"))
                 return std::string("nothing was checked for held state at the run's end");
             // All leftovers are joined into one sentence with "; ", and an empty result means the
             // check passed. The touches come first and so need no separator.
             std::string out;
             if (rest.get("touches").asNumber() != 0)
                 out += rest.get("touches").toText() + " touches still claimed";
             for (const JsonValue& h : rest.get("held").items())
                 out += (out.empty() ? "" : "; ") + named("held", h.asString());
             for (const JsonValue& l : rest.get("loops").items())
                 out += (out.empty() ? "" : "; ") + named("loop sound still playing", l.asString());
             return out;
         }},
        {"--min-seconds",
         [](const JsonValue& r, const std::string& v) {
             // The small allowance keeps rounding in the recorded time from failing a run of the
             // right length: 9.9999999 meets a minimum of 10.
             return r.get("seconds").asNumber() + 1e-6 >= std::strtod(v.c_str(), nullptr)
                        ? std::string()
                        : "the run lasted " + r.get("seconds").toText() + " s, expected at least " + v;
         }},
    };
    return list;
}

// Must name every option whose check calls splitPair. Without its entry here, a value lacking '='
// would reach the check and leave both halves empty.
bool needsPair(const std::string& option) {
    return option == "--host-call-count" || option == "--sound-count" || option == "--host-answer" ||
           option == "--global" || option == "--setting" || option == "--setting-at-least";
}

// For these two the next argument is read as another option and not as a value.
bool takesNoValue(const std::string& option) {
    return option == "--no-message-box" || option == "--nothing-held";
}

}  // namespace

// Usage errors and failures are kept apart: on a usage error the function returns before any check
// has run, so a mistyped option can't pass for a fault in the game.
ReportCheckResult checkReport(const JsonValue& report, const std::vector<std::string>& args) {
    ReportCheckResult result;
    struct Planned {
        const Expectation* e;
        std::string value;
    };
    std::vector<Planned> planned;
    for (size_t i = 0; i < args.size(); ++i) {
        const Expectation* found = nullptr;
        for (const Expectation& e : expectations()) {
            if (args[i] == e.option) found = &e;
        }
        if (!found) {
            result.usageError = "unknown expectation '" + args[i] + "'";
            return result;
        }
        std::string value;
        if (!takesNoValue(args[i])) {
            if (i + 1 >= args.size()) {
                result.usageError = "missing value for " + args[i];
                return result;
            }
            // Moves past the value, so the loop doesn't read it as an option. Whatever follows is
            // taken, even text that begins with dashes.
            value = args[++i];
            // The halves are thrown away. The split only proves the form here, and the check
            // splits the value again for itself.
            std::string a, b;
            if (needsPair(found->option) && !splitPair(value, a, b)) {
                result.usageError = std::string(found->option) + " takes NAME=VALUE, not '" + value + "'";
                return result;
            }
            // Comes after the pair test, so an empty value for a pair option gets the more helpful
            // NAME=VALUE message.
            if (value.empty()) {
                result.usageError = std::string("empty value for ") + found->option;
                return result;
            }
        }
        planned.push_back({found, value});
    }
    // Tested after the arguments, so a wrong command line is reported whatever the report holds.
    // With no object to look into, one failure stands for all the planned checks.
    if (!report.isObject()) {
        result.failures.push_back("the report is not a JSON object");
        return result;
    }
    for (const Planned& p : planned) {
        const std::string failure = p.e->check(report, p.value);
        // The loop goes on after a failure, so one pass lists everything that was not met, in the
        // order of the command line.
        if (!failure.empty()) result.failures.push_back(failure);
    }
    return result;
}

}  // namespace desk
