// The fish spa and the pedicure on the headless driver: the stage replaced
// by its own character's pedicure 8 s after the close, without a transition
// or a decode in the switch frame, the switch that does nothing once the
// stage has been left, the clipper that cuts every toe under it and lets
// go, the exact move counts of cream, remover and wax, the sticker lock and
// the rips, and the finish that comes once.
#include <gtest/gtest.h>

#include <string>

#include "engine/run/Director.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/helpers/Globals.h"
#include "game/scenes/care/Pedicure.h"
#include "game/scenes/care/Pedicure_Leg_Part.h"
#include "stage_test_support.h"

using eng::Vec2;
using P = Pedicure;

namespace {

eng::Node* runningLayer() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

class FishSpaTest : public StageTest {};

struct SpaCase {
    int level;
    bool daddy;
};

TEST_F(FishSpaTest, ClosingTheStoryRunsVoiceSparkleAndThePedicureAfterEightSecondsWithoutATransition) {
    for (const SpaCase c : {SpaCase{5, false}, SpaCase{7, true}}) {
        ASSERT_TRUE(startDriver(6, "fish_spa_data"));
        Pedicure_Leg_Part* stage =
            c.daddy ? static_cast<Pedicure_Leg_Part*>(buildStage<Pedicure_Leg_Part_Daddy>(c.level))
                    : buildStage<Pedicure_Leg_Part_Girl>(c.level);
        ASSERT_NE(stage, nullptr);
        pastStartLock(stage);
        // Both stages show the girl's leg.
        EXPECT_EQ(stage->leg()->getResourceName(), "Pedicure_Leg_Girl.png");
        EXPECT_GE(stage->pulseUpSeconds(), 3.0f);
        EXPECT_LT(stage->pulseUpSeconds(), 5.0f);
        // Touches before or after the close change nothing.
        tap({479, 242});
        stage->View_change();
        stage->View_change();
        driver_->step(0.55);
        EXPECT_EQ(effectsStarted("itspedicuretime.mp3"), 1);
        tap({479, 242});
        driver_->step(6.0);
        EXPECT_NE(stage->sparkle(), nullptr);
        EXPECT_EQ(effectsStarted("Particle_Sound.mp3"), 1);
        driver_->step(1.3);
        EXPECT_EQ(runningLayer(), stage) << c.level;
        // No loading screen hides the switch: the pedicure's pictures were
        // readied while the fish swam, and its build decodes none itself.
        eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
        const size_t decodes = cache->getDecodeCount();
        driver_->step(0.2);
        EXPECT_EQ(cache->getDecodeCount(), decodes);
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        EXPECT_EQ(dynamic_cast<eng::TransitionFade*>(running), nullptr);
        eng::Node* layer = runningLayer();
        if (c.daddy) {
            EXPECT_NE(dynamic_cast<Pedicure_Daddy*>(layer), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<Pedicure_Girl*>(layer), nullptr);
        }
        // One switch only, and the chapter's level stays.
        driver_->step(9.0);
        EXPECT_EQ(runningLayer(), layer);
        EXPECT_EQ(whichLevel, c.level);
        driver_->shutdown();
        driver_.reset();
    }
}

// The overlay's Menu fades the stage out for 1 s: if its 8 s call came
// during that fade it would pull the player back into the pedicure.
TEST_F(FishSpaTest, TheSwitchDoesNothingOnceTheStageIsNoLongerTheRunningScene) {
    ASSERT_TRUE(startDriver(6, "fish_spa_left_data"));
    Pedicure_Leg_Part_Girl* stage = buildStage<Pedicure_Leg_Part_Girl>(5);
    ASSERT_NE(stage, nullptr);
    pastStartLock(stage);
    stage->View_change();
    driver_->step(7.6);
    eng::Scene* elsewhere = eng::Scene::create();
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(1.0f, elsewhere));
    driver_->step(2.0);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), elsewhere);
    driver_->step(1.0);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), elsewhere);
}

// ---- the pedicure ----

