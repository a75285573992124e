// The level frame, on small scenes of our own built from its variant rows:
// the start lock that deafens everything, the navigation lock after a trio
// button, Next's level count and its pulse before the router, hidden
// buttons that are not there to be pressed, the car finish with its pulsing
// Menu, the own-listener switch, the input switch after a scene left during
// its lock, and where the trio stands on every window.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/SceneTable.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/LevelFrame.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/scenes/shell/Navigation.h"
#include "game/scenes/shell/StoryView.h"
#include "game_test_support.h"

using eng::Vec2;

namespace {

// A scene with nothing of its own but the frame of one variant row. It
// counts the touches that get past the frame's part to its own tests.
template <FrameScene Row>
class FrameProbe : public LevelFrame {
public:
    FrameProbe() : LevelFrame(Row) {}
    bool init() override {
        if (!buildFrame("MS_background.png")) return false;
        // Most tests press the trio, which the story overlay would cover.
        if (!keepStory()) removeChildByTag(StoryView::kTag);
        finishBuild();
        return true;
    }
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override {
        (void)event;
        if (beginTouch(touch)) ++ownTouches;
        return true;
    }
    using LevelFrame::HoldTouchOFF;
    static bool& keepStory() {
        static bool keep = false;
        return keep;
    }
    int ownTouches = 0;
};

using ChoreProbe = FrameProbe<FrameScene::Toilet_View>;
using FollowOnProbe = FrameProbe<FrameScene::Dish_Second_View>;
using CarProbe = FrameProbe<FrameScene::TyreRepair>;
using DressUpDaddyProbe = FrameProbe<FrameScene::DressUpView_Daddy>;

constexpr SceneId kProbeSceneId = 30;

eng::Scene* makeChoreProbeScene() { return game::createSceneWithLayer<ChoreProbe>(); }

class LevelFrameTest : public gametest::DriverFixture {
protected:
    void SetUp() override {
        ChoreProbe::keepStory() = false;
        CarProbe::keepStory() = false;
    }
    void TearDown() override {
        removeAddedSceneRoute(kProbeSceneId);
        ChoreProbe::keepStory() = false;
        CarProbe::keepStory() = false;
        gametest::DriverFixture::TearDown();
    }

    template <typename Probe>
    Probe* openProbe() {
        Probe* probe = nullptr;
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<Probe>(&probe));
        driver_->stepFrames(1);
        return probe;
    }

    // Opened and past its start lock and registration.
    template <typename Probe>
    Probe* openReadyProbe() {
        Probe* probe = openProbe<Probe>();
        if (probe) driver_->step(2.1);
        return probe;
    }

    static eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }

    static RouterLayer* onlyRouter(const std::vector<RouterLayer*>& routers) {
        return routers.size() == 1 ? routers[0] : nullptr;
    }
    RouterLayer* router() const { return onlyRouter(driver_->findByType<RouterLayer>()); }
};

// ---- the start lock ----

