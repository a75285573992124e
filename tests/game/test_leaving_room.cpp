// The living room on the headless driver: the trash pick-up lock, the stray
// objects that wait for the dustbin, the scrub counter of the dirt marks, the
// tools taken in order and sent home, and the finish.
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
#include "game/scenes/chores/Leaving_Room_View.h"
#include "game/scenes/shell/StoryView.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Use tool at touch + grip, tip probe at use tool + probe: where the finger
// must be, from the point, for tool k's probe to sit on that point.
const Vec2 kProbeToFinger[] = {{-70, 150}, {0, -80}, {60, 190}, {90, -160}, {0, -70}};

class LivingRoomTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(5, "living_room_data"));
        whichLevel = 1;
        eng::Scene* scene = game::createSceneWithLayer<Leaving_Room_View>(&room_);
        ASSERT_NE(room_, nullptr);
        eng::Director::getInstance()->replaceScene(scene);
        // Past the start lock and the touch registration; the story overlay
        // has its own tests, here it is simply taken away.
        driver_->step(2.1);
        room_->removeChildByTag(StoryView::kTag);
        driver_->stepFrames(1);
    }

    void dropAllTrash() {
        for (int k = 1; k <= Leaving_Room_View::kTrashCount; ++k) room_->trashPiece(k)->setOpacity(0);
        tap(Vec2(512, 600));  // the touch end empties the bin
        driver_->step(1.1);
    }

    // Trash gone and the three objects home: the panel opens 0.5 s later.
    void openPanel() {
        dropAllTrash();
        for (int k = 1; k <= Leaving_Room_View::kStrayCount; ++k) tap(room_->strayObject(k)->getPosition());
        driver_->step(0.6);
    }

    // Tool k in hand, then moves that put its probe on the point.
    void pickTool(int k) { press(room_->panelIcon(k)->getPosition()); }
    void probeAt(int k, const Vec2& p) { move(p + kProbeToFinger[k - 1]); }

    Leaving_Room_View* room_ = nullptr;
};

TEST_F(LivingRoomTest, TrashOverTheBinStaysInHandUntilItsPickUpLockRunsOut) {
    eng::Sprite* piece = room_->trashPiece(1);
    const Vec2 overZone = room_->dropZone()->getPosition() - Vec2(0, 30);
    press(piece->getPosition());
    EXPECT_EQ(piece->getOpacity(), 254);
    EXPECT_FLOAT_EQ(room_->trashHintHand()->getScale(), 0.8f);
    move(overZone);
    driver_->step(0.5);
    move(overZone);
    EXPECT_EQ(room_->heldTool(), 1);
    EXPECT_EQ(piece->getOpacity(), 254);

    driver_->step(0.6);
    EXPECT_EQ(piece->getOpacity(), 255);
    const int sparklesBefore = effectsStarted("Sparkle_");
    move(overZone);
    EXPECT_EQ(room_->heldTool(), 0);
    EXPECT_EQ(piece->getOpacity(), 0);
    EXPECT_FLOAT_EQ(room_->trashHintHand()->getScale(), 0.0f);
    driver_->step(0.2);
    EXPECT_EQ(effectsStarted("Sparkle_"), sparklesBefore + 1);
    release(overZone);
    // A piece in the bin cannot be taken up again.
    press(overZone + Vec2(0, 30));
    EXPECT_EQ(room_->heldTool(), 0);
}

TEST_F(LivingRoomTest, ReleasedTrashFliesHomeAndCanBeCaughtOnTheWay) {
    eng::Sprite* piece = room_->trashPiece(2);
    const Vec2 home = piece->getPosition();
    press(home);
    move(Vec2(600, 400));
    driver_->step(1.05);  // the lock has run out
    release(Vec2(600, 370));
    EXPECT_EQ(piece->getLocalZOrder(), 50);
    driver_->step(0.2);
    // Caught mid-flight: the finger wins over the trip home.
    press(piece->getPosition());
    ASSERT_EQ(room_->heldTool(), 2);
    move(Vec2(300, 300));
    driver_->step(0.5);
    EXPECT_EQ(piece->getPosition(), Vec2(300, 330));
    release(Vec2(300, 300));
    driver_->step(0.6);
    EXPECT_EQ(piece->getPosition(), home);
}

