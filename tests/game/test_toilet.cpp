// The toilet on the headless driver: the germ spray's steps, the pour that
// needs the dirt at the top of the bowl, drops shown at once and grown with
// one sound each, the brush's loop sound, tools released early, and the
// clock before the finish.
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
#include "game/scenes/chores/Toilet_View.h"
#include "game/scenes/shell/StoryView.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

// Where the finger must be, from a point, for tool k's probe to sit on it
// (the tool rides 30 above the finger, its probe is offset from the tool).
const Vec2 kProbeToFinger[] = {{50, -140}, {0, -30}, {70, -100}, {-40, -40}};

// Tests act by touch through pick, probeAt and release, then read the view's own nodes. Tools are
// numbered from 1, in the order they are used.
class ToiletTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(9, "toilet_data"));
        // A global outlives a single test, so it is set again for each one; the Next test counts
        // from this 3.
        whichLevel = 3;
        eng::Scene* scene = game::createSceneWithLayer<Toilet_View>(&toilet_);
        ASSERT_NE(toilet_, nullptr);
        eng::Director::getInstance()->replaceScene(scene);
        // Every test begins after these 2.1 s with the story child taken out, so the times in the
        // tests count from here.
        driver_->step(2.1);
        toilet_->removeChildByTag(StoryView::kTag);
        driver_->stepFrames(1);
    }

    // Makes tool k the one to take, as if the steps before it were done.
    void readyTool(int k) {
        // An icon's opacity carries its state: 150 used, 255 ready, 100 waiting. For k = 3 the
        // icons become 150, 150, 255, 100. Only the icons change: germs, dirt and drops stay as
        // they were, so a test that needs them done must set them itself.
        for (int i = 1; i <= Toilet_View::kToolCount; ++i) {
            toilet_->panelIcon(i)->setOpacity(i < k ? 150 : (i == k ? 255 : 100));
        }
    }
    // Nothing is checked here, because some tests expect the pick to be refused; a test that
    // relies on the tool must look at heldTool.
    void pick(int k) { press(toilet_->panelIcon(k)->getPosition()); }
    // For tool 1 and a point (300, 300) the finger goes to (350, 160): the tool then rides at
    // (350, 190), and its probe, 50 left and 110 up from it, lands on the point.
    void probeAt(int k, const Vec2& p) { move(p + kProbeToFinger[k - 1]); }

    Toilet_View* toilet_ = nullptr;
};

struct GermCase {
    uint8_t start;
    // Moves made by this case alone, since the germ is set back to start before each one.
    int moves;
    uint8_t expected;
    bool sparkles;
};

// At 51 or more a germ loses 5 a move; below 51 it is gone with a sparkle.
const GermCase kGermCases[] = {
    {255, 1, 250, false}, {255, 41, 50, false}, {255, 42, 0, true},
    {51, 1, 46, false},   {50, 1, 0, true},     {1, 1, 0, true},
};

TEST_F(ToiletTest, AGermFadesFiveAMoveAndGoesBelowFiftyOne) {
    eng::Sprite* germ = toilet_->germ(2);
    pick(Toilet_View::kGermSpray);
    ASSERT_EQ(toilet_->heldTool(), Toilet_View::kGermSpray);
    for (const GermCase& c : kGermCases) {
        germ->setOpacity(c.start);
        const int sparklesBefore = effectsStarted("Sparkle_");
        // The finger swings between two points one apart, and both keep the probe on the germ.
        // From 255, 41 moves leave 50, and the 42nd finds it below 51 and clears it.
        for (int i = 0; i < c.moves; ++i) probeAt(1, germ->getPosition() + Vec2(i % 2, 0));
        EXPECT_EQ(germ->getOpacity(), c.expected) << int(c.start) << " after " << c.moves;
        // The count of started effects runs on from case to case, so only the difference belongs
        // to this one.
        EXPECT_EQ(effectsStarted("Sparkle_") - sparklesBefore, c.sparkles ? 1 : 0) << int(c.start);
        EXPECT_EQ(toilet_->heldTool(), Toilet_View::kGermSpray);  // four germs are left
    }
}

