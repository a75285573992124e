/*
 * Runs a car wash in which finishing one step lights the icon of the next. A move of the held tool
 * reaches toolMoved(), which treats the markers under the tool or times the dryer; the tapped
 * machine plays a timed sequence instead. The same markers serve the shower, the soap and both
 * wipes, so endMarkerStep() clears their tags between steps. Waits run as actions on the
 * background, and onTouchesBegan() picks no tool while one is running there.
 */
#include "game/scenes/car/CarWashLevel2.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"

using namespace eng;

namespace {

// The wash steps: icon and use tool, icon scale, loop sound.
struct StepRow {
    const char* icon;
    const char* use;
    float iconScale;
    // Null for a step that starts no loop when picked; the machine starts its own later, in
    // runMachine().
    const char* loop;
};
// Indexed by Tool, so the rows must keep the order of the enum.
const StepRow kSteps[CarWashLevel2::ToolCount] = {
    {"CW_UseTool1.png", "CW_UseTool1.png", 0.5f, "Shower.mp3"},
    {"CW_UseTool2.png", "CW_UseTool2.png", 1.0f, "soap rub.mp3"},
    {"CW_UseTool3.png", "CW_UseTool3.png", 1.0f, nullptr},
    {"CW_PanelTool4.png", "CW_UseTool4.png", 0.6f, nullptr},
    {"CW_UseTool5.png", "CW_UseTool5.png", 0.6f, nullptr},
    {"CW_UseTool6.png", "CW_UseTool6.png", 0.6f, "blower.mp3"},
};
constexpr float kIconY[2] = {668, 924};
const Vec2 kPanelPicture[2] = {{512, 668}, {384, 924}};
constexpr int kPanelZ = 8;
constexpr uint8_t kUsed = 100;

// The car, the same in both orientations.
const Vec2 kBody{524, 204};
const Vec2 kTyres[2] = {{285, 113}, {738, 113}};
const Vec2 kDirt[4] = {{502, 145}, {613, 12}, {256, 275}, {485, 170}};
const Vec2 kMud{505.24f, 222};
const Vec2 kFoam{522, 204};

// The first and the last marker share a point.
const Vec2 kMarkerPoints[CarWashLevel2::kMarkers] = {
    {411, 122}, {200, 236}, {294, 230}, {392, 240}, {484, 218}, {583, 218}, {669, 225},
    {764, 234}, {834, 180}, {876, 111}, {183, 157}, {399, 173}, {440, 125}, {528, 139},
    {611, 144}, {409, 336}, {332, 250}, {538, 228}, {795, 213}, {582, 127}, {507, 119},
    {614, 218}, {260, 253}, {696, 228}, {441, 231}, {380, 196}, {637, 177}, {230, 215},
    {602, 117}, {725, 229}, {782, 212}, {172, 114}, {364, 203}, {411, 122}};
constexpr int kMarkerZ = 2;

// Hit rectangles of the marker steps.
const Size kShowerRect{150, 50};
const Size kSoapRect{50, 50};
const Size kWipeRect{100, 100};

// The shower's dirt layer loses this much for each marker it wets.
constexpr int kShowerWash = 6;
// The lowest opacity from which a wash is still subtracted; below it the layer goes straight to 0.
constexpr int kShowerFloor = 16;

const Vec2 kParticleFromTool{40, 70};
const Vec2 kSoapFromTouch{0, 100};

// In the machine's own coordinates, since the curtain is its child and travels with it.
const Vec2 kCurtain{199, 251};

}  // namespace

// Left of the screen; the drive of 1500 in runMachine() takes the machine from x -947 to 553, and
// the drive back returns it here.
const Vec2 CarWashLevel2::kMachineWaits{-947, 200};

CarWashLevel2::CarWashLevel2() : CarToolFrame(FrameScene::CarWashLevel2) {}

Scene* CarWashLevel2::createScene() { return game::createSceneWithLayer<CarWashLevel2>(); }

// No range check: i must lie from 0 to kMarkers - 1.
const Vec2& CarWashLevel2::markerPoint(int i) const { return kMarkerPoints[i]; }

bool CarWashLevel2::init() {
    if (!buildToolFrame()) return false;
    // createAll() and createPanel() must both have run before a touch is handled, because
    // hideIndication() uses the emitters and the panel picture without a null check.
    createAll();
    createPanel();
    finishBuild();
    return true;
}

