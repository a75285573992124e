// The car tool games on the headless driver: tools offered strictly one
// after another, the input hold of each timed sub-step, the tyre paint's
// completion surviving a late release, one loop sound per tool, picking a
// tool that still flies home, the pulled screw's light hole, and the
// narrow-screen correction of the three scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/EventListener.h"
#include "engine/run/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/Globals.h"
#include "game/scenes/car/CarRepairLevel3.h"
#include "game/scenes/car/CarWashLevel2.h"
#include "game/scenes/car/TyreRepair.h"
#include "tests/game/stage_test_support.h"
#include "tests/game/tyre_test_support.h"

using eng::Vec2;

namespace {

class CarToolsTest : public StageTest {
protected:
    template <typename SceneT>
    SceneT* ready(int level, const char* data) {
        if (!startDriver(7, data)) return nullptr;
        SceneT* scene = buildStage<SceneT>(level);
        if (scene) pastStartLock(scene);
        return scene;
    }

    bool listening(const LevelFrame* scene) const {
        return scene->getTouchListener() && scene->getTouchListener()->isEnabled();
    }

    // Picks the tool at its icon and moves the finger, a step a frame, so
    // that the tool (standing at the finger plus `lift`) reaches the
    // target; stops at the frame of the hit, when the scene stops listening.
    void useTool(const LevelFrame* scene, const Vec2& icon, const Vec2& target, const Vec2& lift,
                 int frames = 12) {
        press(icon);
        driver_->stepFrames(1);
        const Vec2 to = target - lift;
        for (int k = 1; k <= frames && listening(scene); ++k) {
            move(icon + (to - icon) * (float(k) / float(frames)));
            driver_->stepFrames(1);
        }
    }

    // Presses at the point and tells which tool came into the finger (-1:
    // none), then lifts the finger and lets the scene settle. A point under
    // one of the button trio (the wash's first icon lies under Next) is
    // taken a little lower, so that no button is pressed.
    int pickedAt(const CarToolFrame* scene, Vec2 p) {
        for (const eng::Sprite* button :
             {scene->getMenuButton(), scene->getNextButton(), scene->getRetryButton()}) {
            const eng::Rect box = button->getBoundingBox();
            if (box.containsPoint(p)) p.y = box.getMinY() - 2.0f;
        }
        press(p);
        driver_->stepFrames(1);
        const int held = scene->heldTool();
        release(p);
        driver_->step(0.6);
        return held;
    }

    static int startsOf(const std::string& file) {
        int n = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.file == file) ++n;
        }
        return n;
    }
    static int stopsOf(unsigned id) {
        int n = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStop && e.id == id) ++n;
        }
        return n;
    }
};

// ---- the tyre ----

class TyreTest : public CarToolsTest {
protected:
    TyreRepair* openTyre(const char* data) {
        TyreRepair* tyre = ready<TyreRepair>(13, data);
        if (!tyre) return nullptr;
        tap(tyre->getCarTyre(0)->getPosition());
        driver_->step(2.0);
        return tyre;
    }
    void paint(TyreRepair* tyre, int k) {
        useTool(tyre, tyre->iconHome(TyreRepair::Paint), tyre->targetOf(TyreRepair::Paint, k), Vec2(0, 100));
    }
    // The open car tyre repaired: both holes painted, the close-up shut.
    void repairOpenTyre(TyreRepair* tyre) {
        plugBothHoles(tyre);
        for (int k = 0; k < 2; ++k) {
            paint(tyre, k);
            driver_->step(TyreRepair::kPaintDone + 0.1);
            release(tyre->targetOf(TyreRepair::Paint, k) - Vec2(0, 100));
            driver_->step(0.5);
        }
    }
};

