// The headless driver: exact frames, start-up as on a device, the desktop
// host's answers and their timing between frames, the back key and the
// exit path, screenshots, the report, scripts and the monkey.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/DesktopHost.h"
#include "desktop/Driver.h"
#include "desktop/Json.h"
#include "desktop/Monkey.h"
#include "desktop/Options.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"

namespace fs = std::filesystem;
using desk::Driver;
using desk::JsonValue;

namespace {

// Wipes and recreates a directory under the test temp path, so settings, reports or pictures from
// an earlier run cannot change a result. A second call with the same name deletes what the first
// one left, so each test uses a name of its own and writes its files only after this call.
std::string freshDir(const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / ("driver_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// The base options for the driver tests: no window, a data directory of its own, and a fixed seed
// that counts only together with hasSeed. Calling it wipes the directory, so a script file must be
// written after it, not before.
Driver::Options headless(const std::string& name) {
    Driver::Options o;
    o.headless = true;
    o.dataDir = freshDir(name);
    o.seed = 1;
    o.hasSeed = true;
    return o;
}

// A false value alone says little: it stays false when the lookup fails and after a void call.
// Check found first, and read value only for a "()Z" method.
struct HostAnswer {
    bool found = false;
    bool value = false;
};

// Calls a host method the way the game's bridge does.
HostAnswer callHost(const char* cls, const char* method, const char* signature,
                    const std::string* arg = nullptr) {
    eng::HostMethodInfo info;
    HostAnswer a;
    // The lookup comes first because it fills in info, and a failed one returns at once. Nothing
    // is then called or released through an info that names no method.
    a.found = eng::JniHelper::getStaticMethodInfo(info, cls, method, signature);
    if (!a.found) return a;
    // The text of the signature picks the call. "()Z" is the one form whose result is kept; all
    // others run as void calls, with the argument passed on when the caller gave a pointer to one.
    if (std::string(signature) == "()Z") {
        a.value = eng::JniHelper::callStaticBooleanMethod(info);
    } else if (arg) {
        eng::JniHelper::callStaticVoidMethod(info, *arg);
    } else {
        eng::JniHelper::callStaticVoidMethod(info);
    }
    eng::JniHelper::deleteLocalRef(info);
    return a;
}

// Shorthand for activity methods without an argument. With the default signature the call is void,
// so only found carries news in the answer.
HostAnswer callActivity(const char* method, const char* signature = "()V") {
    return callHost(WR_APP_ACTIVITY_CLASS, method, signature);
}

// Counts over the audio engine's whole event list, not since the last call. A test that cares
// about one step must take the count before it and compare, as the rewarded video test does with
// its pauses.
int countEvents(eng::AudioEventKind kind) {
    int n = 0;
    for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) n += e.kind == kind;
    return n;
}

// A parse error fails the test but does not stop it, since EXPECT carries on. The caller then goes
// on checking whatever value the parser gave back, so the first failure printed is the one to look
// at.
JsonValue parseReport(const std::string& text) {
    std::string error;
    JsonValue v = JsonValue::parse(text, error);
    EXPECT_TRUE(error.empty()) << error;
    return v;
}

// Steps until the running scene's layer is `cls`, at most `seconds`.
bool stepUntilScene(Driver& d, const std::string& cls, double seconds) {
    // The limit is in game time, so a slow machine gets as many frames as a fast one.
    const double until = d.gameTime() + seconds;
    // The test for the end is needed as well as the one for time: an ended game runs no more
    // frames, so its clock would stand still below the limit and the loop would never finish.
    while (d.gameTime() < until && !d.isEnded()) {
        if (d.runningSceneClass() == cls) return true;
        d.stepFrames(1);
    }
    // Looks once more, because the last frame stepped may be the one that brought the scene in
    // just as the time ran out.
    return d.runningSceneClass() == cls;
}

TEST(Driver, StepsExactFixedFrames) {
    Driver d(headless("frames"));
    ASSERT_TRUE(d.start()) << d.error();
    d.stepFrames(10);
    EXPECT_EQ(d.frameCount(), 10u);
    EXPECT_DOUBLE_EQ(d.gameTime(), 10.0 / 60.0);
    // Ten frames have run, so sixty more make 70. Dividing one second by an inexact 1/60 and
    // rounding up could easily give 61, which is what the exact count guards against.
    d.step(1.0);
    EXPECT_EQ(d.frameCount(), 70u) << "one second is sixty frames, not sixty-one";
    EXPECT_NEAR(d.gameTime(), 70.0 / 60.0, 1e-12);
    // A thousandth of a second is far less than a frame of about 0.0167 s, yet it is rounded up to
    // a whole one. Zero is the exception below and runs none.
    d.step(0.001);
    EXPECT_EQ(d.frameCount(), 71u) << "any positive step runs at least one frame";
    d.step(0);
    EXPECT_EQ(d.frameCount(), 71u);
    EXPECT_EQ(d.frameStats().count(), 71u);
    EXPECT_EQ(d.shutdown(), 0);
}

// Each frame counts the quads it drew and the window areas they covered;
// the report's frames section gives their median and worst.
TEST(Driver, FramesCountTheirQuadsAndCoverage) {
    Driver::Options o = headless("drawn");
    o.reportPath = o.dataDir + "/report.json";
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    // These two frames show the start scene and count in the totals: 2 here and 5 after the scene
    // is replaced make the 7 samples expected below.
    d.stepFrames(2);
    eng::Scene* scene = eng::Scene::create();
    const eng::Size design = eng::Director::getInstance()->getWinSize();
    scene->addChild(eng::LayerColor::create(eng::Color4B(10, 20, 30, 255)));
    // Half of it hangs out of the window; the other one is out entirely.
    eng::LayerColor* half = eng::LayerColor::create(eng::Color4B::WHITE, design.width, design.height * 0.5f);
    // The layer is as wide as the design and half as high, so it has half the window's area. Moved
    // right by half the width, it keeps only half of that inside, which is a quarter of the
    // window.
    half->setPosition(design.width * 0.5f, 0);
    scene->addChild(half);
    eng::LayerColor* gone = eng::LayerColor::create(eng::Color4B::WHITE, 10, 10);
    gone->setPosition(-20, 0);
    scene->addChild(gone);
    eng::Director::getInstance()->replaceScene(scene);
    d.stepFrames(5);
    ASSERT_EQ(d.frameStats().quads().size(), 7u);
    // The full layer and the half-hidden one are drawn, and the one outside adds no quad. Coverage
    // is the sum of the visible areas, overlaps included: 1 + 0.25 = 1.25 windows.
    EXPECT_EQ(d.frameStats().quads().back(), 2);
    EXPECT_NEAR(d.frameStats().coverage().back(), 1.25, 1e-6);
    // The report file is written by the shutdown, so it has to come before the file is opened.
    EXPECT_EQ(d.shutdown(), 0);
    std::ifstream in(o.reportPath);
    std::stringstream text;
    text << in.rdbuf();
    const JsonValue frames = parseReport(text.str()).get("frames");
    // The new scene holds most of the seven frames, so the median is its value. The worst values
    // are only bounded from below, since the two frames of the start scene may have drawn more.
    EXPECT_EQ(frames.get("medianQuads").asNumber(), 2);
    EXPECT_NEAR(frames.get("medianCoverage").asNumber(), 1.25, 1e-6);
    EXPECT_GE(frames.get("worstQuads").asNumber(), 2);
    EXPECT_GE(frames.get("worstCoverage").asNumber(), 1.25 - 1e-6);
}

TEST(Driver, StartsTheGameAsOnADevice) {
    Driver::Options o = headless("startup");
    o.windowWidth = 1920;
    o.windowHeight = 1080;
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();

    // The launch asks for a video first, then an interstitial, before any frame.
    const auto calls = d.hostCalls();
    // An ASSERT, because the next lines index the first two calls and must not run on a shorter
    // list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].methodName, "requestRewardedVideo");
    EXPECT_EQ(calls[1].methodName, "requestFullScreenAd");
    EXPECT_EQ(calls[0].classPath, WR_APP_ACTIVITY_CLASS);
    // Time zero shows that the launch made the call itself, before a frame had moved the clock.
    EXPECT_DOUBLE_EQ(calls[0].time, 0.0);
    EXPECT_EQ(eng::AudioEngine::getInstance()->currentMusicFile(), "music.mp3");
    EXPECT_STREQ(eng::AudioEngine::getInstance()->backendName(), "silent") << "headless runs are silent";
    EXPECT_EQ(d.runningSceneClass(), "LoadingScreen");
    EXPECT_TRUE(isPhone) << "a 16:9 window is narrow";
    EXPECT_FLOAT_EQ(phonePosChange, 128.0f);

    // The screen changes by itself: no input is sent, only frames are stepped, for at most five
    // game seconds.
    EXPECT_TRUE(stepUntilScene(d, "MainScreen", 5.0));
    const JsonValue r = parseReport(d.report());
    // The design size stays 1024x768 although the window is 1920x1080. The report keeps the two
    // apart, so a reader can tell design units from window pixels.
    EXPECT_EQ(r.get("design").get("w").asNumber(), 1024);
    EXPECT_EQ(r.get("design").get("h").asNumber(), 768);
    EXPECT_EQ(r.get("window").get("w").asNumber(), 1920);
    ASSERT_GE(r.get("scenes").size(), 2u);
    EXPECT_EQ(r.get("scenes").at(0).get("class").asString(), "LoadingScreen");
    EXPECT_EQ(r.get("scenes").at(0).get("time").asNumber(), 0.0);
    EXPECT_EQ(r.get("scenes").at(1).get("class").asString(), "MainScreen");
    EXPECT_EQ(r.get("settings").get("AdScaleRatio").asNumber(), 1.0);
    // The globals section holds its values as text, so a flag is compared with the string "true"
    // and not with a JSON boolean.
    EXPECT_EQ(r.get("globals").get("isPhone").asString(), "true");
    // The renderer's name depends on the machine the test runs on, so it only has to be there.
    EXPECT_FALSE(r.get("renderer").asString().empty());
    d.shutdown();
}

TEST(Driver, PortraitWindowGetsPortraitDesign) {
    Driver::Options o = headless("portrait");
    o.windowWidth = 600;
    o.windowHeight = 800;
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    // A window higher than it is wide swaps the design to 768x1024. Both ratios are 0.75 here
    // (600/800 and 768/1024), so nothing is cut off and the window does not count as narrow,
    // unlike the 16:9 one in the start-up test.
    const eng::Size design = eng::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    EXPECT_EQ(design.width, 768);
    EXPECT_EQ(design.height, 1024);
    EXPECT_FALSE(isPhone) << "600x800 is exactly 3:4";
    d.shutdown();
}

TEST(Driver, HostTableAnswersEveryHostMethodAndRecordsIt) {
    Driver d(headless("table"));
    ASSERT_TRUE(d.start()) << d.error();
    // Walks the host's own table, so a method added there is checked here without a change to the
    // test.
    for (const desk::HostMethod& m : desk::hostMethods()) {
        SCOPED_TRACE(m.name);
        const char* cls = m.onConnectivityClass ? WR_CONNECTIVITY_CLASS : WR_APP_ACTIVITY_CLASS;
        eng::HostMethodInfo info;
        EXPECT_TRUE(eng::JniHelper::getStaticMethodInfo(info, cls, m.name, m.signature));
        // A failed EXPECT lets the loop go on, so the reference is released only if the lookup
        // really gave one.
        if (info.backend) eng::JniHelper::deleteLocalRef(info);
        // The wrong signature or class is a different method.
        eng::HostMethodInfo wrong;
        EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(wrong, cls, m.name, "(I)V"));
        const char* otherCls = m.onConnectivityClass ? WR_APP_ACTIVITY_CLASS : WR_CONNECTIVITY_CLASS;
        EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(wrong, otherCls, m.name, m.signature));
    }