TEST_F(LivingRoomTest, StrayObjectsWaitUntilTheDustbinHasGone) {
    eng::Sprite* object = room_->strayObject(2);
    tap(object->getPosition());
    EXPECT_FLOAT_EQ(object->getScale(), 1.0f);  // the bin is still full

    for (int k = 1; k <= Leaving_Room_View::kTrashCount; ++k) room_->trashPiece(k)->setOpacity(0);
    tap(Vec2(512, 600));
    EXPECT_FLOAT_EQ(room_->strayHintHand(2)->getScale(), 0.8f);
    driver_->step(0.5);
    tap(object->getPosition());  // the bin is still shrinking
    EXPECT_FLOAT_EQ(object->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(room_->homeCopy(2)->getScale(), 0.0f);

    driver_->step(0.6);
    EXPECT_FLOAT_EQ(room_->dustbin()->getScale(), 0.0f);
    tap(object->getPosition());
    EXPECT_FLOAT_EQ(object->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(room_->strayHintHand(2)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(room_->homeCopy(2)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(room_->toolPanel()->getScale(), 0.0f);  // two objects still out
}

TEST_F(LivingRoomTest, TheToolPanelOpensHalfASecondAfterTheLastObjectIsHome) {
    dropAllTrash();
    for (int k = 1; k <= Leaving_Room_View::kStrayCount; ++k) tap(room_->strayObject(k)->getPosition());
    driver_->step(0.45);
    EXPECT_FLOAT_EQ(room_->toolPanel()->getScale(), 0.0f);
    driver_->step(0.1);
    EXPECT_FLOAT_EQ(room_->toolPanel()->getScale(), 1.0f);
    for (int k = 1; k <= Leaving_Room_View::kToolCount; ++k)
        EXPECT_FLOAT_EQ(room_->panelIcon(k)->getScale(), 0.5f);
}

TEST_F(LivingRoomTest, AClosedPanelHandsOutNoToolThroughItsIconsPoint) {
    // Tool 1's icon is at opacity 255 from the start but at scale 0.
    press(room_->panelIcon(1)->getPosition());
    EXPECT_EQ(room_->heldTool(), 0);
    EXPECT_EQ(room_->panelIcon(1)->getOpacity(), 255);
}

struct ScrubCase {
    uint8_t start;
    int moves;
    uint8_t expected;
    bool sparkles;
};

// A mark at 51 or more loses 2 a move; below 51 it clears with a sparkle.
const ScrubCase kScrubCases[] = {
    {255, 1, 253, false}, {255, 103, 49, false}, {255, 104, 0, true}, {52, 1, 50, false},
    {51, 1, 49, false},   {51, 2, 0, true},      {50, 1, 0, true},    {1, 1, 0, true},
};

TEST_F(LivingRoomTest, ADirtMarksOpacityIsItsScrubCounter) {
    openPanel();
    eng::Sprite* mark = room_->dirtMark(1, 1);
    pickTool(1);
    ASSERT_EQ(room_->heldTool(), 13);
    for (const ScrubCase& c : kScrubCases) {
        mark->setOpacity(c.start);
        room_->dirtHintHand(1, 1)->setPosition(mark->getPosition());
        const int sparklesBefore = effectsStarted("Sparkle_");
        for (int i = 0; i < c.moves; ++i) probeAt(1, mark->getPosition() + Vec2(i % 2, 0));
        EXPECT_EQ(mark->getOpacity(), c.expected) << int(c.start) << " after " << c.moves;
        EXPECT_EQ(effectsStarted("Sparkle_") - sparklesBefore, c.sparkles ? 1 : 0) << int(c.start);
        if (c.sparkles) {
            EXPECT_EQ(room_->dirtHintHand(1, 1)->getPosition(), Leaving_Room_View::kParked);
        }
        // The other marks of the tool are still dirty: the tool stays in hand.
        EXPECT_EQ(room_->heldTool(), 13);
    }
}

TEST_F(LivingRoomTest, OnlyTheFirstMarkUnderTheProbeChangesInAMove) {
    openPanel();
    eng::Sprite* first = room_->dirtMark(1, 1);
    eng::Sprite* second = room_->dirtMark(1, 2);
    second->setPosition(first->getPosition() + Vec2(10, 0));
    pickTool(1);
    probeAt(1, first->getPosition() + Vec2(5, 0));
    EXPECT_EQ(first->getOpacity(), 253);
    EXPECT_EQ(second->getOpacity(), 255);
    first->setOpacity(0);
    probeAt(1, first->getPosition() + Vec2(5, 0));
    EXPECT_EQ(second->getOpacity(), 253);
}

TEST_F(LivingRoomTest, AToolLeavesOnTheMoveAfterItsLastMarkClears) {
    openPanel();
    pickTool(1);
    room_->dirtMark(1, 1)->setOpacity(0);
    room_->dirtMark(1, 2)->setOpacity(0);
    eng::Sprite* last = room_->dirtMark(1, 3);
    last->setOpacity(40);
    probeAt(1, last->getPosition());
    EXPECT_EQ(last->getOpacity(), 0);
    EXPECT_EQ(room_->heldTool(), 13);  // still in hand
    probeAt(1, last->getPosition());
    EXPECT_EQ(room_->heldTool(), 0);

    driver_->step(0.55);
    EXPECT_EQ(room_->panelIcon(1)->getOpacity(), 150);
    EXPECT_EQ(room_->panelIcon(2)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(room_->useTool(1)->getScale(), 0.0f);
    EXPECT_EQ(room_->useTool(1)->getPosition(), room_->panelIcon(1)->getPosition());
    release(Vec2(500, 500));
    // Done is done: icon 1 stays at 150 and cannot be taken again.
    driver_->step(0.6);
    pickTool(1);
    EXPECT_EQ(room_->heldTool(), 0);
}

TEST_F(LivingRoomTest, ToolsComeOnlyInOrderAndAReleaseKeepsTheWorkDone) {
    openPanel();
    for (int k = 2; k <= Leaving_Room_View::kToolCount; ++k) {
        pickTool(k);
        EXPECT_EQ(room_->heldTool(), 0) << "tool " << k << " before tool 1";
        release(room_->panelIcon(k)->getPosition());
    }
    eng::Sprite* mark = room_->dirtMark(1, 2);
    pickTool(1);
    EXPECT_EQ(room_->panelIcon(1)->getOpacity(), 0);
    EXPECT_FLOAT_EQ(room_->dirtHintHand(1, 2)->getScale(), 0.8f);
    for (int i = 0; i < 10; ++i) probeAt(1, mark->getPosition());
    EXPECT_EQ(mark->getOpacity(), 235);
    release(Vec2(400, 400));
    EXPECT_FLOAT_EQ(room_->dirtHintHand(1, 2)->getScale(), 0.0f);
    driver_->step(0.6);
    EXPECT_EQ(room_->panelIcon(1)->getOpacity(), 255);
    EXPECT_EQ(room_->useTool(1)->getPosition(), room_->panelIcon(1)->getPosition());
    EXPECT_EQ(mark->getOpacity(), 235);

    pickTool(1);
    ASSERT_EQ(room_->heldTool(), 13);
    probeAt(1, mark->getPosition());
    EXPECT_EQ(mark->getOpacity(), 233);
}

TEST_F(LivingRoomTest, TheFifthToolFinishesTheLevelHalfASecondLater) {
    openPanel();
    for (int k = 1; k <= 4; ++k) {
        room_->panelIcon(k)->setOpacity(150);
        for (int i = 1; i <= room_->dirtMarkCount(k); ++i) room_->dirtMark(k, i)->setOpacity(0);
    }
    room_->panelIcon(5)->setOpacity(255);
    eng::Sprite* sofa = room_->dirtMark(5, 1);
    sofa->setOpacity(2);
    pickTool(5);
    ASSERT_EQ(room_->heldTool(), 17);
    probeAt(5, sofa->getPosition());
    probeAt(5, sofa->getPosition());
    EXPECT_EQ(room_->heldTool(), 0);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 0);
    driver_->step(0.45);
    EXPECT_FLOAT_EQ(room_->getNextButton()->getScale(), 0.0f);
    driver_->step(0.1);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    EXPECT_FLOAT_EQ(room_->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(room_->getRetryButton()->getOpacity(), 255);
    EXPECT_EQ(room_->getRetryButton()->getPosition(), Vec2(265, 713));
    // More moves change nothing and finish nothing twice.
    probeAt(5, sofa->getPosition());
    driver_->step(1.0);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
}

TEST_F(LivingRoomTest, AfterMenuIsPressedNoTouchHasAnyEffect) {
    tap(room_->getMenuButton()->getPosition());
    EXPECT_EQ(room_->getMenuButton()->getOpacity(), 254);
    eng::Sprite* piece = room_->trashPiece(3);
    press(piece->getPosition());
    EXPECT_EQ(room_->heldTool(), 0);
    EXPECT_EQ(piece->getOpacity(), 255);
    release(piece->getPosition());
}

}  // namespace
