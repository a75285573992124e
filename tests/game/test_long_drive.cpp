// The long drive on the headless driver: the accelerator's speed, one drive
// loop however often it is pressed, the road's pace per game second at any
// frame rate, scoring once per pass, the collision in the tyre's own lane,
// a crash that cancels the home button's return; and the score screen: the
// stored best only ever rises, survives a restart, and one button routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>

#include "desktop/Driver.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/run/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/scenes/car/LongDriveDone.h"
#include "game/scenes/car/LongDriveView.h"
#include "stage_test_support.h"

using eng::Vec2;

namespace {

class LongDriveTest : public StageTest {
protected:
    void SetUp() override { ASSERT_TRUE(startDriver(18, "long_drive_data")); }

    void build() {
        drive_ = buildStage<LongDriveView>(18);
        ASSERT_NE(drive_, nullptr);
        driver_->step(3.1);
        drive_->removeChildByTag(StoryView::kTag);
        driver_->stepFrames(1);
    }
    // Every barrier far ahead, so a test can place the ones it needs.
    void clearRoad() {
        for (int i = 0; i < LongDriveView::kBarrierCount; ++i)
            drive_->barrier(i)->setPositionX(1.0e6f + 1000.0f * float(i));
    }
    LongDriveDone* scoreScreen() const {
        const auto found = driver_->findByType<LongDriveDone>();
        return found.empty() ? nullptr : found.front();
    }

    LongDriveView* drive_ = nullptr;
};

TEST_F(LongDriveTest, HoldingTheAcceleratorReachesFiftyAndReleasingSlowsByOneASecond) {
    build();
    clearRoad();
    press(drive_->accelerator()->getPosition());
    EXPECT_TRUE(drive_->isDriving());
    driver_->step(4.45);
    EXPECT_EQ(drive_->driveSpeed(), 49);
    driver_->step(0.1);
    EXPECT_EQ(drive_->driveSpeed(), 50);
    driver_->step(1.0);
    EXPECT_EQ(drive_->driveSpeed(), 50);
    release(Vec2(500, 500));
    driver_->step(3.05);
    EXPECT_EQ(drive_->driveSpeed(), 47);
    // Pressed again while driving: the speed-up goes on from here and no
    // second drive loop starts.
    press(drive_->accelerator()->getPosition());
    driver_->step(0.25);
    EXPECT_EQ(drive_->driveSpeed(), 49);
    EXPECT_EQ(drive_->homeButton()->getNumberOfRunningActions(), 1u);
}

TEST_F(LongDriveTest, TheRoadMovesByGameTimeNotByFrames) {
    build();
    clearRoad();
    tap(drive_->accelerator()->getPosition());
    driver_->step(0.5);
    const float x0 = drive_->barrier(0)->getPositionX();
    // One second at 60 frames a second...
    driver_->step(1.0);
    const float at60 = x0 - drive_->barrier(0)->getPositionX();
    // ...and one second at 30.
    const float x1 = drive_->barrier(0)->getPositionX();
    for (int i = 0; i < 30; ++i) eng::Director::getInstance()->mainLoop(1.0f / 30.0f);
    const float at30 = x1 - drive_->barrier(0)->getPositionX();
    EXPECT_NEAR(at60, 300.0f, 1.0f) << "speed 5 is 5 points a frame at 60 frames a second";
    EXPECT_NEAR(at30, at60, 1.0f);
}

TEST_F(LongDriveTest, ABarrierScoresOncePerPassAndAgainAfterItIsRecycled) {
    build();
    clearRoad();
    drive_->setLane(0);
    eng::Sprite* barrier = drive_->barrier(0);
    barrier->setPosition(200.0f, 151.0f);  // in the other lane
    tap(drive_->accelerator()->getPosition());
    driver_->step(0.5);
    EXPECT_EQ(drive_->score(), 1);
    EXPECT_EQ(barrier->getTag(), LongDriveView::kScored);
    driver_->step(1.0);
    EXPECT_EQ(drive_->score(), 1);
    EXPECT_EQ(barrier->getTag(), LongDriveView::kRecycled);
    EXPECT_GT(barrier->getPositionX(), drive_->barrier(9)->getPositionX());
    EXPECT_EQ(drive_->scoreLabel()->getString(), "Score:1");
    barrier->setPosition(200.0f, 151.0f);
    driver_->step(0.5);
    EXPECT_EQ(drive_->score(), 2);
    EXPECT_FALSE(drive_->hasCrashed());
}

TEST_F(LongDriveTest, OnlyABarrierInTheTyresLaneEndsTheRunWithTheScoreScreen) {
    build();
    clearRoad();
    drive_->setLane(1);
    tap(drive_->accelerator()->getPosition());
    // Upper lane, then lower: the tyre at x 361.6 meets only the second.
    drive_->barrier(0)->setPosition(420.0f, 262.8f);
    drive_->barrier(1)->setPosition(700.0f, 158.4f);
    driver_->step(0.5);
    EXPECT_FALSE(drive_->hasCrashed());
    driver_->step(1.0);
    ASSERT_TRUE(drive_->hasCrashed());
    EXPECT_EQ(drive_->score(), 1) << "the upper barrier passed the car";
    EXPECT_EQ(drive_->homeButton()->getOpacity(), 254);
    EXPECT_EQ(drive_->homeButton()->getNumberOfRunningActions(), 0u);
    LongDriveDone* done = scoreScreen();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getLocalZOrder(), LongDriveView::kScoreScreenZ);
    const float x = drive_->barrier(1)->getPositionX();
    driver_->step(0.5);
    EXPECT_EQ(drive_->barrier(1)->getPositionX(), x) << "the road has stopped";
    // The run cannot restart: the lock holds every touch.
    tap(drive_->accelerator()->getPosition());
    EXPECT_EQ(drive_->barrier(1)->getPositionX(), x);
}

