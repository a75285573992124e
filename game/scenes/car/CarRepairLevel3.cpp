/*
 * Runs a car repair level in which tools are offered one after another and dragged onto the car.
 * init builds the car, targets, gauge and panel; a touch picks a tool and shows arrows, and
 * toolMoved tests that tool against its targets. Except with the towel, a hit holds the touch and
 * starts timed actions, whose last callback ends the touch and, once the tool's work is complete,
 * offers the next tool. Progress lives in the nodes themselves, as opacity or tags. Polishing with
 * the towel ends the level.
 */
#include "game/scenes/car/CarRepairLevel3.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"

using namespace eng;

namespace {

constexpr const char* kGaugeKey = "TyrePressureIncrease";

// Icons on the panel at scale 0.6, the same in both orientations.
const Vec2 kIconHomes[CarRepairLevel3::ToolCount] = {{247, 564}, {367, 564}, {487, 564},
                                                     {607, 564}, {727, 564}, {847, 564}};
constexpr float kIconScale = 0.6f;
constexpr int kPanelZ = 8;
const Vec2 kPanelPicture[2] = {{512, 568}, {384, 824}};

// Targets on the car.
const Vec2 kTyreTargets[2] = {{289, 129}, {731, 129}};
constexpr float kTyreTargetScale = 3.0f;
constexpr float kProbeScale = 2.0f;
// Negative, so the probe and the tyre targets stay behind siblings with higher z-orders: they
// serve as hit boxes, not as pictures.
constexpr int kHiddenZ = -10;
const Vec2 kDentPoints[CarRepairLevel3::kDents] = {{287, 278}, {568, 218}, {800, 256}};
const Vec2 kScratchPoints[CarRepairLevel3::kScratches] = {{505, 271}, {536, 167}, {869, 205}};
const Vec2 kDamagePoints[CarRepairLevel3::kDamages] = {{411, 236}, {679, 249}};
constexpr int kDamageZ = 3;
const Vec2 kBonnet{296, 363};
const Vec2 kFunnel{315, 331};
// Starts off to the right; pourOil slides it by -1000 to x 808 and later by +1000 back here.
const Vec2 kOilMap{1808, 400};
constexpr int kOilMapZ = 20;
constexpr int kPoured = 2;
constexpr int kPolished = 2;

// The gauge drops in from above the screen.
constexpr int kGaugeZ = 20;
// pumpTyre moves the gauge down by this amount and tyreFull up again; the moves are relative, so
// they must stay equal or the gauge drifts.
constexpr float kGaugeAbove = 1000.0f;
const Vec2 kClock{570, 558};
const Vec2 kNeedle{568, 548};
const Vec2 kPressureText{546, 480};
constexpr float kNeedleRest = -75.0f;

// Where the arrows stand over a target, and where the probes stand from
// their tools.
const Vec2 kOverTyre{0, 140};
const Vec2 kOverDamage{0, 80};
const Vec2 kOilArrow{240, 393};
const Vec2 kTowelArrow{603, 374};
const Vec2 kPumpProbe{170, 10};
const Vec2 kTorchProbe{-150, 120};
const Vec2 kDragOffset{0, 100};

// One below full opacity: it looks the same as 255 but no longer counts as untreated, so a target
// being worked on cannot be hit a second time. Dents, damages and scratches go on from here to 0.
constexpr uint8_t kBusy = 254;

int startPressure() { return 7 + randomInt(0, 3); }

bool untreated(const Node* target) { return target->getOpacity() == 255; }

}  // namespace

CarRepairLevel3::CarRepairLevel3() : CarToolFrame(FrameScene::CarRepairLevel3) {}

Scene* CarRepairLevel3::createScene() { return game::createSceneWithLayer<CarRepairLevel3>(); }

bool CarRepairLevel3::init() {
    if (!buildToolFrame()) return false;
    createAll();
    createPanel();
    // createPanel leaves the icons at kWaiting, so the first tool has to be offered after it; the
    // later ones follow through offerTool.
    icon(Pump)->setOpacity(kOffered);
    finishBuild();
    return true;
}

