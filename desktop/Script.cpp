/*
 * Turns script text into a command list, then plays that list against a target frame by frame.
 * Parsing checks each line against one table of command shapes and gives up the whole script at
 * the first bad line. Playback runs commands in order until one needs a later frame or the resume
 * time lies ahead. Only the command at the front of the queue can be in progress, so a single flag
 * and start time carry taps, drags and awaits from one frame to the next.
 */
#include "desktop/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/platform/Log.h"

namespace desk {
namespace {

// How many numbers each command takes, and what they mean.
struct CommandShape {
    const char* word;
    ScriptCommandKind kind;
    int numbers;     // numeric arguments
    bool takesName;  // one word argument instead (screenshot)
};

// Read in both directions: shapeFor goes from word to kind, scriptCommandName from kind to word.
// The numbers column counts arguments before any finger suffix, and parseLine ignores it when
// takesName is set.
const CommandShape kShapes[] = {
    // The five touch commands may end in "finger N" (see fingerSuffix).
    {"tap", ScriptCommandKind::Tap, 2, false},
    {"press", ScriptCommandKind::Press, 2, false},
    {"move", ScriptCommandKind::Move, 2, false},
    {"release", ScriptCommandKind::Release, 2, false},
    {"drag", ScriptCommandKind::Drag, 5, false},
    {"wait", ScriptCommandKind::Wait, 1, false},
    {"at", ScriptCommandKind::At, 1, false},
    {"back", ScriptCommandKind::Back, 0, false},
    {"background", ScriptCommandKind::Background, 0, false},
    {"foreground", ScriptCommandKind::Foreground, 0, false},
    {"screenshot", ScriptCommandKind::Screenshot, 0, true},
    {"await", ScriptCommandKind::Await, 0, true},
};

const CommandShape* shapeFor(const std::string& word) {
    for (const CommandShape& s : kShapes) {
        if (word == s.word) return &s;
    }
    return nullptr;
}

// Plain decimal numbers only: "nan", "inf" and hex are typos in a script.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) return false;
    }
    // strtod reports overflow through errno but never clears it, so a stale value would reject
    // good input. The end check catches text that passes the character filter without being one
    // number, such as "1-2", where strtod stops at the minus.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Points are floats: a number beyond their range would turn into infinity.
bool fitsFloat(double v) { return std::fabs(v) <= double(std::numeric_limits<float>::max()); }

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Any run of whitespace separates words, a carriage return included, so files with Windows line
// ends parse the same.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool isTouchCommand(ScriptCommandKind kind) {
    return kind == ScriptCommandKind::Tap || kind == ScriptCommandKind::Press ||
           kind == ScriptCommandKind::Move || kind == ScriptCommandKind::Release ||
           kind == ScriptCommandKind::Drag;
}

// Takes a trailing "finger N" off a touch command's words; returns the
// error text, or "".
std::string fingerSuffix(std::vector<std::string>& words, int& finger) {
    finger = 0;
    const size_t n = words.size();
    // Here "finger" is the last word or absent from the suffix position. Reading back() relies on
    // at least one word, which parseScript guarantees by skipping empty lines.
    if (n < 2 || words[n - 2] != "finger") {
        if (words.back() == "finger") return "missing argument: 'finger' takes 1 argument";
        return "";
    }
    const std::string& text = words[n - 1];
    // The two-digit cap keeps stoi from throwing or overflowing, as the test below calls it only
    // on checked digits. "12" passes this test and then fails against kMaxFinger; "07" is finger
    // 7.
    const bool digits = !text.empty() && text.size() <= 2 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoi(text) > kMaxFinger)
        return "bad finger '" + text + "': fingers are 0 to " + std::to_string(kMaxFinger);
    finger = std::stoi(text);
    words.resize(n - 2);
    return "";
}

