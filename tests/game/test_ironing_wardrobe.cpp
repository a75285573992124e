// The wardrobe stage on the headless driver: the start lock, only the next
// cloth taken up, a cloth placed during the drag as soon as its lifted box
// meets its own place (never another's), a cloth let go early sent home with
// its place emptied, and the finish run exactly once with Next and ReTry.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Driver.h"
#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/scenes/chores/Ironing_Fun_Third_View.h"
#include "game/scenes/shell/LevelFrame.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;
using Wardrobe = Ironing_Fun_Third_View;

namespace {

const Vec2 kPlaces[] = {{679, 409}, {846, 407}, {679, 542}, {846, 542}};

class WardrobeTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(4, "wardrobe_data"));
        whichLevel = 10;
        freshScene(false);
    }
    void freshScene(bool pastStartLock) {
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<Wardrobe>(&wardrobe_));
        ASSERT_NE(wardrobe_, nullptr);
        driver_->stepFrames(1);
        if (pastStartLock) driver_->step(2.1);
    }

    // Where the finger goes for the held cloth to stand on the point.
    static Vec2 fingerFor(const Vec2& clothAt) { return clothAt - Vec2(0, Wardrobe::liftY()); }

    void putAway(int k) {
        press(Wardrobe::home(k));
        move(fingerFor(kPlaces[k - 1]));
        release(fingerFor(kPlaces[k - 1]));
    }

    Wardrobe* wardrobe_ = nullptr;
};

TEST_F(WardrobeTest, TheBuildLaysOutTheClothesAndTheEmptyPlaces) {
    const Vec2 homes[] = {{249, 416}, {139, 338}, {181, 416}, {76, 336}};
    for (int k = 1; k <= Wardrobe::kClothCount; ++k) {
        eng::Sprite* cloth = wardrobe_->foldedCloth(k);
        EXPECT_EQ(cloth->getPosition(), homes[k - 1]) << k;
        EXPECT_EQ(cloth->getLocalZOrder(), 12 - k) << k;
        EXPECT_EQ(cloth->getOpacity(), k == 1 ? 255 : 150) << k;
        eng::Sprite* place = wardrobe_->wardrobePlace(k);
        EXPECT_EQ(place->getPosition(), kPlaces[k - 1]) << k;
        EXPECT_EQ(place->getOpacity(), 0) << k;
        EXPECT_EQ(place->getLocalZOrder(), 0) << k;
        EXPECT_EQ(place->getResourceName(), cloth->getResourceName()) << k;
    }
    EXPECT_FLOAT_EQ(wardrobe_->getNextButton()->getScale(), 0.0f);
    EXPECT_EQ(wardrobe_->getRetryButton()->getOpacity(), 0);
    EXPECT_EQ(wardrobe_->getChildByTag(333), nullptr);  // no story overlay here
}

TEST_F(WardrobeTest, NoTouchIsTakenDuringTheStartLockNorWhileNavigationIsLocked) {
    driver_->step(1.0);
    press(Wardrobe::home(1));
    EXPECT_EQ(wardrobe_->heldCloth(), Wardrobe::kNothingHeld);
    release(Wardrobe::home(1));
    driver_->step(1.1);
    wardrobe_->getMenuButton()->setOpacity(LevelFrame::kLocked);
    press(Wardrobe::home(1));
    EXPECT_EQ(wardrobe_->heldCloth(), Wardrobe::kNothingHeld);
    release(Wardrobe::home(1));
    wardrobe_->getMenuButton()->setOpacity(255);
    press(Wardrobe::home(1));
    EXPECT_EQ(wardrobe_->heldCloth(), 1);
}

TEST_F(WardrobeTest, OnlyTheNextClothIsTakenUpAndItsPlaceBlinks) {
    driver_->step(2.1);
    // Cloth 2's box, clear of cloth 1's: waiting at 150.
    press(Wardrobe::home(2));
    EXPECT_EQ(wardrobe_->heldCloth(), Wardrobe::kNothingHeld);
    release(Wardrobe::home(2));

    press(Wardrobe::home(1));
    ASSERT_EQ(wardrobe_->heldCloth(), 1);
    EXPECT_EQ(effectsStarted("TapButton.mp3"), 1);
    eng::Sprite* place = wardrobe_->wardrobePlace(1);
    driver_->step(0.5);
    EXPECT_GT(place->getOpacity(), 0);
    EXPECT_LT(place->getOpacity(), 150);
    driver_->step(1.0);
    EXPECT_GT(place->getOpacity(), 0);  // on its way back down
    EXPECT_LT(place->getOpacity(), 150);
    EXPECT_EQ(wardrobe_->wardrobePlace(2)->getOpacity(), 0);
}

