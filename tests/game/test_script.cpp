// The input script: what each line means, how bad lines are reported, and
// the frame-by-frame timing of playing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "desktop/Script.h"

using desk::ScriptCommand;
using desk::ScriptCommandKind;
using desk::ScriptParseResult;
using desk::ScriptPlayer;

namespace {

// Runs script text through desk::parseScript and checks either the commands it yields or the exact
// error, then plays parsed scripts against a fake target. The parse tests are mostly tables looped
// over with the row's text as the trace. For the play tests, play() parses a script and calls
// ScriptPlayer::runDue once per simulated frame, passing the time as frame / 60. The Recorder
// stores each call it receives as text that starts with the current frame number, so one
// comparison of string lists checks order, arguments and timing together.
struct GoodLine {
    const char* text;
    ScriptCommandKind kind;
    // Expected cmd.from (x1, y1) and cmd.to (x2, y2). Rows whose command has no second point, or
    // no point at all, put 0 here, so a parser that left stray values in unused fields would fail
    // too.
    float x1, y1, x2, y2;
    double seconds;
    const char* name;
};

TEST(ScriptParse, EachCommandReadsItsArguments) {
    // Each row holds one line of script. The last rows cover layout and number form: leading
    // blanks, tabs and a trailing comment are skipped, and exponent notation such as 1e-1 is a
    // valid number.
    const GoodLine cases[] = {
        {"tap 10 20", ScriptCommandKind::Tap, 10, 20, 0, 0, 0, ""},
        {"press 0 0", ScriptCommandKind::Press, 0, 0, 0, 0, 0, ""},
        {"move 1.5 2.25", ScriptCommandKind::Move, 1.5f, 2.25f, 0, 0, 0, ""},
        {"release 1023 767", ScriptCommandKind::Release, 1023, 767, 0, 0, 0, ""},
        {"drag 100 200 300 400 0.5", ScriptCommandKind::Drag, 100, 200, 300, 400, 0.5, ""},
        {"drag 1 2 3 4 0", ScriptCommandKind::Drag, 1, 2, 3, 4, 0, ""},
        {"wait 2", ScriptCommandKind::Wait, 0, 0, 0, 0, 2, ""},
        {"wait 0", ScriptCommandKind::Wait, 0, 0, 0, 0, 0, ""},
        {"at 12.5", ScriptCommandKind::At, 0, 0, 0, 0, 12.5, ""},
        {"back", ScriptCommandKind::Back, 0, 0, 0, 0, 0, ""},
        {"background", ScriptCommandKind::Background, 0, 0, 0, 0, 0, ""},
        {"foreground", ScriptCommandKind::Foreground, 0, 0, 0, 0, 0, ""},
        {"screenshot map.png", ScriptCommandKind::Screenshot, 0, 0, 0, 0, 0, "map.png"},
        {"   tap\t5   6   # trailing comment", ScriptCommandKind::Tap, 5, 6, 0, 0, 0, ""},
        {"wait 1e-1", ScriptCommandKind::Wait, 0, 0, 0, 0, 0.1, ""},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult r = desk::parseScript(c.text, "s.txt");
        ASSERT_TRUE(r.ok()) << r.error;
        // Fatal on purpose: the next line indexes commands[0], which must not happen on an empty
        // list.
        ASSERT_EQ(r.commands.size(), 1u);
        const ScriptCommand& cmd = r.commands[0];
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_EQ(cmd.line, 1);
        EXPECT_FLOAT_EQ(cmd.from.x, c.x1);
        EXPECT_FLOAT_EQ(cmd.from.y, c.y1);
        EXPECT_FLOAT_EQ(cmd.to.x, c.x2);
        EXPECT_FLOAT_EQ(cmd.to.y, c.y2);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
        EXPECT_EQ(cmd.name, c.name);
    }
}

TEST(ScriptParse, CommentsAndBlankLinesKeepLineNumbers) {
    const std::string text =
        "# a route\n"
        "\n"
        "   \t\n"
        "tap 1 2\n"
        "#tap 9 9\n"
        "wait 1 # then\n"
        "back";  // no final newline
    const ScriptParseResult r = desk::parseScript(text, "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].line, 4);
    EXPECT_EQ(r.commands[1].line, 6);
    EXPECT_EQ(r.commands[2].line, 7);
    EXPECT_EQ(r.commands[2].kind, ScriptCommandKind::Back);
}

struct BadScript {
    const char* text;
    // Counted from 1, and checked twice: as errorLine and inside the message prefix.
    int line;
    const char* message;  // the part after "file:line: "
};

TEST(ScriptParse, BadLinesNameFileLineAndFault) {
    const BadScript cases[] = {
        {"tapp 1 2", 1, "unknown command 'tapp'"},
        {"tap 1 2\n\n# ok\nTap 1 2", 4, "unknown command 'Tap'"},
        {"tap 1", 1, "missing argument: 'tap' takes 2 arguments"},
        {"wait", 1, "missing argument: 'wait' takes 1 argument"},
        {"drag 1 2 3 4", 1, "missing argument: 'drag' takes 5 arguments"},
        {"screenshot", 1, "missing argument: 'screenshot' takes 1 argument"},
        {"tap 1 2 3", 1, "too many arguments: unexpected '3'"},
        {"back now", 1, "too many arguments: unexpected 'now'"},
        {"tap x 2", 1, "bad number 'x'"},
        {"tap 1 2px", 1, "bad number '2px'"},
        {"wait nan", 1, "bad number 'nan'"},
        {"wait inf", 1, "bad number 'inf'"},
        {"wait 1e999", 1, "bad number '1e999'"},
        {"wait 0x10", 1, "bad number '0x10'"},
        {"wait 1.2.3", 1, "bad number '1.2.3'"},
        {"wait -1", 1, "negative time"},
        {"at -0.5", 1, "negative time"},
        {"drag 1 2 3 4 -1", 1, "negative time"},
        {"tap -1 5", 1, "negative coordinate"},
        {"drag 1 2 -3 4 1", 1, "negative coordinate"},
        {"tap 512 1e39", 1, "coordinate out of range"},
        {"drag 1 2 3 1e300 1", 1, "coordinate out of range"},
        {"screenshot shot", 1, "screenshot name 'shot' must be NAME.png"},
        {"screenshot .png", 1, "screenshot name '.png' must be NAME.png"},
        {"screenshot a/b.png", 1, "screenshot name 'a/b.png' must be a file name, not a path"},
        {"wait 1\nwait 2\nwait 3\nwait 4\nwait 5\nwait 6\nwait 7\nwait 8\nwait 9\nwait 10\nwait 11\ntapp", 12,
         "unknown command 'tapp'"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult r = desk::parseScript(c.text, "script.txt");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.errorLine, c.line);
        EXPECT_EQ(r.error, "script.txt:" + std::to_string(c.line) + ": " + c.message);
        EXPECT_TRUE(r.commands.empty()) << "a bad script must not run in part";
    }
}

TEST(ScriptParse, TouchCommandsNameTheirFingerLast) {
    struct Case {
        const char* text;
        ScriptCommandKind kind;
        int finger;
    };
    // Leaving the finger out gives 0, the same as writing "finger 0". The suffix follows the
    // command's own arguments, so for a drag it comes after the seconds.
    const Case good[] = {
        {"press 300 400 finger 2", ScriptCommandKind::Press, 2},
        {"press 300 400", ScriptCommandKind::Press, 0},
        {"move 1 2 finger 0", ScriptCommandKind::Move, 0},
        {"release 1 2 finger 9", ScriptCommandKind::Release, 9},
        {"tap 1 2 finger 1 # the other hand", ScriptCommandKind::Tap, 1},
        {"drag 1 2 3 4 0.5 finger 4", ScriptCommandKind::Drag, 4},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult r = desk::parseScript(c.text, "s.txt");
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.commands.size(), 1u);
        EXPECT_EQ(r.commands[0].kind, c.kind);
        EXPECT_EQ(r.commands[0].finger, c.finger);
    }
    // The finger suffix does not count towards a command's arguments: "tap finger 2" is reported
    // as a tap without coordinates, not as a bad number. Commands that touch nothing, such as wait
    // and back, treat the word 'finger' as a surplus argument.
    const BadScript bad[] = {
        {"press 1 2 finger", 1, "missing argument: 'finger' takes 1 argument"},
        {"press 1 2 finger 10", 1, "bad finger '10': fingers are 0 to 9"},
        {"press 1 2 finger -1", 1, "bad finger '-1': fingers are 0 to 9"},
        {"press 1 2 finger two", 1, "bad finger 'two': fingers are 0 to 9"},
        {"tap finger 2", 1, "missing argument: 'tap' takes 2 arguments"},
        {"press 1 2 3 finger 1", 1, "too many arguments: unexpected '3'"},
        {"wait 1 finger 2", 1, "too many arguments: unexpected 'finger'"},
        {"back finger 1", 1, "too many arguments: unexpected 'finger'"},
    };
    for (const BadScript& c : bad) {
        SCOPED_TRACE(c.text);
        const ScriptParseResult r = desk::parseScript(c.text, "script.txt");
        EXPECT_EQ(r.error, std::string("script.txt:1: ") + c.message);
    }
}

// The failure comes back through the same result type as a parse error, and the message must
// contain the path.
TEST(ScriptParse, MissingFileIsAnErrorNotACrash) {
    const ScriptParseResult r = desk::loadScriptFile("/nonexistent/dir/route.txt");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("/nonexistent/dir/route.txt"), std::string::npos);
}