// Fills `cmd` from the words of one line; returns the error text, or "".
std::string parseLine(std::vector<std::string> words, ScriptCommand& cmd) {
    const CommandShape* shape = shapeFor(words[0]);
    if (!shape) return "unknown command '" + words[0] + "'";
    cmd.kind = shape->kind;
    // The suffix has to come off before the arguments are counted. "tap 10 20 finger 3" shrinks
    // from five words to three, which leaves the two numbers a tap wants.
    if (isTouchCommand(shape->kind)) {
        const std::string error = fingerSuffix(words, cmd.finger);
        if (!error.empty()) return error;
    }
    const int given = int(words.size()) - 1;
    const int wanted = shape->takesName ? 1 : shape->numbers;
    if (given < wanted) {
        return std::string("missing argument: '") + shape->word + "' takes " + std::to_string(wanted) +
               (wanted == 1 ? " argument" : " arguments");
    }
    // Index wanted + 1 is the first surplus word, since words[0] is the command: "wait 1 2" names
    // '2'.
    if (given > wanted) return "too many arguments: unexpected '" + words[size_t(wanted) + 1] + "'";

    // Await also has takesName set, so it must leave before the file name rules that follow.
    if (shape->kind == ScriptCommandKind::Await) {
        cmd.name = words[1];
        return "";
    }
    if (shape->takesName) {
        cmd.name = words[1];
        // A length of 4 means the name is just ".png" with nothing before it.
        if (!endsWith(cmd.name, ".png") || cmd.name.size() == 4) {
            return "screenshot name '" + cmd.name + "' must be NAME.png";
        }
        if (cmd.name.find('/') != std::string::npos) {
            return "screenshot name '" + cmd.name + "' must be a file name, not a path";
        }
        return "";
    }

    // Sized for drag, the longest shape in kShapes. A command with more numbers needs a larger
    // array, or the loop writes past its end.
    double v[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < shape->numbers; ++i) {
        if (!parseNumber(words[size_t(i) + 1], v[i])) return "bad number '" + words[size_t(i) + 1] + "'";
    }
    switch (shape->kind) {
        case ScriptCommandKind::Tap:
        case ScriptCommandKind::Press:
        case ScriptCommandKind::Move:
        case ScriptCommandKind::Release:
            if (v[0] < 0 || v[1] < 0) return "negative coordinate";
            if (!fitsFloat(v[0]) || !fitsFloat(v[1])) return "coordinate out of range";
            cmd.from = eng::Vec2(float(v[0]), float(v[1]));
            break;
        case ScriptCommandKind::Drag:
            if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0) return "negative coordinate";
            if (v[4] < 0) return "negative time";
            for (int i = 0; i < 4; ++i) {
                if (!fitsFloat(v[i])) return "coordinate out of range";
            }
            cmd.from = eng::Vec2(float(v[0]), float(v[1]));
            cmd.to = eng::Vec2(float(v[2]), float(v[3]));
            cmd.seconds = v[4];
            break;
        case ScriptCommandKind::Wait:
        case ScriptCommandKind::At:
            if (v[0] < 0) return "negative time";
            cmd.seconds = v[0];
            break;
        default:
            break;
    }
    return "";
}

}  // namespace

const char* scriptCommandName(ScriptCommandKind kind) {
    for (const CommandShape& s : kShapes) {
        if (s.kind == kind) return s.word;
    }
    return "?";
}

// Line numbers count every line, blank and comment lines included, so they agree with what an
// editor shows.
ScriptParseResult parseScript(const std::string& text, const std::string& sourceName) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        const std::vector<std::string> words = splitWords(raw);
        if (words.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        const std::string error = parseLine(words, cmd);
        if (!error.empty()) {
            // Commands parsed before the bad line are dropped too, so a failed result never
            // carries half a script.
            result.commands.clear();
            result.error = sourceName + ":" + std::to_string(lineNo) + ": " + error;
            result.errorLine = lineNo;
            return result;
        }
        result.commands.push_back(cmd);
    }
    return result;
}

ScriptParseResult loadScriptFile(const std::string& path) {
    ScriptParseResult failed;
    // A directory opens like a file on Linux and then reads as nothing: it
    // would play as an empty script and pass.
    std::error_code ec;
    // The error_code overload doesn't throw. A path that doesn't exist gives false here and gets
    // its message from fopen below.
    if (std::filesystem::is_directory(path, ec)) {
        failed.error = path + ":0: is a directory, not a script file";
        return failed;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        failed.error = path + ":0: cannot open the script file: " + std::strerror(errno);
        return failed;
    }
    std::string text;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool readFailed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    const int readErrno = errno;
    std::fclose(file);
    if (readFailed) {
        failed.error = path + ":0: cannot read the script file: " + std::strerror(readErrno);
        return failed;
    }
    return parseScript(text, path);
}