TEST_F(LevelFrameTest, DuringTheStartLockNoTouchReachesAnythingTheStoryIncluded) {
    startDriver();
    ChoreProbe::keepStory() = true;
    addSceneRoute({kProbeSceneId, "ChoreProbe", &makeChoreProbeScene});
    // Opened by the router for its level, as a level scene is.
    eng::Director::getInstance()->replaceScene(LoadingScreen::createScene(kProbeSceneId, false));
    ASSERT_TRUE(stepUntil(
        [this] {
            return !eng::Director::getInstance()->isInTransition() &&
                   !driver_->findByType<ChoreProbe>().empty();
        },
        6.0));
    const std::vector<ChoreProbe*> probes = driver_->findByType<ChoreProbe>();
    ASSERT_EQ(probes.size(), 1u);
    ChoreProbe* probe = probes[0];
    auto* story = static_cast<StoryView*>(probe->getChildByTag(StoryView::kTag));
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->getTouchListener(), nullptr) << "the overlay listens from the start";

    // The fade took 1 s of the lock; one second of it is left.
    EXPECT_FALSE(dispatcher()->isEnabled());
    eng::AudioEngine::getInstance()->clearEvents();
    const Vec2 storyMenu = story->getMenuButton()->getPosition();
    tapIn(story, storyMenu);
    tapIn(probe, Vec2(300, 300));
    keyBackPopupAction = 10;
    driver_->back();  // the key listener is deaf too: nothing asks the host
    driver_->stepFrames(1);
    EXPECT_EQ(story->touchPoint(), Vec2::ZERO);
    EXPECT_EQ(story->getMenuButton()->getOpacity(), 255);
    EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 0);
    EXPECT_EQ(probe->ownTouches, 0);
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 0);
    ASSERT_EQ(driver_->runningSceneClass(), "LoadingScreen") << "the host's back key still leaves";
    // The probe leaves the stage at the end of the fade, its lock still on:
    // the router after it must not be deaf.
    ASSERT_TRUE(stepUntil([] { return !eng::Director::getInstance()->isInTransition(); }, 2.0));
    EXPECT_TRUE(driver_->findByType<ChoreProbe>().empty());
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(LevelFrameTest, TheStoryOverlayHearsTouchesOnceTheLockIsOver) {
    startDriver();
    ChoreProbe::keepStory() = true;
    ChoreProbe* probe = openProbe<ChoreProbe>();
    ASSERT_NE(probe, nullptr);
    auto* story = static_cast<StoryView*>(probe->getChildByTag(StoryView::kTag));
    ASSERT_NE(story, nullptr);
    eng::AudioEngine::getInstance()->clearEvents();
    driver_->step(1.8);
    tapIn(story, story->getMenuButton()->getPosition());
    EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 0);
    EXPECT_FALSE(dispatcher()->isEnabled());
    driver_->step(0.3);
    EXPECT_TRUE(dispatcher()->isEnabled());
    tapIn(story, story->getMenuButton()->getPosition());
    EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 1);
    EXPECT_EQ(story->getMenuButton()->getOpacity(), 254);
    // The overlay swallowed it: the scene below heard nothing.
    EXPECT_EQ(probe->ownTouches, 0);
}

// ---- the trio under the navigation lock ----

enum class Trio { Menu, Next, ReTry };

struct PressCase {
    const char* name;
    Trio first;
    bool videoRouter;
    int routedLevelDelta;  // added to the level at the start; -1 for the map
    int levelDelta;        // what the tap does to whichLevel at once
};

TEST_F(LevelFrameTest, AfterATrioButtonEveryLaterTapDoesNothingAndTheRouterComesAfterThePulse) {
    const PressCase cases[] = {
        {"Menu", Trio::Menu, false, -1, 0},
        {"Next", Trio::Next, false, 1, 1},
        {"ReTry", Trio::ReTry, true, 0, 0},
    };
    for (const PressCase& c : cases) {
        startDriver();
        whichLevel = 3;
        FollowOnProbe* probe = openReadyProbe<FollowOnProbe>();
        ASSERT_NE(probe, nullptr) << c.name;
        probe->runFinishSequence();
        eng::Sprite* const buttons[] = {probe->getMenuButton(), probe->getNextButton(),
                                        probe->getRetryButton()};
        eng::AudioEngine::getInstance()->clearEvents();

        tapNode(buttons[int(c.first)]);
        EXPECT_EQ(probe->getMenuButton()->getOpacity(), 254) << c.name;
        EXPECT_EQ(whichLevel, 3 + c.levelDelta) << "at the tap, " << c.name;
        EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 1) << c.name;
        EXPECT_EQ(probe->ownTouches, 1) << "the scene's own tests follow the button, " << c.name;

        // Everything else is ignored, the scene's own tests too.
        for (eng::Sprite* b : buttons) tapNode(b);
        tapIn(probe, Vec2(512, 300));
        EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 1) << c.name;
        EXPECT_EQ(whichLevel, 3 + c.levelDelta) << c.name;
        EXPECT_EQ(probe->ownTouches, 1) << c.name;

        // The pulse (0.9 and back, 0.2 s each) runs before the router.
        // The taps since the press took five frames.
        driver_->step(0.25);
        EXPECT_EQ(router(), nullptr) << c.name;
        driver_->step(0.1);
        RouterLayer* r = router();
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<LoadingVideo*>(r) != nullptr, c.videoRouter) << c.name;
        EXPECT_EQ(r->getSceneId(), c.routedLevelDelta < 0 ? 20 : 3 + c.routedLevelDelta) << c.name;
        EXPECT_TRUE(r->isWithAd()) << c.name;
        EXPECT_EQ(probe->getMenuButton()->getOpacity(), 254) << "until the scene is replaced, " << c.name;
        stopDriver();
    }
}