TEST_F(TyreTest, AReleaseBetweenThePaintsHoldAndItsCompletionStillFinishesTheHole) {
    TyreRepair* tyre = openTyre("car_paint_race");
    ASSERT_NE(tyre, nullptr);
    plugBothHoles(tyre);
    for (int k = 0; k < 2; ++k) {
        paint(tyre, k);
        ASSERT_FALSE(listening(tyre)) << "hole " << k << " was not hit";
        // The hold ends at 3.5 s; the brush's moves end at 3.6 s.
        driver_->step(TyreRepair::kPaintHold + 0.03);
        ASSERT_TRUE(listening(tyre));
        release(tyre->targetOf(TyreRepair::Paint, k) - Vec2(0, 100));
        driver_->stepFrames(1);
        EXPECT_EQ(tyre->heldTool(), -1);
        driver_->step(0.6);
        EXPECT_EQ(tyre->getCream(k)->getScaleX(), 0.0f) << k;
        EXPECT_FALSE(tyre->toolLoop().isPlaying()) << k;
    }
    EXPECT_EQ(tyre->getCarTyre(0)->getResourceName(), "CW_Tyre.png");
    EXPECT_EQ(tyre->tyresDone(), 1);
    EXPECT_EQ(tyre->getTyreLayer()->getScaleX(), 0.0f);
}

TEST_F(TyreTest, TheNextToolComesOnlyOnceBothHolesAreDoneWithTheLastOne) {
    TyreRepair* tyre = openTyre("car_tyre_order");
    ASSERT_NE(tyre, nullptr);
    const float onScreen = tyre->iconHome(TyreRepair::Pliers).x;
    EXPECT_EQ(tyre->icon(TyreRepair::Pliers)->getPositionX(), onScreen);
    EXPECT_LT(tyre->icon(TyreRepair::Spray)->getPositionX(), 0.0f);

    useTool(tyre, tyre->iconHome(TyreRepair::Pliers), tyre->targetOf(TyreRepair::Pliers, 0), Vec2(0, 100));
    driver_->step(2.3);
    EXPECT_EQ(tyre->getScrew(0)->getTag(), TyreRepair::kScrewPulled);
    EXPECT_LT(tyre->icon(TyreRepair::Spray)->getPositionX(), 0.0f) << "one screw is still in";
    // The pulled screw leaves the hole's light picture, the screw keeps its own.
    EXPECT_EQ(tyre->getHole(0)->getResourceName(), "TR_HoleLight.png");
    EXPECT_EQ(tyre->getScrew(0)->getResourceName(), "TR_ScrewAnimation1.png");

    useTool(tyre, tyre->iconHome(TyreRepair::Pliers), tyre->targetOf(TyreRepair::Pliers, 1), Vec2(0, 100));
    driver_->step(2.3);
    EXPECT_EQ(tyre->icon(TyreRepair::Spray)->getPositionX(), onScreen);
    EXPECT_LT(tyre->icon(TyreRepair::Pliers)->getPositionX(), 0.0f);
    EXPECT_EQ(tyre->getTray(0)->getPositionX(), onScreen);

    tyre->ResetTyreLayer();
    EXPECT_EQ(tyre->getHole(0)->getResourceName(), "TR_HoleDark.png");
}

// Two fingers down in one frame, through the engine's dispatcher with two
// touch ids as a phone delivers them, then both lifted.
struct TwoFingerCase {
    const char* what;
    int first, second;  // the car tyre under each finger
};
const TwoFingerCase kTwoFingerCases[] = {{"both on one tyre", 0, 0}, {"one on each tyre", 0, 1}};

TEST_F(TyreTest, TwoFingersOnTheCarTyresInOneFrameOpenOnlyTheFirstOnesTyre) {
    for (const TwoFingerCase& c : kTwoFingerCases) {
        TyreRepair* tyre = ready<TyreRepair>(13, "car_tyre_two_fingers");
        ASSERT_NE(tyre, nullptr);
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        const Vec2 a = window(tyre->getCarTyre(c.first)->getPosition());
        const Vec2 b = window(tyre->getCarTyre(c.second)->getPosition() + Vec2(10, 5));
        events->dispatchTouchBegan(0, a);
        events->dispatchTouchBegan(1, b);
        driver_->stepFrames(1);
        events->dispatchTouchEnded(0, a);
        events->dispatchTouchEnded(1, b);
        driver_->step(2.0);
        EXPECT_EQ(tyre->icon(TyreRepair::Pliers)->getPositionX(), tyre->iconHome(TyreRepair::Pliers).x)
            << c.what << ": the pliers slid in once";
        EXPECT_EQ(tyre->getCarTyreArrow(0)->getOpacity(), 0) << c.what;
        EXPECT_EQ(tyre->getCarTyreArrow(1)->getOpacity(), 255) << c.what << ": the other tyre still waits";
        EXPECT_EQ(tyre->getTyreLayer()->getScaleX(), 1.0f) << c.what;
        driver_->shutdown();
    }
}