    // Three frames move the clock to 3/60 = 0.05 s, which tells the calls made below from those of
    // the launch at time zero.
    d.stepFrames(3);
    // The launch has already made calls of its own, so the new ones are found relative to this
    // count: before, before + 1 and before + 2, in the order they were made.
    const size_t before = d.hostCalls().size();
    EXPECT_TRUE(callHost(WR_CONNECTIVITY_CLASS, "isConnectedToInternet", "()Z").value);
    const std::string name = "imageNameToSave.png";
    EXPECT_TRUE(callHost(WR_APP_ACTIVITY_CLASS, "shareImage", "(Ljava/lang/String;)V", &name).found);
    EXPECT_TRUE(callActivity("rateUs").found);

    const auto calls = d.hostCalls();
    ASSERT_EQ(calls.size(), before + 3);
    EXPECT_EQ(calls[before].methodName, "isConnectedToInternet");
    EXPECT_EQ(calls[before].classPath, WR_CONNECTIVITY_CLASS);
    // The argument is optional: a method without one leaves it empty, which is not the same as an
    // empty string.
    EXPECT_FALSE(calls[before].argument.has_value());
    EXPECT_DOUBLE_EQ(calls[before].time, 3.0 / 60.0);
    EXPECT_EQ(calls[before + 1].argument.value_or(""), name);
    EXPECT_EQ(calls[before + 1].signature, "(Ljava/lang/String;)V");