Vec2 fingerFor(int tool, const Vec2& target) {
    switch (tool) {
        case P::kClipper:
            return target + Vec2(20, -30);
        case P::kCream:
            return target + Vec2(5, -90);
        case P::kRemover:
            return target + Vec2(-50, -80);
        case P::kWax:
            return target + Vec2(-70, -60);
        default:
            return target;
    }
}

class PedicureTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(8, "pedicure_data"));
        scene_ = buildStage<Pedicure_Girl>(5);
        ASSERT_NE(scene_, nullptr);
        pastStartLock(scene_, false);
    }
    void pick(int tool) { press(scene_->panelIcon(tool)->getPosition()); }
    void probeAt(int tool, const Vec2& target) { move(fingerFor(tool, target)); }
    // Fills or wipes all targets of a step but the first.
    void readyAllButFirst(eng::Sprite* (P::*target)(int) const, uint8_t done, bool shrink = false) {
        for (int i = 2; i <= P::kToeCount; ++i) {
            (scene_->*target)(i)->setOpacity(done);
            if (shrink) (scene_->*target)(i)->setScale(0.0f);
        }
    }
    P* scene_ = nullptr;
};

TEST_F(PedicureTest, OneClipperStrokeCutsEveryToeUnderItAndTheClipperLetsGo) {
    // Toes 4 and 5 lie 38 apart: a probe on toe 4 meets both polish boxes.
    pick(P::kClipper);
    ASSERT_EQ(scene_->heldTool(), P::kClipper);
    probeAt(P::kClipper, scene_->oldPolish(4)->getPosition());
    EXPECT_EQ(scene_->cutMarker(4)->getScale(), 0.0f);
    EXPECT_EQ(scene_->cutMarker(5)->getScale(), 0.0f);
    EXPECT_EQ(scene_->cutMarker(3)->getScale(), 1.0f);
    EXPECT_EQ(scene_->heldTool(), P::kNoTool);
    release({500, 500});
    // The icon is back 1.8 s after the cut, not before.
    driver_->step(1.7);
    pick(P::kClipper);
    EXPECT_EQ(scene_->heldTool(), P::kNoTool);
    release({874, 659});
    driver_->step(0.2);
    EXPECT_EQ(effectsStarted("Sparkle_"), 2);
    pick(P::kClipper);
    EXPECT_EQ(scene_->heldTool(), P::kClipper);
    driver_->step(0.5);
    EXPECT_EQ(scene_->crackedNail(4)->getOpacity(), 0);
}

struct FillCase {
    int tool;
    eng::Sprite* (P::*target)(int) const;
    uint8_t start;
    int openMoves;
    uint8_t before;
    uint8_t after;
};

// Cream and wax: 2 a move below 250, from 0 125 moves to 250 and the 126th
// fills. Remover: 2 a move above 10, from 255 123 moves to 9 and one more wipes.
const FillCase kFills[] = {
    {P::kCream, &P::cream, 0, 125, 250, 255},
    {P::kRemover, &P::oldPolish, 255, 123, 9, 0},
    {P::kWax, &P::wax, 0, 125, 250, 255},
};

TEST_F(PedicureTest, CreamRemoverAndWaxTakeTheirExactMovesOnTheFirstTargetUnderTheProbe) {
    for (const FillCase& c : kFills) {
        // The first in number order under the probe is the one that changes.
        eng::Sprite* first = (scene_->*c.target)(1);
        eng::Sprite* second = (scene_->*c.target)(2);
        second->setPosition(first->getPosition() + Vec2(8, 0));
        const uint8_t secondBefore = second->getOpacity();
        pick(c.tool);
        ASSERT_EQ(scene_->heldTool(), c.tool);
        for (int i = 0; i < c.openMoves; ++i) probeAt(c.tool, first->getPosition() + Vec2(i % 2, 0));
        EXPECT_EQ(first->getOpacity(), c.before) << c.tool;
        probeAt(c.tool, first->getPosition());
        EXPECT_EQ(first->getOpacity(), c.after) << c.tool;
        EXPECT_EQ(second->getOpacity(), secondBefore) << c.tool;
        release({500, 700});
        driver_->step(0.6);
        // Released half-way, the progress stays for the next stroke.
        EXPECT_EQ(first->getOpacity(), c.after) << c.tool;
    }
}