TEST_F(LongDriveTest, ACrashDuringTheHomeButtonsPulseKeepsThePlayerOnTheRoad) {
    build();
    clearRoad();
    drive_->setLane(0);
    tap(drive_->accelerator()->getPosition());
    drive_->barrier(0)->setPosition(480.0f, 255.0f);
    tap(drive_->homeButton()->getPosition());
    driver_->step(2.5);
    EXPECT_TRUE(drive_->hasCrashed());
    EXPECT_EQ(driver_->runningSceneClass(), "LongDriveView");
    EXPECT_NE(scoreScreen(), nullptr);
}

// Relative luminance of an sRGB colour, for a contrast ratio.
double luminance(int r, int g, int b) {
    auto lin = [](int c) {
        const double v = double(c) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

TEST_F(LongDriveTest, TheScoreLabelKeepsTheLabelsOwnColourAndReadsOnTheBoard) {
    build();
    eng::Label* label = drive_->scoreLabel();
    const eng::Color4B text = label->getTextColor();
    const eng::Color4B plain = eng::Label::createWithTTF("x", "arial.ttf", 30)->getTextColor();
    EXPECT_EQ(text.r, plain.r);
    EXPECT_EQ(text.g, plain.g);
    EXPECT_EQ(text.b, plain.b);
    // The board's texel under the middle of the text, against the text.
    eng::Image board;
    ASSERT_TRUE(eng::Director::getInstance()->getImageCodec()->decodeFile(
        eng::FileUtils::getInstance()->fullPathForFilename("LD_Bord.png"), board));
    const size_t at = (size_t(board.height / 2) * size_t(board.width) + size_t(board.width / 2)) * 4;
    const double back = luminance(board.rgba[at], board.rgba[at + 1], board.rgba[at + 2]);
    const double fore = luminance(text.r, text.g, text.b);
    const double contrast = (std::max(back, fore) + 0.05) / (std::min(back, fore) + 0.05);
    EXPECT_GE(contrast, 4.5) << "the score must read on its board";
}

// ---- frame lengths ----

// A frame plan: every frame `every` seconds long, but the first one after
// the barrier is placed `first` seconds long.
struct FramePlan {
    const char* what;
    float every;
    float first;
};
const FramePlan kPlans[] = {{"60 fps", 1.0f / 60.0f, 1.0f / 60.0f},
                            {"30 fps", 1.0f / 30.0f, 1.0f / 30.0f},
                            {"20 fps", 0.05f, 0.05f},
                            {"one 50 ms frame at 60 fps", 1.0f / 60.0f, 0.05f}};
// Where the barrier's near edge stands past the tyre when the first frame
// begins, as a share of that frame's move: every phase of the frame.
const float kPhases[] = {0.05f, 0.3f, 0.55f, 0.8f};
// Barrier heights of each lane where the road places and recycles them.
const float kLaneY[2][2] = {{262.8f, 255.0f}, {158.4f, 151.0f}};

class LongDriveFramesTest : public LongDriveTest {
protected:
    // A small window: these tests build many drives and draw every frame.
    void SetUp() override {
        desk::Driver::Options o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = 18;
        o.windowWidth = 256;
        o.windowHeight = 192;
        const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "long_drive_frames";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
    }
    // A fresh drive at the top speed with the finger on the accelerator,
    // the road cleared, the car in `lane`. The finger goes straight to the
    // scene's handler, so no drive waits for its listener.
    void driveFlatOut(int lane) {
        drive_ = buildStage<LongDriveView>(18);
        ASSERT_NE(drive_, nullptr);
        driver_->stepFrames(1);
        drive_->removeChildByTag(StoryView::kTag);
        clearRoad();
        drive_->setLane(lane);
        drive_->onTouchesBegan(&finger_, nullptr);
        drive_->setDriveSpeed(LongDriveView::kMaxSpeed);
        driver_->stepFrames(2);
    }
    void liftFinger() { drive_->onTouchesEnded(&finger_, nullptr); }
    // The first frame's move at the top speed.
    static float firstMove(const FramePlan& plan) {
        return float(LongDriveView::kMaxSpeed) * plan.first * 60.0f;
    }
    // Runs the plan's frames for a second of game time.
    static void runPlan(const FramePlan& plan) {
        eng::Director::getInstance()->mainLoop(plan.first);
        for (float t = plan.first; t < 1.0f; t += plan.every)
            eng::Director::getInstance()->mainLoop(plan.every);
    }
    static constexpr float kHalfBarrier = 45.0f;
    eng::Touch finger_{0, Vec2(894.0f, 100.0f), Vec2(894.0f, 668.0f)};
};

TEST_F(LongDriveFramesTest, ABarrierInTheCarsLaneEndsTheRunWhateverTheFrameLength) {
    for (const FramePlan& plan : kPlans) {
        for (size_t i = 0; i < std::size(kPhases); ++i) {
            const int lane = int(i % 2);
            driveFlatOut(lane);
            ASSERT_TRUE(drive_->isDriving());
            const float tyreX = drive_->tyrePoint().x;
            drive_->barrier(0)->setPosition(tyreX + kHalfBarrier + 1.0f + kPhases[i] * firstMove(plan),
                                            kLaneY[lane][i / 2]);
            runPlan(plan);
            EXPECT_TRUE(drive_->hasCrashed()) << plan.what << ", phase " << kPhases[i] << ", lane " << lane;
            EXPECT_EQ(drive_->score(), 0) << plan.what << ", phase " << kPhases[i];
        }
    }
}

TEST_F(LongDriveFramesTest, ABarrierInTheOtherLaneNeverEndsTheRun) {
    for (const FramePlan& plan : kPlans) {
        for (int lane = 0; lane < 2; ++lane) {
            driveFlatOut(lane);
            const float tyreX = drive_->tyrePoint().x;
            for (size_t i = 0; i < std::size(kPhases); ++i) {
                drive_->barrier(int(i))->setPosition(
                    tyreX + kHalfBarrier + 1.0f + kPhases[i] * firstMove(plan) + 600.0f * float(i),
                    kLaneY[1 - lane][i % 2]);
            }
            runPlan(plan);
            runPlan(plan);
            EXPECT_FALSE(drive_->hasCrashed()) << plan.what << ", lane " << lane;
            EXPECT_EQ(drive_->score(), int(std::size(kPhases))) << plan.what << ", lane " << lane;
        }
    }
}

// At 60 frames a second every frame moves the road by exactly the drive
// speed, up to the frame whose test finds the barrier at the tyre.
TEST_F(LongDriveFramesTest, AtSixtyFramesASecondEachFrameMovesByTheSpeedUpToTheCrash) {
    for (const int speed : {LongDriveView::kMinSpeed, 23, LongDriveView::kMaxSpeed}) {
        driveFlatOut(0);
        // Lifted, the speed holds for a second before it falls.
        liftFinger();
        drive_->setDriveSpeed(speed);
        const float tyreX = drive_->tyrePoint().x;
        eng::Sprite* barrier = drive_->barrier(0);
        barrier->setPosition(tyreX + 200.0f, kLaneY[0][0]);
        float x = barrier->getPositionX();
        const float rotation = drive_->firstTyre()->getRotation();
        int frames = 0;
        while (!drive_->hasCrashed() && frames < 60) {
            eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
            if (drive_->hasCrashed()) break;
            ++frames;
            EXPECT_NEAR(x - barrier->getPositionX(), float(speed), 1.0e-3f)
                << "speed " << speed << ", frame " << frames;
            x = barrier->getPositionX();
        }
        ASSERT_TRUE(drive_->hasCrashed()) << speed;
        EXPECT_NEAR(rotation - drive_->firstTyre()->getRotation(), float(speed * frames), 1.0e-2f) << speed;
        // The crash comes at the first frame's test that finds the tyre
        // inside the barrier's box.
        EXPECT_LE(x - tyreX, kHalfBarrier) << speed;
        EXPECT_GT(x + float(speed) - tyreX, kHalfBarrier) << speed;
    }
}

// ---- the accelerator's size ----

struct PedalCase {
    const char* what;
    int startSpeed;
    double hold;  // seconds the finger stays on the accelerator
};
const PedalCase kPedalCases[] = {
    {"an 80 ms press", LongDriveView::kMinSpeed, 0.08},
    {"a press at the top speed", LongDriveView::kMaxSpeed, 0.15},
    {"a long press", LongDriveView::kMinSpeed, 0.5},
};

TEST_F(LongDriveTest, TheAcceleratorComesBackToItsFullSizeAfterAnyPress) {
    build();
    clearRoad();
    for (const PedalCase& c : kPedalCases) {
        drive_->setDriveSpeed(c.startSpeed);
        const eng::Vec2 at = drive_->accelerator()->getPosition();
        press(at);
        driver_->step(c.hold);
        const int speedAtRelease = drive_->driveSpeed();
        release(at);
        driver_->step(0.3);
        EXPECT_EQ(drive_->accelerator()->getScale(), 1.0f) << c.what;
        // The speed-up has stopped all the same: nothing rises after the
        // release, and the slow-down waits its second.
        EXPECT_EQ(drive_->driveSpeed(), speedAtRelease) << c.what;
        driver_->step(1.0);
        EXPECT_EQ(drive_->driveSpeed(), std::max(LongDriveView::kMinSpeed, speedAtRelease - 1)) << c.what;
    }
}

// In order: the rows with nothing stored run first, on a fresh data
// directory (the settings keep no way to forget a key).
struct BestCase {
    int stored;  // -1: nothing stored yet
    int score;
    const char* shown;
    int storedAfter;  // -1: still nothing stored
};
const BestCase kBestCases[] = {
    {-1, 0, "HighScore:0", -1}, {-1, 4, "New HighScore:4", 4}, {7, 7, "HighScore:7", 7},
    {7, 3, "HighScore:7", 7},   {7, 8, "New HighScore:8", 8},
};

TEST_F(LongDriveTest, TheStoredBestRisesOnlyForAStrictlyHigherScore) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    for (const BestCase& c : kBestCases) {
        if (c.stored >= 0) {
            settings->setIntegerForKey(LongDriveDone::kScoreKey, c.stored);
        } else {
            ASSERT_FALSE(settings->hasKey(LongDriveDone::kScoreKey));
        }
        LongDriveDone* done = LongDriveDone::create(c.score);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->highScoreLabel()->getString(), c.shown) << c.stored << " vs " << c.score;
        EXPECT_EQ(done->scoreLabel()->getString(), "Your Score : " + std::to_string(c.score));
        EXPECT_EQ(settings->hasKey(LongDriveDone::kScoreKey), c.storedAfter >= 0);
        EXPECT_EQ(settings->getIntegerForKey(LongDriveDone::kScoreKey, -1), c.storedAfter)
            << c.stored << " vs " << c.score;
    }
}

