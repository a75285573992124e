/*
 * Runs the engine bench through its stages: five worked with a tool from the panel, three solved
 * in pop-ups, then the screws once more to close the bonnet. The stage is kept in the panel's tag
 * and moved on by setPanel(). In a tool stage control runs from a touch on the lit icon through
 * pickTool(), dragTool() and tryHit() to startHit(), which plays the work, sends the tool home and
 * has checkStageDone() time the next stage. A target's opacity tells whether it is still to do,
 * and any action running on the panel makes new touches be ignored, so opacities and durations are
 * part of the logic.
 */
#include "game/scenes/car/EngineView.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/car/Engine_CableJoint.h"
#include "game/scenes/car/Engine_LightRepair.h"
#include "game/scenes/car/Engine_PipeRepair.h"

using namespace eng;

namespace {

// ---- the bench ----
constexpr const char* kBackground = "EV_Bg.png";
struct Placed {
    const char* picture;
    Vec2 at;
};
const Placed kEngine{"EV_Engine.png", {526, 387}};
const Placed kBenchPipe{"EV_PR_Pipe.png", {491, 362}};
constexpr float kPipeScale = 0.8f;
const Placed kHarness{"EV_Wire.png", {544, 450}};
const Placed kBonnet{"EV_Bonet.png", {800, 515}};
constexpr int kBonnetZ = 2;
// The bonnet leaves after the first pass and comes back for the refit.
const Vec2 kBonnetAway(1000, 0);
constexpr float kBonnetMoveSeconds = 1.0f;
// Longer than the 1.0 s screw turn, so the last screw has come out before the bonnet starts to
// move.
constexpr float kBonnetLeaveDelay = 1.2f;

constexpr const char* kScrewIn = "EV_BonetScroo_0.png";
constexpr const char* kScrewOut = "EV_BonetScroo_1.png";
// In the bonnet's own space, because the screws are its children; screwPoint() turns them into
// layer points.
const Vec2 kScrewAt[EngineView::kScrewCount] = {{61.5f, 186},  {158.5f, 188}, {112.5f, 129},
                                                {219.5f, 130}, {71.5f, 71},   {162.5f, 72}};
// An unscrewed screw stands out of its hole.
const Vec2 kScrewOutBy(-15, 15);

const Vec2 kDentAt[EngineView::kDentCount] = {{497, 396}, {166, 491}, {80, 498},  {569, 398}, {625, 498},
                                              {928, 392}, {230, 373}, {325, 359}, {288, 483}};
const Vec2 kWeldAt[EngineView::kWeldCount] = {{553, 512}, {290, 429}, {553, 356}};
constexpr const char* kBrushSpotPicture = "EV_BrushDirt.png";
const Vec2 kBrushSpotAt[EngineView::kBrushSpotCount] = {{105, 629}, {464, 669}, {967, 488}};
const float kBrushSpotRotation[EngineView::kBrushSpotCount] = {0, 120, 240};
const Placed kWaterCap{"EV_WaterCap.png", {211, 461}};

const Placed kWires[2] = {{"EV_Wire_1_0.png", {788, 474}}, {"EV_Wire_2_0.png", {814, 459}}};
const char* const kWiresRepaired[2] = {"EV_Wire_1_1.png", "EV_Wire_2_1.png"};
constexpr int kWireZ = 1;
constexpr const char* kCrackPicture = "EV_Pipe_Crack.png";
const Vec2 kCrackAt[2] = {{414, 255}, {603, 259}};
constexpr const char* kLightPicture = "EV_Light.png";
constexpr const char* kLightCrackPicture = "EV_Light_Crack.png";
const Vec2 kLightAt[2] = {{23, 280}, {1028, 282}};
constexpr float kLightCrackTurnFrom = 50.0f;
constexpr float kLightCrackTurnSpan = 250.0f;
// The bench's parts change under the pop-up's dark overlay.
constexpr float kRepairShowsAfter = 2.0f;

constexpr const char* kArrowPicture = "Arrow.png";
constexpr int kArrowZ = 5;
constexpr float kArrowJumpHeight = 25.0f;
constexpr float kArrowJumpSeconds = 1.0f;
const Vec2 kCableEnds[4] = {{718.34f, 519.31f}, {774.68f, 552.56f}, {801.72f, 442.18f}, {809.75f, 527.29f}};
const Vec2 kArrowOverCrack(0, 50);

// ---- the tool panel ----
constexpr const char* kPanelPicture = "Panel.png";
constexpr int kPanelZ = 5;
constexpr float kPanelAboveLandscape = 1268.0f;
constexpr float kPanelAbovePortrait = 1524.0f;
constexpr float kPanelY = 80.0f;
constexpr float kPanelDropDelay = 1.0f;
constexpr float kPanelMoveSeconds = 1.0f;
constexpr float kPanelDropPeriod = 1.0f;
constexpr float kPanelBackPeriod = 0.3f;
constexpr float kPanelOutLandscape = -988.0f;
constexpr float kPanelOutPortrait = -1116.0f;
constexpr float kPanelLastOutX = -425.0f;  // minus the edge offset

// The icon's opacity is its state: 150 is not this tool's turn, 255 can be picked, 0 leaves the
// place on the panel empty while the tool is out.
constexpr uint8_t kIconWaiting = 150;
constexpr uint8_t kIconReady = 255;
constexpr uint8_t kIconInHand = 0;
constexpr int kIconZ = 2;
constexpr float kIconScale = 0.8f;
// One tool's geometry. The offsets are added to layer points, except iconAt, which lies on the
// panel.
struct ToolRow {
    Vec2 iconAt;        // on the panel
    float iconTurn;     // degrees
    Vec2 anchor;        // of the use tool
    Vec2 fingerToTool;  // where the tool rides from the finger
    Vec2 probe;         // the point its hit test looks at, from the tool
    Vec2 snap;          // where it works, from the target
};
// Probe and snap belong together. The hammer snaps by (65, 30), so for the dent at (497, 396) it
// stands at (562, 426) and its probe, 65 to the left, is at (497, 426), right over the dent.
// Changing one without the other shifts the tool away from the spot it seems to strike.
const ToolRow kTools[EngineView::kToolCount] = {
    {{120, 99}, -45, {0.43f, 0.91f}, {0, 200}, {0, 0}, {0, 0}},     // screwdriver
    {{250, 99}, 0, {0.5f, 0.5f}, {0, 50}, {-65, 0}, {65, 30}},      // hammer
    {{380, 99}, 0, {0.5f, 0.5f}, {0, 50}, {-90, 46}, {90, -55}},    // welding torch
    {{510, 99}, -30, {0.5f, 0.5f}, {0, 50}, {-60, 80}, {20, -80}},  // brush
    {{660, 99}, 0, {0.06f, 0.95f}, {-70, 180}, {0, 0}, {5, 60}},    // water can
};
constexpr int kToolZ = 10;
constexpr const char* kFlamePicture = "EV_UseTool_3_Fire.png";
const Vec2 kFlameAt(14.87f, 170.21f);
const Vec2 kFlameAnchor(0.927f, 0.629f);
constexpr float kFlameFlicker = 0.1f;

// Indexes kTools, icons_ and tools_ alike. A tool's stage is its index plus one, which setPanel()
// and onTouchesBegan() both rely on.
enum ToolIndex { kScrewdriver = 0, kHammer = 1, kTorch = 2, kBrush = 3, kWaterCan = 4 };

// ---- the work ----
constexpr float kScrewReach = 15.0f;  // the screwdriver works a screw this close
const Vec2 kRefitSnap(-3, 6);
constexpr float kScrewTurnSeconds = 1.0f;
constexpr float kHammerTurn = -40.0f;
constexpr float kHammerDownSeconds = 0.1f;
constexpr float kHammerBackSeconds = 0.4f;
constexpr float kStrokeSeconds = 0.5f;
const Vec2 kStrokeBy(50, 0);
constexpr float kPourTurn = -90.0f;
constexpr float kPourSeconds = 0.9f;
constexpr float kPourBackSeconds = 0.1f;
constexpr int kTwoHitUpper = 199;  // above it a blow takes 127, else the rest
constexpr int kTwoHitStep = 127;

constexpr float kHomeSeconds = 0.4f;
// Each tool's work lasts 1.0 s and the trip home 0.4 s, so the tool is parked at 1.4 s, just when
// its icon returns, and new touches count again at 1.5 s. Lengthening any work step means moving
// these three times along with it.
constexpr float kBusyAfterHit = 1.5f;
constexpr float kBusyAfterDrag = 0.5f;
constexpr float kIconBackAfterHit = 1.4f;
constexpr float kIconBackAfterDrag = 0.4f;
constexpr float kNextStageAfter = 1.5f;

constexpr const char* kScrewSound = "screw pull from tyre.mp3";
constexpr const char* kHammerSound = "hammer.mp3";
constexpr const char* kTorchLoop = "gas welding.mp3";
constexpr const char* kBrushLoop = "painting sound.mp3";
constexpr const char* kWaterLoop = "Fuel_Filling.mp3";

constexpr const char* kPourPicture = "EV_UseTool_5_Water_1.png";
const char* const kPourFrames[] = {"EV_UseTool_5_Water_1.png", "EV_UseTool_5_Water_2.png"};
const Vec2 kPourAtCap(4, 36);
constexpr float kPourFrameSeconds = 0.1f;
// Two frames of 0.1 s, four times over: the water runs for 0.8 s, within the 0.9 s tilt of the
// can.
constexpr unsigned kPourLoops = 4;
constexpr float kCapHidesAfter = 1.2f;

// The tool's trip home is tagged, so a tool picked again on its way home
// stops flying instead of landing parked under the finger.
constexpr int kHomeTripTag = 0x4554;

Sprite* addSprite(Node* parent, const std::string& picture, const Vec2& at, int z) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// The point must be in the space of the node's parent, as the bounding box is: layer space for
// parts of the bench, panel space for icons.
bool holds(const Node* node, const Vec2& point) { return node->getBoundingBox().containsPoint(point); }

// Elastic-out swings around the goal on arrival, elastic-in around the start on leaving; a smaller
// period makes the swings quicker.
ActionInterval* panelMove(const Vec2& to, float period, bool in) {
    MoveTo* move = MoveTo::create(kPanelMoveSeconds, to);
    if (in) return EaseElasticIn::create(move, period);
    return EaseElasticOut::create(move, period);
}

float panelCentreX() { return isLandscapeDesign() ? 512.0f : 384.0f; }

}  // namespace