void CarRepairLevel3::createAll() {
    car_ = kit::CarBuilder::build(this, kit::cars::workshopCar());
    probe_ = createSprite(this, "brush.png", kParked, unsigned(kHiddenZ), kProbeScale, kProbeScale);
    for (size_t i = 0; i < 2; ++i) {
        tyreTargets_[i] = createSprite(this, "brush.png", kTyreTargets[i], unsigned(kHiddenZ),
                                       kTyreTargetScale, kTyreTargetScale);
    }
    for (size_t i = 0; i < kDents; ++i) {
        dents_[i] = createSprite(this, "Level3_HammerInjury.png", kDentPoints[i], kDamageZ, 1, 1);
    }
    for (size_t i = 0; i < kScratches; ++i) {
        scratches_[i] = createSprite(this, "Level3_Scratch.png", kScratchPoints[i], kDamageZ, 1, 1);
    }
    for (size_t i = 0; i < kDamages; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "Level3_ColorInjury%d.png", int(i) + 1);
        damages_[i] = createSprite(this, name, kDamagePoints[i], kDamageZ, 1, 1);
    }
    for (Sprite*& arrow : arrows_) arrow = makeArrow(this, kDamageZ);

    gauge_ = Layer::create();
    addChild(gauge_, kGaugeZ);
    gauge_->setPosition(Vec2(0, kGaugeAbove));
    createSprite(gauge_, "Level3_Clock.png", kClock, 0, 1, 1);
    needle_ = createSprite(gauge_, "Level3_Clock-Pin.png", kNeedle, 0, 1, 1);
    // The pivot lies near the foot of the picture, so rotation swings the tip across the dial.
    needle_->setAnchorPoint(Vec2(0.5f, 0.1f));
    needle_->setRotation(kNeedleRest);
    pressure_ = startPressure();
    pressureLabel_ = Label::createWithTTF("", "Marker Felt.ttf", 45);
    pressureLabel_->setColor(Color3B(0, 0, 0));
    pressureLabel_->setPosition(kPressureText);
    gauge_->addChild(pressureLabel_);
    showPressure();
}

void CarRepairLevel3::createPanel() {
    panel_ = Layer::create();
    addChild(panel_, 0);
    panelPicture_ = createSprite(panel_, "Panel.png", kPanelPicture[isLandscapeDesign() ? 0 : 1], 0, 1, 1);
    for (int i = 0; i < ToolCount; ++i) {
        char iconName[40];
        char useName[40];
        // The pump alone has its own panel picture; for the others the icon and the dragged sprite
        // share a file. File numbers start at 1, so i = 3 loads "Level3_UseTool4.png".
        std::snprintf(iconName, sizeof iconName, i == Pump ? "Leve3_PanelTool%d.png" : "Level3_UseTool%d.png",
                      i + 1);
        std::snprintf(useName, sizeof useName, "Level3_UseTool%d.png", i + 1);
        // The hammer, the spray and the torch are held at the finger.
        const bool atFinger = i == Hammer || i == Spray || i == Torch;
        // addTool takes no index, so the loop order is what ties icon(i) and useTool(i) to tool i.
        addTool(panel_, iconName, useName, kIconHomes[i], kPanelZ, atFinger ? Vec2() : kDragOffset);
        icon(i)->setScale(kIconScale);
        icon(i)->setOpacity(kWaiting);
        if (atFinger) useTool(i)->setAnchorPoint(Vec2(1, 0));
    }
    createSprite(useTool(Pump), "Level3_UseTool1Pipe.png", Vec2(148, 80), 0, 1, 1);
    // Scale 0 keeps the stream unseen while its animation already runs; pourOil grows it to 1.
    oilStream_ = createSprite(useTool(OilCan), "Level3_OilAnim1.png", Vec2(-10, 147), 0, 0.0f, 0.0f);
    oilStream_->setRotation(60);
    kit::animateForever(oilStream_, {"Level3_OilAnim2.png", "Level3_OilAnim1.png"}, 0.1f);
    canFunnel_ = createSprite(useTool(OilCan), "Level3_Nadachu.png", Vec2(4, 187), 0, 1, 1);
    Sprite* flame = createSprite(useTool(Torch), "Level3_FlameAnimation1.png", Vec2(-35, 204), 0, 1.5f, 1.5f);
    flame->setRotation(45);
    kit::animateForever(flame, {"Level3_FlameAnimation2.png", "Level3_FlameAnimation1.png"}, 0.1f);

    bonnet_ = createSprite(this, "Level3_BonetOpen.png", kBonnet, kDamageZ, 1, 1);
    bonnet_->setVisible(false);
    funnel_ = createSprite(this, "Level3_Nadachu.png", kFunnel, kDamageZ, 1, 1);
    funnel_->setVisible(false);
    oilMap_ = createSprite(this, "Level3_OilMap.png", kOilMap, kOilMapZ, 1, 1);
    oilBar_ = ProgressTimer::create(Sprite::create("Level3_Oil.png"));
    oilBar_->setType(ProgressTimer::Type::BAR);
    // The left edge is fixed and only the width changes, so the bar fills from left to right.
    oilBar_->setMidpoint(Vec2(0, 1));
    oilBar_->setBarChangeRate(Vec2(1, 0));
    oilBar_->setPercentage(0);
    const Size map = oilMap_->getContentSize();
    oilBar_->setPosition(Vec2(map.width / 2 - 20, map.height / 2 + 5));
    oilMap_->addChild(oilBar_, -1);
}