    const JsonValue r = parseReport(d.report());
    bool sharedPath = false, store = false;
    // Answers are searched by what they are about and not by position, because the launch's
    // requests may have left answers in the same list.
    for (const JsonValue& a : r.get("hostAnswers").items()) {
        if (a.get("what").asString() == "share") {
            sharedPath =
                a.get("answer").asString() == eng::FileUtils::getInstance()->getWritablePath() + name;
        }
        store = store || a.get("what").asString() == "store";
    }
    EXPECT_TRUE(sharedPath) << "the host says where the shared file is";
    EXPECT_TRUE(store);
    bool storeLine = false;
    for (const JsonValue& l : r.get("logs").items()) {
        storeLine =
            storeLine || l.get("text").asString().find("would open the store page") != std::string::npos;
    }
    EXPECT_TRUE(storeLine);
    d.shutdown();
}

// Being offline is not the same as lacking the method. The lookup succeeds in both passes and only
// the answer changes; a host without the method is the case of the next test.
TEST(Driver, OfflineHostReportsNoConnection) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        Driver::Options o = headless("offline");
        o.offline = offline;
        Driver d(o);
        ASSERT_TRUE(d.start()) << d.error();
        const HostAnswer a = callHost(WR_CONNECTIVITY_CLASS, "isConnectedToInternet", "()Z");
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.value, !offline);
        d.shutdown();
    }
}

TEST(Driver, MissingHostMethodsAreNotFoundAndTheGameGoesOn) {
    Driver::Options o = headless("missing");
    // Takes away every method in the table and adds one name that was never in it. The first part
    // shows that the game can do without a host, the second that an unknown name is noticed.
    for (const desk::HostMethod& m : desk::hostMethods()) o.missingHostMethods.push_back(m.name);
    o.missingHostMethods.push_back("noSuchMethod");
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    for (const desk::HostMethod& m : desk::hostMethods()) {
        const char* cls = m.onConnectivityClass ? WR_CONNECTIVITY_CLASS : WR_APP_ACTIVITY_CLASS;
        eng::HostMethodInfo info;
        EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(info, cls, m.name, m.signature)) << m.name;
    }
    // Lookups and calls are counted apart. A request for a missing method raises its lookup count,
    // but it can never become a call, so the list of calls stays empty.
    EXPECT_GE(d.hostLookups("requestRewardedVideo"), 1)
        << "the game asked even though the host has no such method";
    EXPECT_TRUE(d.hostCalls().empty());
    EXPECT_TRUE(stepUntilScene(d, "MainScreen", 5.0));
    const JsonValue r = parseReport(d.report());
    bool warned = false;
    for (const JsonValue& l : r.get("logs").items()) {
        warned = warned || l.get("text").asString().find("'noSuchMethod'") != std::string::npos;
    }
    EXPECT_TRUE(warned) << "a typo in --missing-host-method is reported";
    d.shutdown();
}

TEST(Driver, RewardedVideoPlaysBetweenFrames) {
    // One row for each way a video can end: what the host is told to do, the reward flag expected
    // afterwards, and the word the report must use for it.
    struct Case {
        desk::VideoOutcome video;
        bool completed;
        const char* answer;
    };
    const Case cases[] = {{desk::VideoOutcome::Watched, true, "watched"},
                          {desk::VideoOutcome::Skipped, false, "skipped"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Driver::Options o = headless("video");
        o.video = c.video;
        Driver d(o);
        ASSERT_TRUE(d.start()) << d.error();
        d.stepFrames(2);
        // Cleared first, so a true afterwards can only come from this video. In the skipped case
        // the flag has to stay as it is set here.
        eng::UserDefault::getInstance()->setBoolForKey("isVideoCompleted", false);
        const int pausesBefore = countEvents(eng::AudioEventKind::MusicPause);

        ASSERT_TRUE(callActivity("ShowRewardedVideo").found);
        // Nothing happens inside the game's call: the host shows it later.
        EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("isVideoCompleted"));
        EXPECT_EQ(countEvents(eng::AudioEventKind::MusicPause), pausesBefore);

        // One frame is enough: the host plays the waiting video between frames, so the pause, the
        // outcome and the resume have all happened when this returns.
        d.stepFrames(1);
        EXPECT_EQ(eng::UserDefault::getInstance()->getBoolForKey("isVideoCompleted"), c.completed);
        EXPECT_EQ(countEvents(eng::AudioEventKind::MusicPause), pausesBefore + 1)
            << "the game went to the background";
        EXPECT_EQ(countEvents(eng::AudioEventKind::MusicResume), 1) << "and came back";
        EXPECT_FALSE(eng::Director::getInstance()->isPaused()) << "the game runs again after the video";

        const JsonValue r = parseReport(d.report());
        bool answered = false;
        for (const JsonValue& a : r.get("hostAnswers").items()) {
            answered = answered || (a.get("what").asString() == "rewardedVideo" &&
                                    a.get("answer").asString() == c.answer);
        }
        EXPECT_TRUE(answered);
        d.shutdown();
    }
}

