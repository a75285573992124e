// The run report: JSON that other tools can read (escaping, numbers, a
// strict reader that refuses broken text) and the report's own layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "desktop/Json.h"
#include "desktop/Report.h"
#include "desktop/ReportCheck.h"

using desk::JsonValue;

namespace {

// Parses text that must be valid. The parser reports failure through the error string, so an empty
// string means success. EXPECT is used because ASSERT cannot return from a function that yields a
// value; after a failure the caller carries on with the null value a refused text gives.
JsonValue parseOk(const std::string& text) {
    std::string error;
    JsonValue v = JsonValue::parse(text, error);
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return v;
}

TEST(Json, StringsSurviveARoundTrip) {
    // Each literal becomes a std::string that ends at its first NUL, so no case can hold one. The
    // escape \x07 stops before the n that follows, because n is not a hex digit.
    const std::string cases[] = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "SLOW or NO INTERNET\nPlease check your internet connection and try again...",
        "tab\tcr\rbell\x07nul-free\x1f",
        "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80",  // multi-byte UTF-8 passes through
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(s);
        const std::string quoted = desk::jsonQuote(s);
        // The quoted text itself is checked, not only the value read back: a reader that tolerated
        // raw control characters would hide a writer that forgot to escape them. The cast matters
        // where char is signed, since a UTF-8 byte such as 0xC3 would be negative there and fail
        // the comparison.
        for (const char c : quoted)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << "raw control character";
        const JsonValue back = parseOk(quoted);
        ASSERT_TRUE(back.isString());
        EXPECT_EQ(back.asString(), s);
    }
}

// The written form is pinned only where text is given. A null text means the digits are free but
// the value must still come back bit for bit equal, as for 1/60. Minus zero is written as 0 and
// still passes the read-back, because 0 == -0.0.
TEST(Json, NumbersAreWrittenShortAndReadBackExactly) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {2, "2"},
        {-7, "-7"},
        {0.5, "0.5"},
        {1.0 / 60.0, nullptr},
        {1.17549435e-38, nullptr},
        {4294967295.0, "4294967295"},
        {0.1, "0.1"},
    };
    for (const Case& c : cases) {
        const std::string text = desk::jsonNumber(c.v);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        const JsonValue back = parseOk(text);
        ASSERT_TRUE(back.isNumber()) << text;
        // Exact equality on purpose, with no tolerance: rounding to a few digits would look fine
        // in the report but would change values such as 1/60 and fail here.
        EXPECT_EQ(back.asNumber(), c.v) << text;
    }
    // JSON has no way to write NaN or infinity, so both become null, which keeps the whole
    // document readable.
    EXPECT_EQ(desk::jsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(desk::jsonNumber(std::numeric_limits<double>::infinity()), "null");
}

TEST(Json, ReaderTakesValidDocuments) {
    const JsonValue v = parseOk(
        " {\"a\": [1, 2.5e2, -0.25, true, false, null, \"\\u00e9\\ud83d\\ude00\"],\n"
        "  \"b\": {}, \"c\": []} ");
    ASSERT_TRUE(v.isObject());
    const JsonValue& a = v.get("a");
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a.at(1).asNumber(), 250);
    EXPECT_EQ(a.at(2).asNumber(), -0.25);
    EXPECT_TRUE(a.at(3).asBool());
    EXPECT_TRUE(a.at(5).isNull());
    EXPECT_EQ(a.at(6).asString(), "\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_TRUE(v.get("b").isObject());
    EXPECT_TRUE(v.get("c").isArray());
    // A key that is absent and an index past the end both give a null value instead of failing, so
    // lookups can be chained. Since a stored null looks the same through get, has is what tells
    // the two apart.
    EXPECT_TRUE(v.get("missing").isNull());
    EXPECT_FALSE(v.has("missing"));
    EXPECT_TRUE(a.at(99).isNull());
}