TEST_F(LevelFrameTest, NextOfTheDriveOnScenesSetsTheDriveAndAsksForTheMap) {
    startDriver();
    whichLevel = 12;
    DressUpDaddyProbe* probe = openReadyProbe<DressUpDaddyProbe>();
    ASSERT_NE(probe, nullptr);
    probe->runFinishSequence();
    tapNode(probe->getNextButton());
    EXPECT_TRUE(isDriveOn);
    EXPECT_EQ(whichLevel, 12);
    driver_->step(0.45);
    ASSERT_NE(router(), nullptr);
    EXPECT_EQ(router()->getSceneId(), 20);
}

struct HiddenCase {
    const char* name;
    Trio button;
};

TEST_F(LevelFrameTest, HiddenNextAndReTryAreNotThereToBePressed) {
    const HiddenCase cases[] = {{"Next at scale 0", Trio::Next}, {"ReTry at opacity 0", Trio::ReTry}};
    startDriver();
    for (const HiddenCase& c : cases) {
        whichLevel = 5;
        FollowOnProbe* probe = openReadyProbe<FollowOnProbe>();
        ASSERT_NE(probe, nullptr) << c.name;
        eng::Sprite* b = c.button == Trio::Next ? probe->getNextButton() : probe->getRetryButton();
        if (c.button == Trio::ReTry) {
            ASSERT_TRUE(b->getBoundingBox().containsPoint(b->getPosition())) << "its box holds the point";
        }
        eng::AudioEngine::getInstance()->clearEvents();
        // Its exact spot and a point beside it.
        tapNode(b);
        tapIn(probe, b->getPosition() + Vec2(10, 10));
        EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 0) << c.name;
        EXPECT_EQ(whichLevel, 5) << c.name;
        EXPECT_EQ(probe->getMenuButton()->getOpacity(), 255) << c.name;
        EXPECT_EQ(probe->ownTouches, 2) << c.name;
        driver_->step(0.5);
        EXPECT_EQ(router(), nullptr) << c.name;
    }
}

// ---- the finish ----

struct FinishCase {
    const char* name;
    bool car;
};

TEST_F(LevelFrameTest, FinishShowsNextAndReTryAndOnlyTheCarGamesKeepMenuPulsing) {
    const FinishCase cases[] = {{"chore", false}, {"car", true}};
    for (const FinishCase& c : cases) {
        startDriver();
        whichLevel = 13;
        LevelFrame* probe = c.car ? static_cast<LevelFrame*>(openReadyProbe<CarProbe>())
                                  : static_cast<LevelFrame*>(openReadyProbe<FollowOnProbe>());
        ASSERT_NE(probe, nullptr) << c.name;
        eng::AudioEngine::getInstance()->clearEvents();
        probe->runFinishSequence();
        EXPECT_EQ(effectsStartedNamed("ViewDone.mp3"), 1) << c.name;
        EXPECT_EQ(probe->getRetryButton()->getOpacity(), 255) << c.name;
        EXPECT_FLOAT_EQ(probe->getNextButton()->getScale(), 1.0f) << c.name;

        float smallest = 1.0f;
        for (int i = 0; i < 80; ++i) {
            driver_->stepFrames(1);
            smallest = std::min(smallest, probe->getMenuButton()->getScale());
        }
        if (c.car) {
            EXPECT_NEAR(smallest, 0.9f, 0.01f) << c.name;
        } else {
            EXPECT_FLOAT_EQ(smallest, 1.0f) << c.name;
        }

        // The lock reads the opacity, not the scale: it holds while Menu pulses.
        tapNode(probe->getMenuButton());
        EXPECT_EQ(probe->getMenuButton()->getOpacity(), 254) << c.name;
        tapNode(probe->getNextButton());
        tapNode(probe->getRetryButton());
        EXPECT_EQ(whichLevel, 13) << c.name;
        EXPECT_FALSE(isDriveOn) << c.name;
        EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 1) << c.name;
        driver_->step(0.45);
        ASSERT_NE(router(), nullptr) << c.name;
        EXPECT_EQ(router()->getSceneId(), 20) << c.name;
        EXPECT_EQ(dynamic_cast<LoadingVideo*>(router()), nullptr) << c.name;
        stopDriver();
    }
}