TEST_F(TyreTest, ACarTyreOpensOnlyWhileTheCloseUpIsShutAndItStillWaits) {
    TyreRepair* tyre = openTyre("car_tyre_taps");
    ASSERT_NE(tyre, nullptr);
    const float arrowX = tyre->getCarTyreArrow(1)->getPositionX();
    // The other car tyre under the open close-up: nothing.
    tap(tyre->getCarTyre(1)->getPosition());
    driver_->step(2.0);
    EXPECT_EQ(tyre->getCarTyreArrow(1)->getOpacity(), 255);
    EXPECT_EQ(tyre->getCarTyreArrow(1)->getPositionX(), arrowX) << "not parked";
    EXPECT_EQ(tyre->icon(TyreRepair::Pliers)->getPositionX(), tyre->iconHome(TyreRepair::Pliers).x);
    EXPECT_EQ(tyre->getTyreLayer()->getNumberOfRunningActions(), 0u);

    repairOpenTyre(tyre);
    ASSERT_EQ(tyre->tyresDone(), 1);
    ASSERT_EQ(tyre->getTyreLayer()->getScaleX(), 0.0f);
    // The repaired tyre: nothing.
    tap(tyre->getCarTyre(0)->getPosition());
    driver_->step(1.0);
    EXPECT_EQ(tyre->getTyreLayer()->getScaleX(), 0.0f);
    EXPECT_LT(tyre->icon(TyreRepair::Pliers)->getPositionX(), 0.0f);
    // The waiting one still opens, so the level can be finished.
    tap(tyre->getCarTyre(1)->getPosition());
    driver_->step(2.0);
    EXPECT_EQ(tyre->getTyreLayer()->getScaleX(), 1.0f);
    EXPECT_EQ(tyre->getCarTyreArrow(1)->getOpacity(), 0);
    EXPECT_EQ(tyre->icon(TyreRepair::Pliers)->getPositionX(), tyre->iconHome(TyreRepair::Pliers).x);
}

// ---- input holds ----

struct HoldCase {
    const char* what;
    float hold;
};

TEST_F(TyreTest, EachSubStepHoldsInputOffForExactlyItsTime) {
    TyreRepair* tyre = openTyre("car_tyre_holds");
    ASSERT_NE(tyre, nullptr);
    const HoldCase cases[] = {{"pliers", TyreRepair::kPliersHold},
                              {"pliers again", TyreRepair::kPliersHold},
                              {"spray", TyreRepair::kSprayHold}};
    const int tools[] = {TyreRepair::Pliers, TyreRepair::Pliers, TyreRepair::Spray};
    const int holes[] = {0, 1, 0};
    for (size_t i = 0; i < 3; ++i) {
        useTool(tyre, tyre->iconHome(tools[i]), tyre->targetOf(tools[i], holes[i]), Vec2(0, 100));
        ASSERT_FALSE(listening(tyre)) << cases[i].what;
        driver_->step(cases[i].hold - 0.05);
        EXPECT_FALSE(listening(tyre)) << cases[i].what;
        driver_->step(0.07);
        EXPECT_TRUE(listening(tyre)) << cases[i].what;
        release(tyre->targetOf(tools[i], holes[i]));
        driver_->step(0.5);
    }
}

// ---- the dents ----