TEST_F(LongDriveTest, TheBestScoreSurvivesARestartAndALowerOneNeverReplacesIt) {
    build();
    drive_->addChild(LongDriveDone::create(12), LongDriveView::kScoreScreenZ);
    driver_->shutdown();

    desk::Driver::Options o = driver_->options();
    driver_ = std::make_unique<desk::Driver>(o);
    ASSERT_TRUE(driver_->start());
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(LongDriveDone::kScoreKey, 0), 12);
    LongDriveDone* lower = LongDriveDone::create(5);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->highScoreLabel()->getString(), "HighScore:12");
    driver_->shutdown();

    driver_ = std::make_unique<desk::Driver>(o);
    ASSERT_TRUE(driver_->start());
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(LongDriveDone::kScoreKey, 0), 12);
}

TEST_F(LongDriveTest, TheScoreScreenWaitsTwoSecondsThenRoutesOnlyTheFirstButton) {
    build();
    clearRoad();
    tap(drive_->accelerator()->getPosition());
    drive_->barrier(0)->setPosition(400.0f, drive_->tyrePoint().y);
    driver_->stepFrames(2);
    LongDriveDone* done = scoreScreen();
    ASSERT_NE(done, nullptr);
    driver_->step(1.0);
    tap(done->retryButton()->getPosition());
    EXPECT_EQ(done->menuButton()->getOpacity(), 255) << "no listener yet";
    driver_->step(1.1);
    ASSERT_TRUE(done->isRegistered());
    tap(done->homeButton()->getPosition());
    tap(done->retryButton()->getPosition());
    EXPECT_EQ(done->menuButton()->getOpacity(), 254);
    driver_->step(5.0);
    // Home went to the main screen through the interstitial router; retry
    // never ran the video router.
    bool video = false;
    for (const desk::SceneRecord& s : driver_->sceneHistory()) video = video || s.className == "LoadingVideo";
    EXPECT_FALSE(video);
    EXPECT_EQ(driver_->runningSceneClass(), "MainScreen");
}

}  // namespace