TEST_F(ToiletTest, GermsUnderTheSprayChangeTogetherAndTheLastOneHandsOverToTheCleaner) {
    eng::Sprite* first = toilet_->germ(2);
    eng::Sprite* second = toilet_->germ(5);
    // Ten points apart, both germs lie under the probe at a single finger position.
    second->setPosition(first->getPosition() + Vec2(10, 0));
    pick(Toilet_View::kGermSpray);
    probeAt(1, first->getPosition());
    EXPECT_EQ(first->getOpacity(), 250);
    EXPECT_EQ(second->getOpacity(), 250);

    // With three of the five germs cleared by hand, the two under the probe are the last. At 10
    // both are below 51, so one move removes them together and ends the step.
    for (int k : {1, 3, 4}) toilet_->germ(k)->setOpacity(0);
    first->setOpacity(10);
    second->setOpacity(10);
    const int burstsBefore = effectsStarted("Particle_Sound.mp3");
    probeAt(1, first->getPosition());
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool);
    // Two germs went in that move, yet the burst belongs to the end of the step and sounds once.
    EXPECT_EQ(effectsStarted("Particle_Sound.mp3"), burstsBefore + 1);
    EXPECT_EQ(toilet_->panelIcon(1)->getOpacity(), 150);
    EXPECT_EQ(toilet_->panelIcon(2)->getOpacity(), 255);
    driver_->step(0.55);
    EXPECT_FLOAT_EQ(toilet_->useTool(1)->getScale(), 0.0f);
    // A finished spray comes to rest at x = 887, while one released early goes to 937, as the next
    // test shows.
    EXPECT_EQ(toilet_->useTool(1)->getPosition(), Vec2(887, 636));
    EXPECT_FLOAT_EQ(toilet_->panelIcon(1)->getScale(), 0.6f);
}

TEST_F(ToiletTest, AReleasedToolGoesBackAndCanBeTakenAgainWithItsWorkKept) {
    eng::Sprite* germ = toilet_->germ(2);
    pick(Toilet_View::kGermSpray);
    EXPECT_FLOAT_EQ(toilet_->panelIcon(1)->getScale(), 0.0f);
    for (int i = 0; i < 3; ++i) probeAt(1, germ->getPosition());
    release(Vec2(500, 500));
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool);
    // The probe is parked at the release itself, without waiting for the tool's flight home.
    EXPECT_EQ(toilet_->tipProbe()->getPosition(), Toilet_View::kParked);
    // While it flies back the icon's one-point box gives nothing.
    press(toilet_->panelIcon(1)->getPosition());
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool);
    release(toilet_->panelIcon(1)->getPosition());

    driver_->step(0.55);
    EXPECT_FLOAT_EQ(toilet_->panelIcon(1)->getScale(), 0.6f);
    // Back at 255 and not 150: the step is unfinished, so the icon must hand the spray out again.
    EXPECT_EQ(toilet_->panelIcon(1)->getOpacity(), 255);
    EXPECT_EQ(toilet_->useTool(1)->getPosition(), Vec2(937, 636));
    EXPECT_FLOAT_EQ(toilet_->useTool(1)->getScale(), 0.0f);
    // Three moves took 255 to 240. The release must not reset this, and the next move goes on to
    // 235.
    EXPECT_EQ(germ->getOpacity(), 240);

    pick(Toilet_View::kGermSpray);
    ASSERT_EQ(toilet_->heldTool(), Toilet_View::kGermSpray);
    probeAt(1, germ->getPosition());
    EXPECT_EQ(germ->getOpacity(), 235);
}

TEST_F(ToiletTest, WaitingToolsCannotBeTaken) {
    // In a fresh scene only icon 1 is ready, so the loop starts at 2.
    for (int k = 2; k <= Toilet_View::kToolCount; ++k) {
        pick(k);
        EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool) << k;
        release(toilet_->panelIcon(k)->getPosition());
    }
}