TEST(ScriptParse, LoadsFileWithCrLfLineEnds) {
    const std::string path = testing::TempDir() + "/script_crlf.txt";
    {
        // Binary mode keeps the bytes as written on platforms that translate line ends. The
        // enclosing block closes the stream, which flushes it, before the file is loaded.
        std::ofstream out(path, std::ios::binary);
        out << "tap 1 2\r\nwait 1\r\n";
    }
    const ScriptParseResult r = desk::loadScriptFile(path);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 2u);
    // The carriage return must not stick to the last word of a line, or "1\r" would not read as a
    // number.
    EXPECT_DOUBLE_EQ(r.commands[1].seconds, 1.0);
    std::remove(path.c_str());
}

// Writes what the player asks for, with the frame it was asked in.
class Recorder : public desk::ScriptTarget {
public:
    // Set by play() before each runDue, so that calls made during that step carry the right
    // number.
    int frame = 0;
    std::vector<std::string> calls;

    void press(const eng::Vec2& p, int finger) override { add("press", p, finger); }
    void move(const eng::Vec2& p, int finger) override { add("move", p, finger); }
    void release(const eng::Vec2& p, int finger) override { add("release", p, finger); }
    void back() override { add("back"); }
    void background() override { add("background"); }
    void foreground() override { add("foreground"); }
    void queueScreenshot(const std::string& name) override { add("screenshot " + name); }
    // On a mismatch `since` is left untouched, so it means something only when the result is true.
    bool runningSceneSince(const std::string& sceneClass, double& since) const override {
        if (scene != sceneClass) return false;
        since = sceneSince;
        return true;
    }

