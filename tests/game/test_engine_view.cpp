// The engine bench on the headless driver: the busy guard of the panel, the
// only pickable icon, two hits for a dent, the torch's loop from the pick, a
// tool picked again on its way home, the screws' two passes, and the three
// pop-ups: their opening guard, their tasks, their way back to the bench.
#include <gtest/gtest.h>

#include <string>

#include "desktop/Driver.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/scenes/car/EngineView.h"
#include "game/scenes/car/Engine_CableJoint.h"
#include "game/scenes/car/Engine_LightRepair.h"
#include "game/scenes/car/Engine_PipeRepair.h"
#include "stage_test_support.h"

using eng::Vec2;

namespace {

class EngineViewTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(15, "engine_data"));
        bench_ = buildStage<EngineView>(15);
        ASSERT_NE(bench_, nullptr);
        driver_->stepFrames(1);
        bench_->removeChildByTag(StoryView::kTag);
    }

    // Past the panel's drop and the touch registration.
    void landed() {
        driver_->step(2.1);
        ASSERT_EQ(bench_->stage(), EngineView::kScrews);
    }
    // Jumps to a stage as if the ones before it were played.
    void atStage(int stage) {
        landed();
        bench_->setPanel(stage);
        driver_->step(1.1);  // the panel's move, if any
    }
    void pick(int tool) { press(bench_->iconPoint(tool)); }
    // The finger point that puts the tool's hit point on the target.
    Vec2 fingerOn(int tool, const Vec2& target) const {
        return EngineView::fingerFor(tool, target - (EngineView::probeOf(tool, Vec2()) - Vec2()));
    }
    void hitWith(int tool, const Vec2& target) {
        pick(tool);
        driver_->stepFrames(1);
        move(fingerOn(tool, target));
        release(fingerOn(tool, target));
    }
    template <typename PopupT>
    PopupT* popup() const {
        const auto found = driver_->findByType<PopupT>();
        return found.empty() ? nullptr : found.front();
    }

    EngineView* bench_ = nullptr;
};

TEST_F(EngineViewTest, NothingIsPickedWhileThePanelDropsOrRestsAfterADrag) {
    // The panel is still coming down: the first icon's place picks nothing.
    driver_->step(1.5);
    pick(0);
    EXPECT_EQ(bench_->heldTool(), EngineView::kNoTool);
    release(Vec2(500, 500));
    landed();
    // Only the stage's icon can be taken.
    pick(1);
    EXPECT_EQ(bench_->heldTool(), EngineView::kNoTool);
    release(Vec2(500, 500));
    pick(0);
    EXPECT_EQ(bench_->heldTool(), 0);
    EXPECT_EQ(bench_->icon(0)->getOpacity(), 0);
    release(Vec2(500, 300));
    EXPECT_EQ(bench_->heldTool(), EngineView::kNoTool);
    // 0.5 s of rest after an unfinished drag; the icon is back after 0.4 s.
    driver_->step(0.3);
    pick(0);
    EXPECT_EQ(bench_->heldTool(), EngineView::kNoTool);
    release(Vec2(500, 300));
    driver_->step(0.3);
    EXPECT_EQ(bench_->icon(0)->getOpacity(), 255);
    pick(0);
    EXPECT_EQ(bench_->heldTool(), 0);
}

TEST_F(EngineViewTest, ADentTakesTwoBlowsOfOneHitAndCannotBeHitAgain) {
    atStage(EngineView::kDents);
    eng::Sprite* dent = bench_->dent(3);
    const int hammers = effectsStarted("hammer.mp3");
    hitWith(1, dent->getPosition());
    EXPECT_EQ(bench_->heldTool(), EngineView::kNoTool) << "a hit lets the tool go";
    EXPECT_EQ(dent->getOpacity(), 254);
    driver_->step(0.15);
    EXPECT_EQ(dent->getOpacity(), 127);
    const int sparkles = effectsStarted("Sparkle_");
    driver_->step(0.5);
    EXPECT_EQ(dent->getOpacity(), 0);
    EXPECT_EQ(effectsStarted("hammer.mp3") - hammers, 2);
    EXPECT_EQ(effectsStarted("Sparkle_") - sparkles, 1);
    // Within 1.5 s of the hit nothing is picked; then the dent stays done.
    driver_->step(1.0);
    hitWith(1, dent->getPosition());
    driver_->step(1.0);
    EXPECT_EQ(dent->getOpacity(), 0);
    EXPECT_EQ(bench_->heldTool(), EngineView::kNoTool);
    EXPECT_EQ(bench_->stage(), EngineView::kDents);
}