EngineView::EngineView() : LevelFrame(FrameScene::EngineView) {}

Scene* EngineView::createScene() { return game::createSceneWithLayer<EngineView>(); }

EngineView* EngineView::create() { return game::createLayer<EngineView>(); }

bool EngineView::init() {
    if (!buildFrame(kBackground)) return false;
    createBench();
    createPanel();
    heldTool_ = kNoTool;
    finishBuild();
    return true;
}

void EngineView::createBench() {
    addSprite(this, kEngine.picture, kEngine.at, 0);
    Sprite* pipe = addSprite(this, kBenchPipe.picture, kBenchPipe.at, 0);
    pipe->setScale(kPipeScale);
    addSprite(this, kHarness.picture, kHarness.at, 0);
    // Above the wires and the dirt in drawing order. The screws hang on it, so they leave and come
    // back with it.
    bonnet_ = addSprite(this, kBonnet.picture, kBonnet.at, kBonnetZ);
    for (int i = 0; i < kScrewCount; ++i) screws_[i] = addSprite(bonnet_, kScrewIn, kScrewAt[i], 0);
    for (int i = 0; i < kDentCount; ++i) {
        dents_[i] = addSprite(this, "EV_HammerDirt" + std::to_string(i + 1) + ".png", kDentAt[i], 0);
    }
    for (int i = 0; i < kWeldCount; ++i) {
        welds_[i] = addSprite(this, "EV_WeldingDirt_" + std::to_string(i + 1) + ".png", kWeldAt[i], 0);
    }
    for (int i = 0; i < kBrushSpotCount; ++i) {
        brushSpots_[i] = addSprite(this, kBrushSpotPicture, kBrushSpotAt[i], 0);
        brushSpots_[i]->setRotation(kBrushSpotRotation[i]);
    }
    waterCap_ = addSprite(this, kWaterCap.picture, kWaterCap.at, 0);
    // Hidden until setPanel(kWater) raises it to 255, the value tryHit() asks for before the can
    // may pour.
    waterCap_->setOpacity(0);
    for (int i = 0; i < 2; ++i) wires_[i] = addSprite(this, kWires[i].picture, kWires[i].at, kWireZ);
    for (int i = 0; i < 2; ++i) {
        cracks_[i] = addSprite(this, kCrackPicture, kCrackAt[i], 0);
        lights_[i] = addSprite(this, kLightPicture, kLightAt[i], 0);
        const Size size = lights_[i]->getContentSize();
        Sprite* crack = addSprite(lights_[i], kLightCrackPicture, Vec2(size.width / 2, size.height / 2), 0);
        // The random number is scaled to a share of 0 to 1: a share of 0.5 gives 50 + 125 = 175
        // degrees, and the angle stays between 50 and 300.
        crack->setRotation(kLightCrackTurnFrom +
                           float(double(randomU32()) / 4294967296.0) * kLightCrackTurnSpan);
    }
    cracks_[1]->setFlippedX(true);
    lights_[1]->setFlippedX(true);
    for (Sprite*& arrow : arrows_) {
        arrow = addSprite(this, kArrowPicture, kParked, kArrowZ);
        // Anchored at the middle of its lower edge, so that edge, not the arrow's centre, stands
        // on the marked point.
        arrow->setAnchorPoint(Vec2(0.5f, 0.0f));
    }
}