TEST_F(PedicureTest, StickersWaitForTheWaxAndRipOnlyOnceAllFiveAreOn) {
    eng::Sprite* panel = scene_->panelIcon(P::kSticker);
    pick(P::kSticker);
    EXPECT_EQ(scene_->heldTool(), P::kNoTool);
    release(panel->getPosition());
    // The wax step, the quick way.
    readyAllButFirst(&P::wax, 255);
    scene_->wax(1)->setOpacity(254);
    pick(P::kWax);
    probeAt(P::kWax, scene_->wax(1)->getPosition());
    release({300, 600});
    EXPECT_EQ(scene_->stepCount(), 1);
    EXPECT_EQ(panel->getOpacity(), 255);
    driver_->step(0.6);
    for (int i = 1; i <= P::kToeCount; ++i) {
        // A tap on a laid sticker before all five are on rips nothing.
        if (i > 1) {
            tap(scene_->placedSticker(1)->getPosition());
            EXPECT_FALSE(scene_->ripped(1));
        }
        pick(P::kSticker);
        ASSERT_EQ(scene_->heldTool(), P::kSticker) << i;
        move(scene_->placedSticker(i)->getPosition());
        EXPECT_EQ(scene_->placedSticker(i)->getOpacity(), 255);
        EXPECT_EQ(scene_->heldTool(), P::kNoTool);
        release(scene_->placedSticker(i)->getPosition());
    }
    EXPECT_EQ(scene_->stepCount(), 2);
    EXPECT_EQ(panel->getOpacity(), 150);
    for (int i = 1; i <= P::kToeCount; ++i) {
        const Vec2 at = scene_->placedSticker(i)->getPosition();
        press(at);
        EXPECT_TRUE(scene_->ripped(i));
        EXPECT_EQ(scene_->heldTool(), P::kRipFirst + i - 1);
        EXPECT_EQ(scene_->stepCount(), i == P::kToeCount ? 3 : 2);
        release(at);
    }
    EXPECT_EQ(scene_->tick(P::kSticker)->getOpacity(), 0);
    driver_->step(1.6);
    EXPECT_EQ(scene_->tick(P::kSticker)->getOpacity(), 255);
    EXPECT_EQ(scene_->toeHair(3)->getScale(), 0.0f);
}

TEST_F(PedicureTest, TheSixStepsFinishOnceAndNextAddsOne) {
    struct Quick {
        int tool;
        eng::Sprite* (P::*target)(int) const;
        uint8_t doneOthers;
        uint8_t firstBefore;
    };
    const Quick quick[] = {
        {P::kCream, &P::cream, 255, 254},
        {P::kRemover, &P::oldPolish, 0, 5},
        {P::kWax, &P::wax, 255, 254},
    };
    for (const Quick& q : quick) {
        readyAllButFirst(q.target, q.doneOthers, q.tool == P::kRemover);
        (scene_->*q.target)(1)->setOpacity(q.firstBefore);
        pick(q.tool);
        probeAt(q.tool, (scene_->*q.target)(1)->getPosition());
        release({300, 600});
        EXPECT_TRUE(scene_->step(q.tool)->isDone()) << q.tool;
        driver_->step(0.8);
    }
    for (int i = 2; i <= P::kToeCount; ++i) scene_->cutMarker(i)->setScale(0.0f);
    pick(P::kClipper);
    probeAt(P::kClipper, scene_->oldPolish(1)->getPosition());
    release({500, 500});
    EXPECT_EQ(scene_->stepCount(), 4);
    for (int i = 1; i <= P::kToeCount; ++i) {
        pick(P::kSticker);
        move(scene_->placedSticker(i)->getPosition());
        release(scene_->placedSticker(i)->getPosition());
    }
    for (int i = 1; i <= P::kToeCount; ++i) tap(scene_->placedSticker(i)->getPosition());
    EXPECT_EQ(scene_->stepCount(), 7);
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    scene_->LevelDoneCount();
    EXPECT_EQ(effectsStarted("ViewDone.mp3"), 1);
    driver_->step(0.5);
    tap(scene_->getNextButton()->getPosition());
    EXPECT_EQ(whichLevel, 6);
}

}  // namespace