void CarWashLevel2::createAll() {
    body_ = createSprite(this, "CV_UseItem_1_1.png", kBody, 0, 1, 1);
    for (size_t i = 0; i < 2; ++i) tyres_[i] = createSprite(this, "CW_Tyre.png", kTyres[i], 0, 1, 1);
    for (size_t i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "CW_Dirt_0%d.png", int(i) + 1);
        dirt_[i] = createSprite(this, name, kDirt[i], 0, 1, 1);
    }
    dirt_[1]->setRotation(-90);
    mud_ = createSprite(this, "CW_Dirt.png", kMud, 0, 1, 1);
    foam_ = createSprite(this, "CW_PurpleFoam.png", kFoam, 0, 1, 1);
    foam_->setOpacity(0);
    for (int i = 0; i < kMarkers; ++i) {
        Sprite* marker = createSprite(this, "CW_Bubble.png", kMarkerPoints[i], kMarkerZ, 1, 1);
        // Markers start unseen but already count for the hit test, which looks at their box and
        // tag and not at their opacity.
        marker->setOpacity(0);
        markers_[size_t(i)] = marker;
    }
    // Builds an emitter that stays idle until onTouchesBegan() resets it for the tool that uses
    // it.
    auto stopped = [this](const char* file, int z) {
        ParticleSystem* system = ParticleSystemQuad::create(file);
        addChild(system, z);
        system->stopSystem();
        return system;
    };
    soap_ = stopped("soapBubbles.plist", 10);
    steam_ = stopped("steam.plist", 10);
    shower_ = stopped("showerParticles.plist", 11);
    shower_->setStartSize(10);
    shower_->setAngleVar(70);
    shower_->setSpeedVar(100);
    shower_->setScaleX(-1);
    shower_->setGravity(Vec2(-500, -500));
    shower_->setPosVar(Vec2(20, 20));
}

void CarWashLevel2::createPanel() {
    const int row = isLandscapeDesign() ? 0 : 1;
    panel_ = Layer::create();
    addChild(panel_);
    panelPicture_ = createSprite(panel_, "Panel.png", kPanelPicture[row], 0, 1, 1);
    for (int i = 0; i < ToolCount; ++i) {
        const StepRow& step = kSteps[i];
        // Homes run from x 200 for the shower to 800 for the dryer, 120 apart.
        const Vec2 home(200.0f + 120.0f * float(i), kIconY[row]);
        if (i == Machine) {
            addTapTool(panel_, step.icon, step.use, home, kPanelZ, [this] { runMachine(); });
        } else {
            addTool(panel_, step.icon, step.use, home, kPanelZ, Vec2());
        }
        icon(i)->setScale(step.iconScale);
        // Only an icon at 255 can be picked, so the shower is the one possible start and the
        // others wait for offerTool().
        icon(i)->setOpacity(i == Shower ? kOffered : kWaiting);
    }
    icon(Machine)->setRotation(-45);
    Sprite* machine = useTool(Machine);
    machine->setScale(1.0f, 0.6f);
    // Replaces the common parking point: the machine's drives are relative moves and need this
    // exact start.
    machine->setPosition(kMachineWaits);
    curtain_ = createSprite(machine, "CW_CurtainAnimaiton_01.png", kCurtain, 0, 1.0f, 1.4f);
}

Rect CarWashLevel2::hitRect() const {
    const int held = heldTool();
    const Vec2 at = held >= 0 ? useTool(held)->getPosition() : Vec2();
    const Size size = held == Shower ? kShowerRect : held == Soap ? kSoapRect : kWipeRect;
    // The tool's position is the corner and not the centre: a shower at (300, 200) wets x 300 to
    // 450 and y 200 to 250. An empty hand gives a wipe-sized rectangle at the origin.
    return Rect(at.x, at.y, size.width, size.height);
}

void CarWashLevel2::hideIndication() {
    shower_->stopSystem();
    soap_->stopSystem();
    steam_->stopSystem();
    panelPicture_->stopAllActions();
}

// ---- touches ----

bool CarWashLevel2::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // The background carries the waits before the next icon lights.
    if (getBackground() && getBackground()->getNumberOfRunningActions() > 0) return true;
    // The machine is tapped: it leaves the hand empty.
    const int i = pickTool(touch);
    // -1 stands both for a touch that hit no lit icon and for the machine, whose tap has already
    // run runMachine().
    if (i < 0) return true;
    if (kSteps[i].loop) toolLoop_.start(kSteps[i].loop);
    if (i == Shower) shower_->resetSystem();
    if (i == Soap) soap_->resetSystem();
    if (i == Dryer) steam_->resetSystem();
    return true;
}

void CarWashLevel2::toolMoved(int held) {
    const Vec2 tool = useTool(held)->getPosition();
    // All three emitters follow, whichever tool is held; only the one started at the pick is
    // emitting.
    shower_->setPosition(tool + kParticleFromTool);
    soap_->setPosition(touchPoint() + kSoapFromTouch);
    steam_->setPosition(tool + kParticleFromTool);
    if (held == Dryer) return dryerContact();
    if (held == Shower || held == Soap || held == FirstWipe || held == SecondWipe) treatMarkers();
}

