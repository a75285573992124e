// The ironing stage on the headless driver: the start lock, the board zone's
// edges, a cloth on the board that must not be taken up again, the ironing
// count kept in the pile cloth's opacity, the four fold taps by tag, the
// shelf places, and the way on to the wardrobe after the eleventh cloth.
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
#include "game/scenes/chores/Ironing_Fun_View.h"
#include "game/scenes/shell/StoryView.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;
using View = Ironing_Fun_View;

namespace {

// Over the middle of the board copy and the board zone.
const Vec2 kOnBoard(760, 437);

class IroningTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(9, "ironing_data"));
        whichLevel = 10;
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<View>(&view_));
        ASSERT_NE(view_, nullptr);
        driver_->stepFrames(1);
    }
    // Past the start lock and the registration; the story overlay has its
    // own tests, here it is simply taken away.
    void startPlaying() {
        driver_->step(2.1);
        view_->removeChildByTag(StoryView::kTag);
        driver_->stepFrames(1);
    }

    // A new ironing scene, ready to play.
    void freshScene() {
        eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<View>(&view_));
        ASSERT_NE(view_, nullptr);
        driver_->stepFrames(1);
        startPlaying();
    }

    // Cloth k from the pile onto the board.
    void putOnBoard(int k) {
        press(View::pileHome(k));
        move(kOnBoard);
        release(kOnBoard);
    }
    // The iron taken up and rubbed over the board for that many moves.
    void iron(int moves, bool letGo = true) {
        press(View::ironHome());
        for (int i = 0; i < moves; ++i) move(kOnBoard + Vec2(float(i % 2), 0));
        if (letGo) release(kOnBoard);
    }
    void fold() {
        for (int i = 0; i < 4; ++i) tap(View::boardPlace());
    }
    void shelve() {
        press(View::boardPlace());
        move(Vec2(242, 644));
        release(Vec2(242, 644));
    }
    void playCloth(int k) {
        putOnBoard(k);
        iron(104);
        fold();
        shelve();
    }

    View* view_ = nullptr;
};

TEST_F(IroningTest, TheBuildLaysOutThePileTheBoardAndTheIron) {
    for (int k = 1; k <= View::kClothCount; ++k) {
        eng::Sprite* cloth = view_->pileCloth(k);
        EXPECT_EQ(cloth->getLocalZOrder(), 12 - k) << k;
        EXPECT_FLOAT_EQ(cloth->getScale(), 0.7f) << k;
        EXPECT_EQ(cloth->getOpacity(), k == 1 ? 255 : 150) << k;
        eng::Sprite* copy = view_->boardCopy(k);
        EXPECT_EQ(copy->getPosition(), Vec2(739, 436)) << k;
        EXPECT_FLOAT_EQ(copy->getScale(), 0.0f) << k;
        EXPECT_EQ(copy->getOpacity(), 254) << k;
        EXPECT_EQ(copy->getTag(), -1) << k;
    }
    const float pileX[] = {216, 189, 184, 199, 214, 203, 205, 216, 189, 184, 199};
    for (int k = 1; k <= View::kClothCount; ++k)
        EXPECT_EQ(view_->pileCloth(k)->getPosition(), Vec2(pileX[k - 1], 205));
    EXPECT_EQ(view_->iron()->getPosition(), Vec2(928, 221));
    EXPECT_EQ(view_->iron()->getOpacity(), 254);
    EXPECT_FLOAT_EQ(view_->hintHand(1)->getScale(), 1.0f);
    for (int i = 2; i <= View::kHintCount; ++i) EXPECT_FLOAT_EQ(view_->hintHand(i)->getScale(), 0.0f) << i;
    EXPECT_EQ(view_->getNextButton(), nullptr);
    EXPECT_EQ(view_->getRetryButton(), nullptr);
}

TEST_F(IroningTest, NoTouchIsTakenDuringTheStartLock) {
    driver_->step(1.0);
    view_->removeChildByTag(StoryView::kTag);
    press(View::pileHome(1));
    EXPECT_EQ(view_->draggedPileCloth(), View::kNoCloth);
    release(View::pileHome(1));
    driver_->step(1.1);
    press(View::pileHome(1));
    EXPECT_EQ(view_->draggedPileCloth(), 1);
}