// The same timing as for the rewarded video, but without a reward to check. No pause has been
// counted before the call, so here the totals can be compared directly with 0 and 1.
TEST(Driver, InterstitialPausesAndResumesTheGame) {
    Driver d(headless("interstitial"));
    ASSERT_TRUE(d.start()) << d.error();
    d.stepFrames(1);
    ASSERT_TRUE(callActivity("ShowFullScreenAd").found);
    EXPECT_EQ(countEvents(eng::AudioEventKind::MusicPause), 0);
    d.stepFrames(1);
    EXPECT_EQ(countEvents(eng::AudioEventKind::MusicPause), 1);
    EXPECT_EQ(countEvents(eng::AudioEventKind::MusicResume), 1);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    d.shutdown();
}

TEST(Driver, ExitPopupAnswerDecidesWhetherTheGameEnds) {
    for (const desk::ExitPopupAnswer answer : {desk::ExitPopupAnswer::Stay, desk::ExitPopupAnswer::Quit}) {
        const bool quit = answer == desk::ExitPopupAnswer::Quit;
        SCOPED_TRACE(quit ? "quit" : "stay");
        Driver::Options o = headless("popup");
        o.exitPopup = answer;
        // The report is read from its file, because the exit status and the end of the music are
        // only known once the shutdown has run.
        o.reportPath = o.dataDir + "/report.json";
        Driver d(o);
        ASSERT_TRUE(d.start()) << d.error();
        ASSERT_TRUE(stepUntilScene(d, "MainScreen", 5.0));
        d.step(3.0);  // past the fade and the play button's entrance, which locks navigation

        d.back();  // the main screen asks for the exit pop-up
        EXPECT_GE(d.hostLookups("exitGameAdPopup"), 1);
        EXPECT_FALSE(d.isEnded()) << "the pop-up owns the back key: the game's own back key must not run";
        // The pop-up is answered between frames like the ads, so the game is still running right
        // after the back key and the choice shows only after stepping.
        d.stepFrames(2);
        EXPECT_EQ(d.isEnded(), quit);
        // Leaving through the pop-up is a normal end, so the status is 0 for both answers.
        EXPECT_EQ(d.shutdown(), 0);

        std::ifstream in(o.reportPath);
        std::stringstream text;
        text << in.rdbuf();
        const JsonValue r = parseReport(text.str());
        EXPECT_EQ(r.get("exitStatus").asNumber(), 0);
        bool answered = false;
        for (const JsonValue& a : r.get("hostAnswers").items()) {
            answered = answered || (a.get("what").asString() == "exitPopup" &&
                                    a.get("answer").asString() == (quit ? "quit" : "stay"));
        }
        EXPECT_TRUE(answered);
        // A clean shutdown deletes the application object, which ends the audio.
        bool musicStopped = false;
        for (const JsonValue& m : r.get("music").items())
            musicStopped = musicStopped || m.get("kind").asString() == "music_stop";
        EXPECT_TRUE(musicStopped);
    }
}

TEST(Driver, BackKeyBeforeTheMainScreenEndsTheGameCleanly) {
    Driver d(headless("backend"));
    ASSERT_TRUE(d.start()) << d.error();
    // Half a second is short enough for the loading screen to be still there. The ASSERT below
    // makes sure of it, since on the main screen the back key takes the other path, through the
    // exit pop-up.
    d.step(0.5);
    ASSERT_EQ(d.runningSceneClass(), "LoadingScreen");
    d.back();  // no key listener on the router: the game's own back key, mode -1
    EXPECT_TRUE(d.isEnded());
    const unsigned long long frames = d.frameCount();
    // Asks for sixty frames and must get none, so the count saved above still holds.
    d.step(1.0);
    EXPECT_EQ(d.frameCount(), frames) << "no frame runs after the end";
    EXPECT_EQ(d.shutdown(), 0);
    EXPECT_EQ(d.shutdown(), 0) << "a second shutdown is harmless";
}