TEST_F(EngineViewTest, TheTorchSoundsFromThePickAndStopsWhenLiftedWithoutAHit) {
    atStage(EngineView::kWelds);
    pick(2);
    ASSERT_EQ(bench_->heldTool(), 2);
    EXPECT_TRUE(bench_->toolLoop().isPlaying());
    const unsigned id = bench_->toolLoop().id();
    move(Vec2(900, 650));
    release(Vec2(900, 650));
    EXPECT_FALSE(bench_->toolLoop().isPlaying());
    EXPECT_TRUE(effectStopped(id));
    // Every arrow is parked and still again.
    for (int i = 0; i < EngineView::kArrowCount; ++i) {
        EXPECT_EQ(bench_->arrow(i)->getPosition(), EngineView::kParked) << i;
        EXPECT_EQ(bench_->arrow(i)->getNumberOfRunningActions(), 0u) << i;
    }
}

TEST_F(EngineViewTest, AToolPickedAgainOnItsWayHomeStaysInTheHand) {
    landed();
    pick(0);
    release(Vec2(500, 300));
    // The rest after the drag is over early (as when the panel's delay is
    // gone) while the tool still flies home.
    driver_->step(0.2);
    bench_->panel()->stopAllActions();
    bench_->icon(0)->stopAllActions();
    bench_->icon(0)->setOpacity(255);
    pick(0);
    ASSERT_EQ(bench_->heldTool(), 0);
    move(Vec2(400, 300));
    driver_->step(0.5);
    EXPECT_EQ(bench_->useTool(0)->getPosition(), Vec2(400, 500)) << "the finger has it, not the trip home";
}

TEST_F(EngineViewTest, TheScrewsComeOutThenGoBackInOnTheRefitPass) {
    landed();
    for (int i = 0; i < EngineView::kScrewCount; ++i) {
        hitWith(0, bench_->screwPoint(i));
        driver_->step(1.6);
    }
    // All six count as to do again, the bonnet has gone, the dents are next.
    for (int i = 0; i < EngineView::kScrewCount; ++i) EXPECT_EQ(bench_->screw(i)->getOpacity(), 255) << i;
    EXPECT_TRUE(bench_->isRefit());
    EXPECT_EQ(bench_->stage(), EngineView::kDents);
    driver_->step(1.0);
    EXPECT_FLOAT_EQ(bench_->bonnet()->getPositionX(), 1800.0f);

    // The lights' pop-up hands the bench back to the screws.
    bench_->setPanel(EngineView::kScrews);
    driver_->step(1.1);
    EXPECT_FLOAT_EQ(bench_->bonnet()->getPositionX(), 800.0f);
    for (int i = 0; i < EngineView::kScrewCount; ++i) {
        hitWith(0, bench_->screwPoint(i));
        driver_->step(1.6);
    }
    EXPECT_EQ(bench_->stage(), EngineView::kFinished);
    EXPECT_FLOAT_EQ(bench_->getNextButton()->getScale(), 1.0f);
    EXPECT_EQ(bench_->screw(0)->getPosition(), Vec2(61.5f, 186.0f)) << "back in its hole";
}

TEST_F(EngineViewTest, TheCablePopupJoinsEachPairOnceAndHandsOnThePipe) {
    atStage(EngineView::kCables);
    tap(bench_->wire(0)->getPosition());
    Engine_CableJoint* cables = popup<Engine_CableJoint>();
    ASSERT_NE(cables, nullptr);
    // Opening: touches are swallowed and pick nothing, the bench's second
    // wire included.
    press(Engine_CableJoint::endPoint(0));
    EXPECT_EQ(cables->selection(), EnginePopup::kNothing);
    release(Engine_CableJoint::endPoint(0));
    tap(bench_->wire(1)->getPosition());
    EXPECT_EQ(driver_->findByType<Engine_CableJoint>().size(), 1u);
    driver_->step(2.1);

    // A spark dragged to the other cable's end joins nothing.
    press(Engine_CableJoint::endPoint(0));
    ASSERT_EQ(cables->selection(), 0);
    move(Engine_CableJoint::endPoint(3));
    EXPECT_FALSE(cables->isJoined(0));
    move(Engine_CableJoint::endPoint(1));
    EXPECT_TRUE(cables->isJoined(0));
    EXPECT_TRUE(cables->isJoined(1));
    release(Engine_CableJoint::endPoint(1));
    // A joined end is not picked again.
    press(Engine_CableJoint::endPoint(1));
    EXPECT_EQ(cables->selection(), EnginePopup::kNothing);
    release(Engine_CableJoint::endPoint(1));

    press(Engine_CableJoint::endPoint(3));
    move(Engine_CableJoint::endPoint(2));
    release(Engine_CableJoint::endPoint(2));
    EXPECT_TRUE(cables->isClosing());
    driver_->step(2.1);
    EXPECT_TRUE(driver_->findByType<Engine_CableJoint>().empty());
    EXPECT_EQ(bench_->stage(), EngineView::kPipe);
}