class DentTest : public CarToolsTest {
protected:
    CarRepairLevel3* dent_ = nullptr;
    void open(const char* data) { dent_ = ready<CarRepairLevel3>(14, data); }
    Vec2 home(int tool) const { return dent_->iconHome(tool); }
    // Picks the pump and drags it over nothing to the point.
    void holdPumpAt(const Vec2& to) {
        const Vec2 icon = home(CarRepairLevel3::Pump);
        press(icon);
        driver_->stepFrames(1);
        glide(icon, to, 10);
    }
};

TEST_F(DentTest, ToolsAreOfferedOneAtATimeOnlyWhenEveryTargetIsDone) {
    open("car_dent_order");
    ASSERT_NE(dent_, nullptr);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Pump)->getOpacity(), 255);
    for (int t = CarRepairLevel3::Hammer; t < CarRepairLevel3::ToolCount; ++t) {
        EXPECT_EQ(dent_->icon(t)->getOpacity(), 150) << t;
    }
    // An icon at 150 is not picked.
    tap(home(CarRepairLevel3::Hammer));
    EXPECT_EQ(dent_->heldTool(), -1);

    // The pump's probe stands 170 right of and 10 above the pump.
    useTool(dent_, home(CarRepairLevel3::Pump), dent_->getTyreTarget(0)->getPosition(), Vec2(170, 110));
    EXPECT_EQ(dent_->getTyreTarget(0)->getOpacity(), 254);
    driver_->step(5.1);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Hammer)->getOpacity(), 150) << "one tyre is still flat";
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Pump)->getOpacity(), 255);

    useTool(dent_, home(CarRepairLevel3::Pump), dent_->getTyreTarget(1)->getPosition(), Vec2(170, 110));
    driver_->step(5.1);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Pump)->getOpacity(), 150);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Hammer)->getOpacity(), 255);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::OilCan)->getOpacity(), 150);
}

struct PressureCase {
    int start;
    int runs;  // gauge steps until the pump is done
};
const PressureCase kPressureCases[] = {{10, 6}, {7, 9}};

TEST_F(DentTest, TheGaugeCountsFromItsStartToFifteenAndEndsOnTheNextStep) {
    for (const PressureCase& c : kPressureCases) {
        open("car_dent_pressure");
        ASSERT_NE(dent_, nullptr);
        dent_->setPressure(c.start);
        useTool(dent_, home(CarRepairLevel3::Pump), dent_->getTyreTarget(0)->getPosition(), Vec2(170, 110));
        ASSERT_EQ(dent_->getTyreTarget(0)->getOpacity(), 254) << c.start;
        int highest = c.start;
        int highestShown = c.start;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            driver_->stepFrames(1);
            highest = std::max(highest, dent_->pressure());
            highestShown = std::max(highestShown, std::stoi(dent_->getPressureLabel()->getString()));
        }
        EXPECT_EQ(highest - c.start, c.runs) << "start " << c.start;
        EXPECT_EQ(highestShown, CarRepairLevel3::kFullPressure) << "start " << c.start;
        // Done: the gauge is back above the screen and the pump can go on.
        EXPECT_EQ(dent_->icon(CarRepairLevel3::Pump)->getOpacity(), 255) << c.start;
        EXPECT_GE(dent_->pressure(), 7) << c.start;
        EXPECT_LE(dent_->pressure(), 10) << c.start;
        driver_->shutdown();
    }
}

TEST_F(DentTest, TheOilCansHoldEndsBeforeItsCompletionAndTheOilStillGoesIn) {
    open("car_dent_oil");
    ASSERT_NE(dent_, nullptr);
    dent_->icon(CarRepairLevel3::Pump)->setOpacity(150);
    dent_->icon(CarRepairLevel3::OilCan)->setOpacity(255);
    useTool(dent_, home(CarRepairLevel3::OilCan), dent_->getFunnel()->getPosition(), Vec2(0, 100));
    ASSERT_FALSE(listening(dent_));
    driver_->step(CarRepairLevel3::kOilHold - 0.05);
    EXPECT_FALSE(listening(dent_));
    driver_->step(0.07);
    EXPECT_TRUE(listening(dent_));
    release(dent_->getFunnel()->getPosition());
    driver_->step(0.3);
    EXPECT_EQ(dent_->getOilBar()->getPercentage(), 100.0f);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Spray)->getOpacity(), 255);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::OilCan)->getOpacity(), 150);
}