void EngineView::createPanel() {
    const bool landscape = isLandscapeDesign();
    panel_ = addSprite(this, kPanelPicture,
                       Vec2(panelCentreX(), landscape ? kPanelAboveLandscape : kPanelAbovePortrait), kPanelZ);
    // Not a working stage: touches find nothing to do until the drop has ended and its callback
    // sets kScrews.
    panel_->setTag(kDropping);
    for (int i = 0; i < kToolCount; ++i) {
        const std::string picture = "EV_UseTool_" + std::to_string(i + 1) + ".png";
        icons_[i] = addSprite(panel_, picture, kTools[i].iconAt, kIconZ);
        icons_[i]->setScale(kIconScale);
        icons_[i]->setOpacity(kIconWaiting);
        icons_[i]->setRotation(kTools[i].iconTurn);
        // The usable tool is a child of the layer, not of the panel, so it moves in the same space
        // as the finger and is drawn above the panel. The icon with the same picture stays behind
        // on the panel.
        tools_[i] = addSprite(this, picture, kParked, kToolZ);
        tools_[i]->setAnchorPoint(kTools[i].anchor);
    }
    Sprite* flame = addSprite(tools_[kTorch], kFlamePicture, kFlameAt, -1);
    flame->setAnchorPoint(kFlameAnchor);
    flame->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kFlameFlicker, 0.9f),
                                                            ScaleTo::create(kFlameFlicker, 1.0f), nullptr)));
    panel_->runAction(Sequence::create(DelayTime::create(kPanelDropDelay),
                                       panelMove(Vec2(panelCentreX(), kPanelY), kPanelDropPeriod, false),
                                       CallFunc::create([this] { setPanel(kScrews); }), nullptr));
}

