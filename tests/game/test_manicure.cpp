// The manicure on the headless driver, girl's and Daddy's hand: every drop
// or broken nail under a tool changes in one move, the remover and the mask
// change only the first polish or cream and take their exact move counts,
// a finished step is not counted again while its icon is still bright, the
// held tool belongs to the touch that picked it, and the six steps finish
// the level once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/run/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/scenes/care/Manicure.h"
#include "stage_test_support.h"

using eng::Vec2;
using M = Manicure;

namespace {

// Where the finger goes, from a target's point, for each tool's probe to sit
// on it (the probes ride at fixed offsets from the finger).
Vec2 fingerFor(int tool, const Vec2& target) {
    switch (tool) {
        case M::kShower:
            return target + Vec2(50, 0);
        case M::kDryer:
            return target + Vec2(60, 10);
        case M::kCutter:
            return target + Vec2(50, 50);
        case M::kFile:
            return target + Vec2(20, -30);
        case M::kRemover:
            return target + Vec2(-55, -70);
        case M::kMask:
            return target + Vec2(35, 0);
        default:
            return target;
    }
}

class ManicureTest : public StageTest {
protected:
    template <typename HandT>
    void open(int level) {
        ASSERT_TRUE(startDriver(4, "manicure_data"));
        scene_ = buildStage<HandT>(level);
        ASSERT_NE(scene_, nullptr);
        pastStartLock(scene_);
    }

    void pick(int tool) { press(scene_->panelIcon(tool)->getPosition()); }
    void probeAt(int tool, const Vec2& target) { move(fingerFor(tool, target)); }

    // Shower and dryer done the quick way: all drops but one set, the last
    // one done by a real move; then the four later tools are in.
    // The shower done the quick way: all drops but one set, the last one
    // wet by a real move.
    void showerDone() {
        for (int k = 2; k <= M::kDropCount; ++k) scene_->waterDrop(k)->setOpacity(255);
        pick(M::kShower);
        probeAt(M::kShower, scene_->waterDrop(1)->getPosition());
        release({900, 650});
        ASSERT_TRUE(scene_->step(M::kShower)->isDone());
    }
    void washAndDry() {
        showerDone();
        driver_->step(2.0);
        for (int k = 2; k <= M::kDropCount; ++k) scene_->waterDrop(k)->setOpacity(0);
        pick(M::kDryer);
        probeAt(M::kDryer, scene_->waterDrop(1)->getPosition());
        release({900, 650});
        ASSERT_TRUE(scene_->step(M::kDryer)->isDone());
        driver_->step(2.5);
    }