TEST(Driver, ScreenshotIsAPngOfTheWindowSize) {
    Driver::Options o = headless("shot");
    o.windowWidth = 640;
    o.windowHeight = 360;
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    d.step(0.5);
    const std::string path = o.dataDir + "/shot.png";
    ASSERT_TRUE(d.screenshot(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. The file is opened in binary mode so that the line-end bytes in the PNG
    // signature arrive unchanged.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The checks read up to byte 23: the signature takes 8 bytes, the first chunk's length 4 and
    // its name 4, then come the width at 16 and the height at 20, with 4 bytes each.
    ASSERT_GE(bytes.size(), 24u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    // PNG stores numbers with the high byte first. A width of 640 is the bytes 0, 0, 2, 128, and 2
    // * 256 + 128 = 640. Each byte is made unsigned before the shift, since a large one moved up
    // by 24 would not fit a signed int.
    const auto be32 = [&](size_t at) {
        return (unsigned(bytes[at]) << 24) | (unsigned(bytes[at + 1]) << 16) |
               (unsigned(bytes[at + 2]) << 8) | unsigned(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 360u);
    EXPECT_FALSE(d.screenshot("/nonexistent/dir/x.png")) << "a bad path is refused, not a crash";
    d.shutdown();
}

TEST(Driver, FindsNodesByPictureTagAndTypeAndDumpsTheTree) {
    Driver d(headless("find"));
    ASSERT_TRUE(d.start()) << d.error();
    d.stepFrames(1);
    // The router's background is one sprite with two mirrored copies.
    EXPECT_EQ(d.findByPicture("LoadingScreen.png").size(), 3u);
    EXPECT_EQ(d.findByPicture("LoadingTextDot.png").size(), 3u);
    EXPECT_TRUE(d.findByPicture("Screen.png").empty()) << "a name matches whole, not as a suffix";
    EXPECT_TRUE(d.findByPicture("NoSuchPicture.png").empty());
    EXPECT_EQ(d.findByType<eng::Scene>().size(), 1u);
    // The three background sprites, the three dots and the loading text make seven; other sprites
    // may be present, so this is a lower bound.
    EXPECT_GE(d.findByType<eng::Sprite>().size(), 7u);
    EXPECT_EQ(d.findByType<eng::Layer>().front()->getTypeName(), "LoadingScreen");

    // Despite its name, this is the loading text and not one of the dots. The tag is set from the
    // test so that the search by tag has exactly one node to find.
    eng::Node* dot = d.findByPicture("LoadingText.png").front();
    dot->setTag(4242);
    ASSERT_EQ(d.findByTag(4242).size(), 1u);
    EXPECT_EQ(d.findByTag(4242).front(), dot);

    const std::string tree = d.dumpTree();
    // The line break and two spaces pin the layer to one level below the root. The space after the
    // name keeps a picture called LoadingScreen.png from matching instead.
    EXPECT_NE(tree.find("\n  LoadingScreen "), std::string::npos) << tree;
    EXPECT_NE(tree.find("picture=LoadingText.png"), std::string::npos);
    EXPECT_NE(tree.find("tag=4242"), std::string::npos);
    EXPECT_NE(tree.find("opacity="), std::string::npos);
    d.shutdown();
}

// An empty layer that exists for its type name: the driver names a scene after its layer's class,
// so a pushed scene holding this one can be told from the game's own.
class ProbeLayer : public eng::Layer {
public:
    static ProbeLayer* create() {
        auto* l = new ProbeLayer();
        l->init();
        // The new layer is handed to the autorelease pool and is not owned by the caller, so it
        // should be added to a parent straight away.
        l->autorelease();
        return l;
    }
};

TEST(Driver, SceneHistoryFollowsPushAndPop) {
    Driver d(headless("push"));
    ASSERT_TRUE(d.start()) << d.error();
    d.stepFrames(2);
    eng::Scene* pushed = eng::Scene::create();
    pushed->addChild(ProbeLayer::create());
    eng::Director::getInstance()->pushScene(pushed);
    // The director is given frames to carry out the change before the running scene is checked;
    // the same goes for the pop below.
    d.stepFrames(2);
    EXPECT_EQ(d.runningSceneClass(), "ProbeLayer");
    eng::Director::getInstance()->popScene();
    d.stepFrames(2);
    EXPECT_EQ(d.runningSceneClass(), "LoadingScreen");
    const auto& history = d.sceneHistory();
    // Coming back is a new entry, and the pushed scene's entry is kept. The history is thus a
    // record in time and not a picture of the scene stack.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].className, "LoadingScreen");
    EXPECT_EQ(history[1].className, "ProbeLayer");
    EXPECT_EQ(history[2].className, "LoadingScreen");
    EXPECT_LT(history[1].time, history[2].time);
    d.shutdown();
}

// Touchscreen fingers in a window are touches of their own beside the
// mouse; SDL's mouse copy of a finger is not a second touch.
TEST(Driver, WindowFingersReachTheGameAsTouchesWithTheirOwnIds) {
    Driver d(headless("fingers"));
    ASSERT_TRUE(d.start()) << d.error();
    d.step(0.1);
    std::vector<std::string> heard;
    auto* probe = eng::EventListenerTouchOneByOne::create();
    // Makes a handler that writes its word and the touch's number, such as "moved2". The list is
    // held by reference, so all handlers write to the same one in the order they are called.
    const auto note = [&heard](const char* what) {
        return [&heard, what](eng::Touch* t, eng::Event*) {
            heard.push_back(what + std::to_string(t->getID()));
        };
    };
    // Returning true claims the touch; without that the listener would not be told of its moves
    // and its end.
    probe->onTouchBegan = [&heard](eng::Touch* t, eng::Event*) {
        heard.push_back("began" + std::to_string(t->getID()));
        return true;
    };
    probe->onTouchMoved = note("moved");
    probe->onTouchEnded = note("ended");
    // A fixed priority ties the probe to no node, so it hears touches whatever scene is running.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(probe, -1);

    // Puts a finger event into SDL's queue, which keeps its own copy, so the local one may go.
    // Positions are fractions of the window from 0 to 1, not pixels.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    // SDL can send a mouse event for a finger and marks it with this special mouse id. It is
    // queued between two real fingers, so treating it as a press would show up as an extra "began"
    // in the list.
    SDL_Event mouseCopy{};
    mouseCopy.type = SDL_MOUSEBUTTONDOWN;
    mouseCopy.button.which = SDL_TOUCH_MOUSEID;
    mouseCopy.button.button = SDL_BUTTON_LEFT;
    finger(SDL_FINGERDOWN, 101, 0.5f, 0.5f);
    SDL_PushEvent(&mouseCopy);
    finger(SDL_FINGERDOWN, 202, 0.25f, 0.75f);
    finger(SDL_FINGERMOTION, 202, 0.3f, 0.75f);
    finger(SDL_FINGERUP, 101, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 101, 0.6f, 0.5f);  // already up
    // Handles the whole queue at once. Finger 101 becomes number 1 and 202 becomes 2, the mouse
    // copy gives nothing, 202 moves, 101 lifts, and the late motion of 101 is dropped because it
    // no longer has a number.
    d.pumpWindowEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"began1", "began2", "moved2", "ended1"}));
    EXPECT_EQ(d.fingersDown(), std::vector<int>{2});

    // The lifted finger's number is free again; the mouse stays finger 0.
    finger(SDL_FINGERDOWN, 303, 0.1f, 0.1f);
    d.pumpWindowEvents();
    // No finger is named, so this is finger 0, the mouse. It joins 303, which took the free number
    // 1, and 202, which has held number 2 all along.
    d.press({10, 10});
    EXPECT_EQ(d.fingersDown(), (std::vector<int>{0, 1, 2}));
    d.shutdown();
    // The report can still be built after the shutdown, and touches that were down at that time
    // are in it.
    const std::vector<desk::TouchRecord>& touches = d.buildReport().touches;
    std::vector<int> fingers;
    for (const desk::TouchRecord& t : touches) fingers.push_back(t.finger);
    // Touches are listed by when they began, and a number can come twice: 1 is first finger 101
    // and later 303.
    EXPECT_EQ(fingers, (std::vector<int>{1, 2, 1, 0}));
    ASSERT_EQ(touches.size(), 4u);
    // The finger came down at 0.5 of the width, so the record holds window pixels. It was lifted
    // in the same pump, which is why the time up may equal the time down.
    EXPECT_FLOAT_EQ(touches[0].x, float(d.options().windowWidth) * 0.5f);
    EXPECT_GE(touches[0].up, touches[0].down);
}

TEST(Driver, BadScriptStopsTheStartWithItsLine) {
    Driver::Options o = headless("badscript");
    o.scriptPath = o.dataDir + "/route.txt";
    std::ofstream(o.scriptPath) << "wait 1\n\ndrag 1 2 3\n";
    Driver d(o);
    EXPECT_FALSE(d.start());
    EXPECT_EQ(d.errorStatus(), 2);
    EXPECT_EQ(d.error(), o.scriptPath + ":3: missing argument: 'drag' takes 5 arguments");
    // Shutting down after a failed start hands back the start's status and not 0, so a caller that
    // only looks at the exit status still learns of the failure.
    EXPECT_EQ(d.shutdown(), 2);
}

// A script that cannot be played stops the start with status 2, whatever
// the reason: a directory used to open, read as nothing and run as an empty
// script that passed.
TEST(Driver, ScriptThatCannotBeReadStopsTheStart) {
    // Made once and copied for each case, because calling headless again would wipe the files
    // prepared below.
    const Driver::Options base = headless("unreadable");
    fs::create_directories(base.dataDir + "/routes");
    // An ordinary file, also used as if it were a directory in one of the paths below, which makes
    // the system answer "Not a directory".
    std::ofstream(base.dataDir + "/plain.txt") << "wait 1\n";
    // A path and the full error text expected for it. The line number in each is 0, since no line
    // of the script was reached.
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {base.dataDir + "/routes", base.dataDir + "/routes:0: is a directory, not a script file"},
        {base.dataDir + "/missing.txt",
         base.dataDir + "/missing.txt:0: cannot open the script file: No such file or directory"},
        {base.dataDir + "/plain.txt/inner.txt",
         base.dataDir + "/plain.txt/inner.txt:0: cannot open the script file: Not a directory"},
        // Opens, and every read fails (even for root, unlike a file without
        // read permission).
        {"/proc/self/mem", "/proc/self/mem:0: cannot read the script file: Input/output error"},
    };
    for (const Case& c : cases) {
        Driver::Options o = base;
        o.scriptPath = c.path;
        Driver d(o);
        EXPECT_FALSE(d.start()) << c.path;
        EXPECT_EQ(d.errorStatus(), 2) << c.path;
        EXPECT_EQ(d.error(), c.error);
        EXPECT_EQ(d.shutdown(), 2) << c.path;
    }
}