TEST_F(IroningTest, ThePileClothCountsOnTheBoardAsSoonAsItsBoxTouchesTheZone) {
    // The cloth's box at scale 0.7 is 140 x 112 about the finger; the zone is
    // (742, 412) to (842, 462), edges included.
    struct Case {
        Vec2 finger;
        bool onBoard;
    };
    const Case cases[] = {
        {{672, 437}, true},                       // box's right edge on the zone's left edge
        {{671, 437}, false},                      // one point short
        {{912, 437}, true},                       // left edge on the zone's right edge
        {{913, 437}, false}, {{790, 356}, true},  // top edge on the zone's bottom edge
        {{790, 355}, false}, {{790, 518}, true},  // bottom edge on the zone's top edge
        {{790, 519}, false},
    };
    for (const Case& c : cases) {
        freshScene();
        press(View::pileHome(1));
        move(c.finger);
        EXPECT_EQ(view_->pileCloth(1)->getTag(), c.onBoard ? View::kOnBoardTag : -1)
            << c.finger.x << "," << c.finger.y;
        EXPECT_FLOAT_EQ(view_->boardCopy(1)->getScale(), c.onBoard ? 1.0f : 0.0f);
        EXPECT_EQ(view_->iron()->getOpacity(), c.onBoard ? 255 : 254);
        EXPECT_EQ(view_->draggedPileCloth(), c.onBoard ? View::kNoCloth : 1);
        release(c.finger);
    }
}