void CarRepairLevel3::showPressure() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", pressure_);
    pressureLabel_->setString(text);
}

// The pump's use sprite carries the flag for the finished polish; finish() sets it.
bool CarRepairLevel3::polishDone() const { return useTool(Pump)->getTag() == kPolished; }

// ---- arrows ----

void CarRepairLevel3::parkArrows() {
    // The arrows are moved away rather than hidden, so showing one again takes nothing but a new
    // position.
    for (Sprite* arrow : arrows_) arrow->setPosition(kParked);
}

void CarRepairLevel3::hideIndication() { parkArrows(); }

void CarRepairLevel3::showIndication() {
    auto over = [this](const auto& targets, const Vec2& lift) {
        // Arrow i belongs to target i; a treated target leaves its arrow parked, and the second
        // bound guards against more targets than arrows.
        for (size_t i = 0; i < targets.size() && i < arrows_.size(); ++i) {
            if (untreated(targets[i])) arrows_[i]->setPosition(targets[i]->getPosition() + lift);
        }
    };
    switch (heldTool()) {
        case Pump:
            over(tyreTargets_, kOverTyre);
            break;
        case Hammer:
            over(dents_, kOverDamage);
            break;
        case OilCan:
            if (funnel_->getTag() != kPoured) arrows_[0]->setPosition(kOilArrow);
            break;
        case Spray:
            over(damages_, kOverDamage);
            break;
        case Torch:
            over(scratches_, kOverDamage);
            break;
        case Towel:
            if (!polishDone()) arrows_[0]->setPosition(kTowelArrow);
            break;
        default:
            break;
    }
}

// ---- touches ----

bool CarRepairLevel3::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    if (pickTool(touch) < 0) return true;
    showIndication();
    if (heldTool() == Torch) toolLoop_.start("gas welding.mp3");
    return true;
}

// The pump and the torch are tested through probe_, set at an offset from them, so that one spot
// on the tool counts: a pump at (100, 200) puts the probe at (270, 210). The other tools are
// tested with their own box.
void CarRepairLevel3::toolMoved(int held) {
    Sprite* tool = useTool(held);
    // Each target in turn, against the boxes as they stand after the hits
    // before it.
    auto hitEach = [](const auto& targets, const Node* by, auto treat) {
        for (size_t i = 0; i < targets.size(); ++i) {
            // The treat calls set the opacity to kBusy, so the next move skips this target.
            if (untreated(targets[i]) && kit::boxesMeet(by, targets[i])) treat(int(i));
        }
    };
    switch (held) {
        case Pump:
            probe_->setPosition(tool->getPosition() + kPumpProbe);
            hitEach(tyreTargets_, probe_, [this](int i) { pumpTyre(i); });
            break;
        case Hammer:
            hitEach(dents_, tool, [this](int i) { hammerDent(i); });
            break;
        case OilCan:
            // The funnel is still invisible here; its box alone marks where the can must go.
            if (funnel_->getTag() != kPoured && kit::boxesMeet(tool, funnel_)) pourOil();
            break;
        case Spray:
            hitEach(damages_, tool, [this](int i) { sprayDamage(i); });
            break;
        case Torch:
            probe_->setPosition(tool->getPosition() + kTorchProbe);
            hitEach(scratches_, probe_, [this](int i) { torchScratch(i); });
            break;
        case Towel:
            polish();
            break;
        default:
            break;
    }
}

// ---- the pump and its gauge ----