// ---- the marker steps ----

void CarWashLevel2::treatMarkers() {
    const Rect rect = hitRect();
    // One move can treat several markers. The tag keeps a marker that is already done from being
    // treated again while the tool stays over it.
    for (Sprite* marker : markers_) {
        if (marker->getTag() != kTreated && marker->getBoundingBox().intersectsRect(rect)) treat(marker);
    }
    // The step ends on the move that treats the last marker, and a single untreated one keeps it
    // open.
    for (const Sprite* marker : markers_) {
        if (marker->getTag() != kTreated) return;
    }
    endMarkerStep();
}

void CarWashLevel2::treat(Sprite* marker) {
    // The marker comes from markers_, so the search finds it, and its index also gives its place
    // in kMarkerPoints.
    size_t index = 0;
    while (index < markers_.size() && markers_[index] != marker) ++index;
    const Vec2 home = kMarkerPoints[index];
    if (heldTool() == Shower) {
        marker->stopAllActions();
        marker->setTexture("CW_Water-Drop.png");
        marker->setTag(kTreated);
        marker->setPosition(home);
        marker->setOpacity(255);
        // Each round falls 5 twice and jumps back 10, so the drop returns to its start and does
        // not wander down the car.
        marker->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(ScaleTo::create(1.0f, 1.0f), MoveBy::create(1.0f, Vec2(0, -5)), nullptr),
            Spawn::create(ScaleTo::create(1.0f, 0.0f), MoveBy::create(1.0f, Vec2(0, -5)), nullptr),
            MoveBy::create(0.0f, Vec2(0, 10)), nullptr)));
        Sprite* dirt = dirt_[0];
        // From 255, the 34 markers take off 204 and leave 51. The floor check keeps the 8-bit
        // value from wrapping below 0.
        dirt->setOpacity(dirt->getOpacity() >= kShowerFloor ? uint8_t(dirt->getOpacity() - kShowerWash) : 0);
        return;
    }
    if (heldTool() == Soap) {
        marker->stopAllActions();
        marker->setTexture("CW_Bubble.png");
        marker->setTag(kTreated);
        // A shower drop may have been stopped in mid-fall, so the bubble is put back on its point.
        marker->setPosition(home);
        marker->setOpacity(255);
        const float up = 0.3f + 0.5f * random0To1();
        const float down = 0.3f + 0.5f * random0To1();
        marker->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(up, 1.1f), ScaleTo::create(down, 1.0f), nullptr)));
        return;
    }
    // A wipe: the rub sounds at most once every 0.6 s.
    if (panelPicture_->getNumberOfRunningActions() == 0) {
        // The delay does nothing but run: while it does, the check above mutes further rubs. It
        // sits on the panel picture because the markers' own actions are stopped below.
        panelPicture_->runAction(DelayTime::create(kRubEvery));
        playSFX("Towel Rub.mp3");
    }
    marker->setTag(kTreated);
    marker->stopAllActions();
    // Hidden by scale, with the opacity left alone, so that the machine's drops can grow from 0
    // again.
    marker->setScale(0.0f);
}

void CarWashLevel2::endMarkerStep() {
    const int step = heldTool();
    // Clears the tags for the next step, which works on the same markers; their pictures and
    // animations stay until that step reaches them.
    for (Sprite* marker : markers_) marker->setTag(-1);
    if (step == Soap) {
        dirt_[1]->setOpacity(0);
        foam_->setOpacity(255);
    }
    const bool wipe = step == FirstWipe || step == SecondWipe;
    if (wipe) {
        panelPicture_->stopAllActions();
        dirt_[2]->setOpacity(0);
    }
    playSFX("");
    toolLoop_.stop();
    setParticle(this, designCentre(), false);
    Sprite* background = getBackground();
    // The step is captured by value because after the shower or the soap the hand is already empty
    // when this runs. A wipe stays in the hand until then.
    background->runAction(Sequence::create(DelayTime::create(wipe ? 0.2f : 0.6f),
                                           CallFunc::create([this, step] {
                                               if (step == Shower) {
                                                   icon(Shower)->stopAllActions();
                                                   icon(Shower)->setOpacity(kUsed);
                                                   offerTool(Soap);
                                               } else if (step == Soap) {
                                                   offerTool(FirstWipe);
                                               } else {
                                                   offerTool(step == FirstWipe ? Machine : Dryer);
                                                   // The release lets the wipe's icon show again, so
                                                   // the icons are stopped and dimmed after it. Both
                                                   // wipes are dimmed each time; the second is lit
                                                   // again when the machine has left.
                                                   toolTouchEnd();
                                                   for (const int w : {int(FirstWipe), int(SecondWipe)}) {
                                                       icon(w)->stopAllActions();
                                                       icon(w)->setOpacity(kUsed);
                                                   }
                                               }
                                           }),
                                           nullptr));
    if (!wipe) toolTouchEnd();
    if (step == Soap) {
        icon(Soap)->stopAllActions();
        icon(Soap)->setOpacity(kUsed);
    }
    HoldTouchOFF(1.0f);
}

