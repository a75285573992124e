// The dish rack on the headless driver: the sliding hand as dish 1's gate,
// a dish over another dish's slot that is not placed, a dish placed within
// its pick-up lock, a placed dish that its one-point box cannot bring back,
// and the finish that only then shows Next and ReTry.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/scenes/chores/Dish_Second_View.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

const Vec2 kHome[] = {{913, 262}, {913, 250}, {913, 225}};
// Finger points that put dish k (held at the finger + (0, 30)) on its slot.
const Vec2 kOnSlot[] = {{65, 320}, {113, 320}, {82, 290}};
const Vec2 kNext{160, 713};
const Vec2 kRetry{969, 713};

class RackTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(4, "dish_rack_data"));
        whichLevel = 2;
        eng::Scene* scene = game::createSceneWithLayer<Dish_Second_View>(&rack_);
        ASSERT_NE(rack_, nullptr);
        eng::Director::getInstance()->replaceScene(scene);
        driver_->step(2.1);  // past the start lock and the registration
        eng::AudioEngine::getInstance()->clearEvents();
    }
    // Dish i (0-based) from home into its slot; the next is free 1 s later.
    void place(int i) {
        press(kHome[i]);
        glide(kHome[i], kOnSlot[i], 20);
        release(kOnSlot[i]);
        driver_->step(1.1);
    }
    bool played(const std::string& file) const {
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.file == file) return true;
        }
        return false;
    }

    Dish_Second_View* rack_ = nullptr;
};

TEST_F(RackTest, DishOneReleasedAwayWaitsForTheSlidingHand) {
    eng::Sprite* hand = rack_->hintHand();
    ASSERT_EQ(hand->getScale(), 1.0f);
    press(kHome[0]);
    EXPECT_EQ(rack_->heldDish(), 1);
    EXPECT_EQ(hand->getScale(), 0.0f);
    glide(kHome[0], Vec2(500, 500), 10);
    release(Vec2(500, 500));
    EXPECT_EQ(rack_->heldDish(), 0);
    EXPECT_EQ(rack_->slot(0)->getOpacity(), 0);

    driver_->step(0.3);
    press(rack_->dish(0)->getPosition());
    EXPECT_EQ(rack_->heldDish(), 0) << "the hand is still down: dish 1 cannot be taken";
    release(rack_->dish(0)->getPosition());
    driver_->step(0.3);
    EXPECT_EQ(hand->getScale(), 1.0f);
    EXPECT_EQ(rack_->dish(0)->getPosition(), Vec2(913, 260));
    EXPECT_EQ(rack_->dish(0)->getLocalZOrder(), 104);
    press(kHome[0]);
    EXPECT_EQ(rack_->heldDish(), 1);
}

TEST_F(RackTest, ADishIsPlacedEvenWithinItsPickUpLock) {
    press(kHome[0]);
    glide(kHome[0], kOnSlot[0], 3);
    ASSERT_LT(driver_->gameTime() - 2.1, 1.0);
    EXPECT_EQ(rack_->dish(0)->getScale(), 0.0f);
    EXPECT_EQ(rack_->slot(0)->getOpacity(), 255);
    EXPECT_EQ(rack_->heldDish(), 0);
    release(kOnSlot[0]);
    driver_->step(0.2);
    EXPECT_TRUE(played("Sparkle_2.mp3") || played("Sparkle_3.mp3") || played("Sparkle_4.mp3"));
    EXPECT_EQ(rack_->dish(1)->getOpacity(), 254);
    driver_->step(0.9);
    EXPECT_EQ(rack_->dish(1)->getOpacity(), 255) << "dish 2 is free 1 s after dish 1 went in";
}

// A dish brought over another dish's slot only (reached by a path that never
// meets its own) is not placed, and goes home on release.
struct WrongSlotCase {
    int dish;       // 1 or 2 (0-based)
    float passY;    // the finger's height while crossing to x
    Vec2 finger;    // where it ends
    int otherSlot;  // the slot it is over
};

class WrongSlotTest : public RackTest, public testing::WithParamInterface<WrongSlotCase> {};

