// The long drive on the headless driver: the accelerator's speed, one drive
// loop however often it is pressed, the road's pace per game second at any
// frame rate, scoring once per pass, the collision in the tyre's own lane,
// a crash that cancels the home button's return; and the score screen: the
// stored best only ever rises, survives a restart, and one button routes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/Driver.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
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