void scaleScript(std::vector<ScriptCommand>& commands, float fx, float fy) {
    for (ScriptCommand& c : commands) {
        c.from = eng::Vec2(c.from.x * fx, c.from.y * fy);
        c.to = eng::Vec2(c.to.x * fx, c.to.y * fy);
    }
}

// Expects `now` not to go backwards between calls. Several instant commands can run in one call;
// the loop ends when step needs another frame, a wait is pending or the list is used up.
void ScriptPlayer::runDue(double now, ScriptTarget& target) {
    while (next_ < commands_.size()) {
        // With resumeAt_ at 1.0, a frame starting at 0.9999995 already counts as due, so rounding
        // in summed frame times doesn't cost an extra frame.
        if (now + kTimeEpsilon < resumeAt_) return;
        if (!step(now, target)) return;
        // A closing wait counts towards the end time: "wait 2" run last at time 5 gives 7.
        if (next_ >= commands_.size()) finishedAt_ = std::max(now, resumeAt_);
    }
}

// Returning false leaves next_ alone, so the same command is entered again on the next call, with
// inProgress_ telling it that its first part is done. Commands that break out of the switch
// advance next_ and return true.
bool ScriptPlayer::step(double now, ScriptTarget& target) {
    const ScriptCommand& c = commands_[next_];
    switch (c.kind) {
        case ScriptCommandKind::Tap:
            if (!inProgress_) {
                target.press(c.from, c.finger);
                inProgress_ = true;
                return false;
            }
            target.release(c.from, c.finger);
            inProgress_ = false;
            break;
        case ScriptCommandKind::Drag: {
            if (!inProgress_) {
                target.press(c.from, c.finger);
                inProgress_ = true;
                startedAt_ = now;
                return false;
            }
            // A drag of 0.5 s pressed at 2.0 is at t = 0.5 when now is 2.25, halfway between its
            // points. Zero length counts as complete and avoids a division by zero; its release
            // still comes a frame after the press.
            const double t = c.seconds > 0 ? (now - startedAt_) / c.seconds : 1.0;
            if (t + kTimeEpsilon < 1.0) {
                const float f = float(t);
                target.move(c.from + (c.to - c.from) * f, c.finger);
                return false;
            }
            // Frames rarely land exactly on the end time, so the last move goes to the end point
            // itself before the release there.
            target.move(c.to, c.finger);
            target.release(c.to, c.finger);
            inProgress_ = false;
            break;
        }
        case ScriptCommandKind::Press:
            target.press(c.from, c.finger);
            break;
        case ScriptCommandKind::Move:
            target.move(c.from, c.finger);
            break;
        case ScriptCommandKind::Release:
            target.release(c.from, c.finger);
            break;
        case ScriptCommandKind::Wait:
            // The wait itself completes at once; runDue holds back the command after it.
            resumeAt_ = now + c.seconds;
            break;
        case ScriptCommandKind::At:
            // After an await whose scene started at 12.5, "at 3" means 15.5. If now is already 20,
            // the max makes the script carry on immediately.
            resumeAt_ = std::max(now, timeBase_ + c.seconds);
            break;
        case ScriptCommandKind::Await: {
            double since = 0.0;
            // Asked before the time limit is tested, so a scene that turns up on the very last
            // frame still counts. The base becomes the scene's own start, not the time at which
            // the await noticed it.
            if (target.runningSceneSince(c.name, since)) {
                inProgress_ = false;
                timeBase_ = since;
                break;
            }
            if (!inProgress_) {
                inProgress_ = true;
                startedAt_ = now;
            }
            if (now - startedAt_ + kTimeEpsilon < kAwaitLimit) return false;
            eng::logMessage(
                eng::LogLevel::Error, "script",
                "line %d: await %s: that scene did not run within %.0f s; the rest of the script is dropped",
                c.line, c.name.c_str(), kAwaitLimit);
            inProgress_ = false;
            // Jumping to the end and returning true lets runDue record finishedAt_ and leave its
            // loop, so the player counts as finished.
            next_ = commands_.size();
            return true;
        }
        case ScriptCommandKind::Back:
            target.back();
            break;
        case ScriptCommandKind::Background:
            target.background();
            break;
        case ScriptCommandKind::Foreground:
            target.foreground();
            break;
        case ScriptCommandKind::Screenshot:
            target.queueScreenshot(c.name);
            break;
    }
    ++next_;
    return true;
}

}  // namespace desk