TEST(Driver, ScriptRunsToItsEndPlusASecondAndSavesItsScreenshots) {
    Driver::Options o = headless("script");
    o.scriptPath = o.dataDir + "/route.txt";
    o.screenshotPrefix = o.dataDir + "/pic";
    o.screenshotTimes = {0.5};
    o.reportPath = o.dataDir + "/report.json";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the driver opens it.
    std::ofstream(o.scriptPath)
        << "wait 0.5\nbackground\nwait 0.25\nforeground\nscreenshot named.png\ntap 100 100\n";
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    EXPECT_LT(d.plannedSeconds(), 0) << "not known while the script plays";
    d.run();
    // The waits give 0.5 + 0.25 = 0.75 s, one frame comes on top for the commands, and a last
    // second lets their effects show: about 1.767 s in all. The length is known only now that the
    // script has played out.
    EXPECT_NEAR(d.plannedSeconds(), 0.75 + 1.0 / 60.0 + 1.0, 1e-9);
    EXPECT_NEAR(d.gameTime(), d.plannedSeconds(), 1.0 / 60.0);
    EXPECT_EQ(countEvents(eng::AudioEventKind::MusicPause), 1);
    EXPECT_EQ(countEvents(eng::AudioEventKind::MusicResume), 1);
    EXPECT_EQ(d.shutdown(), 0);
    // A name in the script is taken relative to the data directory, while a timed picture gets the
    // prefix, a dash and its time in seconds.
    EXPECT_TRUE(fs::exists(o.dataDir + "/named.png"));
    EXPECT_TRUE(fs::exists(o.dataDir + "/pic-0.5.png"));
    EXPECT_TRUE(fs::exists(o.reportPath));
}