    // The running scene, for `await`.
    std::string scene;
    // In seconds on the same clock that play() passes to runDue.
    double sceneSince = 0.0;

private:
    void add(const std::string& what) { calls.push_back(std::to_string(frame) + " " + what); }
    // Finger 0 goes unnamed, as in a script.
    void add(const std::string& what, const eng::Vec2& p, int finger) {
        // A stream prints 20.0f as "20" and rounds to six significant digits, so the expected
        // strings stay short and tiny float errors in a drag's steps do not show.
        std::ostringstream s;
        s << frame << " " << what << " " << p.x << " " << p.y;
        if (finger != 0) s << " finger " << finger;
        calls.push_back(s.str());
    }
};

// Plays a script at 60 frames a second for `frames` frames.
// `sceneAt`, when given, names the running scene from a frame on.
std::vector<std::string> play(const std::string& text, int frames, ScriptPlayer* out = nullptr,
                              const std::vector<std::pair<int, std::string>>& sceneAt = {}) {
    const ScriptParseResult r = desk::parseScript(text, "t.txt");
    // Not an ASSERT, because googletest's fatal assertions return without a value and this
    // function returns one.
    EXPECT_TRUE(r.ok()) << r.error;
    ScriptPlayer player(r.commands);
    Recorder rec;
    for (int f = 0; f < frames; ++f) {
        rec.frame = f;
        // The scene changes before runDue in the same frame, so an await can be met in the very
        // frame the scene starts.
        for (const auto& [from, scene] : sceneAt) {
            if (f == from) {
                rec.scene = scene;
                rec.sceneSince = f / 60.0;
            }
        }
        // Time is computed from the frame index rather than summed up, so rounding errors do not
        // pile up and frame 60 is exactly 1.0.
        player.runDue(f / 60.0, rec);
    }
    // Hands the player's state after the last frame to the caller, replacing whatever the caller's
    // player held.
    if (out) *out = player;
    return rec.calls;
}