TEST_F(WardrobeTest, AClothIsPlacedDuringTheDragOnlyOnItsOwnPlace) {
    // The held cloth stands 30 above the finger; its 120 x 70 box meets the
    // place's equal box when the centres are at most 120 apart in x and 70
    // in y, edges included.
    struct Case {
        int cloth;
        Vec2 clothAt;
        bool placed;
    };
    const Case cases[] = {
        {1, {679, 409}, true},  {1, {559, 409}, true},                           // left edge to right edge
        {1, {558, 409}, false},                                                  // one point short
        {1, {679, 479}, true},  {1, {679, 480}, false}, {1, {846, 407}, false},  // right on cloth 2's place
        {1, {679, 542}, false},                                                  // right on cloth 3's place
        {2, {846, 407}, true},  {2, {679, 409}, false},
    };
    for (const Case& c : cases) {
        freshScene(true);
        if (c.cloth == 2) putAway(1);
        const int sparkles = effectsStarted("Sparkle_");
        press(Wardrobe::home(c.cloth));
        ASSERT_EQ(wardrobe_->heldCloth(), c.cloth);
        move(fingerFor(c.clothAt));
        eng::Sprite* cloth = wardrobe_->foldedCloth(c.cloth);
        eng::Sprite* place = wardrobe_->wardrobePlace(c.cloth);
        const std::string what = std::to_string(c.cloth) + " at " + std::to_string(int(c.clothAt.x)) + "," +
                                 std::to_string(int(c.clothAt.y));
        EXPECT_EQ(wardrobe_->isPlaced(c.cloth), c.placed) << what;
        if (c.placed) {
            EXPECT_EQ(wardrobe_->heldCloth(), Wardrobe::kNothingHeld) << what;
            EXPECT_EQ(place->getOpacity(), 255) << what;
            EXPECT_EQ(cloth->getOpacity(), 0) << what;
            EXPECT_EQ(cloth->getPosition(), LevelFrame::kParked) << what;
            EXPECT_EQ(wardrobe_->foldedCloth(c.cloth + 1)->getOpacity(), 255) << what;
            EXPECT_EQ(effectsStarted("Sparkle_"), sparkles + 1) << what;
            // The blink has stopped: the place stays filled.
            driver_->step(0.5);
            EXPECT_EQ(place->getOpacity(), 255) << what;
        } else {
            EXPECT_EQ(wardrobe_->heldCloth(), c.cloth) << what;
            EXPECT_EQ(cloth->getPosition(), c.clothAt) << what;
            EXPECT_EQ(cloth->getLocalZOrder(), 20) << what;
            EXPECT_EQ(effectsStarted("Sparkle_"), sparkles) << what;
        }
        release(fingerFor(c.clothAt));
    }
}

TEST_F(WardrobeTest, AClothLetGoEarlyGoesHomeAndItsPlaceEmpties) {
    driver_->step(2.1);
    press(Wardrobe::home(1));
    move(Vec2(450, 300));
    driver_->step(0.7);
    ASSERT_GT(wardrobe_->wardrobePlace(1)->getOpacity(), 0);
    release(Vec2(450, 300));
    eng::Sprite* cloth = wardrobe_->foldedCloth(1);
    EXPECT_EQ(cloth->getPosition(), Wardrobe::home(1));
    EXPECT_EQ(cloth->getLocalZOrder(), 11);
    EXPECT_EQ(cloth->getOpacity(), 255);
    EXPECT_EQ(wardrobe_->heldCloth(), Wardrobe::kNothingHeld);
    EXPECT_EQ(wardrobe_->wardrobePlace(1)->getOpacity(), 0);
    driver_->step(0.7);
    EXPECT_EQ(wardrobe_->wardrobePlace(1)->getOpacity(), 0);
    // Moves after the release carry nothing.
    press(Vec2(450, 600));
    move(fingerFor(kPlaces[0]));
    EXPECT_FALSE(wardrobe_->isPlaced(1));
}

TEST_F(WardrobeTest, TheFinishRunsOnceAtTheFourthClothAndNextRaisesTheLevel) {
    driver_->step(2.1);
    for (int k = 1; k <= 3; ++k) putAway(k);
    EXPECT_EQ(wardrobe_->finishCount(), 0);
    EXPECT_FALSE(wardrobe_->isDone());
    EXPECT_FLOAT_EQ(wardrobe_->getNextButton()->getScale(), 0.0f);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 0);
    putAway(4);
    EXPECT_TRUE(wardrobe_->isDone());
    EXPECT_EQ(wardrobe_->finishCount(), 1);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    EXPECT_FLOAT_EQ(wardrobe_->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(wardrobe_->getRetryButton()->getOpacity(), 255);
    // Every cloth is away: more touches over the homes and places do nothing.
    for (int k = 1; k <= Wardrobe::kClothCount; ++k) putAway(k);
    EXPECT_EQ(wardrobe_->finishCount(), 1);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);

    tap(wardrobe_->getNextButton()->getPosition());
    EXPECT_EQ(whichLevel, 11);
    driver_->step(0.3);
    EXPECT_EQ(driver_->runningSceneClass(), "Ironing_Fun_Third_View");
    driver_->step(0.3);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingScreen");
}

TEST_F(WardrobeTest, ReTryReplaysTheChapterThroughTheVideoRouter) {
    driver_->step(2.1);
    tap(wardrobe_->getRetryButton()->getPosition());  // at opacity 0: ignored
    EXPECT_EQ(wardrobe_->getMenuButton()->getOpacity(), 255);
    for (int k = 1; k <= Wardrobe::kClothCount; ++k) putAway(k);
    tap(wardrobe_->getRetryButton()->getPosition());
    EXPECT_EQ(wardrobe_->getMenuButton()->getOpacity(), 254);
    driver_->step(0.6);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingVideo");
    EXPECT_EQ(whichLevel, 10);
}

}  // namespace