// SIGINT and SIGTERM reach SDL as a quit event: a headless run stops on it
// within a game second and still writes its report.
TEST(Driver, AHeadlessRunStopsWhenAskedToQuit) {
    Driver::Options o = headless("quit");
    // An hour of game time is 216,000 frames, so a run that missed the quit event could not pass
    // for one that stopped on it.
    o.seconds = 3600.0;
    o.reportPath = o.dataDir + "/report.json";
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    d.stepFrames(3);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL returns 1 when the event was queued; 0 means it was filtered out and a negative number
    // is an error. Without it in the queue the run below would go on for the full hour.
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    d.run();
    // Three frames are 0.05 s and the stop may take up to one more second, which makes 1.05 s with
    // a little room.
    EXPECT_LE(d.gameTime(), 1.1);
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.shutdown(), 0);
    EXPECT_TRUE(fs::exists(o.reportPath));
}

TEST(Driver, RunsAgainFromFreshStateAfterShutdown) {
    Driver::Options o = headless("again");
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    // Changes a game global to a value it does not start with, so the second start has something
    // to undo. The same driver object is used again, without making a new one.
    whichLevel = 7;
    d.stepFrames(5);
    d.shutdown();
    ASSERT_TRUE(d.start()) << d.error();
    EXPECT_EQ(whichLevel, 1) << "globals start again from their load values";
    EXPECT_EQ(d.frameCount(), 0u);
    // One entry, the start scene: nothing is carried over from the first run.
    EXPECT_EQ(d.sceneHistory().size(), 1u);
    d.shutdown();
}

TEST(Monkey, SameSeedSameEventsWithinTheWindow) {
    const auto a = desk::makeMonkeyScript(300, 42, 800, 600);
    const auto b = desk::makeMonkeyScript(300, 42, 800, 600);
    const auto c = desk::makeMonkeyScript(300, 43, 800, 600);
    // An ASSERT, because the loop below indexes b with a's length.
    ASSERT_EQ(a.size(), b.size());
    bool differs = a.size() != c.size();
    // Counts commands by the number of their kind, so each kind's value must stay below 16.
    int kinds[16] = {};
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].from, b[i].from);
        // The script of the other seed may be shorter, so it is read only while it lasts. One
        // difference in kind or position is enough, and so is a different length.
        if (i < c.size()) differs = differs || a[i].kind != c[i].kind || a[i].from != c[i].from;
        kinds[int(a[i].kind)]++;
        // Both ends are checked for every command, also for kinds that use no position. The range
        // includes 0 and leaves out 800 and 600, as pixels in a window do.
        for (const eng::Vec2& p : {a[i].from, a[i].to}) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, 800);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, 600);
        }
    }
    EXPECT_TRUE(differs);
    EXPECT_GT(kinds[int(desk::ScriptCommandKind::Tap)], 0);
    EXPECT_GT(kinds[int(desk::ScriptCommandKind::Drag)], 0);
    EXPECT_GT(kinds[int(desk::ScriptCommandKind::Back)], 0);
    // Each trip to the background needs its return; otherwise a script could end with the game
    // still paused.
    EXPECT_EQ(kinds[int(desk::ScriptCommandKind::Background)],
              kinds[int(desk::ScriptCommandKind::Foreground)]);
    EXPECT_TRUE(desk::makeMonkeyScript(0, 1, 800, 600).empty());
}

// Plays a monkey script's touches in frames, as the driver does, and checks
// each finger's order: down, moves, up, never down twice.
TEST(Monkey, SeveralFingersOverlapAndEachEndsItsOwnTouch) {
    desk::MonkeyMix mix;
    mix.fingers = 3;
    const auto script = desk::makeMonkeyScript(3000, 7, 800, 600, mix);
    EXPECT_EQ(desk::makeMonkeyScript(3000, 7, 800, 600, mix).size(), script.size());
    // One slot for each possible finger number, 0 for up and 1 for down.
    int down[desk::kMaxFinger + 1] = {};
    int most = 0, pressesInOneFrame = 0, releasesInOneFrame = 0, presses = 0;
    int framePresses = 0, frameReleases = 0;
    for (const desk::ScriptCommand& c : script) {
        // A wait is what separates frames, so commands between two waits fall into the same frame
        // and the counters of that frame start again here.
        if (c.kind == desk::ScriptCommandKind::Wait) {
            EXPECT_GT(c.seconds, 0.0);
            framePresses = frameReleases = 0;
            continue;
        }
        ASSERT_NE(c.kind, desk::ScriptCommandKind::Tap) << "touches are pressed and released by finger";
        ASSERT_NE(c.kind, desk::ScriptCommandKind::Drag);
        ASSERT_GE(c.finger, 0);
        ASSERT_LT(c.finger, 3);
        // Refers to the finger's slot, so setting it in the cases below changes the table.
        int& d = down[c.finger];
        switch (c.kind) {
            case desk::ScriptCommandKind::Press:
                EXPECT_EQ(d, 0) << "finger " << c.finger << " pressed while down";
                d = 1;
                ++presses;
                // Counts the frame when its second press comes and not again at the third, so a
                // frame with three presses adds one. The releases are counted in the same way.
                if (++framePresses == 2) ++pressesInOneFrame;
                break;
            case desk::ScriptCommandKind::Move:
                EXPECT_EQ(d, 1) << "finger " << c.finger << " moved while up";
                break;
            case desk::ScriptCommandKind::Release:
                EXPECT_EQ(d, 1) << "finger " << c.finger << " released while up";
                d = 0;
                if (++frameReleases == 2) ++releasesInOneFrame;
                break;
            default:
                break;
        }
        // Summing three slots is enough because the fingers were checked to be 0, 1 or 2. The
        // highest sum must reach 3, which shows that all of them are down together at some point.
        most = std::max(most, down[0] + down[1] + down[2]);
    }
    EXPECT_EQ(down[0] + down[1] + down[2], 0) << "every finger is up at the end";
    EXPECT_EQ(most, 3);
    EXPECT_GT(presses, 2000);
    EXPECT_GT(pressesInOneFrame, 0);
    EXPECT_GT(releasesInOneFrame, 0);
}