// ---- stages ----

int EngineView::stage() const { return panel_ ? panel_->getTag() : kDropping; }

// The second pass over the screws is marked on the screwdriver's icon, since both passes share the
// stage kScrews. The tag is set once, when the bonnet leaves, and stays.
bool EngineView::isRefit() const { return icons_[0] && icons_[0]->getTag() == kRefitTag; }

// Enters a stage. All icons are dimmed first, so at most one is lit: kScrews lights icon 0, kWater
// icon 4, and the pop-up stages none. The tag is written before showIndication(), which reads it
// back through stage().
void EngineView::setPanel(int stage) {
    for (Sprite* icon : icons_) icon->setOpacity(kIconWaiting);
    panel_->setTag(stage);
    if (stage >= kScrews && stage <= kWater) {
        icons_[size_t(stage - 1)]->setOpacity(kIconReady);
        if (stage == kWater) waterCap_->setOpacity(255);
        // The second time round the panel returns from outside and the bonnet makes its earlier
        // move backwards, (-1000, 0), landing where it began. Both rest on the first pass having
        // moved it exactly once.
        if (stage == kScrews && isRefit()) {
            panel_->runAction(panelMove(Vec2(panelCentreX(), kPanelY), kPanelBackPeriod, false));
            bonnet_->runAction(MoveBy::create(kBonnetMoveSeconds, Vec2(-kBonnetAway.x, -kBonnetAway.y)));
        }
        return;
    }
    if (stage >= kCables && stage <= kLights) {
        // Only a panel still in view slides out. At kCables it stands at x 512 or 384; for the
        // later pop-up stages it is already far to the left and is left alone.
        if (panel_->getPositionX() > -phonePosChange) {
            const float out = isLandscapeDesign() ? kPanelOutLandscape : kPanelOutPortrait;
            panel_->runAction(panelMove(Vec2(out, kPanelY), kPanelDropPeriod, true));
        }
        showIndication();
        return;
    }
    if (stage == kFinished) runFinishSequence();
}

