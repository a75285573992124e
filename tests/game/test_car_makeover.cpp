// The car makeover on the headless driver: the plain car of every visit, the
// items on the car that cannot be taken again, a choice dressing the car and
// setting its global, the finish that runs once, a category picked while
// the panels are still on their way home, the page of each category, and
// the rewarded-video lock with its wait after the video.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Driver.h"
#include "engine/action/Actions.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/scenes/car/Car_Makeover.h"
#include "game/scenes/shell/LevelScreen.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;
using kit::CarPart;

namespace {

// Plays the makeover scene by taps and simulated time, then compares the car's sprites, the choice
// globals, the stored unlock flags and the count of started sounds. start() brings up a driver
// with a chosen video outcome and rebuild() puts a new scene on it; the helpers open a category,
// turn its page and take an item, stepping long enough for the panels to settle before the next
// tap. Item indexes count from 0 while the globals and picture names count from 1, so index 2 of
// the colours sets Car_Color to 3 and shows CV_UseItem_1_3.png. Odd indexes are locked behind a
// video.
class MakeoverTest : public StageTest {
protected:
    void SetUp() override { start(desk::VideoOutcome::Watched, "makeover_data"); }

    void start(desk::VideoOutcome video, const std::string& dataName) {
        // SetUp() has already started a driver when a test calls start() again for another
        // outcome. The old one must be shut down first, because make_unique constructs the new
        // driver before the assignment destroys the old.
        if (driver_) driver_->shutdown();
        desk::Driver::Options o;
        o.headless = true;
        o.hasSeed = true;
        // A fixed seed makes random choices repeat from run to run.
        o.seed = 17;
        o.video = video;
        const fs::path dir = fs::path(testing::TempDir()) / dataName;
        if (!keepData_) fs::remove_all(dir);
        fs::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
        rebuild();
    }

    // A fresh visit of the scene (the stored flags stay).
    void rebuild() {
        // The driver and its stored flags live on, but makeover_ now points to a new scene. Node
        // pointers taken from the previous visit must not be used after this.
        makeover_ = buildStage<Car_Makeover>(17);
        ASSERT_NE(makeover_, nullptr);
        pastStartLock(makeover_);
    }

