// Dishes at the sink on the headless driver: dishes taken only in order and
// only after their pick-up lock, the stack hand that a quick release or a
// new pick keeps hidden, the sponge that fills every overlapped foam spot,
// the rub loop that starts on the first move and stops with its step, the
// spent sponge that cleans nothing, and the tap that closes only under its
// hand and then holds the navigation lock until the rack arrives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Driver.h"
#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/scenes/chores/Dish_View.h"
#include "game/scenes/shell/StoryView.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

// With the finger here the probe (sponge + (40, 10), sponge = finger +
// (0, 30)) covers all five foam spots.
const Vec2 kScrubFinger{83, 117};
const Vec2 kSpongeHome{117, 348};
const Vec2 kSinkDrop{542, 160};
const Vec2 kStack[] = {{125, 158}, {125, 175}, {125, 184}};
const Vec2 kInSink[] = {{624, 165}, {400, 150}, {540, 215}};
const Vec2 kTapOff{585, 376};
const Vec2 kTapOn{585, 336};
const Vec2 kMenu{55, 713};

class SinkTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(3, "dish_view_data"));
        whichLevel = 2;
        eng::Scene* scene = game::createSceneWithLayer<Dish_View>(&sink_);
        ASSERT_NE(sink_, nullptr);
        eng::Director::getInstance()->replaceScene(scene);
        // Past the start lock and the registration; the story overlay has
        // its own tests.
        driver_->step(2.1);
        sink_->removeChildByTag(StoryView::kTag);
        driver_->stepFrames(1);
        eng::AudioEngine::getInstance()->clearEvents();
    }
    // A finger move every frame, in a straight line.

    int effects(eng::AudioEventKind kind, const std::string& file) const {
        int n = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events())
            n += e.kind == kind && e.file == file;
        return n;
    }

    void openTap() {
        tap(kTapOff);
        driver_->step(1.6);
    }
    // Dish i from the stack into the sink, held past its pick-up lock.
    void dropDish(int i) {
        press(kStack[i]);
        driver_->step(1.1);
        glide(kStack[i], kSinkDrop, 10);
        release(kSinkDrop);
        driver_->step(1.1);
    }
    void dropAllDishes() {
        openTap();
        for (int i = 0; i < Dish_View::kDishCount; ++i) dropDish(i);
    }
    // Dish i tapped under its hand, the sponge ready 1 s later, rubbed until
    // the dish is washed, then let go.
    void washDish(int i) {
        tap(kInSink[i]);
        driver_->step(1.1);
        press(kSpongeHome);
        glide(kSpongeHome, kScrubFinger, 10);
        for (int k = 0; k < 80 && sink_->dish(i)->getOpacity() != 252; ++k) {
            move(kScrubFinger + Vec2(0, (k % 2) ? 2.0f : -2.0f));
            driver_->stepFrames(1);
        }
        release(kScrubFinger);
    }
    void washAll() {
        dropAllDishes();
        washDish(0);
        driver_->step(5.1);
        washDish(1);
        driver_->step(5.1);
        washDish(2);
    }

    Dish_View* sink_ = nullptr;
};

TEST_F(SinkTest, DishesReactOnlyInOrderAndOnlyOnceReady) {
    // Before the tap is open every dish waits at 150.
    press(kStack[0]);
    EXPECT_EQ(sink_->step(), Dish_View::kIdle);
    release(kStack[0]);

    tap(kTapOff);
    EXPECT_EQ(sink_->tapOn()->getScale(), 1.0f);
    EXPECT_TRUE(sink_->water()->isActive());
    driver_->step(1.4);
    press(kStack[0]);
    EXPECT_EQ(sink_->step(), Dish_View::kIdle) << "dish 1 is usable only 1.5 s after the tap opened";
    release(kStack[0]);
    driver_->step(0.2);

    // Dish 2's rim above dish 1 does not take dish 2: it is still at 150.
    press(Vec2(125, 205));
    EXPECT_EQ(sink_->step(), Dish_View::kIdle);
    release(Vec2(125, 205));

    press(kStack[0]);
    EXPECT_EQ(sink_->step(), Dish_View::kDishInHand);
    EXPECT_EQ(sink_->dish(0)->getOpacity(), 254);
    EXPECT_TRUE(sink_->outline(0)->isVisible());
    EXPECT_EQ(sink_->dish(0)->getLocalZOrder(), 1000);
}