// Every text here has to be refused, including ones that lenient readers let through: trailing
// commas, leading zeros, a plus sign, a raw line break in a string, half of a surrogate pair, text
// after the value and a key given twice.
TEST(Json, ReaderRefusesBrokenText) {
    const char* cases[] = {
        "",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{a:1}",
        "[1 2]",
        "01",
        "1.",
        "-",
        "1e",
        "\"abc",
        "\"a\nb\"",
        "\"\\x\"",
        "\"\\ud800\"",
        "tru",
        "nul",
        "[1] x",
        "{\"a\" 1}",
        "{\"a\":1,\"a\":2}",
        "+1",
        "\"\\u12g4\"",
    };
    for (const char* text : cases) {
        std::string error;
        const JsonValue v = JsonValue::parse(text, error);
        EXPECT_FALSE(error.empty()) << "accepted: " << text;
        // A refusal leaves nothing half-read behind: the value is null even when the text began
        // well, as in "[1] x". The error must begin with "offset ", which the search pinned to
        // position 0 checks.
        EXPECT_TRUE(v.isNull());
        EXPECT_EQ(error.rfind("offset ", 0), 0u) << error;
    }
    // Deep nesting is refused rather than overflowing the stack.
    std::string error;
    // The brackets are also never closed, so an error would be due in any case; what counts is
    // that the call returns at all. A reader that recursed once per bracket without a limit could
    // exhaust the stack before reaching the end.
    JsonValue::parse(std::string(100000, '['), error);
    EXPECT_FALSE(error.empty());
}

// Setting a key again changes its value, here even its type, but leaves it in its first place: z,
// a, z dumps as z then a. An object that appended or sorted keys would give another text.
TEST(Json, SetReplacesKeepingOrder) {
    JsonValue o = JsonValue::object();
    o.set("z", 1);
    o.set("a", 2);
    o.set("z", "three");
    EXPECT_EQ(o.dump(), "{\"z\":\"three\",\"a\":2}");
}

// The run that most tests below share. Their expected values, counts and failure sentences are
// taken from these fields, so a change here has to be carried into the section test and the table
// of expectations.
desk::RunReport sampleReport() {
    desk::RunReport r;
    r.windowWidth = 1920;
    r.windowHeight = 1080;
    r.designWidth = 1024;
    r.designHeight = 768;
    r.renderer = "opengl";
    r.seconds = 3.5;
    r.scenes = {{"LoadingScreen", 0.0}, {"MainScreen", 3.0}};
    eng::HostCallRecord share;
    share.classPath = "com/x/App";
    share.methodName = "shareImage";
    share.signature = "(Ljava/lang/String;)V";
    share.argument = std::string("imageNameToSave.png");
    share.time = 2.25;
    // The banner call sets no argument, unlike the share call above, so the report has to show the
    // difference between no argument and a text.
    eng::HostCallRecord banner;
    banner.classPath = "com/x/App";
    banner.methodName = "showBannerAd";
    banner.signature = "()V";
    r.hostCalls = {share, banner};
    eng::AudioEvent music;
    music.kind = eng::AudioEventKind::MusicStart;
    music.file = "music.mp3";
    music.loop = true;
    eng::AudioEvent effect;
    effect.kind = eng::AudioEventKind::EffectStart;
    effect.file = "TapButton.mp3";
    effect.id = 3;
    effect.time = 1.5;
    eng::AudioEvent volume;
    volume.kind = eng::AudioEventKind::EffectsVolume;
    // One half is exact in binary, so the float still equals 0.5 once it has been widened to
    // double and read back from the report.
    volume.value = 0.5f;
    r.audioEvents = {music, effect, volume};
    // Settings hold their values as text beside a type. The type decides how the report writes
    // them, so "1" as Float becomes a number while the name stays a string with its quotes
    // escaped.
    r.settings = {{"AdScaleRatio", eng::SettingType::Float, "1"},
                  {"isVideoCompleted", eng::SettingType::Bool, "false"},
                  {"Score", eng::SettingType::Int, "12"},
                  {"name", eng::SettingType::String, "a \"b\""}};
    r.globals = {{"whichLevel", "2"}, {"isPhone", "true"}};
    r.filesWritten = {"/tmp/d/imageNameToSave.png"};
    r.messageBoxes = {{"Whoops!", "SLOW or NO INTERNET\nPlease check", 4.0}};
    r.logs = {{eng::LogLevel::Warn, "engine", "missing \"x.png\"", 0.5}};
    r.hostAnswers = {{"rewardedVideo", "watched", 1.0}};
    r.frames = {210, 0.75, 3.5};
    r.exitStatus = 0;
    return r;
}