TEST_F(DentTest, TheTorchKeepsOneLoopAndAStaleIdIsNeverStoppedAgain) {
    open("car_dent_loop");
    ASSERT_NE(dent_, nullptr);
    dent_->icon(CarRepairLevel3::Pump)->setOpacity(150);
    dent_->icon(CarRepairLevel3::Torch)->setOpacity(255);
    press(home(CarRepairLevel3::Torch));
    driver_->stepFrames(1);
    const unsigned first = dent_->toolLoop().id();
    ASSERT_NE(first, 0u);
    // A second finger while the torch is held starts nothing.
    press(home(CarRepairLevel3::Torch));
    driver_->stepFrames(1);
    EXPECT_EQ(startsOf("gas welding.mp3"), 1);
    release(home(CarRepairLevel3::Torch));
    driver_->step(0.7);
    EXPECT_EQ(stopsOf(first), 1);
    press(home(CarRepairLevel3::Torch));
    driver_->stepFrames(1);
    const unsigned second = dent_->toolLoop().id();
    release(home(CarRepairLevel3::Torch));
    driver_->step(0.7);
    EXPECT_NE(second, first);
    EXPECT_EQ(stopsOf(first), 1) << "the stale id is not stopped again";
    EXPECT_EQ(stopsOf(second), 1);
    EXPECT_EQ(startsOf(""), 0) << "an empty one-shot only stops the last one";
}

TEST_F(DentTest, TheSprayStartsOneLoopForBothDamages) {
    open("car_dent_spray");
    ASSERT_NE(dent_, nullptr);
    dent_->icon(CarRepairLevel3::Pump)->setOpacity(150);
    dent_->icon(CarRepairLevel3::Spray)->setOpacity(255);
    // Both damages under the spray on one move.
    dent_->getDamage(1)->setPosition(dent_->getDamage(0)->getPosition() + Vec2(-40, 30));
    useTool(dent_, home(CarRepairLevel3::Spray), dent_->getDamage(0)->getPosition() + Vec2(40, -20), Vec2(),
            1);
    EXPECT_LT(dent_->getDamage(0)->getOpacity(), 255);
    EXPECT_LT(dent_->getDamage(1)->getOpacity(), 255);
    EXPECT_EQ(startsOf("painting sound.mp3"), 1);
    const unsigned loop = dent_->toolLoop().id();
    driver_->step(2.2);
    EXPECT_EQ(stopsOf(loop), 1);
    EXPECT_TRUE(eng::AudioEngine::getInstance()->playingEffects().empty() ||
                !eng::AudioEngine::getInstance()->isEffectPlaying(loop));
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Torch)->getOpacity(), 255);
}

TEST_F(DentTest, PickingAToolThatStillFliesHomeKeepsItInTheFinger) {
    open("car_dent_fly_home");
    ASSERT_NE(dent_, nullptr);
    const Vec2 icon = home(CarRepairLevel3::Pump);
    holdPumpAt(Vec2(600, 400));
    release(Vec2(600, 400));
    // The icon shows again at 0.49 s, the tool reaches home at 0.5 s and is
    // then parked.
    driver_->step(0.45);
    driver_->step(0.05);
    ASSERT_EQ(dent_->icon(CarRepairLevel3::Pump)->getOpacity(), 255);
    press(icon);
    driver_->stepFrames(1);
    ASSERT_EQ(dent_->heldTool(), CarRepairLevel3::Pump);
    driver_->step(0.2);
    EXPECT_EQ(dent_->useTool(CarRepairLevel3::Pump)->getPosition(), icon + Vec2(0, 100));
}