TEST_F(SinkTest, ADishMeetsTheSinkOnlyAfterItsPickUpLock) {
    openTap();
    press(kStack[0]);
    driver_->step(0.5);
    glide(kStack[0], kSinkDrop, 5);
    EXPECT_EQ(sink_->step(), Dish_View::kDishInHand) << "over the sink at 254: not taken";
    EXPECT_EQ(sink_->dish(0)->getOpacity(), 254);

    driver_->step(0.6);
    move(kSinkDrop + Vec2(1, 0));
    EXPECT_EQ(sink_->step(), Dish_View::kIdle);
    EXPECT_EQ(sink_->dish(0)->getOpacity(), 253);
    EXPECT_EQ(sink_->dish(0)->getPosition(), Vec2(624, 165));
    EXPECT_EQ(sink_->dish(0)->getLocalZOrder(), 104);
    EXPECT_FALSE(sink_->outline(0)->isVisible());
    release(kSinkDrop);

    // The next dish is free 1 s after this one landed, not before.
    driver_->step(0.9);
    EXPECT_EQ(sink_->dish(1)->getOpacity(), 150);
    driver_->step(0.2);
    EXPECT_EQ(sink_->dish(1)->getOpacity(), 255);
}

// Releasing dish 1 undropped brings the stack hand back 0.5 s later, but
// only once its pick-up lock has run out.
struct StackHandCase {
    double holdSeconds;
    bool handComesBack;
};

class StackHandTest : public SinkTest, public testing::WithParamInterface<StackHandCase> {};

TEST_P(StackHandTest, ReleaseUndropped) {
    const StackHandCase c = GetParam();
    openTap();
    eng::Sprite* hand = sink_->hand(Dish_View::kStackHand);
    ASSERT_EQ(hand->getScale(), 1.0f);
    press(kStack[0]);
    EXPECT_EQ(hand->getScale(), 0.0f);
    driver_->step(c.holdSeconds);
    release(Vec2(300, 300));
    driver_->step(0.4);
    EXPECT_EQ(hand->getScale(), 0.0f);
    driver_->step(0.2);
    EXPECT_EQ(hand->getScale(), c.handComesBack ? 1.0f : 0.0f);
    driver_->step(1.0);
    EXPECT_EQ(sink_->dish(0)->getPosition(), Vec2(125, 158)) << "back on the stack";
    EXPECT_EQ(sink_->dish(0)->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(HoldTimes, StackHandTest,
                         testing::Values(StackHandCase{0.5, false}, StackHandCase{0.9, false},
                                         StackHandCase{1.2, true}, StackHandCase{3.0, true}));

TEST_F(SinkTest, AHandHiddenBeforeItsDelayedShowStaysHidden) {
    openTap();
    eng::Sprite* hand = sink_->hand(Dish_View::kStackHand);
    press(kStack[0]);
    driver_->step(1.2);
    release(Vec2(300, 300));  // past the lock: the hand is due back in 0.5 s
    driver_->step(0.3);
    // Caught again on its way home, before the hand's show has run.
    press(sink_->dish(0)->getPosition());
    ASSERT_EQ(sink_->step(), Dish_View::kDishInHand);
    driver_->step(0.5);
    EXPECT_EQ(hand->getScale(), 0.0f) << "the pending show was cancelled by the pick";
    release(Vec2(300, 300));  // within the new lock: no new show
    driver_->step(1.5);
    EXPECT_EQ(hand->getScale(), 0.0f);
    EXPECT_EQ(sink_->dish(0)->getPosition(), Vec2(125, 158))
        << "the new release sent it home, not the old move";
}

TEST_F(SinkTest, OneMoveFillsEveryOverlappedSpotAndTheLoopStartsOnTheFirstMove) {
    dropAllDishes();
    tap(kInSink[0]);
    EXPECT_EQ(sink_->dish(0)->getOpacity(), 253);
    driver_->step(1.05);
    EXPECT_EQ(sink_->sponge()->getOpacity(), 255) << "usable 1 s after the dish was tapped, still on its way";
    EXPECT_NE(sink_->dish(0)->getPosition(), Vec2(120, 146));

    press(kSpongeHome);
    EXPECT_EQ(sink_->step(), Dish_View::kSpongeOnDish);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStart, "soap rub.mp3"), 0) << "not on the pick-up";
    move(kScrubFinger);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStart, "soap rub.mp3"), 1);
    for (int s = 0; s < Dish_View::kFoamPerDish; ++s) {
        EXPECT_EQ(sink_->foam(0, s)->getOpacity(), 5) << "spot " << s;
        EXPECT_EQ(sink_->foam(1, s)->getOpacity(), 0) << "another dish's set stays";
    }
    move(kScrubFinger + Vec2(0, 2));
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStart, "soap rub.mp3"), 1) << "one loop while rubbing";
    EXPECT_EQ(sink_->foam(0, 0)->getOpacity(), 10);
    EXPECT_EQ(sink_->probe()->getPosition(), kScrubFinger + Vec2(40, 42));

    release(kScrubFinger);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStop, "soap rub.mp3"), 1);
    EXPECT_FALSE(sink_->rubSound().isPlaying());
    EXPECT_EQ(sink_->probe()->getPosition(), Dish_View::kParked);
    driver_->step(0.6);
    EXPECT_EQ(sink_->sponge()->getPosition(), kSpongeHome) << "released: home, the foam keeps its progress";
    EXPECT_EQ(sink_->foam(0, 0)->getOpacity(), 10);
}