    M* scene_ = nullptr;
};

TEST_F(ManicureTest, TheShowerWetsEveryDropItMeetsInOneMoveAndTheDryerWaitsForIt) {
    open<Manicure_Girl>(4);
    // Two drops held still, side by side under one probe.
    for (int k : {11, 12}) scene_->waterDrop(k)->stopAllActions();
    scene_->waterDrop(11)->setPosition({400, 300});
    scene_->waterDrop(12)->setPosition({425, 310});
    // Before the shower the dryer is not to be had, wherever it stands.
    scene_->panelIcon(M::kDryer)->setPosition({700, 700});
    press({700, 700});
    EXPECT_EQ(scene_->heldTool(), M::kNoTool);
    release({700, 700});
    pick(M::kShower);
    ASSERT_EQ(scene_->heldTool(), M::kShower);
    probeAt(M::kShower, {412, 305});
    EXPECT_EQ(scene_->waterDrop(11)->getOpacity(), 255);
    EXPECT_EQ(scene_->waterDrop(12)->getOpacity(), 255);
    EXPECT_EQ(scene_->waterDrop(1)->getOpacity(), 0);
}

TEST_F(ManicureTest, TheCutterCutsEveryBrokenNailUnderItInOneMove) {
    open<Manicure_Girl>(4);
    washAndDry();
    pick(M::kCutter);
    ASSERT_EQ(scene_->heldTool(), M::kCutter);
    // Nails 3 and 4 are 93 apart; a probe between them, stretched by moving
    // the nails together, meets both.
    scene_->brokenNail(4)->setPosition(scene_->brokenNail(3)->getPosition() + Vec2(30, 0));
    probeAt(M::kCutter, scene_->brokenNail(3)->getPosition() + Vec2(15, 0));
    EXPECT_EQ(scene_->brokenNail(3)->getOpacity(), 250);
    EXPECT_EQ(scene_->brokenNail(4)->getOpacity(), 250);
    EXPECT_EQ(scene_->brokenNail(1)->getOpacity(), 255);
    EXPECT_EQ(effectsStarted("TapButton.mp3"), 2);
}

struct ScrubCase {
    int tool;
    uint8_t start;
    int openMoves;  // moves that leave the target open
    uint8_t before;
    uint8_t after;
};

// The remover: 7 a move at 11 or more, from 150 20 moves to 10 and the 21st
// wipes. The mask: 2 a move up to 249, from 0 125 moves to 250, the 126th fills.
const ScrubCase kScrubs[] = {
    {M::kRemover, 150, 20, 10, 0},
    {M::kRemover, 11, 1, 4, 0},
    {M::kMask, 0, 125, 250, 255},
    {M::kMask, 249, 1, 251, 255},
};

TEST_F(ManicureTest, RemoverAndMaskChangeOnlyTheFirstTargetAndTakeTheirExactMoves) {
    open<Manicure_Daddy>(6);
    washAndDry();
    for (const ScrubCase& c : kScrubs) {
        const bool remover = c.tool == M::kRemover;
        eng::Sprite* first = remover ? scene_->oldPolish(2) : scene_->cream(2);
        eng::Sprite* second = remover ? scene_->oldPolish(3) : scene_->cream(3);
        // Both under the probe: only the first in number order changes.
        second->setPosition(first->getPosition() + Vec2(10, 0));
        first->setOpacity(c.start);
        first->setScale(1.0f);
        const uint8_t secondBefore = second->getOpacity();
        pick(c.tool);
        ASSERT_EQ(scene_->heldTool(), c.tool);
        for (int i = 0; i < c.openMoves; ++i) probeAt(c.tool, first->getPosition() + Vec2(i % 2, 0));
        EXPECT_EQ(first->getOpacity(), c.before) << c.tool << " from " << int(c.start);
        probeAt(c.tool, first->getPosition());
        EXPECT_EQ(first->getOpacity(), c.after) << c.tool << " from " << int(c.start);
        EXPECT_EQ(second->getOpacity(), secondBefore);
        if (remover) {
            EXPECT_EQ(first->getScale(), 0.0f);
        }
        release({500, 700});
        driver_->step(0.6);
    }
}

TEST_F(ManicureTest, TheFileLetsGoAfterEachNailAndWorksOnAWipedNailOnlyAtItsPoint) {
    open<Manicure_Girl>(4);
    washAndDry();
    pick(M::kFile);
    probeAt(M::kFile, scene_->oldPolish(1)->getPosition());
    EXPECT_EQ(scene_->fileMarker(1)->getScale(), 0.0f);
    EXPECT_EQ(scene_->heldTool(), M::kNoTool);
    // The finger goes on, the file does not: it flies home by itself.
    probeAt(M::kFile, scene_->oldPolish(2)->getPosition());
    EXPECT_EQ(scene_->fileMarker(2)->getScale(), 1.0f);
    release({500, 500});
    driver_->step(1.9);
    // Nail 2 wiped: its box is its one point now.
    scene_->oldPolish(2)->setScale(0.0f);
    pick(M::kFile);
    ASSERT_EQ(scene_->heldTool(), M::kFile);
    probeAt(M::kFile, scene_->oldPolish(2)->getPosition() + Vec2(25, 0));
    EXPECT_EQ(scene_->fileMarker(2)->getScale(), 1.0f);
    probeAt(M::kFile, scene_->oldPolish(2)->getPosition());
    EXPECT_EQ(scene_->fileMarker(2)->getScale(), 0.0f);
}

// The cutter's icon comes back at scale 1 after 1 s and is dimmed only at
// 1.1 s: a pick in between must not count the cutter a second time.
TEST_F(ManicureTest, AFinishedStepCountsOnceEvenWhileItsIconIsBackAndBright) {
    open<Manicure_Girl>(4);
    washAndDry();
    ASSERT_EQ(scene_->stepCount(), 2);
    for (int i = 2; i <= M::kNailCount; ++i) scene_->brokenNail(i)->setOpacity(250);
    pick(M::kCutter);
    probeAt(M::kCutter, scene_->brokenNail(1)->getPosition());
    EXPECT_EQ(scene_->stepCount(), 3);
    release({400, 600});
    driver_->step(1.03);
    eng::Sprite* icon = scene_->panelIcon(M::kCutter);
    ASSERT_EQ(icon->getScale(), 1.0f);
    ASSERT_EQ(icon->getOpacity(), 255);
    pick(M::kCutter);
    EXPECT_EQ(scene_->heldTool(), M::kNoTool);
    probeAt(M::kCutter, scene_->brokenNail(1)->getPosition());
    EXPECT_EQ(scene_->stepCount(), 3);
    release({400, 600});
    driver_->step(0.2);
    EXPECT_EQ(icon->getOpacity(), 150);
    EXPECT_EQ(scene_->tick(1)->getScale(), 1.0f);
}

TEST_F(ManicureTest, AHeldToolBelongsToTheTouchThatPickedIt) {
    open<Manicure_Girl>(4);
    const Vec2 icon = scene_->panelIcon(M::kShower)->getPosition();
    eng::Touch first(1, icon, Vec2(icon.x, 768 - icon.y));
    eng::Touch second(2, Vec2(300, 300), Vec2(300, 468));
    scene_->onTouchesBegan(&first, nullptr);
    ASSERT_EQ(scene_->heldTool(), M::kShower);
    scene_->onTouchesBegan(&second, nullptr);
    second.moveTo(Vec2(320, 300), Vec2(320, 468));
    scene_->onTouchesMoved(&second, nullptr);
    EXPECT_EQ(scene_->useTool(M::kShower)->getPosition(), icon);
    scene_->onTouchesEnded(&second, nullptr);
    EXPECT_EQ(scene_->heldTool(), M::kShower);
    const Vec2 drop = scene_->waterDrop(5)->getPosition();
    first.moveTo(fingerFor(M::kShower, drop), Vec2(0, 0));
    scene_->onTouchesMoved(&first, nullptr);
    EXPECT_EQ(scene_->waterDrop(5)->getOpacity(), 255);
    scene_->onTouchesEnded(&first, nullptr);
    EXPECT_EQ(scene_->heldTool(), M::kNoTool);
}

TEST_F(ManicureTest, TheSixStepsFinishTheLevelOnceAndNextLeadsOn) {
    open<Manicure_Daddy>(6);
    washAndDry();
    struct Finish {
        int tool;
        eng::Sprite* (M::*target)(int) const;
        uint8_t doneOthers;
    };
    const Finish steps[] = {
        {M::kCutter, &M::brokenNail, 250},
        {M::kRemover, &M::oldPolish, 0},
        {M::kMask, &M::cream, 255},
    };
    for (const Finish& f : steps) {
        const int count = f.tool == M::kMask ? 3 : M::kNailCount;
        for (int i = 2; i <= count; ++i) {
            eng::Sprite* t = (scene_->*f.target)(i);
            t->setOpacity(f.doneOthers);
            if (f.tool == M::kRemover) t->setScale(0.0f);
        }
        eng::Sprite* first = (scene_->*f.target)(1);
        if (f.tool == M::kRemover) first->setOpacity(5);
        if (f.tool == M::kMask) first->setOpacity(254);
        pick(f.tool);
        probeAt(f.tool, first->getPosition());
        release({500, 700});
        EXPECT_TRUE(scene_->step(f.tool)->isDone()) << f.tool;
        driver_->step(2.1);
    }
    EXPECT_EQ(scene_->stepCount(), 5);
    for (int i = 2; i <= M::kNailCount; ++i) scene_->fileMarker(i)->setScale(0.0f);
    pick(M::kFile);
    // Nail 1's polish is wiped: the file must cover its point.
    probeAt(M::kFile, scene_->oldPolish(1)->getPosition());
    EXPECT_EQ(scene_->stepCount(), 7);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    EXPECT_EQ(scene_->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(scene_->getRetryButton()->getOpacity(), 255);
    release({500, 500});
    static_cast<Manicure_Daddy*>(scene_)->LevelDoneCheck();
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    tap(scene_->getNextButton()->getPosition());
    EXPECT_EQ(whichLevel, 7);
}

// A release queues the hint hand's show 0.5 s on; the dryer, its own icon,
// can be taken again while it still flies home, and that pick takes the
// queued show away, so the hand never points at a tool already in the
// finger. The next release queues it again.
TEST_F(ManicureTest, APickCancelsTheHintHandsQueuedShow) {
    for (const int level : {4, 6}) {
        SCOPED_TRACE(level);
        if (level == 4) {
            open<Manicure_Girl>(4);
        } else {
            driver_->shutdown();
            open<Manicure_Daddy>(6);
        }
        showerDone();
        driver_->step(2.0);  // the dryer's slide in

        eng::Sprite* dryer = scene_->panelIcon(M::kDryer);
        eng::Sprite* hint = scene_->hintHand(2);
        ASSERT_EQ(hint->getScale(), 1.0f);
        press(dryer->getPosition());
        driver_->stepFrames(1);
        ASSERT_EQ(scene_->heldTool(), M::kDryer);
        EXPECT_EQ(hint->getScale(), 0.0f);
        release({900, 650});
        driver_->step(0.2);
        press(dryer->getPosition());
        ASSERT_EQ(scene_->heldTool(), M::kDryer) << "taken again on its way home";
        driver_->step(0.6);
        EXPECT_EQ(hint->getScale(), 0.0f) << "shown over the tool in the hand";
        release({900, 650});
        driver_->step(0.45);
        EXPECT_EQ(hint->getScale(), 0.0f);
        driver_->step(0.1);
        EXPECT_EQ(hint->getScale(), 1.0f);
    }
}

// The dryer slides in after the shower and is its own icon: taken during
// the slide, it stays at the finger instead of being carried on by it.
TEST_F(ManicureTest, ADryerTakenDuringItsSlideInStaysAtTheFinger) {
    open<Manicure_Girl>(4);
    showerDone();
    eng::Sprite* dryer = scene_->panelIcon(M::kDryer);
    driver_->step(1.2);  // 0.2 s into its 0.8 s slide
    const Vec2 grabbed = dryer->getPosition();
    press(grabbed);
    ASSERT_EQ(scene_->heldTool(), M::kDryer);
    const Vec2 finger = grabbed + Vec2(-60, -40);
    move(finger);
    for (int f = 0; f < 60; ++f) {
        driver_->stepFrames(1);
        ASSERT_EQ(dryer->getPosition(), finger) << "frame " << f;
    }
}

}  // namespace