TEST_F(DentTest, AnotherFingersLiftLeavesTheToolInTheFingerThatHoldsIt) {
    open("car_dent_two_fingers");
    ASSERT_NE(dent_, nullptr);
    holdPumpAt(Vec2(600, 400));
    ASSERT_EQ(dent_->heldTool(), CarRepairLevel3::Pump);
    eng::Touch other(99, Vec2(800, 300), Vec2(800, 300));
    dent_->onTouchesEnded(&other, nullptr);
    driver_->step(0.6);
    EXPECT_EQ(dent_->heldTool(), CarRepairLevel3::Pump);
    EXPECT_EQ(dent_->useTool(CarRepairLevel3::Pump)->getPosition(), Vec2(600, 500));
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Pump)->getOpacity(), 0);
    release(Vec2(600, 400));
    driver_->step(0.6);
    EXPECT_EQ(dent_->heldTool(), -1);
    EXPECT_EQ(dent_->icon(CarRepairLevel3::Pump)->getOpacity(), 255);
}

// ---- the wash ----

TEST_F(CarToolsTest, TheWashsNextStepLightsOnlyWhenEveryMarkerIsTreated) {
    CarWashLevel2* wash = ready<CarWashLevel2>(16, "car_wash_order");
    ASSERT_NE(wash, nullptr);
    const Vec2 icon = wash->iconHome(CarWashLevel2::Shower);
    press(icon);
    driver_->stepFrames(1);
    // All but one marker under the shower.
    for (int i = 0; i < CarWashLevel2::kMarkers; ++i) {
        if (i == 9) continue;
        glide(wash->useTool(CarWashLevel2::Shower)->getPosition(), wash->markerPoint(i) - Vec2(10, 10), 2);
    }
    EXPECT_NE(wash->getMarker(9)->getTag(), CarWashLevel2::kTreated);
    EXPECT_EQ(wash->icon(CarWashLevel2::Soap)->getOpacity(), 150);
    EXPECT_EQ(wash->getDirt(1)->getOpacity(), 255 - 6 * 33);
    glide(wash->useTool(CarWashLevel2::Shower)->getPosition(), wash->markerPoint(9) - Vec2(10, 10), 2);
    EXPECT_FALSE(listening(wash));
    driver_->step(0.65);
    EXPECT_EQ(wash->icon(CarWashLevel2::Soap)->getOpacity(), 255);
    EXPECT_EQ(wash->icon(CarWashLevel2::Shower)->getOpacity(), 100);
    EXPECT_EQ(wash->getDirt(1)->getOpacity(), 51);
    // The soap can be taken once the 1 s hold is over, not before.
    tap(wash->iconHome(CarWashLevel2::Soap));
    EXPECT_EQ(wash->heldTool(), -1);
    driver_->step(0.4);
    press(wash->iconHome(CarWashLevel2::Soap));
    driver_->stepFrames(1);
    EXPECT_EQ(wash->heldTool(), CarWashLevel2::Soap);
}

TEST_F(CarToolsTest, TheMudCoverFadesAsTheMachinesDripsBeginNotAfterTheLastDirt) {
    CarWashLevel2* wash = ready<CarWashLevel2>(16, "car_wash_mud");
    ASSERT_NE(wash, nullptr);
    wash->icon(CarWashLevel2::Shower)->setOpacity(150);
    wash->icon(CarWashLevel2::Machine)->setOpacity(255);
    tap(wash->iconHome(CarWashLevel2::Machine));
    // 2 s of waiting, then 1 s of fading, while dirt layer 4 takes 2.5 s.
    driver_->step(1.95);
    EXPECT_EQ(wash->getMudCover()->getOpacity(), 255);
    driver_->step(0.6);
    EXPECT_GT(wash->getMudCover()->getOpacity(), 0);
    EXPECT_LT(wash->getMudCover()->getOpacity(), 255);
    driver_->step(0.5);
    EXPECT_EQ(wash->getMudCover()->getOpacity(), 0);
    EXPECT_GT(wash->getDirt(4)->getOpacity(), 0) << "dirt layer 4 is still fading";
}

// ---- after the finish ----