TEST_F(SinkTest, FiftyOneMovesWashADishAndTheLoopPlaysOnUntilTheRelease) {
    dropAllDishes();
    tap(kInSink[0]);
    driver_->step(1.1);
    press(kSpongeHome);
    // Straight onto the foam: every move from here covers all five spots.
    for (int k = 0; k < 50; ++k) {
        move(kScrubFinger + Vec2(0, (k % 2) ? 2.0f : -2.0f));
        driver_->stepFrames(1);
    }
    for (int s = 0; s < Dish_View::kFoamPerDish; ++s) EXPECT_EQ(sink_->foam(0, s)->getOpacity(), 250);
    EXPECT_EQ(sink_->dish(0)->getOpacity(), 253);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStop, "soap rub.mp3"), 0);
    move(kScrubFinger);
    ASSERT_EQ(sink_->dish(0)->getOpacity(), 252);
    EXPECT_EQ(sink_->step(), Dish_View::kIdle);
    EXPECT_EQ(sink_->dishDirt(0)->getScale(), 0.0f);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStop, "soap rub.mp3"), 0) << "the finger is still down";
    EXPECT_TRUE(sink_->rubSound().isPlaying());
    const double washedAt = driver_->gameTime();

    // More moves while still down clean nothing and start no other loop.
    move(kScrubFinger);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStart, "soap rub.mp3"), 1);
    release(kScrubFinger);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStop, "soap rub.mp3"), 1) << "the release stops it, once";
    EXPECT_FALSE(sink_->rubSound().isPlaying());

    driver_->step(1.1);
    EXPECT_EQ(sink_->sponge()->getOpacity(), 150);
    driver_->step(washedAt + 4.9 - driver_->gameTime());
    EXPECT_EQ(sink_->hand(Dish_View::kDish2Hand)->getScale(), 0.0f);
    EXPECT_EQ(sink_->foam(0, 0)->getOpacity(), 0) << "rinsed away";
    driver_->step(0.2);
    EXPECT_EQ(sink_->hand(Dish_View::kDish2Hand)->getScale(), 1.0f);
    driver_->step(1.5);
    EXPECT_EQ(sink_->dish(0)->getPosition(), Vec2(913, 260)) << "set aside on the board";
}

TEST_F(SinkTest, ASpongeTakenForTheWrongDishDoesNothing) {
    dropAllDishes();
    // Sponge at 150 until a dish is sent: not taken.
    press(kSpongeHome);
    EXPECT_EQ(sink_->step(), Dish_View::kIdle);
    release(kSpongeHome);
    // Dish 2 cannot be sent before dish 1 has been washed (its hand is down).
    tap(kInSink[1]);
    EXPECT_EQ(sink_->dish(1)->getOpacity(), 253);
    EXPECT_EQ(sink_->dish(1)->getPosition(), Vec2(419, 161));
}

TEST_F(SinkTest, TheSpentSpongeCleansNothingAndTheTapClosesOnlyUnderItsHand) {
    washAll();
    ASSERT_EQ(sink_->dish(2)->getOpacity(), 252);
    // Home again and still at 255 for a moment before it rests at 150: it
    // can be taken up, but it cleans nothing and does not follow the finger.
    driver_->step(0.6);
    ASSERT_EQ(sink_->sponge()->getOpacity(), 255);
    press(kSpongeHome);
    EXPECT_EQ(sink_->step(), Dish_View::kSpongeSpent);
    const int rubsBefore = effects(eng::AudioEventKind::EffectStart, "Soap Rub.mp3");
    move(kScrubFinger);
    EXPECT_EQ(sink_->sponge()->getPosition(), kSpongeHome);
    EXPECT_EQ(effects(eng::AudioEventKind::EffectStart, "Soap Rub.mp3"), rubsBefore);
    release(kScrubFinger);
    EXPECT_EQ(sink_->step(), Dish_View::kIdle);
    driver_->step(1.1);
    EXPECT_EQ(sink_->sponge()->getOpacity(), 255) << "its own pick-up lock ran out last";

    // The tap-off hand comes 5 s after the third wash; before it the tap stays open.
    tap(kTapOn);
    EXPECT_EQ(sink_->tapOn()->getScale(), 1.0f);
    driver_->step(3.5);
    ASSERT_EQ(sink_->hand(Dish_View::kTapOffHand)->getScale(), 1.0f);
    tap(kTapOn);
    EXPECT_EQ(sink_->tapOn()->getScale(), 0.0f);
    EXPECT_EQ(sink_->tapOff()->getScale(), 1.0f);
    EXPECT_FALSE(sink_->water()->isActive());
    EXPECT_EQ(sink_->getMenuButton()->getOpacity(), 254) << "the rack must not race Menu or the back key";

    tap(kMenu);
    driver_->step(1.0);
    EXPECT_EQ(driver_->runningSceneClass(), "Dish_View") << "Menu is locked";
    driver_->step(1.1);
    EXPECT_EQ(driver_->runningSceneClass(), "Dish_Second_View");
}

}  // namespace