TEST(ScriptPlay, TapReleasesOneFrameAfterThePress) {
    // A tap holds the script until its release. The next command then starts in that same frame,
    // so frame 1 has both the first release and the second press.
    const auto calls = play("tap 5 6\ntap 7 8", 5);
    const std::vector<std::string> want = {"0 press 5 6", "1 release 5 6", "1 press 7 8", "2 release 7 8"};
    EXPECT_EQ(calls, want);
}

// Presses, moves and releases of other fingers do not wait for each other;
// a tap or a drag still takes its frames, with its own finger.
TEST(ScriptPlay, FingersAreDownTogetherAndEachNamesItsOwn) {
    // The wait ends at 0.02 s, between frame 1 (0.0167 s) and frame 2 (0.0333 s), so the script
    // goes on in frame 2. The tap of finger 3 then holds back the last release until frame 3,
    // although that release belongs to finger 1.
    const auto calls = play(
        "press 1 1 finger 1\npress 2 2 finger 2\nwait 0.02\nmove 3 3 finger 1\nrelease 4 4 finger 2\n"
        "tap 5 5 finger 3\nrelease 3 3 finger 1",
        5);
    const std::vector<std::string> want = {
        "0 press 1 1 finger 1", "0 press 2 2 finger 2",   "2 move 3 3 finger 1",   "2 release 4 4 finger 2",
        "2 press 5 5 finger 3", "3 release 5 5 finger 3", "3 release 3 3 finger 1"};
    EXPECT_EQ(calls, want);
}

TEST(ScriptPlay, WaitOfOneSecondIsExactlySixtyFrames) {
    // Waits follow on from each other: 1 s ends at frame 60, and 0.5 s more at frame 90.
    const auto calls = play("back\nwait 1\nback\nwait 0.5\nback", 100);
    const std::vector<std::string> want = {"0 back", "60 back", "90 back"};
    EXPECT_EQ(calls, want);
}

TEST(ScriptPlay, AtWaitsForAbsoluteTimeAndSkipsPastTimes) {
    // The first back comes at 0.5 s, frame 30, and the wait runs to 1.5 s, frame 90. By then "at
    // 1" is past and adds no delay, so background follows at once; "at 2" is still ahead and gives
    // frame 120.
    const auto calls = play("at 0.5\nback\nwait 1\nat 1\nbackground\nat 2\nforeground", 200);
    const std::vector<std::string> want = {"30 back", "90 background", "120 foreground"};
    EXPECT_EQ(calls, want);
}

TEST(ScriptPlay, DragMovesEveryFrameAndEndsOnTheTarget) {
    // The moves lie at one, two and three thirds of the way. The release shares frame 3 with the
    // last move, and the following command runs in that frame too.
    const auto calls = play("drag 0 0 60 30 0.05\nback", 10);  // 0.05 s = three frames
    const std::vector<std::string> want = {"0 press 0 0",  "1 move 20 10",    "2 move 40 20",
                                           "3 move 60 30", "3 release 60 30", "3 back"};
    EXPECT_EQ(calls, want);
}

TEST(ScriptPlay, ZeroLengthDragStillPressesMovesAndReleases) {
    // Even with no duration the press has a frame to itself; the move to the target and the
    // release come together in the next one.
    const auto calls = play("drag 1 2 3 4 0", 3);
    const std::vector<std::string> want = {"0 press 1 2", "1 move 3 4", "1 release 3 4"};
    EXPECT_EQ(calls, want);
}