// Every icon home pressed once the finish is over, with time for any icon
// that would come back to light.
TEST_F(CarToolsTest, AfterTheDentFinishNoToolCanBePicked) {
    CarRepairLevel3* dent = ready<CarRepairLevel3>(14, "car_dent_after");
    ASSERT_NE(dent, nullptr);
    dent->icon(CarRepairLevel3::Pump)->setOpacity(150);
    dent->icon(CarRepairLevel3::Towel)->setOpacity(255);
    const Vec2 body = dent->getCar().part(kit::CarPart::Body)->getPosition();
    useTool(dent, dent->iconHome(CarRepairLevel3::Towel), body, Vec2(0, 100));
    driver_->step(CarRepairLevel3::kPolishSeconds + 0.1);
    ASSERT_TRUE(dent->polishDone());
    release(body - Vec2(0, 100));
    driver_->step(1.5);
    for (int t = 0; t < CarRepairLevel3::ToolCount; ++t) {
        EXPECT_EQ(pickedAt(dent, dent->iconHome(t)), -1) << t;
        EXPECT_NE(dent->icon(t)->getOpacity(), 255) << t;
    }
}

TEST_F(CarToolsTest, AfterTheWashFinishNoToolCanBePicked) {
    CarWashLevel2* wash = ready<CarWashLevel2>(16, "car_wash_after");
    ASSERT_NE(wash, nullptr);
    wash->icon(CarWashLevel2::Shower)->setOpacity(150);
    wash->icon(CarWashLevel2::Dryer)->setOpacity(255);
    const Vec2 body = wash->getBody()->getPosition();
    useTool(wash, wash->iconHome(CarWashLevel2::Dryer), body, Vec2());
    driver_->step(CarWashLevel2::kDryerSeconds + 0.1);
    ASSERT_EQ(wash->getPanel()->getNumberOfRunningActions(), 1u) << "the panel leaves";
    release(body);
    driver_->step(1.5);
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(pickedAt(wash, wash->iconHome(t)), -1) << t;
        EXPECT_NE(wash->icon(t)->getOpacity(), 255) << t;
    }
}

TEST_F(TyreTest, AfterTheTyreFinishNoToolCanBePicked) {
    TyreRepair* tyre = openTyre("car_tyre_after");
    ASSERT_NE(tyre, nullptr);
    for (int carTyre = 0; carTyre < 2; ++carTyre) {
        if (carTyre == 1) {
            tap(tyre->getCarTyre(1)->getPosition());
            driver_->step(2.0);
        }
        repairOpenTyre(tyre);
    }
    ASSERT_EQ(tyre->tyresDone(), 2);
    driver_->step(1.0);
    for (int t = 0; t < tyre->toolCount(); ++t) {
        EXPECT_EQ(pickedAt(tyre, tyre->iconHome(t)), -1) << t;
    }
    for (int k = 0; k < 2; ++k) {
        tap(tyre->getCarTyre(k)->getPosition());
        driver_->step(0.3);
        EXPECT_EQ(tyre->getTyreLayer()->getScaleX(), 0.0f) << k;
    }
}

// ---- the narrow-screen correction ----

TEST(CarNarrowScreen, TheThreeScenesCorrectTheirScaleOnAWideWindow) {
    struct Case {
        const char* what;
        std::function<LevelFrame*()> build;
    };
    desk::Driver::Options o;
    o.headless = true;
    o.windowWidth = 1920;
    o.windowHeight = 1080;
    const std::string dir = testing::TempDir() + "/car_narrow";
    std::filesystem::create_directories(dir);
    o.dataDir = dir;
    desk::Driver driver(o);
    ASSERT_TRUE(driver.start()) << driver.error();
    ASSERT_TRUE(isPhone);
    const Case cases[] = {
        {"tyre", [] { return game::createLayer<TyreRepair>(); }},
        {"dents", [] { return game::createLayer<CarRepairLevel3>(); }},
        {"wash", [] { return game::createLayer<CarWashLevel2>(); }},
    };
    for (const Case& c : cases) {
        LevelFrame* layer = c.build();
        ASSERT_NE(layer, nullptr) << c.what;
        EXPECT_FLOAT_EQ(layer->getScaleX(), phoneScale) << c.what;
        EXPECT_FLOAT_EQ(layer->getScaleY(), 1.0f) << c.what;
    }
    driver.shutdown();
}

}  // namespace