// Marks what is still to do in the current stage, one arrow per target. It moves arrows but parks
// none, so hideIndication() must have run since the last marking or old arrows would stay.
// Finished targets get no mark, and their arrows go on jumping at the parking place.
void EngineView::showIndication() {
    // The arrows are put in place standing still; a jump started over a
    // running one would double its height.
    for (Sprite* arrow : arrows_) arrow->stopAllActions();
    auto mark = [this](int i, const Vec2& at) { arrows_[size_t(i)]->setPosition(at); };
    switch (stage()) {
        case kScrews:
            for (int i = 0; i < kScrewCount; ++i) {
                if (screws_[i]->getOpacity() == 255) mark(i, screwPoint(i));
            }
            break;
        case kDents:
            for (int i = 0; i < kDentCount; ++i) {
                if (dents_[i]->getOpacity() == 255) mark(i, dents_[i]->getPosition());
            }
            break;
        case kWelds:
            for (int i = 0; i < kWeldCount; ++i) {
                if (welds_[i]->getOpacity() == 255) mark(i, welds_[i]->getPosition());
            }
            break;
        case kBrushSpots:
            for (int i = 0; i < kBrushSpotCount; ++i) {
                if (brushSpots_[i]->getOpacity() == 255) mark(i, brushSpots_[i]->getPosition());
            }
            break;
        case kWater:
            mark(0, waterCap_->getPosition());
            break;
        case kCables:
            for (int i = 0; i < 4; ++i) mark(i, kCableEnds[i]);
            break;
        case kPipe:
            for (int i = 0; i < 2; ++i) mark(i, cracks_[size_t(i)]->getPosition() + kArrowOverCrack);
            break;
        case kLights:
            for (int i = 0; i < 2; ++i) mark(i, lights_[size_t(i)]->getPosition());
            break;
        default:
            break;
    }
    for (Sprite* arrow : arrows_) {
        arrow->runAction(
            RepeatForever::create(JumpBy::create(kArrowJumpSeconds, Vec2(0, 0), kArrowJumpHeight, 1)));
    }
}

void EngineView::hideIndication() {
    for (Sprite* arrow : arrows_) {
        arrow->stopAllActions();
        arrow->setPosition(kParked);
    }
}

// ---- points ----

Vec2 EngineView::screwPoint(int i) const {
    // Goes through the bonnet's present transform, so the point is right wherever the bonnet
    // stands.
    const Sprite* screw = screws_[size_t(i)];
    return convertToNodeSpace(bonnet_->convertToWorldSpace(screw->getPosition()));
}

Vec2 EngineView::iconPoint(int i) const {
    return convertToNodeSpace(panel_->convertToWorldSpace(icons_[size_t(i)]->getPosition()));
}

// The inverse of what dragTool() adds: for the screwdriver to stand at (300, 400) the finger must
// be at (300, 200).
Vec2 EngineView::fingerFor(int tool, const Vec2& toolAt) { return toolAt - kTools[tool].fingerToTool; }

// Where the tool's working end is, as opposed to its position: a hammer at (500, 400) strikes at
// (435, 400).
Vec2 EngineView::probeOf(int tool, const Vec2& toolAt) { return toolAt + kTools[tool].probe; }

// ---- touches ----

bool EngineView::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // Covers the panel's own moves as well as the plain delays that startHit() and
    // onTouchesEnded() run on it as a timer.
    if (panel_->getNumberOfRunningActions() > 0) return true;
    const Vec2& p = touchPoint();
    const int now = stage();
    if (now >= kCables && now <= kLights) {
        openPopupAt(p);
        return true;
    }
    // One tool at a time: a second finger cannot take another while the first still holds one.
    if (heldTool_ != kNoTool || now < kScrews || now > kWater) return true;
    const int tool = now - 1;
    Sprite* icon = icons_[size_t(tool)];
    // The touch is in layer space and the icon's box in panel space, hence the way through world
    // space.
    if (icon->getOpacity() == kIconReady && holds(icon, panel_->convertToNodeSpace(convertToWorldSpace(p)))) {
        pickTool(tool);
    }
    return true;
}