TEST(Report, HoldsEverySectionWithTypedValues) {
    const JsonValue v = parseOk(desk::reportToJson(sampleReport()));
    const char* sections[] = {"window",      "design",    "renderer",     "seconds",
                              "scenes",      "hostCalls", "sounds",       "music",
                              "settings",    "globals",   "filesWritten", "messageBoxes",
                              "hostAnswers", "logs",      "frames",       "exitStatus"};
    // Presence is checked first and by name, because get on an absent section would just give null
    // and the failure would not say which section is gone.
    for (const char* s : sections) EXPECT_TRUE(v.has(s)) << s;

    EXPECT_EQ(v.get("window").get("w").asNumber(), 1920);
    EXPECT_EQ(v.get("design").get("h").asNumber(), 768);
    EXPECT_EQ(v.get("renderer").asString(), "opengl");
    EXPECT_EQ(v.get("scenes").at(1).get("class").asString(), "MainScreen");
    EXPECT_EQ(v.get("scenes").at(1).get("time").asNumber(), 3.0);

    const JsonValue& calls = v.get("hostCalls");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.at(0).get("argument").asString(), "imageNameToSave.png");
    EXPECT_EQ(calls.at(0).get("signature").asString(), "(Ljava/lang/String;)V");
    EXPECT_TRUE(calls.at(1).has("argument"));
    EXPECT_TRUE(calls.at(1).get("argument").isNull()) << "no argument is null, not an empty string";

    // Music and effects go to their own lists.
    ASSERT_EQ(v.get("music").size(), 1u);
    // The three audio events split by kind: the music start goes to music, while the effect start
    // and the effects volume go to sounds in the order they happened. That is why sounds has two
    // entries and the volume is at index 1.
    EXPECT_EQ(v.get("music").at(0).get("kind").asString(), "music_start");
    EXPECT_TRUE(v.get("music").at(0).get("loop").asBool());
    ASSERT_EQ(v.get("sounds").size(), 2u);
    EXPECT_EQ(v.get("sounds").at(0).get("file").asString(), "TapButton.mp3");
    EXPECT_EQ(v.get("sounds").at(0).get("id").asNumber(), 3);
    EXPECT_EQ(v.get("sounds").at(1).get("volume").asNumber(), 0.5);

    const JsonValue& settings = v.get("settings");
    EXPECT_TRUE(settings.get("AdScaleRatio").isNumber());
    EXPECT_EQ(settings.get("AdScaleRatio").asNumber(), 1.0);
    EXPECT_TRUE(settings.get("isVideoCompleted").isBool());
    EXPECT_FALSE(settings.get("isVideoCompleted").asBool());
    EXPECT_EQ(settings.get("Score").asNumber(), 12);
    EXPECT_EQ(settings.get("name").asString(), "a \"b\"");

    // Globals stay text in the report even when they look like numbers, so this is the string "2",
    // whereas the settings above become typed values.
    EXPECT_EQ(v.get("globals").get("whichLevel").asString(), "2");
    EXPECT_EQ(v.get("filesWritten").at(0).asString(), "/tmp/d/imageNameToSave.png");
    EXPECT_EQ(v.get("messageBoxes").at(0).get("text").asString(), "SLOW or NO INTERNET\nPlease check");
    EXPECT_EQ(v.get("logs").at(0).get("level").asString(), "warn");
    EXPECT_EQ(v.get("logs").at(0).get("text").asString(), "missing \"x.png\"");
    EXPECT_EQ(v.get("hostAnswers").at(0).get("answer").asString(), "watched");
    EXPECT_EQ(v.get("frames").get("count").asNumber(), 210);
    EXPECT_EQ(v.get("frames").get("worstMs").asNumber(), 3.5);
    EXPECT_EQ(v.get("exitStatus").asNumber(), 0);
}