TEST_P(WrongSlotTest, IsNotPlaced) {
    const WrongSlotCase c = GetParam();
    for (int i = 0; i < c.dish; ++i) place(i);
    const Vec2 home = rack_->dish(c.dish)->getPosition();
    press(kHome[c.dish]);
    ASSERT_EQ(rack_->heldDish(), c.dish + 1);
    glide(kHome[c.dish], Vec2(kHome[c.dish].x, c.passY), 10);
    glide(Vec2(kHome[c.dish].x, c.passY), Vec2(c.finger.x, c.passY), 30);
    glide(Vec2(c.finger.x, c.passY), c.finger, 10);
    Vec2 held = rack_->dish(c.dish)->getPosition();
    EXPECT_EQ(held, c.finger + Vec2(0, 30));
    const eng::Rect box = rack_->dish(c.dish)->getBoundingBox();
    EXPECT_TRUE(box.intersectsRect(rack_->slot(c.otherSlot)->getBoundingBox()))
        << "the case must be over that slot";
    EXPECT_EQ(rack_->dish(c.dish)->getScale(), 1.0f);
    EXPECT_EQ(rack_->heldDish(), c.dish + 1);

    release(c.finger);
    EXPECT_EQ(rack_->slot(c.dish)->getOpacity(), 0) << "its own slot stops blinking";
    driver_->step(0.6);
    EXPECT_EQ(rack_->dish(c.dish)->getPosition(), home);
    EXPECT_EQ(rack_->dish(c.dish)->getScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Paths, WrongSlotTest,
                         testing::Values(WrongSlotCase{1, 100, {0, 300}, 0},    // dish 2 over slot 1
                                         WrongSlotCase{1, 100, {100, 195}, 2},  // dish 2 over slot 3
                                         WrongSlotCase{2, 100, {200, 270}, 1},  // dish 3 over slot 2
                                         WrongSlotCase{2, 500, {0, 415}, 0}));  // dish 3 over slot 1

TEST_F(RackTest, APlacedDishIsNeverTakenAgainThroughItsPoint) {
    place(0);
    press(kHome[1]);
    glide(kHome[1], kOnSlot[1], 20);
    const Vec2 where = rack_->dish(1)->getPosition();
    release(kOnSlot[1]);
    ASSERT_EQ(rack_->dish(1)->getScale(), 0.0f);
    driver_->step(1.1);
    ASSERT_EQ(rack_->dish(1)->getOpacity(), 255)
        << "its pick-up lock ran out: only its scale says it is placed";
    press(where);
    EXPECT_EQ(rack_->heldDish(), 0);
    EXPECT_EQ(rack_->slot(1)->getOpacity(), 255);
    EXPECT_EQ(rack_->slot(1)->getNumberOfRunningActions(), 0u) << "the filled slot does not blink again";
    release(where);
}

TEST_F(RackTest, TheThirdDishFinishesTheLevelAndOnlyThenNextAndRetryAnswer) {
    place(0);
    place(1);
    tap(kNext);
    tap(kRetry);
    EXPECT_EQ(whichLevel, 2) << "Next is at scale 0 before the finish";
    EXPECT_EQ(rack_->getMenuButton()->getOpacity(), 255) << "ReTry at opacity 0 is not pressed";
    EXPECT_FALSE(played("ViewDone.mp3"));

    place(2);
    EXPECT_TRUE(played("ViewDone.mp3"));
    EXPECT_EQ(rack_->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(rack_->getRetryButton()->getOpacity(), 255);
    for (int i = 0; i < Dish_Second_View::kDishCount; ++i) EXPECT_EQ(rack_->slot(i)->getOpacity(), 255);

    tap(kNext);
    EXPECT_EQ(whichLevel, 3);
    driver_->step(0.6);
    const std::vector<desk::SceneRecord>& scenes = driver_->sceneHistory();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2].className, "Dish_Second_View");
    EXPECT_EQ(scenes.back().className, "LoadingScreen") << "on to level 3 through the router";
}

}  // namespace