void CarRepairLevel3::pumpTyre(int i) {
    parkArrows();
    playSFX("");
    Sprite* target = tyreTargets_[size_t(i)];
    target->setOpacity(kBusy);
    useTool(Pump)->setPosition(target->getPosition() + Vec2(-140, 60));
    HoldTouchOFF(kHold);
    // The gauge waits 0.5 s and drops in for 0.5 s; only then do the needle and the counter start.
    // The needle is for show: the counter in TyrePressureIncrease decides when the tyre is full.
    gauge_->runAction(Sequence::create(
        DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(0, -kGaugeAbove)), CallFunc::create([this] {
            needle_->runAction(RotateTo::create(3.0f, 0));
            schedule([this](float) { TyrePressureIncrease(); }, kGaugeEvery, kGaugeKey);
        }),
        nullptr));
}

void CarRepairLevel3::setPressure(int value) {
    pressure_ = value;
    showPressure();
}

// Runs once per kGaugeEvery until the count passes kFullPressure. The old value is tested, so
// kFullPressure itself is still shown, and the step after it ends the filling without showing a
// higher number.
void CarRepairLevel3::TyrePressureIncrease() {
    const int was = pressure_;
    pressure_ = was + 1;
    if (was < kFullPressure) {
        showPressure();
        return;
    }
    tyreFull();
}

void CarRepairLevel3::tyreFull() {
    gauge_->runAction(MoveBy::create(0.5f, Vec2(0, kGaugeAbove)));
    setParticle(this, useTool(Pump)->getPosition() + Vec2(140, 0), false);
    // The needle may still be turning towards 0, so that has to stop before it swings back.
    needle_->stopAllActions();
    needle_->runAction(Sequence::create(RotateTo::create(0.1f, kNeedleRest), CallFunc::create([this] {
                                            pressure_ = startPressure();
                                            showPressure();
                                        }),
                                        nullptr));
    unschedule(kGaugeKey);
    toolTouchEnd();
    // Tyre targets never fade, so kBusy on both, not 0, means the pump's work is finished.
    if (tyreTargets_[0]->getOpacity() == kBusy && tyreTargets_[1]->getOpacity() == kBusy) {
        retireTool(Pump);
        offerTool(Hammer);
    }
}

// ---- the hammer ----

void CarRepairLevel3::hammerDent(int i) {
    parkArrows();
    Sprite* dent = dents_[size_t(i)];
    Sprite* hammer = useTool(Hammer);
    dent->setOpacity(kBusy);
    hammer->setPosition(dent->getPosition() + Vec2(150, 0));
    HoldTouchOFF(kHold);
    auto blow = [dent] {
        playSFX("hammer.mp3");
        // Five blows wear the dent away: 254, 204, 154, 104, 54, then 4, which the limit of 10
        // turns into 0. targetDone needs exactly 0.
        const int left = dent->getOpacity() - 50;
        dent->setOpacity(left <= 10 ? 0 : uint8_t(left));
    };
    hammer->runAction(Repeat::create(
        Sequence::create(Spawn::create(RotateTo::create(0.2f, -30), CallFunc::create(blow), nullptr),
                         RotateTo::create(0.2f, 0), nullptr),
        5));
    // Five rounds of 0.2 s + 0.2 s take 2.0 s, so this wait ends with the hammering; the last blow
    // falls at about 1.6 s, before dentDone looks at the opacity.
    dent->runAction(
        Sequence::create(DelayTime::create(2.0f), CallFunc::create([this, i] { dentDone(i); }), nullptr));
}

void CarRepairLevel3::dentDone(int i) {
    if (targetDone(Hammer, dents_[size_t(i)], dents_.data(), dents_.size())) bonnet_->setVisible(true);
}

// Closes the work on one target for hammer, spray and torch; pointer and count let it serve arrays
// of different lengths. It returns true once no opacity above 0 is left, so the caller must have
// brought its target to 0 first. The next tool is tool + 1, which makes the enum order part of the
// play order.
bool CarRepairLevel3::targetDone(int tool, const Sprite* target, Sprite* const* all, size_t count) {
    toolTouchEnd();
    setParticle(this, target->getPosition(), false);
    for (size_t i = 0; i < count; ++i) {
        if (all[i]->getOpacity() != 0) return false;
    }
    retireTool(tool);
    offerTool(tool + 1);
    return true;
}

// ---- the oil can ----