// With nothing recorded, the sections must still be an empty list or an empty object, not null, so
// a consumer can walk them without asking first. The frame count is a plain 0.
TEST(Report, EmptyRunIsStillAWholeDocument) {
    const JsonValue v = parseOk(desk::reportToJson(desk::RunReport{}));
    EXPECT_EQ(v.get("scenes").type(), JsonValue::Type::Array);
    EXPECT_EQ(v.get("settings").type(), JsonValue::Type::Object);
    EXPECT_EQ(v.get("frames").get("count").asNumber(), 0);
}

TEST(Report, FileIsWrittenWholeAndBadPathIsRefused) {
    const std::string path = testing::TempDir() + "/report_test.json";
    ASSERT_TRUE(desk::writeReportFile(sampleReport(), path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing the file again shows that it was written to its end, as a text cut short would be
    // refused by the strict reader.
    EXPECT_EQ(parseOk(text.str()).get("renderer").asString(), "opengl");
    std::remove(path.c_str());

    // The directory does not exist, so the writer must report failure through its return value.
    EXPECT_FALSE(desk::writeReportFile(sampleReport(), "/nonexistent/dir/report.json"));
}

// One command line for the checker and whether all of its expectations hold together on the sample
// report.
struct CheckCase {
    std::vector<std::string> args;
    bool holds;
};

TEST(ReportCheck, EachExpectationHoldsOrFailsOnTheReport) {
    const JsonValue report = parseOk(desk::reportToJson(sampleReport()));
    // A scene sequence may skip scenes but must keep their order, and each entry can be matched
    // once, so LoadingScreen twice fails. A count of 0 is a valid demand. The written file is
    // found by its name although the report holds a full path.
    const CheckCase cases[] = {
        {{}, true},
        {{"--scene-sequence", "LoadingScreen,MainScreen"}, true},
        {{"--scene-sequence", "MainScreen"}, true},
        {{"--scene-sequence", "MainScreen,LoadingScreen"}, false},
        {{"--scene-sequence", "LoadingScreen,LoadingScreen"}, false},
        {{"--scene", "MainScreen"}, true},
        {{"--scene", "LevelScreen"}, false},
        {{"--no-scene", "LevelScreen"}, true},
        {{"--no-scene", "MainScreen"}, false},
        {{"--sound-played", "TapButton.mp3"}, true},
        {{"--sound-played", "music.mp3"}, false},  // music is not a sound effect
        {{"--no-sound-played", "ViewDone.mp3"}, true},
        {{"--sound-count", "TapButton.mp3=1"}, true},
        {{"--sound-count", "TapButton.mp3=2"}, false},
        {{"--sound-count", "ViewDone.mp3=0"}, true},
        {{"--music-played", "music.mp3"}, true},
        {{"--host-call", "shareImage"}, true},
        {{"--host-call", "hideBannerAd"}, false},
        {{"--no-host-call", "hideBannerAd"}, true},
        {{"--no-host-call", "showBannerAd"}, false},
        {{"--host-call-count", "showBannerAd=1"}, true},
        {{"--host-call-count", "showBannerAd=2"}, false},
        {{"--host-call-count", "hideBannerAd=0"}, true},
        {{"--host-answer", "rewardedVideo=watched"}, true},
        {{"--host-answer", "rewardedVideo=skipped"}, false},
        {{"--global", "whichLevel=2"}, true},
        {{"--global", "whichLevel=3"}, false},
        {{"--global", "noSuchGlobal=1"}, false},
        {{"--setting", "AdScaleRatio=1"}, true},
        {{"--setting", "AdScaleRatio=1.0"}, true},  // numbers compare as numbers
        {{"--setting-at-least", "Score=1"}, true},
        {{"--setting-at-least", "Score=12"}, true},
        {{"--setting-at-least", "Score=13"}, false},
        {{"--setting-at-least", "Score=lots"}, false},
        {{"--setting-at-least", "name=1"}, false},  // text is not a score
        {{"--setting-at-least", "noSuchKey=0"}, false},
        {{"--setting", "isVideoCompleted=false"}, true},
        {{"--setting", "isVideoCompleted=true"}, false},
        {{"--setting", "Score=12"}, true},
        {{"--setting", "Score=twelve"}, false},
        {{"--setting", "missing=1"}, false},
        {{"--no-setting", "missing"}, true},
        {{"--no-setting", "isVideoCompleted"}, true},  // stored false
        {{"--no-setting", "AdScaleRatio"}, false},
        {{"--message-box", "Whoops!"}, true},
        {{"--no-message-box"}, false},
        {{"--file-written", "imageNameToSave.png"}, true},
        {{"--file-written", "saveImage.png"}, false},
        {{"--log-match", "missing"}, true},
        {{"--no-log-match", "missing"}, false},
        {{"--no-log-match", "crash"}, true},
        {{"--exit-status", "0"}, true},
        {{"--exit-status", "2"}, false},
        {{"--min-seconds", "3.5"}, true},
        {{"--min-seconds", "4"}, false},
        {{"--scene", "MainScreen", "--global", "whichLevel=9", "--host-call", "shareImage"}, false},
    };
    for (const CheckCase& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const desk::ReportCheckResult r = desk::checkReport(report, c.args);
        // An unmet expectation is not a usage error. Even "Score=lots" and a setting that is not
        // in the report must count as well-formed requests that fail.
        EXPECT_TRUE(r.usageError.empty()) << r.usageError;
        EXPECT_EQ(r.ok(), c.holds);
        if (!c.holds) {
            // Every failing case here has exactly one unmet expectation; keep to that when adding
            // rows. The last case shows why it matters: of its three expectations only the global
            // is wrong, so one sentence is due, not three.
            EXPECT_EQ(r.failures.size(), 1u) << "one sentence per unmet expectation";
        }
    }
}

// The rest check: a report without one, a clear one, and each thing that
// can still be held, in one sentence.
TEST(ReportCheck, NothingHeldNeedsACheckAndAClearOne) {
    // The checked flag is separate from the findings, since zero touches and empty lists look the
    // same whether the run was clear or nobody looked.
    struct Case {
        const char* name;
        bool checked;
        int touches;
        std::vector<std::string> held, loops;
        bool holds;
        std::string failure;
    };
    const Case cases[] = {
        {"never checked", false, 0, {}, {}, false, "nothing was checked for held state at the run's end"},
        {"clear", true, 0, {}, {}, true, ""},
        {"a claimed touch", true, 2, {}, {}, false, "2 touches still claimed"},
        {"a tool in the hand", true, 0, {"Spa_Girl: tool 1 for touch 0"}, {}, false,
         "held 'Spa_Girl: tool 1 for touch 0'"},
        {"a loop", true, 0, {}, {"Mask Apply.mp3"}, false, "loop sound still playing 'Mask Apply.mp3'"},
        {"all three", true, 1, {"A: x"}, {"b.mp3"}, false,
         "1 touches still claimed; held 'A: x'; loop sound still playing 'b.mp3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desk::RunReport run = sampleReport();
        run.rest.checked = c.checked;
        run.rest.touches = c.touches;
        run.rest.held = c.held;
        run.rest.loops = c.loops;
        // The rest state goes through the JSON text and back before it is judged, so a field lost
        // by the writer fails here as well.
        const desk::ReportCheckResult r = desk::checkReport(parseOk(desk::reportToJson(run)), {"--nothing-held"});
        EXPECT_TRUE(r.usageError.empty()) << r.usageError;
        EXPECT_EQ(r.ok(), c.holds);
        // The whole list is compared: all that is held makes one failure, joined with semicolons
        // in the order touches, held tools, loops. One touch still reads "1 touches", so the
        // wording does not depend on the number.
        EXPECT_EQ(r.failures, c.holds ? std::vector<std::string>() : std::vector<std::string>{c.failure});
    }
}

// The rejected forms are an unknown option, an option without its value, a global without an
// equals sign, a global without a name, and an empty scene name.
TEST(ReportCheck, MalformedExpectationsAreUsageErrors) {
    const JsonValue report = parseOk(desk::reportToJson(sampleReport()));
    const std::vector<std::vector<std::string>> cases = {
        {"--scenes", "A"}, {"--scene"}, {"--global", "whichLevel"}, {"--global", "=2"}, {"--scene", ""},
    };
    for (const auto& args : cases) {
        const desk::ReportCheckResult r = desk::checkReport(report, args);
        EXPECT_FALSE(r.usageError.empty()) << args[0];
        // A usage error must also make ok false, otherwise a mistyped option could pass as a
        // fulfilled expectation.
        EXPECT_FALSE(r.ok());
    }
    // A report that is a bare number has no sections to look in. Only the verdict is pinned here,
    // not how the refusal is worded.
    const desk::ReportCheckResult notObject = desk::checkReport(JsonValue(3), {"--scene", "A"});
    EXPECT_FALSE(notObject.ok());
}

// A loop stopped in the frame its scene goes is gone when the next one
// begins; a loop left on, or stopped only later, still plays into it.
TEST(ReportCheck, NoLoopIntoASceneWantsEveryEarlierLoopStoppedByItsStart) {
    using K = eng::AudioEventKind;
    // The sounds are listed as time, kind, file, id and loop; the stop events leave loop at its
    // default.
    struct LoopCase {
        const char* what;
        std::vector<eng::AudioEvent> sounds;
        bool holds;
    };
    // The scene begins at 5.0. A stop at exactly 5.0 is still in time, one at 6.0 is late. Stops
    // pair with starts by id, so stopping 3 leaves loop 4 playing although the file is the same. A
    // start at 7.0 belongs to the new scene and does not count.
    const LoopCase cases[] = {
        {"stopped as the scene begins",
         {{1.0, K::EffectStart, "rub.mp3", 4, true}, {5.0, K::EffectStop, "rub.mp3", 4}},
         true},
        {"never stopped", {{1.0, K::EffectStart, "rub.mp3", 4, true}}, false},
        {"stopped a second late",
         {{1.0, K::EffectStart, "rub.mp3", 4, true}, {6.0, K::EffectStop, "rub.mp3", 4}},
         false},
        {"another id stopped",
         {{1.0, K::EffectStart, "rub.mp3", 4, true}, {2.0, K::EffectStop, "rub.mp3", 3}},
         false},
        {"a one-shot left alone", {{1.0, K::EffectStart, "tick.mp3", 4, false}}, true},
        {"the next scene's own loop", {{7.0, K::EffectStart, "rub.mp3", 4, true}}, true},
    };
    for (const LoopCase& c : cases) {
        // A fresh report rather than the sample, so no other sound or scene can affect the
        // verdict.
        desk::RunReport run;
        run.scenes = {{"Toilet_View", 0.0}, {"LoadingScreen", 5.0}};
        run.audioEvents = c.sounds;
        const JsonValue report = parseOk(desk::reportToJson(run));
        EXPECT_EQ(desk::checkReport(report, {"--no-loop-into", "LoadingScreen"}).ok(), c.holds) << c.what;
    }
}

}  // namespace