TEST_F(ToiletTest, TheCleanerPoursOnlyOnTheDirtAtTheTopOfTheBowl) {
    readyTool(Toilet_View::kCleaner);
    pick(Toilet_View::kCleaner);
    ASSERT_EQ(toilet_->heldTool(), Toilet_View::kCleaner);
    // Elsewhere in the bowl nothing happens.
    move(Vec2(560, 420));
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kCleaner);
    EXPECT_FLOAT_EQ(toilet_->flush()->getScale(), 0.0f);

    // This is probeAt(2, ...) written out: the cleaner's probe sits on the tool itself, 30 above
    // the finger.
    move(toilet_->topDirt()->getPosition() - Vec2(0, 30));
    // The pour takes the tool out of the hand while the finger is still down; the release further
    // on finds nothing held.
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool);
    EXPECT_EQ(toilet_->panelIcon(2)->getOpacity(), 150);
    EXPECT_FLOAT_EQ(toilet_->flush()->getScale(), 1.0f);
    driver_->step(0.05);
    EXPECT_EQ(toilet_->useTool(2)->getPosition(), Vec2(403, 181));
    release(Vec2(555, 116));

    driver_->step(2.5);
    EXPECT_FLOAT_EQ(toilet_->topDirt()->getScale(), 0.0f);
    EXPECT_EQ(toilet_->topDirt()->getOpacity(), 0);
    // At 2.55 s the dirt is gone but the brushless bottle must still wait, because the flush is
    // running.
    EXPECT_EQ(toilet_->panelIcon(3)->getOpacity(), 100);
    driver_->step(3.3);  // 5.85 s after the pour
    EXPECT_EQ(toilet_->panelIcon(3)->getOpacity(), 100);
    EXPECT_FLOAT_EQ(toilet_->flush()->getScale(), 1.0f);
    // This brings the time to 6.05 s, so the bottle's turn and the end of the flush both fall
    // between 5.85 and 6.05 s.
    driver_->step(0.2);
    EXPECT_EQ(toilet_->panelIcon(3)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(toilet_->flush()->getScale(), 0.0f);

    // The dirt is gone: a second pour cannot happen.
    readyTool(Toilet_View::kCleaner);
    pick(Toilet_View::kCleaner);
    move(Vec2(555, 116));
    // A pour would have emptied the hand, so a cleaner still held shows that none began.
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kCleaner);
}

TEST_F(ToiletTest, EachDropShowsAtOnceGrowsInASecondAndSoundsOnce) {
    readyTool(Toilet_View::kBottle);
    pick(Toilet_View::kBottle);
    eng::Sprite* drop = toilet_->sprayDrop(5);
    probeAt(3, drop->getPosition());
    EXPECT_EQ(drop->getOpacity(), 255);
    EXPECT_FLOAT_EQ(drop->getScale(), 0.1f);
    EXPECT_EQ(effectsStarted("Cream Pour.mp3"), 1);
    for (int i = 0; i < 5; ++i) probeAt(3, drop->getPosition() + Vec2(i, 0));
    EXPECT_EQ(effectsStarted("Cream Pour.mp3"), 1);  // full drops stay silent
    // Growth has not started after 0.08 s and is complete by 1.13 s, though the drop was visible
    // from the first touch.
    driver_->step(0.08);
    EXPECT_FLOAT_EQ(drop->getScale(), 0.1f);
    driver_->step(1.05);
    EXPECT_FLOAT_EQ(drop->getScale(), 1.0f);
}

TEST_F(ToiletTest, TheLastDropHandsOverToTheBrushAndClearsTheBottomDirt) {
    readyTool(Toilet_View::kBottle);
    // Opacity alone marks a drop as done, so this leaves just the last one open, and a single move
    // finishes the step.
    for (int k = 1; k < Toilet_View::kDropCount; ++k) toilet_->sprayDrop(k)->setOpacity(255);
    pick(Toilet_View::kBottle);
    probeAt(3, toilet_->sprayDrop(9)->getPosition());
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool);
    EXPECT_EQ(toilet_->panelIcon(3)->getOpacity(), 150);
    EXPECT_EQ(toilet_->panelIcon(4)->getOpacity(), 255);
    driver_->step(2.1);
    EXPECT_FLOAT_EQ(toilet_->bottomDirt()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(toilet_->panelIcon(3)->getScale(), 0.8f);
}