// ---- touch switches ----

TEST_F(LevelFrameTest, OwnListenerSwitchTakesTheLatestHoldAndLeavesTheKeysAlone) {
    startDriver();
    CarProbe* probe = openReadyProbe<CarProbe>();
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(probe->getTouchListener(), nullptr);
    EXPECT_TRUE(dispatcher()->isEnabled()) << "the car games have no start lock";

    probe->HoldTouchOFF(1.0f);
    EXPECT_FALSE(probe->getTouchListener()->isEnabled());
    tapIn(probe, Vec2(512, 300));
    EXPECT_EQ(probe->ownTouches, 0);
    driver_->step(0.3);
    probe->HoldTouchOFF(0.3f);  // replaces the pending switch-on
    driver_->step(0.25);
    EXPECT_FALSE(probe->getTouchListener()->isEnabled());
    driver_->step(0.1);
    EXPECT_TRUE(probe->getTouchListener()->isEnabled());
    EXPECT_TRUE(dispatcher()->isEnabled());
    tapIn(probe, Vec2(512, 300));
    EXPECT_EQ(probe->ownTouches, 1);
}

TEST_F(LevelFrameTest, TheCarGamesRegisterByRegisterTouchAfterTwoSeconds) {
    startDriver();
    CarProbe* car = openProbe<CarProbe>();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->isScheduled("registerTouch"));
    EXPECT_FALSE(car->isScheduled("setTouchRegister"));
    driver_->step(1.9);
    EXPECT_EQ(car->getTouchListener(), nullptr);
    driver_->step(0.2);
    ASSERT_NE(car->getTouchListener(), nullptr);
    EXPECT_TRUE(car->getTouchListener()->isEnabled());
    ChoreProbe* chore = openProbe<ChoreProbe>();
    ASSERT_NE(chore, nullptr);
    EXPECT_TRUE(chore->isScheduled("setTouchRegister"));
    EXPECT_FALSE(chore->isScheduled("registerTouch"));
    for (const FrameScene row : {FrameScene::TyreRepair, FrameScene::CarRepairLevel3, FrameScene::EngineView,
                                 FrameScene::CarWashLevel2, FrameScene::Car_Makeover}) {
        EXPECT_EQ(frameVariant(row).registration, FrameVariant::Registration::RegisterTouch) << int(row);
    }
}

TEST_F(LevelFrameTest, LeavingDuringTheStartLockGivesTheNextSceneItsInput) {
    startDriver();
    keyBackPopupAction = 10;  // as when the level map starts a level
    const double openedAt = driver_->gameTime();
    ChoreProbe* probe = openProbe<ChoreProbe>();
    ASSERT_NE(probe, nullptr);
    driver_->step(0.4);
    ASSERT_FALSE(dispatcher()->isEnabled());
    driver_->back();  // the host's back key: to the level map
    // Once the fade is over the probe has left the stage (at 1.5 s: its
    // own switch-on was still 0.5 s away).
    ASSERT_TRUE(stepUntil(
        [this] {
            return !eng::Director::getInstance()->isInTransition() &&
                   driver_->runningSceneClass() == "LoadingScreen";
        },
        3.0));
    EXPECT_LT(driver_->gameTime() - openedAt, 2.0);
    EXPECT_TRUE(dispatcher()->isEnabled());
    ASSERT_TRUE(stepUntilScene("LevelScreen", 8.0));
    EXPECT_TRUE(dispatcher()->isEnabled());
}