TEST(ScriptPlay, FinishesAtTheEndOfTheLastWait) {
    ScriptPlayer player;
    // Ten frames reach only 0.15 s, yet the player already counts as finished, because no call is
    // left to make. finishedAt() tells when the trailing wait runs out, which may still lie ahead,
    // so a caller that wants the full wait must compare it with the clock.
    const auto calls = play("screenshot a.png\nwait 2", 10, &player);
    EXPECT_EQ(calls, std::vector<std::string>{"0 screenshot a.png"});
    EXPECT_TRUE(player.finished());
    EXPECT_DOUBLE_EQ(player.finishedAt(), 2.0);
}

TEST(ScriptPlay, UnfinishedTapIsNotFinished) {
    ScriptPlayer player;
    // One frame gives only the press, so the release is still owed. With a second frame the
    // release goes out at 1/60 s, which becomes the finish time.
    play("tap 1 1", 1, &player);
    EXPECT_FALSE(player.finished());
    play("tap 1 1", 2, &player);
    EXPECT_TRUE(player.finished());
    EXPECT_NEAR(player.finishedAt(), 1 / 60.0, 1e-12);
}

// A level's part of a longer story keeps the times it has in its own route.
TEST(ScriptPlay, AtCountsFromTheStartOfTheAwaitedScene) {
    // Toilet_View starts at frame 30, so "at 0.5" falls on frame 60. LoadingScreen does not
    // satisfy the second await; Dish_View does at frame 240, which moves the zero point again, and
    // "at 1" falls on frame 300.
    const auto calls = play("await Toilet_View\nat 0.5\nback\nawait Dish_View\nat 1\nforeground", 400,
                            nullptr, {{30, "Toilet_View"}, {200, "LoadingScreen"}, {240, "Dish_View"}});
    const std::vector<std::string> want = {"60 back", "300 foreground"};
    EXPECT_EQ(calls, want);
}

TEST(ScriptPlay, AnAwaitedSceneAlreadyRunningCountsFromItsOwnStart) {
    // The wait ends at frame 60, while 0.5 s after the scene's start is frame 40. Counting from
    // the moment the await is reached would give frame 90 instead.
    const auto calls = play("wait 1\nawait Toilet_View\nat 0.5\nback", 200, nullptr, {{10, "Toilet_View"}});
    const std::vector<std::string> want = {"60 back"};  // its start at 10 plus 0.5 s is already past
    EXPECT_EQ(calls, want);
}

TEST(ScriptPlay, ASceneThatNeverComesDropsTheRestOfTheScript) {
    ScriptPlayer player;
    // kAwaitLimit is in seconds. The two extra frames carry the run past the limit, where the
    // second back must stay unsent and the player must report that it is finished.
    const int limitFrames = int(ScriptPlayer::kAwaitLimit * 60);
    const auto calls = play("back\nawait Toilet_View\nback", limitFrames + 2, &player);
    EXPECT_EQ(calls, std::vector<std::string>{"0 back"});
    EXPECT_TRUE(player.finished());
}

TEST(ScriptPlay, ScaledScriptTouchesTheSamePlacesOfASmallerWindow) {
    ScriptParseResult r = desk::parseScript("tap 512 384\ndrag 100 200 300 400 0", "t.txt");
    ASSERT_TRUE(r.ok());
    // Changes the commands in place, both ends of a drag included. A factor of 0.25 is exact in
    // binary, so the points can be compared for equality.
    desk::scaleScript(r.commands, 0.25f, 0.25f);
    EXPECT_EQ(r.commands[0].from, eng::Vec2(128, 96));
    EXPECT_EQ(r.commands[1].from, eng::Vec2(25, 50));
    EXPECT_EQ(r.commands[1].to, eng::Vec2(75, 100));
}

TEST(ScriptPlay, EmptyScriptIsFinishedAtOnce) {
    ScriptPlayer player;
    // A script with nothing but comments parses without error into no commands, and its finish
    // time is 0 rather than the time of the first frame after it.
    EXPECT_TRUE(play("# nothing\n", 1, &player).empty());
    EXPECT_TRUE(player.finished());
    EXPECT_DOUBLE_EQ(player.finishedAt(), 0.0);
}

}  // namespace