TEST_F(ToiletTest, TheBrushRubStartsOnTheFirstMoveAndStopsOnRelease) {
    readyTool(Toilet_View::kBrush);
    pick(Toilet_View::kBrush);
    EXPECT_EQ(effectsStarted("soap rub.mp3"), 0);
    EXPECT_FALSE(toilet_->brushSound().isPlaying());
    eng::Sprite* spot = toilet_->foamSpot(1);
    probeAt(4, spot->getPosition());
    probeAt(4, spot->getPosition());
    EXPECT_EQ(effectsStarted("soap rub.mp3"), 1);
    // The id is read before the release, which sets it back to 0, so that the stop can be looked
    // up afterwards.
    const unsigned id = toilet_->brushSound().id();
    EXPECT_NE(id, 0u);
    // Two moves at 5 each; the release below must keep this foam.
    EXPECT_EQ(spot->getOpacity(), 10);
    EXPECT_EQ(toilet_->bubbles()->getPosition(), toilet_->useTool(4)->getPosition() + Vec2(0, 30));
    release(Vec2(400, 400));
    EXPECT_TRUE(effectStopped(id));
    EXPECT_EQ(toilet_->brushSound().id(), 0u);
    EXPECT_EQ(toilet_->bubbles()->getPosition(), Toilet_View::kParked);
    EXPECT_EQ(spot->getOpacity(), 10);
}

TEST_F(ToiletTest, FoamFillsInFiftyOneMovesAndTheFinishComesThreePointTwoSecondsLater) {
    readyTool(Toilet_View::kBrush);
    // The other spots are filled by hand, so spot 1 alone decides when the step ends.
    for (int k = 2; k <= Toilet_View::kFoamCount; ++k) toilet_->foamSpot(k)->setOpacity(255);
    eng::Sprite* spot = toilet_->foamSpot(1);
    pick(Toilet_View::kBrush);
    // Fifty moves of 5 reach 250, one short of full, so the brush must still be held.
    for (int i = 0; i < 50; ++i) probeAt(4, spot->getPosition() + Vec2(i % 2, 0));
    EXPECT_EQ(spot->getOpacity(), 250);
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kBrush);
    const unsigned rub = toilet_->brushSound().id();
    probeAt(4, spot->getPosition());
    EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool);
    // The rub plays on while the finger is still down, and stops as it lifts.
    EXPECT_FALSE(effectStopped(rub));
    EXPECT_TRUE(toilet_->brushSound().isPlaying());
    EXPECT_FLOAT_EQ(toilet_->sprayDrop(1)->getScale(), 0.0f);
    release(Vec2(400, 400));
    EXPECT_TRUE(effectStopped(rub));

    // The clock is absent at 0.95 s and present at 1.05 s, which brackets its start at about one
    // second.
    driver_->step(0.95);
    EXPECT_EQ(toilet_->clockFace(), nullptr);
    driver_->step(0.1);
    ASSERT_NE(toilet_->clockFace(), nullptr);
    EXPECT_EQ(toilet_->clockFace()->getPosition(), Vec2(512, 384));
    driver_->step(0.6);
    EXPECT_EQ(effectsStarted("Clock Timer.mp3"), 1);
    driver_->step(1.4);  // 3.05 s after the last spot
    EXPECT_EQ(toilet_->clockFace()->getPosition(), Toilet_View::kParked);
    EXPECT_EQ(spot->getPosition(), Toilet_View::kParked);
    EXPECT_FLOAT_EQ(toilet_->getNextButton()->getScale(), 0.0f);
    // Now 3.25 s after the last spot: Next was still hidden at 3.05 s, so it appears between the
    // two.
    driver_->step(0.2);
    EXPECT_FLOAT_EQ(toilet_->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(toilet_->getRetryButton()->getOpacity(), 255);
    EXPECT_EQ(toilet_->getRetryButton()->getPosition(), Vec2(55, 608));
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
}

TEST_F(ToiletTest, NextAddsOneToTheLevelAtTheTap) {
    // Called directly to bring up the Next button without doing the chore.
    toilet_->Level_zoom();
    driver_->stepFrames(1);
    press(toilet_->getNextButton()->getPosition());
    EXPECT_EQ(whichLevel, 4);
    EXPECT_EQ(toilet_->getMenuButton()->getOpacity(), 254);
    // Locked: the germ spray is not handed out any more.
    release(toilet_->getNextButton()->getPosition());
    // No tool was used in this test, so the spray's icon was never spent; the tap on Next is what
    // makes the pick fail.
    pick(Toilet_View::kGermSpray);
    EXPECT_EQ(toilet_->heldTool(), Toilet_View::kNoTool);
}

}  // namespace
