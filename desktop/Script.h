// The input script a headless run plays: one command a line, in window
// pixels (origin top left) and game seconds. The whole file is parsed before
// anything runs, so a typo on line 40 is reported before line 1 has played.
//
//   tap X Y                   press, then release one frame later
//   press X Y / move X Y / release X Y
//   drag X1 Y1 X2 Y2 SECONDS  press, a move every frame, release at the end
//   ... finger N              any of the five above, with finger N (0 to
//                             kMaxFinger); without it finger 0. Fingers are
//                             down at once until each is released.
//   wait SECONDS              carry on SECONDS later
//   at T                      carry on at game time T (at once if T is past)
//   back                      the host's back key
//   background / foreground   the app loses / regains the screen
//   screenshot NAME.png       saves the frame drawn after this point
//   await CLASS               carry on once the running scene's top layer is of this
//                             class; from then on `at` counts from the moment that
//                             scene started (so a level's part of a longer story
//                             keeps its own times). A scene that has not come
//                             within kAwaitLimit seconds drops the rest of the
//                             script, with a log line.
//
// '#' starts a comment; blank lines are fine.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace desk {

enum class ScriptCommandKind {
    Tap,
    Press,
    Move,
    Release,
    Drag,
    Wait,
    At,
    Back,
    Background,
    Foreground,
    Screenshot,
    Await,
};

const char* scriptCommandName(ScriptCommandKind kind);

struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Wait;
    int line = 0;          // 1-based line in the source
    eng::Vec2 from;        // tap, press, move, release, drag start
    eng::Vec2 to;          // drag end
    double seconds = 0.0;  // drag length, wait length, at time
    std::string name;      // screenshot file name, awaited scene class
    int finger = 0;        // tap, press, move, release, drag
};

// The highest finger number a script or the monkey may use.
constexpr int kMaxFinger = 9;

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    // "file:line: message" for the first bad line; empty when all is well.
    std::string error;
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// `sourceName` is what error messages call the script (usually its path).
ScriptParseResult parseScript(const std::string& text, const std::string& sourceName);
// Reads and parses a file; an unreadable file is an error on line 0.
ScriptParseResult loadScriptFile(const std::string& path);
// Moves every touch point of a script written for one window to the same
// place in another (x * fx, y * fy).
void scaleScript(std::vector<ScriptCommand>& commands, float fx, float fy);

// Whatever a script drives: the driver in a run, a recorder in tests.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void press(const eng::Vec2& windowPx, int finger) = 0;
    virtual void move(const eng::Vec2& windowPx, int finger) = 0;
    virtual void release(const eng::Vec2& windowPx, int finger) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void queueScreenshot(const std::string& name) = 0;
    // True when the running scene's top layer is of this class; `since` is
    // the game time it started running. A target without scenes has none.
    virtual bool runningSceneSince(const std::string& sceneClass, double& since) const {
        (void)sceneClass;
        (void)since;
        return false;
    }
};

// Plays parsed commands against a target, once per frame at the frame's
// start time. A tap and each step of a drag take one frame; waits end on the
// first frame whose start is at or after their end (within a microsecond,
// so sixty 1/60 s frames make exactly one second).
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    // Runs every command that is due at `now`, stopping at the first one
    // that has to wait for a later frame.
    void runDue(double now, ScriptTarget& target);
    bool finished() const { return next_ >= commands_.size() && !inProgress_; }
    // Game time at which the last command completed (valid once finished).
    double finishedAt() const { return finishedAt_; }
    size_t commandCount() const { return commands_.size(); }

    static constexpr double kTimeEpsilon = 1e-6;
    // Game seconds an `await` waits for its scene.
    static constexpr double kAwaitLimit = 120.0;

private:
    // Runs commands_[next_]; false when it must continue on a later frame.
    bool step(double now, ScriptTarget& target);

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    bool inProgress_ = false;  // a tap waiting for its release, a drag or an await under way
    double startedAt_ = 0.0;   // when the drag under way was pressed, the await began
    double resumeAt_ = 0.0;    // nothing runs before this game time
    double finishedAt_ = 0.0;
    double timeBase_ = 0.0;  // what `at` counts from (the last awaited scene's start)
};

}  // namespace desk