void CarRepairLevel3::pourOil() {
    parkArrows();
    Sprite* can = useTool(OilCan);
    // Set before the actions run, so further moves cannot start a second pour.
    funnel_->setTag(kPoured);
    can->setPosition(funnel_->getPosition() + Vec2(100, 65));
    HoldTouchOFF(kOilHold);
    // The pour rides on the can's funnel and the oil bar, which a release
    // after the hold does not stop: the oil always gets in.
    canFunnel_->runAction(Sequence::create(
        JumpBy::create(0.3f, Vec2(-170, -100), 50, 1), CallFunc::create([this, can] {
            can->runAction(RotateTo::create(0.3f, -60));
            oilMap_->runAction(MoveBy::create(0.2f, Vec2(-1000, 0)));
            canFunnel_->setOpacity(0);
            funnel_->setVisible(true);
        }),
        DelayTime::create(0.3f), CallFunc::create([this] {
            toolLoop_.start("Fuel_Filling.mp3");
            oilStream_->runAction(ScaleTo::create(0.2f, 1.0f));
            // The bar fills in 2 s and stands full for 2 s more, so the callback that clears up
            // and offers the spray comes about 4.6 s after the hit.
            oilBar_->runAction(Sequence::create(ProgressTo::create(2.0f, 100), DelayTime::create(2.0f),
                                                CallFunc::create([this] {
                                                    toolLoop_.stop();
                                                    oilStream_->setVisible(false);
                                                    funnel_->setVisible(false);
                                                    bonnet_->setVisible(false);
                                                    useTool(OilCan)->runAction(RotateTo::create(0.1f, 0));
                                                    oilMap_->runAction(MoveBy::create(0.2f, Vec2(1000, 0)));
                                                    toolTouchEnd();
                                                    retireTool(OilCan);
                                                    offerTool(Spray);
                                                    setParticle(this, Vec2(290, 375), false);
                                                }),
                                                nullptr));
        }),
        nullptr));
}

// ---- the spray and the torch ----

void CarRepairLevel3::sprayDamage(int i) {
    parkArrows();
    Sprite* damage = damages_[size_t(i)];
    Sprite* spray = useTool(Spray);
    toolLoop_.start("painting sound.mp3");
    damage->setOpacity(kBusy);
    spray->setPosition(damage->getPosition() + Vec2(50, -200));
    spray->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(0, -50)), MoveBy::create(0.5f, Vec2(0, 50)), nullptr), 5));
    HoldTouchOFF(kHold);
    // The fade, not the spray's up and down motion, times the step: targetDone runs after 2 s,
    // when the opacity has reached 0.
    damage->runAction(Sequence::create(FadeTo::create(2.0f, 0), CallFunc::create([this, damage] {
                                           targetDone(Spray, damage, damages_.data(), damages_.size());
                                       }),
                                       nullptr));
}

void CarRepairLevel3::torchScratch(int i) {
    parkArrows();
    Sprite* scratch = scratches_[size_t(i)];
    Sprite* torch = useTool(Torch);
    scratch->setOpacity(kBusy);
    torch->setPosition(scratch->getPosition() + Vec2(150, -200));
    // Lasts as long as the scratch's fade, so the torch travels 150 units while the scratch
    // disappears.
    torch->runAction(MoveBy::create(2.0f, Vec2(150, 0)));
    HoldTouchOFF(kHold);
    scratch->runAction(Sequence::create(FadeTo::create(2.0f, 0), CallFunc::create([this, scratch] {
                                            targetDone(Torch, scratch, scratches_.data(), scratches_.size());
                                        }),
                                        nullptr));
}

// ---- the towel ----

void CarRepairLevel3::polish() {
    Sprite* towel = useTool(Towel);
    // Leaving the body stops the towel's timer, so kPolishSeconds must pass in one unbroken rub;
    // coming back starts it from zero.
    if (polishDone() || !kit::boxesMeet(towel, car_.part(kit::CarPart::Body))) {
        towel->stopAllActions();
        return;
    }
    parkArrows();
    // The panel picture serves as a clock: its delay shows nothing, but while it runs the rub
    // sound is not restarted. Any other action on this sprite would hold the sound back too.
    if (panelPicture_->getNumberOfRunningActions() == 0) {
        panelPicture_->runAction(DelayTime::create(kRubEvery));
        playSFX("Towel Rub.mp3");
    }
    // A running action means the timer is already on; starting another with further moves would
    // call finish() more than once.
    if (towel->getNumberOfRunningActions() == 0) {
        towel->runAction(Sequence::create(DelayTime::create(kPolishSeconds),
                                          CallFunc::create([this] { finish(); }), nullptr));
    }
}

void CarRepairLevel3::finish() {
    // Set first, so later moves and arrows treat the polish as done.
    useTool(Pump)->setTag(kPolished);
    endLevelWithPanel(panel_);
}