    Vec2 onScreen(const eng::Node* node) const {
        // A node's position is in its parent's coordinates, so the parent converts it. The point
        // holds just for this moment: the panels move, so it is worked out at the time of the tap.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tapNode(const eng::Node* node) { tap(onScreen(node)); }

    void openCategory(int c) {
        tapNode(makeover_->categoryIcon(c));
        driver_->step(0.3);
    }
    // Opens the category, goes to the item's page and takes it.
    void choose(int c, int j) {
        // If the wanted category is already up, nothing is opened or closed. If another one is up,
        // its panel has to go home first so that the category icons can be tapped again.
        if (!makeover_->isItemPanelUp() || makeover_->currentCategory() != c) {
            if (makeover_->isItemPanelUp()) close();
            openCategory(c);
        }
        // A horizontal scale of 0 marks an item on the page that is turned away. A category
        // remembers its page, so this is checked after opening it.
        if (makeover_->item(c, j)->getScaleX() == 0.0f) flip();
        tapNode(makeover_->item(c, j));
        driver_->stepFrames(2);
    }
    void flip() {
        tapNode(makeover_->nextArrow());
        driver_->step(0.5);
    }
    void close() {
        tapNode(makeover_->closeButton());
        driver_->step(0.5);
    }

    // Colour item 2 (locked) tapped, the video router gone again: the
    // scene's 0.1 s wait for the video's result has begun.
    void intoTheWaitAfterAVideo() {
        openCategory(Car_Makeover::kColour);
        tapNode(makeover_->item(Car_Makeover::kColour, 1));
        // Two frames let the tap bring up the video router, which the next line requires.
        driver_->stepFrames(2);
        ASSERT_EQ(driver_->runningSceneClass(), "LoadingVideo");
        while (driver_->runningSceneClass() != "Car_Makeover") driver_->stepFrames(1);
        // The wait is a running action on the background. A failed ASSERT leaves just this helper,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_GT(makeover_->getBackground()->getNumberOfRunningActions(), 0u);
    }

    Car_Makeover* makeover_ = nullptr;
    bool keepData_ = false;
};

TEST_F(MakeoverTest, EveryVisitStartsFromThePlainCar) {
    // Different values other than 0 in all five globals, so the zeros below can come only from
    // building the scene again.
    Car_Color = 3;
    Car_Sit = 4;
    Car_Glass = 5;
    Car_Stiker = 6;
    Car_Tyer = 7;
    rebuild();
    for (const int* global : {&Car_Color, &Car_Sit, &Car_Glass, &Car_Stiker, &Car_Tyer})
        EXPECT_EQ(*global, 0);
    EXPECT_EQ(makeover_->carPart(CarPart::Body)->getResourceName(), "CV_UseItem_1_1.png");
    EXPECT_EQ(makeover_->carPart(CarPart::FirstTyre)->getResourceName(), "cv_useitem_5_0.png");
    EXPECT_EQ(makeover_->carPart(CarPart::Sticker)->getOpacity(), 0);
    EXPECT_EQ(makeover_->carPart(CarPart::Sticker)->getPosition(), Vec2(519, 183));
    EXPECT_EQ(makeover_->carPart(CarPart::Seat)->getPosition(), Vec2(638, 326));
}

TEST_F(MakeoverTest, TheFirstBodySeatAndGlassAreOnTheCarAndCannotBeTakenAgain) {
    for (int c = 0; c < Car_Makeover::kCategoryCount; ++c) {
        const eng::Color3B colour = makeover_->item(c, 0)->getColor();
        // Red 150 is the tint of an item that is on the car, 255 that of one that can be taken.
        // The comparison relies on colour, seat and glass coming before sticker and tyres. The
        // plain car shows no sticker, and its tyres have a picture outside the numbered items, so
        // those two categories start with nothing taken.
        EXPECT_EQ(colour.r, c <= Car_Makeover::kGlass ? 150 : 255) << "category " << c;
    }
    openCategory(Car_Makeover::kSeat);
    const int tapsBefore = effectsStarted("TapItem.mp3");
    // Index 0 is even and so has no video lock; the tap is refused because the seat is already on
    // the car.
    tapNode(makeover_->item(Car_Makeover::kSeat, 0));
    driver_->stepFrames(2);
    EXPECT_EQ(effectsStarted("TapItem.mp3"), tapsBefore);
    EXPECT_FALSE(makeover_->isChosen(Car_Makeover::kSeat));
    EXPECT_EQ(Car_Sit, 0);
}

TEST_F(MakeoverTest, AChoiceDressesTheCarAndKeepsItsPlace) {
    choose(Car_Makeover::kColour, 2);
    EXPECT_EQ(Car_Color, 3);
    EXPECT_EQ(makeover_->carPart(CarPart::Body)->getResourceName(), "CV_UseItem_1_3.png");
    EXPECT_EQ(makeover_->item(Car_Makeover::kColour, 2)->getColor().r, 150);
    EXPECT_EQ(makeover_->item(Car_Makeover::kColour, 0)->getColor().r,
              255);  // the old one can be taken again

    choose(Car_Makeover::kSticker, 4);
    EXPECT_EQ(Car_Stiker, 5);
    EXPECT_EQ(makeover_->carPart(CarPart::Sticker)->getOpacity(), 255);
    EXPECT_EQ(makeover_->carPart(CarPart::Sticker)->getResourceName(), "CV_UseItem_4_5.png");

    // Earlier choices may have sparkled too, so just the difference counts.
    const int sparklesBefore = effectsStarted("Sparkle_");
    choose(Car_Makeover::kTyres, 6);  // page 2, free
    EXPECT_EQ(Car_Tyer, 7);
    EXPECT_EQ(makeover_->carPart(CarPart::FirstTyre)->getResourceName(), "CV_UseItem_5_7.png");
    EXPECT_EQ(makeover_->carPart(CarPart::SecondTyre)->getResourceName(), "CV_UseItem_5_7.png");
    EXPECT_EQ(effectsStarted("Sparkle_") - sparklesBefore, 2);  // one at each tyre
}

TEST_F(MakeoverTest, TheFinishRunsOnceAndChoosingOnStacksNoPulse) {
    // The first three categories use index 2 because their index 0 is already on the car and would
    // be refused. Sticker and tyres can take index 0. All indexes are even, so no video gets in
    // the way.
    choose(Car_Makeover::kColour, 2);
    choose(Car_Makeover::kSeat, 2);
    choose(Car_Makeover::kGlass, 2);
    choose(Car_Makeover::kSticker, 0);
    // Four of five categories are not enough; the tyres below complete the set.
    EXPECT_FALSE(makeover_->isFinished());
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 0);
    choose(Car_Makeover::kTyres, 0);
    EXPECT_TRUE(makeover_->isFinished());
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    EXPECT_FLOAT_EQ(makeover_->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(makeover_->getRetryButton()->getOpacity(), 255);
    EXPECT_EQ(makeover_->getMenuButton()->getNumberOfRunningActions(), 1u);

    // Both categories already have a choice. The items still change, but the finish sound stays at
    // one and the menu button keeps a single action, where a second finish would add another.
    choose(Car_Makeover::kTyres, 2);
    choose(Car_Makeover::kColour, 4);
    EXPECT_EQ(Car_Tyer, 3);
    EXPECT_EQ(Car_Color, 5);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    EXPECT_EQ(makeover_->getMenuButton()->getNumberOfRunningActions(), 1u);

    // Next leads to the level map, which drives on.
    tapNode(makeover_->getNextButton());
    // The flag is set by the tap itself, before the scene change has had time to run.
    EXPECT_TRUE(isDriveOn);
    driver_->step(4.0);
    EXPECT_EQ(driver_->runningSceneClass(), "LevelScreen");
}

TEST_F(MakeoverTest, ACategoryPickedWhileThePanelsFlyHomeStopsTheirMoves) {
    openCategory(Car_Makeover::kGlass);
    ASSERT_TRUE(makeover_->isItemPanelUp());
    tapNode(makeover_->closeButton());
    // Half way home: the item panel is below the middle, the category panel
    // still on its way down.
    driver_->step(0.1);
    // These two checks make sure the moves really are under way; with the panels already at rest
    // the test would prove nothing.
    ASSERT_FALSE(makeover_->isItemPanelUp());
    ASSERT_GT(makeover_->categoryPanel()->getPositionY(), Car_Makeover::panelShownPoint().y);
    tapNode(makeover_->categoryIcon(Car_Makeover::kSticker));
    driver_->step(0.5);
    EXPECT_EQ(makeover_->currentCategory(), Car_Makeover::kSticker);
    // A homeward move left running would pull a panel away from its place or still be counted as
    // an action, so both positions and both action counts are checked.
    EXPECT_EQ(makeover_->itemPanel()->getPosition(), Car_Makeover::panelShownPoint());
    EXPECT_FLOAT_EQ(makeover_->categoryPanel()->getPositionY(), Car_Makeover::kCategoryPanelAwayY);
    EXPECT_EQ(makeover_->itemPanel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(makeover_->categoryPanel()->getNumberOfRunningActions(), 0u);
}

TEST_F(MakeoverTest, EachCategoryKeepsItsOwnPage) {
    openCategory(Car_Makeover::kSeat);
    flip();
    EXPECT_FLOAT_EQ(makeover_->item(Car_Makeover::kSeat, 0)->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(makeover_->item(Car_Makeover::kSeat, 5)->getScaleX(), 1.0f);
    close();
    openCategory(Car_Makeover::kTyres);
    // Full size differs by category: a shown tyre has scale 0.65, a shown seat 1.0. The tyres open
    // on their first page although the seats were left on their second.
    EXPECT_FLOAT_EQ(makeover_->item(Car_Makeover::kTyres, 0)->getScaleX(), 0.65f);
    EXPECT_FLOAT_EQ(makeover_->item(Car_Makeover::kTyres, 5)->getScaleX(), 0.0f);
    // The other categories' items are out of sight and out of reach.
    EXPECT_EQ(makeover_->item(Car_Makeover::kSeat, 5)->getOpacity(), 0);
    EXPECT_EQ(makeover_->badge(Car_Makeover::kSeat, 5)->getOpacity(), 0);
    close();
    openCategory(Car_Makeover::kSeat);
    EXPECT_FLOAT_EQ(makeover_->item(Car_Makeover::kSeat, 5)->getScaleX(), 1.0f);
}

TEST_F(MakeoverTest, EverySecondItemWaitsForAVideoWithItsCategorysBadgeScale) {
    // Indexed by category, in the order colour, seat, glass, sticker, tyres.
    const float scales[] = {5.0f, 1.0f, 1.0f, 1.2f, 1.2f};
    for (int c = 0; c < Car_Makeover::kCategoryCount; ++c) {
        for (int j = 0; j < Car_Makeover::kItemCount; ++j) {
            eng::Sprite* badge = makeover_->badge(c, j);
            // Free items have a badge sprite as well, but an invisible one, so the lock is read
            // from isVisible() and not from a null pointer.
            EXPECT_EQ(badge->isVisible(), j % 2 == 1) << c << "," << j;
            EXPECT_FLOAT_EQ(badge->getScaleX(), scales[c]);
            const eng::Size size = makeover_->item(c, j)->getContentSize();
            EXPECT_EQ(badge->getPosition(), Vec2(size.width / 2, size.height / 2));
        }
    }
    // A locked item keeps its full opacity.
    openCategory(Car_Makeover::kColour);
    EXPECT_EQ(makeover_->item(Car_Makeover::kColour, 1)->getOpacity(), 255);
}

TEST_F(MakeoverTest, AWatchedVideoUnlocksTheItemForGoodWithoutPuttingItOn) {
    openCategory(Car_Makeover::kSeat);
    tapNode(makeover_->item(Car_Makeover::kSeat, 3));
    driver_->stepFrames(2);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingVideo");
    driver_->step(3.0);  // the router pops itself, then the 0.1 s wait
    EXPECT_EQ(driver_->runningSceneClass(), "Car_Makeover");
    EXPECT_EQ(effectsStarted("check_sound.mp3"), 1);
    EXPECT_FALSE(makeover_->badge(Car_Makeover::kSeat, 3)->isVisible());
    // The key is made of category and item index: seat is 1 and the item is 3. The unlock is
    // stored, while the choice itself has not been made.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("CarDecoVideoBtn_1_3", false));
    EXPECT_EQ(Car_Sit, 0);
    EXPECT_FALSE(makeover_->isChosen(Car_Makeover::kSeat));
    // Item 4 of the other categories stays locked.
    EXPECT_TRUE(makeover_->badge(Car_Makeover::kGlass, 3)->isVisible());

    // The next tap puts it on; the next visit finds it free.
    tapNode(makeover_->item(Car_Makeover::kSeat, 3));
    driver_->stepFrames(2);
    EXPECT_EQ(Car_Sit, 4);
    // The new scene resets the choice but reads the stored flag, so index 3 is free and index 5,
    // whose video was not watched, is still locked.
    rebuild();
    EXPECT_FALSE(makeover_->badge(Car_Makeover::kSeat, 3)->isVisible());
    EXPECT_TRUE(makeover_->badge(Car_Makeover::kSeat, 5)->isVisible());
}

TEST_F(MakeoverTest, WhileTheVideoResultIsAwaitedNoOtherLockedItemCanBeTapped) {
    // Inside the 0.1 s wait, another locked item.
    ASSERT_NO_FATAL_FAILURE(intoTheWaitAfterAVideo());
    // Index 3 is locked too, so outside the wait this tap would open the video router. Taken here,
    // it could mix up which item the awaited result belongs to.
    tapNode(makeover_->item(Car_Makeover::kColour, 3));
    driver_->stepFrames(2);
    EXPECT_EQ(driver_->runningSceneClass(), "Car_Makeover");
    // 0.2 s outlasts the 0.1 s wait, so the result has arrived: index 1 is unlocked and index 3 is
    // not.
    driver_->step(0.2);
    EXPECT_FALSE(makeover_->badge(Car_Makeover::kColour, 1)->isVisible());
    EXPECT_TRUE(makeover_->badge(Car_Makeover::kColour, 3)->isVisible());
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("CarDecoVideoBtn_0_3", false));
    EXPECT_EQ(effectsStarted("check_sound.mp3"), 1);
}

TEST_F(MakeoverTest, AFreeItemTappedDuringTheWaitAfterTheVideoIsNotChosen) {
    ASSERT_NO_FATAL_FAILURE(intoTheWaitAfterAVideo());
    // Counted after the locked item was tapped, so a sound from that tap cannot disturb the
    // comparison.
    const int taps = effectsStarted("TapItem.mp3");
    tapNode(makeover_->item(Car_Makeover::kColour, 2));
    // A single frame keeps the check inside the wait.
    driver_->stepFrames(1);
    EXPECT_EQ(Car_Color, 0);
    EXPECT_FALSE(makeover_->isChosen(Car_Makeover::kColour));
    EXPECT_EQ(effectsStarted("TapItem.mp3"), taps) << "not even the tap sound";
    // Once the wait is over the same tap chooses it.
    driver_->step(0.2);
    tapNode(makeover_->item(Car_Makeover::kColour, 2));
    driver_->stepFrames(1);
    EXPECT_EQ(Car_Color, 3);
}

TEST_F(MakeoverTest, EveryCategorysItemsAreBuiltShownUntilACategoryIsChosen) {
    for (int c = 0; c < Car_Makeover::kCategoryCount; ++c) {
        for (int j = 0; j < Car_Makeover::kItemCount; ++j) {
            EXPECT_EQ(makeover_->item(c, j)->getOpacity(), 255) << c << "," << j;
            if (eng::Sprite* lock = makeover_->badge(c, j)) {
                EXPECT_EQ(lock->getOpacity(), 255) << c << "," << j;
            }
        }
    }
    openCategory(Car_Makeover::kGlass);
    for (int c = 0; c < Car_Makeover::kCategoryCount; ++c) {
        const int shown = c == Car_Makeover::kGlass ? 255 : 0;
        EXPECT_EQ(makeover_->item(c, 0)->getOpacity(), shown) << c;
        // Index 1 is locked in all categories, so its badge is one that would show if its opacity
        // were left at 255.
        EXPECT_EQ(makeover_->badge(c, 1)->getOpacity(), shown) << c;
    }
}

TEST_F(MakeoverTest, AVideoNotWatchedLeavesTheItemLocked) {
    // Replaces the driver from SetUp(), whose videos count as watched, with one whose videos are
    // skipped.
    start(desk::VideoOutcome::Skipped, "makeover_skipped_data");
    openCategory(Car_Makeover::kTyres);
    tapNode(makeover_->item(Car_Makeover::kTyres, 1));
    driver_->step(3.0);
    EXPECT_EQ(driver_->runningSceneClass(), "Car_Makeover");
    EXPECT_TRUE(makeover_->badge(Car_Makeover::kTyres, 1)->isVisible());
    EXPECT_EQ(effectsStarted("check_sound.mp3"), 0);
    EXPECT_EQ(Car_Tyer, 0);
}

TEST_F(MakeoverTest, TheLevelMapsCarWearsTheChoices) {
    choose(Car_Makeover::kColour, 2);
    choose(Car_Makeover::kSticker, 4);
    choose(Car_Makeover::kTyres, 6);
    // The level map is built directly, without the Next button, so the choices can reach it only
    // through the globals. Indexes 2, 4 and 6 become pictures 3, 5 and 7.
    buildStage<LevelScreen>(17);
    driver_->stepFrames(1);
    EXPECT_EQ(driver_->findByPicture("CV_UseItem_1_3.png").size(), 1u);
    EXPECT_EQ(driver_->findByPicture("CV_UseItem_4_5.png").size(), 1u);
    // Two sprites, because both tyres wear the same picture; for the same reason no plain tyre may
    // be left.
    EXPECT_EQ(driver_->findByPicture("CV_UseItem_5_7.png").size(), 2u);
    EXPECT_EQ(driver_->findByPicture("CV_UseItem_2_1.png").size(), 1u);  // the seat was not chosen
    EXPECT_TRUE(driver_->findByPicture("cv_useitem_5_0.png").empty());
}

}  // namespace