// Either of the stage's two parts opens the same pop-up. The stage is not changed here; the pop-up
// hands on the next one when its task is done.
bool EngineView::openPopupAt(const Vec2& p) {
    const int now = stage();
    std::array<Sprite*, 2>& parts = now == kCables ? wires_ : (now == kPipe ? cracks_ : lights_);
    for (Sprite* part : parts) {
        if (!holds(part, p)) continue;
        TapItem();
        Layer* popup = nullptr;
        if (now == kCables) {
            popup = Engine_CableJoint::create();
        } else if (now == kPipe) {
            popup = Engine_PipeRepair::create();
        } else {
            popup = Engine_LightRepair::create();
        }
        hideIndication();
        if (popup) addChild(popup, kPopupZ);
        std::function<void()> repaired;
        if (now == kCables) {
            repaired = [this] {
                for (int i = 0; i < 2; ++i) wires_[size_t(i)]->setTexture(kWiresRepaired[i]);
            };
        } else if (now == kPipe) {
            repaired = [this] {
                for (Sprite* crack : cracks_) crack->setOpacity(0);
            };
        } else {
            repaired = [this] {
                for (Sprite* light : lights_) light->removeAllChildren();
            };
        }
        // The wait equals the 2 s the overlay takes to darken, so the swap happens behind it,
        // while the player is still at the task. The crack on a light is its child, which is why
        // clearing the children repairs it.
        kit::afterCall(part, kRepairShowsAfter, repaired);
        return true;
    }
    return false;
}

void EngineView::pickTool(int tool) {
    TapItem();
    heldTool_ = tool;
    // The torch is heard from the moment it is taken, the brush and the water only once they touch
    // their target. onTouchesEnded() stops the sound if the torch is let go before a hit.
    if (tool == kTorch) toolLoop_.start(kTorchLoop);
    showIndication();
    Sprite* use = tools_[size_t(tool)];
    use->stopActionByTag(kHomeTripTag);
    // Nothing is tested for a hit yet; that starts with the first movement of the finger.
    use->setPosition(touchPoint() + Vec2(0, 50));
    icons_[size_t(tool)]->setOpacity(kIconInHand);
}

void EngineView::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    if (heldTool_ == kNoTool) return;
    dragTool();
}

void EngineView::dragTool() {
    const int tool = heldTool_;
    Sprite* use = tools_[size_t(tool)];
    use->setPosition(touchPoint() + kTools[tool].fingerToTool);
    // A hit clears heldTool_, so later movements of the same finger no longer drag the tool out of
    // its work.
    tryHit(tool);
}