TEST_F(IroningTest, APileClothLetGoAwayFromTheBoardJumpsBackAndNothingElseChanges) {
    startPlaying();
    press(View::pileHome(1));
    move(Vec2(500, 300));
    release(Vec2(500, 300));
    EXPECT_EQ(view_->pileCloth(1)->getPosition(), View::pileHome(1));
    EXPECT_EQ(view_->pileCloth(1)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(view_->boardCopy(1)->getScale(), 0.0f);
    EXPECT_EQ(view_->iron()->getOpacity(), 254);
    EXPECT_FLOAT_EQ(view_->hintHand(1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(view_->hintHand(2)->getScale(), 0.0f);
    // A waiting cloth is not picked (cloth 2's box, left of cloth 1's).
    press(Vec2(125, 205));
    EXPECT_EQ(view_->draggedPileCloth(), View::kNoCloth);
}

TEST_F(IroningTest, AClothOnTheBoardIsNotTakenUpAgainThroughItsOnePointBox) {
    startPlaying();
    press(View::pileHome(1));
    const Vec2 dropped(672, 437);
    move(dropped);
    release(dropped);
    ASSERT_EQ(view_->pileCloth(1)->getTag(), View::kOnBoardTag);
    EXPECT_EQ(view_->pileCloth(1)->getOpacity(), 255);  // the ironing count, full
    EXPECT_EQ(view_->pileCloth(1)->getPosition(), dropped);
    press(dropped);
    EXPECT_EQ(view_->draggedPileCloth(), View::kNoCloth);
    move(Vec2(300, 200));
    EXPECT_FLOAT_EQ(view_->pileCloth(1)->getScale(), 0.0f);
    EXPECT_EQ(view_->pileCloth(1)->getPosition(), dropped);
}

TEST_F(IroningTest, TheIronNeedsACutOnTheBoard) {
    startPlaying();
    press(View::ironHome());
    EXPECT_FALSE(view_->isIronHeld());
    move(kOnBoard);
    EXPECT_EQ(view_->iron()->getPosition(), View::ironHome());
}

// A lift while the scene has input off still puts the iron down once input
// is back: the scene must not go on holding it for a finger that is gone.
TEST_F(IroningTest, TheIronLetGoWhileInputIsOffGoesHome) {
    startPlaying();
    putOnBoard(1);
    press(View::ironHome());
    move(kOnBoard);
    ASSERT_TRUE(view_->isIronHeld());
    EXPECT_EQ(view_->heldForTouch(), "the iron");
    view_->switchInputOff(1.0f);
    release(kOnBoard);
    driver_->step(1.1);
    EXPECT_FALSE(view_->isIronHeld());
    EXPECT_EQ(view_->heldForTouch(), "");
    EXPECT_EQ(view_->iron()->getPosition(), View::ironHome());
}

TEST_F(IroningTest, TheIroningCountFallsByTwoAMoveAndTheHundredAndFourthMoveIrons) {
    startPlaying();
    putOnBoard(1);
    eng::Sprite* count = view_->pileCloth(1);
    press(View::ironHome());
    ASSERT_TRUE(view_->isIronHeld());
    // Moves that keep the iron off the board count nothing.
    move(Vec2(300, 150));
    EXPECT_EQ(count->getOpacity(), 255);
    EXPECT_EQ(view_->iron()->getLocalZOrder(), 15);
    for (int i = 0; i < 50; ++i) move(kOnBoard);
    EXPECT_EQ(count->getOpacity(), 155);
    // Letting go keeps the progress; the iron jumps home.
    release(kOnBoard);
    EXPECT_EQ(view_->iron()->getPosition(), View::ironHome());
    EXPECT_FALSE(view_->isIronHeld());
    EXPECT_EQ(count->getOpacity(), 155);

    press(View::ironHome());
    for (int i = 0; i < 53; ++i) move(kOnBoard);
    EXPECT_EQ(count->getOpacity(), 49);
    EXPECT_FALSE(view_->isFoldMode());
    EXPECT_EQ(effectsStarted("Sparkle_"), 1);  // the one on the board

    move(kOnBoard);
    EXPECT_EQ(count->getOpacity(), 0);
    EXPECT_FALSE(view_->isIronHeld());
    EXPECT_EQ(view_->iron()->getOpacity(), 150);
    EXPECT_EQ(view_->iron()->getPosition(), View::ironHome());
    EXPECT_EQ(view_->iron()->getLocalZOrder(), 5);
    EXPECT_EQ(view_->boardCopy(1)->getTag(), 2);
    EXPECT_EQ(view_->boardCopy(1)->getOpacity(), 254);
    EXPECT_TRUE(view_->isFoldMode());
    EXPECT_FLOAT_EQ(view_->hintHand(2)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(view_->hintHand(3)->getScale(), 1.0f);
    EXPECT_EQ(effectsStarted("Sparkle_"), 2);
    // Moves after that do not touch the iron any more.
    move(Vec2(400, 400));
    EXPECT_EQ(view_->iron()->getPosition(), View::ironHome());
    release(Vec2(400, 400));
    driver_->step(0.2);
    EXPECT_EQ(view_->boardCopy(1)->getResourceName(), "IV_Cloth1_Part1.png");
}

TEST_F(IroningTest, FourFoldTapsByTagThenTheClothIsReadyForTheShelf) {
    startPlaying();
    // Cloth 3 made the next one, so the pictures show its own number.
    view_->pileCloth(1)->setOpacity(150);
    view_->pileCloth(3)->setOpacity(255);
    putOnBoard(3);
    iron(104);
    eng::Sprite* copy = view_->boardCopy(3);
    ASSERT_TRUE(view_->isFoldMode());
    int sparkles = effectsStarted("Sparkle_");

    // The first fold at once, before the ironed picture's own frame has
    // shown: that frame must not come back over the fold.
    press(View::boardPlace());
    driver_->step(0.2);
    release(View::boardPlace());
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_EQ(copy->getResourceName(), "IV_Cloth3_Part2.png");
    EXPECT_EQ(effectsStarted("Sparkle_"), ++sparkles);

    // Taps away from the cloth fold nothing; the ironed iron and the waiting
    // clothes cannot be picked while folding.
    tap(Vec2(400, 650));
    tap(View::ironHome());
    EXPECT_FALSE(view_->isIronHeld());
    press(View::pileHome(2));
    EXPECT_EQ(view_->draggedPileCloth(), View::kNoCloth);
    release(View::pileHome(2));
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_EQ(effectsStarted("Sparkle_"), sparkles);

    struct Step {
        int tag;
        const char* picture;
        uint8_t opacity;
        bool foldMode;
    };
    const Step steps[] = {
        {4, "IV_Cloth3_Part3.png", 254, true},
        {5, "IV_Cloth3_Part4.png", 254, true},
        {6, "IV_Final_Cloth3.png", 255, false},
    };
    for (const Step& s : steps) {
        EXPECT_FLOAT_EQ(view_->hintHand(3)->getScale(), 1.0f) << s.tag;
        tap(View::boardPlace());
        EXPECT_EQ(copy->getTag(), s.tag);
        EXPECT_EQ(copy->getResourceName(), s.picture) << s.tag;
        EXPECT_EQ(copy->getOpacity(), s.opacity) << s.tag;
        EXPECT_EQ(view_->isFoldMode(), s.foldMode) << s.tag;
        EXPECT_EQ(effectsStarted("Sparkle_"), ++sparkles) << s.tag;
    }
    EXPECT_FLOAT_EQ(view_->hintHand(3)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(view_->hintHand(4)->getScale(), 1.0f);
    // Folded: a fifth tap picks the cloth up instead of folding it again.
    press(View::boardPlace());
    EXPECT_EQ(view_->draggedBoardCopy(), 3);
    EXPECT_EQ(copy->getTag(), 6);
    EXPECT_EQ(effectsStarted("Sparkle_"), sparkles);
}

TEST_F(IroningTest, AFoldedClothLetGoAwayFromTheShelfGoesBackToTheBoard) {
    startPlaying();
    putOnBoard(1);
    iron(104);
    fold();
    press(View::boardPlace());
    ASSERT_EQ(view_->draggedBoardCopy(), 1);
    move(Vec2(400, 500));
    EXPECT_EQ(view_->boardCopy(1)->getPosition(), Vec2(400, 500));
    release(Vec2(400, 500));
    EXPECT_EQ(view_->boardCopy(1)->getPosition(), Vec2(739, 436));
    EXPECT_EQ(view_->boardCopy(1)->getTag(), 6);
    EXPECT_EQ(view_->shelfCounter(), 1);
    EXPECT_EQ(view_->pileCloth(2)->getOpacity(), 150);
}

TEST_F(IroningTest, EachClothLandsOnTheShelfByItsNumberAndTheNextOneComesUp) {
    startPlaying();
    for (int k = 1; k <= 3; ++k) {
        playCloth(k);
        eng::Sprite* copy = view_->boardCopy(k);
        EXPECT_EQ(copy->getPosition(), View::shelfPlace(k)) << k;
        EXPECT_EQ(copy->getTag(), View::kShelvedTag) << k;
        EXPECT_EQ(copy->getLocalZOrder(), 0) << k;
        EXPECT_EQ(copy->getOpacity(), 254) << k;
        EXPECT_EQ(view_->shelfCounter(), k + 1);
        EXPECT_EQ(view_->pileCloth(k + 1)->getOpacity(), 255) << k;
        EXPECT_FLOAT_EQ(view_->hintHand(1)->getScale(), 1.0f) << k;
        EXPECT_FLOAT_EQ(view_->hintHand(4)->getScale(), 0.0f) << k;
        EXPECT_EQ(view_->iron()->getOpacity(), 150) << k;
        // A shelved cloth stays where it is.
        press(View::shelfPlace(k));
        EXPECT_EQ(view_->draggedBoardCopy(), View::kNoCloth);
        release(View::shelfPlace(k));
    }
    EXPECT_EQ(View::shelfPlace(1), Vec2(180, 619));
    EXPECT_EQ(View::shelfPlace(11), Vec2(280, 619));
}

TEST_F(IroningTest, TheEleventhClothLocksTheSceneAndTheWardrobeFollowsHalfASecondLater) {
    startPlaying();
    for (int k = 1; k <= View::kClothCount; ++k) playCloth(k);
    EXPECT_EQ(view_->shelfCounter(), 12);
    EXPECT_EQ(view_->getMenuButton()->getOpacity(), 254);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    EXPECT_FLOAT_EQ(view_->hintHand(1)->getScale(), 0.0f);
    // Locked: the Menu button does nothing any more.
    tap(view_->getMenuButton()->getPosition());
    EXPECT_FLOAT_EQ(view_->getMenuButton()->getScale(), 1.0f);

    driver_->step(0.45);
    EXPECT_EQ(driver_->runningSceneClass(), "Ironing_Fun_View");
    driver_->step(0.1);
    EXPECT_EQ(driver_->runningSceneClass(), "Ironing_Fun_Third_View");
    EXPECT_EQ(whichLevel, 10);
}

TEST_F(IroningTest, AfterMenuIsPressedNoTouchHasAnyEffect) {
    startPlaying();
    tap(view_->getMenuButton()->getPosition());
    EXPECT_EQ(view_->getMenuButton()->getOpacity(), 254);
    press(View::pileHome(1));
    EXPECT_EQ(view_->draggedPileCloth(), View::kNoCloth);
    move(kOnBoard);
    EXPECT_FLOAT_EQ(view_->boardCopy(1)->getScale(), 0.0f);
    release(kOnBoard);
    driver_->step(0.5);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingScreen");
}

}  // namespace