TEST_F(LevelFrameTest, ASceneThatEndedItsLockDoesNotOpenTheNextScenesLock) {
    startDriver();
    FollowOnProbe* first = openReadyProbe<FollowOnProbe>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(dispatcher()->isEnabled());
    // A follow-on stage made directly by the one before, with a fade.
    FollowOnProbe* second = nullptr;
    replaceSceneWithFade(game::createSceneWithLayer<FollowOnProbe>(&second), 1.0f);
    ASSERT_NE(second, nullptr);
    driver_->step(1.2);
    EXPECT_EQ(driver_->findByType<FollowOnProbe>().size(), 1u);
    EXPECT_FALSE(dispatcher()->isEnabled()) << "the new stage's lock holds after the old one left";
    driver_->step(1.0);
    EXPECT_TRUE(dispatcher()->isEnabled());
}

// ---- the touch-ended line ----

TEST_F(LevelFrameTest, TouchEndWritesThePointInTheScenesThatLogIt) {
    startDriver();
    std::vector<std::string> lines;
    const int sink = eng::addLogSink(
        [&lines](eng::LogLevel, const std::string&, const std::string& line) { lines.push_back(line); });
    FollowOnProbe* chore = openReadyProbe<FollowOnProbe>();
    ASSERT_NE(chore, nullptr);
    tapIn(chore, Vec2(300, 200));
    CarProbe* car = openReadyProbe<CarProbe>();
    ASSERT_NE(car, nullptr);
    tapIn(car, Vec2(301, 201));
    eng::removeLogSink(sink);
    int chorelines = 0, carLines = 0;
    for (const std::string& l : lines) {
        chorelines += l == "Vec2(300,200)";
        carLines += l.find("Vec2(301,201)") != std::string::npos;
    }
    EXPECT_EQ(chorelines, 1);
    EXPECT_EQ(carLines, 0);
}

// ---- placement ----

struct WindowCase {
    int w, h;
};

TEST_F(LevelFrameTest, TheTrioStaysInsideTheDesignOnEveryWindow) {
    const WindowCase cases[] = {{1024, 768}, {1920, 1080}, {2400, 1080}, {768, 1024}, {1080, 1920}};
    for (const WindowCase& c : cases) {
        const std::string window = std::to_string(c.w) + "x" + std::to_string(c.h);
        startDriver(c.w, c.h);
        FollowOnProbe* probe = openReadyProbe<FollowOnProbe>();
        ASSERT_NE(probe, nullptr) << window;
        probe->runFinishSequence();
        const eng::Size design = eng::Director::getInstance()->getWinSize();
        const float rowY = isLandscapeDesign() ? 713.0f : 969.0f;
        for (eng::Sprite* b : {probe->getMenuButton(), probe->getNextButton(), probe->getRetryButton()}) {
            EXPECT_FLOAT_EQ(b->getPositionY(), rowY) << b->getResourceName() << " " << window;
            // The whole button, as drawn through the layer's correction.
            const eng::Rect box = b->getBoundingBox();
            const Vec2 low = probe->convertToWorldSpace(Vec2(box.getMinX(), box.getMinY()));
            const Vec2 high = probe->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
            EXPECT_GE(low.x, 0.0f) << b->getResourceName() << " " << window;
            EXPECT_LE(high.x, design.width) << b->getResourceName() << " " << window;
            EXPECT_GE(low.y, 0.0f) << b->getResourceName() << " " << window;
            EXPECT_LE(high.y, design.height) << b->getResourceName() << " " << window;
        }
        // Menu stays left of Next, ReTry on the far side.
        EXPECT_LT(probe->getMenuButton()->getPositionX(), probe->getNextButton()->getPositionX()) << window;
        EXPECT_GT(probe->getRetryButton()->getPositionX(), design.width / 2) << window;
        // And a tap where Menu is drawn presses it.
        tapNode(probe->getMenuButton());
        EXPECT_EQ(probe->getMenuButton()->getOpacity(), 254) << window;
        stopDriver();
    }
}

TEST(LevelFrameVariants, AnUnknownRowIsLoggedAndAUsableRowComesBack) {
    std::vector<std::string> lines;
    const int sink = eng::addLogSink(
        [&lines](eng::LogLevel, const std::string&, const std::string& line) { lines.push_back(line); });
    const FrameVariant& v = frameVariant(static_cast<FrameScene>(99));
    eng::removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("99"), std::string::npos);
    EXPECT_NE(v.className, nullptr);
    EXPECT_EQ(v.buttons, FrameVariant::Buttons::Trio);
}

}  // namespace