// Looks for the first target that is untouched (opacity 255) and within the tool's reach, and
// starts the work on it. Returns false when there is none, and the tool then stays with the
// finger.
bool EngineView::tryHit(int tool) {
    const Vec2 at = tools_[size_t(tool)]->getPosition();
    const Vec2 probe = probeOf(tool, at);
    const Vec2 snapBy = kTools[tool].snap;
    switch (tool) {
        case kScrewdriver: {
            for (int i = 0; i < kScrewCount; ++i) {
                Sprite* screw = screws_[size_t(i)];
                const Vec2 centre = screwPoint(i);
                // Screws are found by distance, not by box. The limit is strict: an offset of (9,
                // 12) is exactly 15 and misses, (8, 12) is about 14.4 and works.
                if (screw->getOpacity() != 255 || std::hypot(centre.x - at.x, centre.y - at.y) >= kScrewReach)
                    continue;
                // Read once and passed on by value, so the turn and the step at its end agree even
                // if the icon's tag changes in between.
                const bool refit = isRefit();
                playSFX(kScrewSound);
                startHit(tool, screw, refit ? centre + kRefitSnap : centre,
                         Sequence::create(RotateBy::create(kScrewTurnSeconds, refit ? -360.0f : 360.0f),
                                          CallFunc::create([this, screw, refit] { screwStep(screw, refit); }),
                                          nullptr));
                return true;
            }
            return false;
        }
        case kHammer: {
            for (Sprite* dent : dents_) {
                if (dent->getOpacity() != 255 || !holds(dent, probe)) continue;
                auto blow = [this, dent] {
                    playSFX(kHammerSound);
                    hitEffect(dent, false);
                };
                // Builds a fresh set of actions for each blow. The blows land 0.1 s and 0.6 s into
                // the work, and each ends with the hammer upright again.
                auto once = [blow] {
                    return Sequence::create(RotateBy::create(kHammerDownSeconds, kHammerTurn),
                                            CallFunc::create(blow),
                                            RotateTo::create(kHammerBackSeconds, 0.0f), nullptr);
                };
                startHit(tool, dent, dent->getPosition() + snapBy, Sequence::create(once(), once(), nullptr));
                return true;
            }
            return false;
        }
        case kTorch:
        case kBrush: {
            // One reference serves both arrays, which compiles only while there are three welds
            // and three brush spots.
            std::array<Sprite*, 3>& spots = tool == kTorch ? welds_ : brushSpots_;
            for (Sprite* spot : spots) {
                if (spot->getOpacity() != 255 || !holds(spot, probe)) continue;
                if (tool == kBrush) toolLoop_.start(kBrushLoop);
                const Vec2 snap = spot->getPosition() + snapBy;
                // The tool rubs 50 to the right, the spot fades by a step, and the tool jumps back
                // for the next stroke. The hits come at 0.5 s and 1.0 s; the second one clears the
                // spot and ends the loop sound.
                auto stroke = [this, spot, snap] {
                    return Sequence::create(MoveTo::create(kStrokeSeconds, snap + kStrokeBy),
                                            CallFunc::create([this, spot] { hitEffect(spot, true); }),
                                            Place::create(snap), nullptr);
                };
                startHit(tool, spot, snap, Sequence::create(stroke(), stroke(), nullptr));
                return true;
            }
            return false;
        }
        case kWaterCan: {
            if (!holds(waterCap_, at) || waterCap_->getOpacity() != 255) return false;
            toolLoop_.start(kWaterLoop);
            startHit(tool, waterCap_, waterCap_->getPosition() + snapBy,
                     Sequence::create(RotateBy::create(kPourSeconds, kPourTurn),
                                      RotateTo::create(kPourBackSeconds, 0.0f), nullptr));
            pourWater();
            return true;
        }
        default:
            return false;
    }
}

// Takes the tool out of the player's hand and lets it work by itself. The snap comes before the
// actions start, as the turns and strokes are played from there.
void EngineView::startHit(int tool, Sprite* target, const Vec2& snap, FiniteTimeAction* work) {
    // Cleared at once, so that lifting the finger during the work does not send the tool home a
    // second time.
    heldTool_ = kNoTool;
    panel_->runAction(DelayTime::create(kBusyAfterHit));
    hideIndication();
    // 254 looks the same as 255 but means taken: the target cannot be hit again and already counts
    // as done in checkStageDone().
    target->setOpacity(254);
    Sprite* use = tools_[size_t(tool)];
    use->setPosition(snap);
    Action* trip = use->runAction(Sequence::create(work, MoveTo::create(kHomeSeconds, iconPoint(tool)),
                                                   Place::create(kParked), nullptr));
    trip->setTag(kHomeTripTag);
    // The water can's icon comes back with the next stage (pourWater).
    if (tool == kWaterCan) return;
    // Must come before the stage change at 1.5 s. setPanel() then dims this icon; in the other
    // order a tool whose stage is over would be lit again.
    kit::opacityAfter(icons_[size_t(tool)], kIconBackAfterHit, kIconReady);
    checkStageDone(tool);
}

void EngineView::hitEffect(Sprite* target, bool stopsLoop) {
    // Takes two hits. startHit() left the target at 254, the first hit makes it 127, and as that
    // is not above 199 the second makes it 0, with particles. The loop sound stops only then.
    if (target->getOpacity() > kTwoHitUpper) {
        target->setOpacity(uint8_t(target->getOpacity() - kTwoHitStep));
        return;
    }
    target->setOpacity(0);
    setParticle(this, target->getPosition(), false);
    if (stopsLoop) toolLoop_.stop();
}

void EngineView::screwStep(Sprite* screw, bool refit) {
    setParticle(this, convertToNodeSpace(bonnet_->convertToWorldSpace(screw->getPosition())), false);
    // The two branches undo each other: screw 0 goes from (61.5, 186) to (46.5, 201) when loosened
    // and back again in the refit.
    if (refit) {
        screw->setPosition(screw->getPosition() - kScrewOutBy);
        screw->setTexture(kScrewIn);
    } else {
        screw->setPosition(screw->getPosition() + kScrewOutBy);
        screw->setTexture(kScrewOut);
    }
}