TEST_F(EngineViewTest, APatchDroppedAwayFliesBackAndCanBeCaughtOnItsWay) {
    atStage(EngineView::kPipe);
    tap(bench_->pipeCrack(0)->getPosition());
    Engine_PipeRepair* pipe = popup<Engine_PipeRepair>();
    ASSERT_NE(pipe, nullptr);
    driver_->step(3.0);
    eng::Sprite* patch = pipe->item(1);
    const Vec2 home = patch->getPosition();
    press(home);
    ASSERT_EQ(pipe->selection(), 1);
    move(Vec2(800, 600));
    release(Vec2(800, 600));
    driver_->step(0.45);
    EXPECT_EQ(patch->getPosition(), home);

    // Caught again halfway back (the rest after the drop is cut short): it
    // stays with the finger.
    press(home);
    move(Vec2(800, 600));
    release(Vec2(800, 600));
    driver_->step(0.2);
    pipe->overlay()->stopAllActions();
    const Vec2 halfway = patch->getPosition();
    press(halfway);
    ASSERT_EQ(pipe->selection(), 1);
    move(Vec2(700, 200));
    driver_->step(0.3);
    EXPECT_EQ(patch->getPosition(), Vec2(700, 250));

    // On its own hole it is placed; the last one closes the pop-up.
    for (int k : {1, 0, 2, 3}) {
        if (k != 1) {
            press(pipe->item(k)->getPosition());
            driver_->stepFrames(1);
        }
        move(pipe->targetPoint(k) - Vec2(0, 50));
        release(pipe->targetPoint(k) - Vec2(0, 50));
        EXPECT_EQ(pipe->item(k)->getOpacity(), 254) << k;
    }
    EXPECT_TRUE(pipe->isClosing());
    driver_->step(3.1);
    EXPECT_EQ(bench_->stage(), EngineView::kLights);
    EXPECT_EQ(bench_->pipeCrack(0)->getOpacity(), 0);
    EXPECT_EQ(bench_->pipeCrack(1)->getOpacity(), 0);
}

TEST_F(EngineViewTest, TheLightPiecesLandOnTheirPointsAndTheBonnetComesBack) {
    atStage(EngineView::kLights);
    tap(bench_->light(0)->getPosition() + Vec2(40, 0));
    Engine_LightRepair* lights = popup<Engine_LightRepair>();
    ASSERT_NE(lights, nullptr);
    driver_->step(3.5);
    for (int k = 0; k < Engine_LightRepair::kPieceCount; ++k) {
        press(lights->item(k)->getPosition());
        ASSERT_EQ(lights->selection(), k);
        move(lights->targetPoint(k) - Vec2(0, 50));
        release(lights->targetPoint(k) - Vec2(0, 50));
        EXPECT_EQ(lights->item(k)->getPosition(), lights->targetPoint(k)) << k;
    }
    EXPECT_TRUE(lights->isClosing());
    driver_->step(3.1);
    EXPECT_EQ(bench_->stage(), EngineView::kScrews);
    EXPECT_TRUE(bench_->light(0)->getChildren().empty()) << "the crack is gone";
    driver_->step(1.1);
    EXPECT_FLOAT_EQ(bench_->bonnet()->getPositionX(), 800.0f);
}

TEST_F(EngineViewTest, APopupOverSomethingElseLogsInsteadOfCallingIt) {
    // The pop-up finds the bench by a checked link: over a plain layer it
    // ends its task, says so in the log and goes.
    eng::Layer* plain = eng::Layer::create();
    driver_->runningScene()->addChild(plain);
    Engine_CableJoint* cables = Engine_CableJoint::create();
    ASSERT_NE(cables, nullptr);
    plain->addChild(cables);
    driver_->step(2.1);
    for (int pair = 0; pair < 2; ++pair) {
        press(Engine_CableJoint::endPoint(2 * pair));
        move(Engine_CableJoint::endPoint(2 * pair + 1));
        release(Engine_CableJoint::endPoint(2 * pair + 1));
    }
    driver_->step(2.1);
    EXPECT_TRUE(plain->getChildren().empty());
    bool logged = false;
    for (const desk::LogRecord& line : driver_->buildReport().logs) {
        logged = logged || line.text.find("not over the engine bench") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