// ---- the wash machine ----

void CarWashLevel2::runMachine() {
    Sprite* machine = useTool(Machine);
    HoldTouchOFF(4.0f);
    if (machine->getNumberOfRunningActions() == 0) machine->runAction(MoveBy::create(1.0f, Vec2(1500, 0)));
    // Below 255 the icon can't be picked, so a second tap does not start the machine again.
    icon(Machine)->setOpacity(kWaiting);
    // toolTouchEnd() stops the loop even for an empty hand, so the lift of the tapping finger
    // could cut a loop started at the tap itself.
    getBackground()->runAction(Sequence::create(
        DelayTime::create(1.5f), CallFunc::create([this] { toolLoop_.start("Towel Rub.mp3"); }), nullptr));
    mud_->runAction(Sequence::create(
        DelayTime::create(2.0f), CallFunc::create([this] {
            // Counted from the tap, the foam fades from 2 s to 4 s and the last dirt layer from 2
            // s to 4.5 s.
            foam_->runAction(FadeTo::create(2.0f, 0));
            for (Sprite* marker : markers_) {
                marker->setTexture("CW_Water-Drop.png");
                // Each drop gets its own pace, 0.6 to 1 s for each half of its fall, so the drops
                // do not move in step.
                const float x = 0.6f + 0.4f * random0To1();
                marker->runAction(RepeatForever::create(Sequence::create(
                    Spawn::create(ScaleTo::create(x, 1.0f), MoveBy::create(x, Vec2(0, -10)), nullptr),
                    Spawn::create(ScaleTo::create(x, 0.0f), MoveBy::create(x, Vec2(0, -10)), nullptr),
                    MoveBy::create(0.0f, Vec2(0, 20)), nullptr)));
            }
            dirt_[3]->runAction(FadeTo::create(2.5f, 0));
        }),
        // The fades above run on their own sprites: the overlay does not wait
        // for dirt layer 4 and is gone 3 s after the tap.
        FadeTo::create(1.0f, 0), nullptr));
    // Runs beside the drive-in above; the first delay of 1 s lasts as long as that drive, so the
    // frames change once the machine has arrived. The second wipe is offered only after it has
    // driven off.
    machine->runAction(Sequence::create(
        DelayTime::create(1.0f),
        Animate::create(Animation::createWithFiles({"CW_UseTool4_1.png", "CW_UseTool4.png"}, 0.2f, 9)),
        DelayTime::create(0.5f), MoveBy::create(1.0f, Vec2(-1500, 0)), CallFunc::create([this] {
            toolLoop_.stop();
            setParticle(this, designCentre(), false);
            offerTool(SecondWipe);
        }),
        nullptr));
    // Two sequences run side by side on the curtain, one moving it there and back by 800, the
    // other changing its picture. Both wait 1.3 s, until the machine stands still.
    curtain_->runAction(Sequence::create(DelayTime::create(1.3f), MoveBy::create(2.0f, Vec2(800, 0)),
                                         MoveBy::create(2.0f, Vec2(-800, 0)), nullptr));
    curtain_->runAction(Sequence::create(
        DelayTime::create(1.3f),
        Animate::create(Animation::createWithFiles(
            {"CW_CurtainAnimaiton_02.png", "CW_CurtainAnimaiton_03.png"}, 0.2f, 9)),
        CallFunc::create([this] { curtain_->setTexture("CW_CurtainAnimaiton_01.png"); }), nullptr));
    HoldTouchOFF(3.0f);
}

// ---- the dryer ----

void CarWashLevel2::dryerContact() {
    Sprite* dryer = useTool(Dryer);
    if (!kit::boxesMeet(dryer, body_)) {
        // Losing contact throws the time away: 3 s on the car, a slip off it and a return mean
        // another full 4 s. Contact is tested on moves only, so a finger resting on the car lets
        // the time run on.
        dryer->stopAllActions();
        return;
    }
    // A running action means the count has begun; without this test each move would add another
    // finish().
    if (dryer->getNumberOfRunningActions() == 0) {
        dryer->runAction(Sequence::create(DelayTime::create(kDryerSeconds),
                                          CallFunc::create([this] { finish(); }), nullptr));
    }
}

void CarWashLevel2::finish() {
    playSFX("");
    steam_->stopSystem();
    toolLoop_.stop();
    // The dryer is still in the hand here, which lets endLevelWithPanel() park it and dim its
    // icon.
    endLevelWithPanel(panel_);
}