void EngineView::pourWater() {
    kit::after(waterCap_, kCapHidesAfter, FadeOut::create(0.0f));
    Sprite* pour = addSprite(this, kPourPicture, waterCap_->getPosition() + kPourAtCap, 0);
    Animation* frames = Animation::createWithFiles(
        std::vector<std::string>(std::begin(kPourFrames), std::end(kPourFrames)), kPourFrameSeconds);
    pour->runAction(Sequence::create(Repeat::create(Animate::create(frames), kPourLoops),
                                     CallFunc::create([this] { toolLoop_.stop(); }), RemoveSelf::create(),
                                     nullptr));
    // Takes the place of checkStageDone(), which startHit() skips for the can. setPanel() dims the
    // icon again straight away and sends the panel out.
    kit::afterCall(icons_[kWaterCan], kIconBackAfterHit, [this] {
        icons_[kWaterCan]->setOpacity(kIconReady);
        setPanel(kCables);
    });
}

// Called when a hit starts, not when it ends, so the 1.5 s wait also covers the work still to be
// played on the last target.
void EngineView::checkStageDone(int tool) {
    auto allDone = [](const auto& targets) {
        for (const Sprite* t : targets) {
            if (t->getOpacity() == 255) return false;
        }
        return true;
    };
    Sprite* icon = icons_[size_t(tool)];
    switch (tool) {
        case kHammer:
            if (allDone(dents_)) kit::afterCall(icon, kNextStageAfter, [this] { setPanel(kWelds); });
            break;
        case kTorch:
            if (allDone(welds_)) kit::afterCall(icon, kNextStageAfter, [this] { setPanel(kBrushSpots); });
            break;
        case kBrush:
            if (allDone(brushSpots_)) kit::afterCall(icon, kNextStageAfter, [this] { setPanel(kWater); });
            break;
        case kScrewdriver:
            if (!allDone(screws_)) break;
            if (!isRefit()) {
                // Made workable again for the refit. No screw can be taken early, since the
                // panel's delay refuses touches until the stage has changed.
                for (Sprite* screw : screws_) screw->setOpacity(255);
                // The tag is set after 1.2 s, once the last turn is over and before kDents begins
                // at 1.5 s.
                bonnet_->runAction(
                    Sequence::create(DelayTime::create(kBonnetLeaveDelay),
                                     CallFunc::create([this] { icons_[0]->setTag(kRefitTag); }),
                                     MoveBy::create(kBonnetMoveSeconds, kBonnetAway), nullptr));
                kit::afterCall(icon, kNextStageAfter, [this] { setPanel(kDents); });
            } else {
                const float y = isLandscapeDesign() ? 384.0f : 512.0f;
                // The last exit, at mid-height rather than along the bottom. The finish follows
                // after 1.5 s, when the 1 s slide is over.
                panel_->runAction(
                    panelMove(Vec2(kPanelLastOutX - phonePosChange, y), kPanelDropPeriod, true));
                kit::afterCall(icon, kNextStageAfter, [this] { setPanel(kFinished); });
            }
            break;
        default:
            break;
    }
}

void EngineView::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    // A tool that has found its target is no longer held, so lifting the finger leaves its work
    // and its sound alone.
    if (heldTool_ == kNoTool) return;
    const int tool = heldTool_;
    toolLoop_.stop();
    hideIndication();
    // Half a second without picks, a little more than the 0.4 s after which the tool is parked and
    // its icon lit again.
    panel_->runAction(DelayTime::create(kBusyAfterDrag));
    sendToolHome(tool);
    kit::opacityAfter(icons_[size_t(tool)], kIconBackAfterDrag, kIconReady);
    heldTool_ = kNoTool;
}

// For a tool let go without a hit. It flies to its icon and then jumps to the parking place, where
// the icon takes over from it.
void EngineView::sendToolHome(int tool) {
    Sprite* use = tools_[size_t(tool)];
    Action* trip = use->runAction(
        Sequence::create(MoveTo::create(kHomeSeconds, iconPoint(tool)), Place::create(kParked), nullptr));
    trip->setTag(kHomeTripTag);
}