TEST(Monkey, RunSurvivesAndKeepsGoing) {
    Driver::Options o = headless("monkey");
    o.monkeyEvents = 60;
    o.seed = 9;
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    d.run();
    EXPECT_FALSE(d.isEnded()) << "back keys that would end the game are skipped";
    EXPECT_GT(d.plannedSeconds(), 1.0);
    // The run ends where the plan says, give or take a frame, so the monkey did not stop early
    // although the game went on.
    EXPECT_NEAR(d.gameTime(), d.plannedSeconds(), 1.0 / 60.0);
    EXPECT_EQ(d.shutdown(), 0);
}

}  // namespace

namespace {

TEST(Monkey, StayKeepsTheRunOnTheStartScene) {
    // Goes through the command line and not the options directly, so this also shows that
    // --monkey-stay leaves the --seed after it to be read as an option.
    const desk::OptionsParseResult parsed =
        desk::parseCommandLine({"--headless", "--window", "512x384", "--start", "1", "--monkey", "200",
                                "--monkey-stay", "--seed", "7"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    Driver::Options o = parsed.options;
    // The command line names no data directory, so a fresh one is set here to keep saved progress
    // from another run out of the test.
    o.dataDir = freshDir("monkey_stay");
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    // Opened as from the level map: level 1 is current and the back key
    // leaves for the map instead of ending the game.
    EXPECT_EQ(whichLevel, 1);
    EXPECT_EQ(keyBackPopupAction, 10);
    d.run();

    const desk::MonkeyRecord& counts = d.monkeyCounts();
    EXPECT_EQ(counts.stage, "Leaving_Room_View");
    EXPECT_EQ(counts.events, 200);
    // The two bounds work together: more than half of the events must reach the stage, but not all
    // of them, or the run would never have left it and the way back would go untested.
    EXPECT_GT(counts.onStage, 100) << "most events land on the stage";
    EXPECT_LT(counts.onStage, 200) << "the seed's back keys and Menu taps leave it";
    EXPECT_GT(counts.entries, 1);

    // Every time away ends within the limit (and the frame that makes the
    // stage again), but for the last, which may outlast the events.
    const auto& scenes = d.sceneHistory();
    // Negative while the stage is on; otherwise the time it was left.
    double leftAt = -1.0;
    int returns = 0;
    // Begins at 1 because the first entry is the start router, which comes before the stage and is
    // not time away from it.
    for (size_t i = 1; i < scenes.size(); ++i) {
        const bool onStage = scenes[i].className == "Leaving_Room_View";
        // Only the first scene after the stage sets the time. If the run leaves at 4.0 s and goes
        // on to another screen at 5.0 s, the limit still counts from 4.0.
        if (!onStage && leftAt < 0.0) leftAt = scenes[i].time;
        if (onStage && leftAt >= 0.0) {
            // The allowance is two frames and a half: whole frames for the change of scene, and
            // half of one so that rounding in the times cannot decide the result.
            EXPECT_LE(scenes[i].time - leftAt, Driver::kMonkeyAwaySeconds + 2.5 / 60.0)
                << "at " << scenes[i].time;
            leftAt = -1.0;
            ++returns;
        }
    }
    // The first entry is the opening and not a return, so it is added to the returns before they
    // are compared with the entries counted by the driver.
    EXPECT_GE(returns + 1, counts.entries);

    std::string error;
    const JsonValue report = JsonValue::parse(d.report(), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(report.get("monkey").get("stage").asString(), "Leaving_Room_View");
    EXPECT_EQ(report.get("monkey").get("events").asNumber(), 200);
    EXPECT_EQ(d.shutdown(), 0);
}

TEST(Monkey, StayHoldsToTheStartSceneWhenTheRouterIsLeftEarly) {
    Driver::Options o = headless("monkey_stay_early");
    o.windowWidth = 512;
    o.windowHeight = 384;
    o.startScene = 1;
    o.monkeyEvents = 30;
    o.monkeyStay = true;
    Driver d(o);
    ASSERT_TRUE(d.start()) << d.error();
    // The name of the stage is settled by the start itself, before a frame has run. The monkey can
    // then be brought to it even if the game never opens it by its usual route.
    EXPECT_EQ(d.monkeyCounts().stage, "Leaving_Room_View") << "known before the router opens it";
    // A back key while the start router runs opens the level map instead.
    d.step(0.5);
    d.back();
    d.run();

    const auto& scenes = d.sceneHistory();
    const auto map = std::find_if(scenes.begin(), scenes.end(),
                                  [](const desk::SceneRecord& s) { return s.className == "LevelScreen"; });
    // Must hold before the next search, which starts from this position.
    ASSERT_NE(map, scenes.end());
    // Searching from the map onwards makes sure that the stage came after it, which an earlier
    // visit would not show.
    const auto stage = std::find_if(
        map, scenes.end(), [](const desk::SceneRecord& s) { return s.className == "Leaving_Room_View"; });
    ASSERT_NE(stage, scenes.end()) << "the stage is made once the map has stood for a while";
    EXPECT_GT(d.monkeyCounts().onStage, 0);
    EXPECT_GE(d.monkeyCounts().entries, 1);
    EXPECT_EQ(d.shutdown(), 0);
}

// The bare flag turns it on, the monkey alone leaves it off, and giving it a value is an error and
// is not quietly ignored.
TEST(Monkey, StayIsAFlagWithoutAValue) {
    EXPECT_TRUE(desk::parseCommandLine({"--monkey-stay"}).options.monkeyStay);
    EXPECT_FALSE(desk::parseCommandLine({"--monkey", "5"}).options.monkeyStay);
    EXPECT_FALSE(desk::parseCommandLine({"--monkey-stay=yes"}).ok());
}

}  // namespace
