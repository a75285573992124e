/*
 * Runs a four-step toilet cleaning level: germs are sprayed away, cleaner is poured, drops are
 * sprayed on, and foam is brushed up before a clock ends the level. init() builds the frame, the
 * play area and then the tools. A touch on a pickable icon puts a tool in hand, and moves drag it
 * and run the step that belongs to it. Progress lives in sprite opacities rather than in counters,
 * so a tool dropped early can be picked up again with its work kept. Finishing a step opens the
 * next icon, with a wait after the pour, and the brush step leads through Clock_Method() to
 * Level_zoom().
 */
#include "game/scenes/chores/Toilet_View.h"

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"

using namespace eng;

namespace {

// ---- the frame ----
constexpr const char* kBackground = "Toilet_BG_iPad.png";
constexpr float kRetryX = 55.0f;  // under Menu
constexpr float kRetryYLandscape = 608.0f;
constexpr float kRetryYPortrait = 864.0f;

// ---- germs ----
struct GermRow {
    const char* first;
    const char* second;
    Vec2 at;
};
// Create_PlayArea() reads this table by index up to kGermCount, so rows and that count have to
// change together. The same holds for the drop and foam positions with their own counts.
const GermRow kGerms[] = {
    {"TV_Girm_Animation_1.png", "TV_Girm_Animation_2.png", {505, 450}},
    {"TV_Girm1_Animation_1.png", "TV_Girm1_Animation_2.png", {608, 253}},
    {"TV_Girm2_Animation_1.png", "TV_Girm2_Animation_2.png", {560, 382}},
    {"TV_Girm3_Animation_1.png", "TV_Girm3_Animation_2.png", {502, 196}},
    {"TV_Girm4_Animation_1.png", "TV_Girm4_Animation_2.png", {618, 158}},
};
constexpr int kGermZ = 3;
constexpr float kGermScale = 0.7f;
constexpr float kGermFrameSeconds = 0.2f;
constexpr float kGermWaitMin = 0.6f;
constexpr float kGermWaitMax = 1.5f;
constexpr float kGermPulseUp = 0.5f;
constexpr float kGermPulseDown = 0.4f;
constexpr float kGermPulseSeconds = 0.3f;
// A germ at this opacity or above loses kGermStep a move; below it is gone.
constexpr int kGermStep = 5;
// With steps of 5 a germ at 255 never lands on 51: forty steps leave it at 55, and the forty-first
// brings it to 50, the first value under the floor.
constexpr int kGermFloor = 51;

// ---- the dirt in the bowl ----
constexpr const char* kTopDirtPicture = "TV_Top_Dirt.png";
constexpr const char* kMiddleDirtPicture = "TV_Middle_Dirt.png";
constexpr const char* kBottomDirtPicture = "TV_Bottom_Dirt.png";
const Vec2 kTopDirtAt(555, 146);
const Vec2 kMiddleDirtAt(562, 379);
const Vec2 kBottomDirtAt(528, 297);
constexpr int kDirtZ = 0;
constexpr float kDirtFadeDelay = 1.0f;
constexpr float kDirtFadeSeconds = 0.5f;
constexpr float kDirtGoneDelay = 2.0f;

// ---- spray drops and foam ----
constexpr const char* kDropPicture = "TV_Spray_Drops.png";
const Vec2 kDropAt[] = {{505, 457}, {634, 449}, {615, 210}, {483, 360}, {559, 291},
                        {625, 324}, {501, 235}, {466, 175}, {538, 105}};
constexpr int kDropZ = 400;
constexpr float kDropStartScale = 0.1f;
constexpr float kDropGrowDelay = 0.1f;
constexpr float kDropGrowSeconds = 1.0f;
constexpr const char* kDropSound = "Cream Pour.mp3";

constexpr const char* kFoamPicture = "TV_Spray_Foam.png";
const Vec2 kFoamAt[] = {{526, 444}, {589, 430}, {515, 379}, {598, 368}, {548, 310},
                        {527, 238}, {495, 174}, {526, 129}, {581, 118}, {633, 173}};
constexpr int kFoamZ = 500;
constexpr float kFoamScale = 1.5f;
constexpr float kFoamPulseScale = 1.4f;
constexpr float kFoamPulseSeconds = 0.3f;
constexpr float kFoamWaitMin = 1.45f;
constexpr float kFoamWaitMax = 3.15f;
constexpr int kFoamStep = 5;

// ---- bubbles, probe, flush ----
constexpr const char* kBubblesFile = "soapBubbles.plist";
constexpr int kBubblesZ = 10000;
constexpr const char* kProbePicture = "CloseNormal.png";
constexpr int kProbeZ = 5;
constexpr float kProbeScale = 1.8f;
constexpr const char* kFlushPicture = "TV_Flush_Animation_02.png";
const Vec2 kFlushAt(560, 184);
constexpr int kFlushZ = 100;
const char* const kFlushFrames[] = {"TV_Flush_Animation_01.png", "TV_Flush_Animation_02.png",
                                    "TV_Flush_Animation_03.png", "TV_Flush_Animation_04.png",
                                    "TV_Flush_Animation_05.png"};
constexpr float kFlushFrameSeconds = 0.5f;
constexpr float kFlushFadeDelay = 4.0f;
constexpr float kFlushFadeSeconds = 1.0f;
// Also counted from the start of the flush: five frames of 0.5 seconds end at 2.5, the last
// picture stays until the fade at 4.0, the fade ends at 5.0, and the sprite is hidden at 6.0.
// kAfterFlushSeconds matches this by value only, so change both together.
constexpr float kFlushGoneDelay = 6.0f;

// ---- the pour ----
const Vec2 kPourAt(403, 181);
constexpr float kPourTiltSeconds = 0.2f;
constexpr float kPourTilt = 90.0f;
constexpr float kPourHoldSeconds = 0.3f;
constexpr float kPourBackSeconds = 0.1f;
// The bottle becomes usable when the flush is over.
constexpr float kAfterFlushSeconds = 6.0f;

// ---- the panel and the tools ----
constexpr const char* kPanelPicture = "Panel.png";
constexpr float kPanelXLandscape = 934.0f;  // from the right edge
constexpr float kPanelXPortrait = 678.0f;
constexpr float kPanelYLandscape = 414.0f;
constexpr float kPanelYPortrait = 542.0f;
constexpr float kPanelRotation = 90.0f;
constexpr float kPanelScale = 0.8f;

// Opacity doubles as the icon's state, and onTouchesBegan() compares it for equality. An icon at
// 254 would look the same and yet could not be picked.
constexpr uint8_t kIconPickable = 255;
constexpr uint8_t kIconDone = 150;
constexpr int kIconZ = 100;
constexpr int kToolRestZ = 100;
// A held tool is drawn over the drops at 400 and the foam at 500, but under the clock face at 1001
// and the bubbles at 10000.
constexpr int kHeldZ = 1000;
constexpr float kToolLift = 30.0f;  // the tool rides above the finger
constexpr float kToolTripSeconds = 0.5f;

// One tool with its panel icon. iconY is also the height an early-released tool flies back to,
// which is why there is a return x for both layouts but no return y.
struct ToolRow {
    const char* iconPicture;
    float iconXLandscape;  // from the right edge
    float iconXPortrait;
    float iconY;
    float iconScale;
    uint8_t iconOpacity;
    const char* usePicture;
    const char* altFrame;  // the other frame of a two-frame loop, or null
    // A child of the tool sprite, so it moves, scales and hides with the tool; sprayAt is in the
    // tool's own coordinates.
    const char* spray;     // the blinking spray child, or null
    Vec2 sprayAt;
    // Added to the tool's position by the steps that test with the probe. The cleaner's row holds
    // zeros because pourCleaner() tests the tool's own box instead.
    Vec2 probe;              // tip probe at use tool + probe
    Vec2 rest;               // where the tool goes when its step is done
    float returnXLandscape;  // where it goes when released early
    float returnXPortrait;
};
// Row order is step order: tool k, counted from 1, is row k - 1, and finishStep() opens the icon
// of the following row. Just the first row starts at 255, so the germ spray is the one tool that
// can be picked at the start.
const ToolRow kTools[] = {
    {"TV_Germs_Cleaner_Animation_01.png",
     937,
     681,
     636,
     0.6f,
     255,
     "TV_Germs_Cleaner_Animation_01.png",
     "TV_Germs_Cleaner_Animation_02.png",
     "TV_Spray_ANimation_01.png",
     {-10, 225},
     {-50, 110},
     {887, 636},
     937,
     681},
    {"TV_Toilet_Cleaner_Panel.png",
     936,
     680,
     489,
     0.4f,
     100,
     "TV_ToiletCleanerOpen.png",
     nullptr,
     nullptr,
     {0, 0},
     {0, 0},
     {880, 489},
     936,
     680},
    {"TV_Bottel_Animation_01.png",
     938,
     682,
     338,
     0.8f,
     100,
     "TV_Bottel_Animation_01.png",
     "TV_Bottel_Animation_02.png",
     "TV_Bottle_Spray_Image.png",
     {-30, 210},
     {-70, 70},
     {886, 338},
     938,
     682},
    {"TV_Brush_Move.png",
     935,
     679,
     188,
     0.4f,
     100,
     "TV_Brush_Move.png",
     nullptr,
     nullptr,
     {0, 0},
     {40, 10},
     {889, 188},
     935,
     679},
};
constexpr float kToolFrameSeconds = 0.3f;
constexpr float kSprayRotation = -20.0f;
constexpr int kSprayZ = -1;
constexpr float kSprayBlinkSeconds = 0.3f;
const Vec2 kBubblesAtBrush(0, 30);
constexpr const char* kBrushSound = "soap rub.mp3";

// ---- sparkle burst, clock, finish ----
constexpr const char* kBurstSound = "Particle_Sound.mp3";
constexpr const char* kBurstFile = "eventPartical1.plist";
const Vec2 kBurstAt(524, 355);
constexpr int kBurstZ = 2000;

constexpr const char* kClockFacePicture = "TV_Clock_Main.png";
constexpr const char* kClockHandPicture = "TV_Clock_Pin_first.png";
const Vec2 kClockFaceAt(512, 384);
const Vec2 kClockHandAt(510, 375);
constexpr int kClockFaceZ = 1001;
constexpr int kClockHandZ = 1002;
constexpr float kClockAfterBrush = 1.0f;
constexpr float kClockSoundDelay = 0.5f;
constexpr float kClockTurnSeconds = 1.4f;
constexpr float kClockOffSeconds = 0.5f;
constexpr float kClockClearDelay = 1.5f;
constexpr float kClockBurstDelay = 2.0f;
constexpr float kClockFinishDelay = 2.2f;
constexpr const char* kClockSoundFile = "Clock Timer.mp3";

constexpr const char* kPourBurstKey = "First_tool_particle_pour";
constexpr const char* kClockBurstKey = "First_tool_particle_clock";
constexpr const char* kClockKey = "Clock_Method";
constexpr const char* kClockSoundKey = "Clock_Sound";
constexpr const char* kFinishKey = "Level_zoom";

// A uniform draw in [lo, hi]: a 32-bit number over its largest value.
float drawBetween(float lo, float hi) {
    // Both ends can come out, since the divisor is the largest 32-bit value. For 0.6 to 1.5, a
    // draw of half the range gives 0.6 + 0.5 * 0.9 = 1.05. The division is done in double because
    // a float cannot hold every 32-bit integer exactly.
    const double unit = double(randomU32()) / 4294967295.0;
    return lo + float(unit) * (hi - lo);
}

// x is an ordinary layout coordinate such as 937, shifted by edgeButtonOffset(); it is not a
// distance measured back from the edge.
Vec2 fromRightEdge(float x, float y) { return Vec2(x + edgeButtonOffset(), y); }

Sprite* addSprite(Node* parent, const char* picture, const Vec2& at, int z) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// Moves the tool to a point with back-in easing while a second action hides
// it once it has got there.
void sendAway(Node* tool, const Vec2& to) {
    // Dropping from the held depth first lets the tool pass beneath the foam and drops on its way.
    // The move and the hiding are separate actions that run side by side, so both must use the
    // same trip time.
    tool->setLocalZOrder(kToolRestZ);
    tool->runAction(EaseBackIn::create(MoveTo::create(kToolTripSeconds, to)));
    kit::scaleAfter(tool, kToolTripSeconds, 0.0f);
}

}  // namespace

Toilet_View::Toilet_View() : LevelFrame(FrameScene::Toilet_View) {}

Scene* Toilet_View::createScene() { return game::createSceneWithLayer<Toilet_View>(); }

void Toilet_View::firstMembers() {
    heldTool_ = kNoTool;
    brushSound_ = kit::LoopSound();
}

bool Toilet_View::init() {
    TrioLayout layout;
    layout.retryX = kRetryX;
    layout.retryY = isLandscapeDesign() ? kRetryYLandscape : kRetryYPortrait;
    // A frame that fails to build ends init() before the level adds any sprite of its own.
    if (!buildFrame(kBackground, layout)) return false;
    Create_PlayArea();
    Create_Tools();
    finishBuild();
    return true;
}

void Toilet_View::Create_PlayArea() {
    for (int i = 0; i < kGermCount; ++i) {
        germs_[i] = addSprite(this, kGerms[i].first, kGerms[i].at, kGermZ);
        germs_[i]->setScale(kGermScale);
        // The second picture leads the loop because the sprite already shows the first one; the
        // other order would hold the first frame for a double turn at the start.
        kit::animateForever(germs_[i], {kGerms[i].second, kGerms[i].first}, kGermFrameSeconds);
        // Each germ draws its own wait, which keeps the five from pulsing in step.
        kit::pulseForever(germs_[i], drawBetween(kGermWaitMin, kGermWaitMax), kGermPulseUp, kGermPulseSeconds,
                          kGermPulseDown, kGermPulseSeconds);
    }
    topDirt_ = addSprite(this, kTopDirtPicture, kTopDirtAt, kDirtZ);
    middleDirt_ = addSprite(this, kMiddleDirtPicture, kMiddleDirtAt, kDirtZ);
    bottomDirt_ = addSprite(this, kBottomDirtPicture, kBottomDirtAt, kDirtZ);
    for (int i = 0; i < kDropCount; ++i) {
        drops_[i] = addSprite(this, kDropPicture, kDropAt[i], kDropZ);
        drops_[i]->setScale(kDropStartScale);
        // Zero opacity means "not sprayed yet" to sprayDrops(), so this is the step's starting
        // state as well as a way to hide the drop.
        drops_[i]->setOpacity(0);
    }
    for (int i = 0; i < kFoamCount; ++i) {
        foam_[i] = addSprite(this, kFoamPicture, kFoamAt[i], kFoamZ);
        foam_[i]->setScale(kFoamScale);
        // Foam starts invisible and is scrubbed into view: scrubFoam() counts up from this zero.
        // The pulse below runs from the start, seen or not.
        foam_[i]->setOpacity(0);
        kit::pulseForever(foam_[i], drawBetween(kFoamWaitMin, kFoamWaitMax), kFoamPulseScale,
                          kFoamPulseSeconds, kFoamScale, kFoamPulseSeconds);
    }
    // A single emitter serves the whole level. It waits at kParked, follows the brush while foam
    // is scrubbed, and is parked again when the finger lifts.
    bubbles_ = ParticleSystemQuad::create(kBubblesFile);
    bubbles_->setPosition(kParked);
    addChild(bubbles_, kBubblesZ);

    const bool landscape = isLandscapeDesign();
    panel_ = createSprite(this, kPanelPicture,
                          fromRightEdge(landscape ? kPanelXLandscape : kPanelXPortrait,
                                        landscape ? kPanelYLandscape : kPanelYPortrait),
                          0, kPanelScale, kPanelScale);
    panel_->setRotation(kPanelRotation);

    probe_ = addSprite(this, kProbePicture, kParked, kProbeZ);
    probe_->setScale(kProbeScale);
    // The probe is a moving hit box and is never shown. Its scale still matters, as it sets how
    // wide an area a tool tip reaches.
    probe_->setVisible(false);

    flush_ = addSprite(this, kFlushPicture, kFlushAt, kFlushZ);
    flush_->setScale(0.0f);
}

void Toilet_View::Create_Tools() {
    const bool landscape = isLandscapeDesign();
    for (int i = 0; i < kToolCount; ++i) {
        const ToolRow& row = kTools[i];
        icons_[i] =
            addSprite(this, row.iconPicture,
                      fromRightEdge(landscape ? row.iconXLandscape : row.iconXPortrait, row.iconY), kIconZ);
        icons_[i]->setScale(row.iconScale);
        icons_[i]->setOpacity(row.iconOpacity);

        tools_[i] = addSprite(this, row.usePicture, icons_[i]->getPosition(), kToolRestZ);
        // Scale 0 means "not in hand". The tool's frame loop and spray blink are started once here
        // and keep running while it is hidden, so pickTool() has no animation to restart.
        tools_[i]->setScale(0.0f);
        if (row.altFrame) kit::animateForever(tools_[i], {row.altFrame, row.usePicture}, kToolFrameSeconds);
        if (row.spray) {
            Sprite* spray = Sprite::create(row.spray);
            spray->setPosition(row.sprayAt);
            spray->setRotation(kSprayRotation);
            tools_[i]->addChild(spray, kSprayZ);
            kit::blinkVisibilityForever(spray, kSprayBlinkSeconds);
        }
    }
}

// ---- accessors ----

Sprite* Toilet_View::germ(int k) const { return k >= 1 && k <= kGermCount ? germs_[k - 1] : nullptr; }
// k counts from 1 in these accessors: 1 gives slot 0, while 0 or a number past the count gives
// null.
Sprite* Toilet_View::sprayDrop(int k) const { return k >= 1 && k <= kDropCount ? drops_[k - 1] : nullptr; }
Sprite* Toilet_View::foamSpot(int k) const { return k >= 1 && k <= kFoamCount ? foam_[k - 1] : nullptr; }
Sprite* Toilet_View::panelIcon(int k) const { return k >= 1 && k <= kToolCount ? icons_[k - 1] : nullptr; }
Sprite* Toilet_View::useTool(int k) const { return k >= 1 && k <= kToolCount ? tools_[k - 1] : nullptr; }

// ---- touches ----

bool Toilet_View::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    const Vec2& p = touchPoint();
    for (int k = 1; k <= kToolCount; ++k) {
        Sprite* icon = icons_[k - 1];
        // An icon whose tool is out stands at scale 0; its one-point box
        // must not hand the tool out a second time.
        if (icon->getOpacity() == kIconPickable && icon->getScale() != 0.0f && kit::boxHolds(icon, p)) {
            pickTool(k);
            break;
        }
    }
    return true;
}

void Toilet_View::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    if (heldTool_ == kNoTool) return;
    // The tool has to move before its step runs, because the steps work out the probe from the
    // tool's position. With the finger at (500, 400) the germ spray goes to (500, 430) and its
    // probe to (450, 540).
    tools_[heldTool_ - 1]->setPosition(touchPoint().x, touchPoint().y + kToolLift);
    // A step may finish in here and set heldTool_ to kNoTool, so code added after the switch must
    // not use it as an index without checking again.
    switch (heldTool_) {
        case kGermSpray:
            sprayGerms();
            break;
        case kCleaner:
            pourCleaner();
            break;
        case kBottle:
            sprayDrops();
            break;
        case kBrush:
            scrubFoam();
            break;
        default:
            break;
    }
}

void Toilet_View::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    brushSound_.stop();
    probe_->setPosition(kParked);
    bubbles_->setPosition(kParked);
    // A step that finished during the drag has already cleared heldTool_ and sent its tool away,
    // so this covers only a tool let go too early; running it for a finished one would start a
    // second, competing trip.
    if (heldTool_ != kNoTool) releaseTool(heldTool_);
    heldTool_ = kNoTool;
}

// Swaps the icon for the tool. The tool appears right under the finger and gains its lift with the
// first move; no cleaning happens on the tap itself, since the steps run from moves.
void Toilet_View::pickTool(int k) {
    TapItem();
    icons_[k - 1]->setScale(0.0f);
    Sprite* tool = tools_[k - 1];
    tool->setScale(1.0f);
    tool->setLocalZOrder(kHeldZ);
    tool->setPosition(touchPoint());
    probe_->setScale(kProbeScale);
    heldTool_ = k;
}

// Takes back a tool whose step is not done. The icon's opacity stays at 255, so the tool can be
// picked again, but its scale stays 0 until the trip ends, which blocks a new pick while the tool
// is still flying.
void Toilet_View::releaseTool(int k) {
    const ToolRow& row = kTools[k - 1];
    sendAway(tools_[k - 1],
             Vec2(isLandscapeDesign() ? row.returnXLandscape : row.returnXPortrait, row.iconY));
    kit::scaleAfter(icons_[k - 1], kToolTripSeconds, row.iconScale);
}

// Closes tool k and opens the next one. Since k counts from 1, icons_[k] is already the following
// icon: finishing tool 1 opens slot 1, which belongs to tool 2. The last tool has no successor,
// hence the bound. The cleaner does not pass through here, because its successor has to wait for
// the flush.
void Toilet_View::finishStep(int k) {
    heldTool_ = kNoTool;
    icons_[k - 1]->setOpacity(kIconDone);
    if (k < kToolCount) icons_[k]->setOpacity(kIconPickable);
    sendAway(tools_[k - 1], kTools[k - 1].rest);
    kit::scaleAfter(icons_[k - 1], kToolTripSeconds, kTools[k - 1].iconScale);
}

void Toilet_View::clearDirtLater(Sprite* dirt) {
    kit::fadeAfter(dirt, kDirtFadeDelay, kDirtFadeSeconds, 0);
    kit::scaleAfter(dirt, kDirtGoneDelay, 0.0f);
}

// ---- the four steps ----

void Toilet_View::sprayGerms() {
    Sprite* tool = tools_[kGermSpray - 1];
    probe_->setPosition(tool->getPosition() + kTools[kGermSpray - 1].probe);
    // Every germ under the spray changes in the same move.
    for (Sprite* g : germs_) {
        // Germs already at 0 are skipped, so they take no further steps and set off no further
        // particles.
        if (g->getOpacity() == 0 || !kit::boxesMeet(g, probe_)) continue;
        if (kit::wipeStep(g, kGermStep, kGermFloor)) setParticle(this, g->getPosition(), false);
    }
    if (!kit::allAtOpacity({germs_.begin(), germs_.end()}, 0)) return;
    First_tool_particle();
    finishStep(kGermSpray);
}

void Toilet_View::pourCleaner() {
    Sprite* tool = tools_[kCleaner - 1];
    // The pour needs one contact, not rubbing. Clearing heldTool_ just below is what prevents a
    // second pour on the next move, because the dirt stays at 255 for another second before it
    // starts to fade.
    if (topDirt_->getOpacity() != 255 || !kit::boxesMeet(tool, topDirt_)) return;
    heldTool_ = kNoTool;
    icons_[kCleaner - 1]->setOpacity(kIconDone);
    tool->setLocalZOrder(kToolRestZ);
    tool->runAction(Sequence::create(
        Place::create(kPourAt), RotateTo::create(kPourTiltSeconds, kPourTilt),
        DelayTime::create(kPourHoldSeconds), RotateTo::create(kPourTiltSeconds, 0.0f),
        EaseBackIn::create(MoveTo::create(kPourBackSeconds, kTools[kCleaner - 1].rest)), nullptr));
    // The 0.2 second tilt and 0.3 second hold add up to this 0.5, so the bottle vanishes as the
    // hold ends. Turning upright and moving to the rest point then happen out of sight.
    kit::scaleAfter(tool, kToolTripSeconds, 0.0f);
    kit::scaleAfter(icons_[kCleaner - 1], kToolTripSeconds, kTools[kCleaner - 1].iconScale);

    flush_->setScale(1.0f);
    flush_->runAction(Animate::create(Animation::createWithFiles(
        std::vector<std::string>(std::begin(kFlushFrames), std::end(kFlushFrames)), kFlushFrameSeconds)));
    kit::fadeAfter(flush_, kFlushFadeDelay, kFlushFadeSeconds, 0);
    kit::scaleAfter(flush_, kFlushGoneDelay, 0.0f);

    clearDirtLater(topDirt_);

    // The next icon is opened here rather than by finishStep(), so the bottle cannot be used while
    // the flush is still on screen. The burst is timed to the same moment.
    kit::opacityAfter(icons_[kBottle - 1], kAfterFlushSeconds, kIconPickable);
    scheduleOnce([this](float) { First_tool_particle(); }, kAfterFlushSeconds, kPourBurstKey);
}

void Toilet_View::sprayDrops() {
    Sprite* tool = tools_[kBottle - 1];
    probe_->setPosition(tool->getPosition() + kTools[kBottle - 1].probe);
    for (Sprite* drop : drops_) {
        // Opacity 0 lets a drop react once: it is set to 255 on contact, so staying over it
        // neither replays the sound nor restarts the growth.
        if (drop->getOpacity() != 0 || !kit::boxesMeet(drop, probe_)) continue;
        // Shown at once on its first touch, then grown to full size.
        playSound(kDropSound);
        drop->setOpacity(255);
        kit::after(drop, kDropGrowDelay, ScaleTo::create(kDropGrowSeconds, 1.0f));
    }
    // The step ends when the last drop is touched, not when it is fully grown; that drop goes on
    // growing while the bottle flies off.
    if (!kit::allAtOpacity({drops_.begin(), drops_.end()}, 255)) return;
    clearDirtLater(bottomDirt_);
    First_tool_particle();
    finishStep(kBottle);
}

void Toilet_View::scrubFoam() {
    // Started by moving, not by picking up, so a brush that is merely held makes no sound.
    brushSound_.start(kBrushSound);
    Sprite* brush = tools_[kBrush - 1];
    probe_->setPosition(brush->getPosition() + kTools[kBrush - 1].probe);
    bubbles_->setPosition(brush->getPosition() + kBubblesAtBrush);
    for (Sprite* spot : foam_) {
        if (spot->getOpacity() == 255 || !kit::boxesMeet(spot, probe_)) continue;
        // At 5 a step, going from 0 to 255 takes 51 steps for a spot, and one move advances all
        // the spots that meet the probe.
        kit::fillStep(spot, kFoamStep);
    }
    // The rub plays on until the finger lifts, as every loop does.
    if (!kit::allAtOpacity({foam_.begin(), foam_.end()}, 255)) return;
    First_tool_particle();
    // The drops stay at opacity 255, so they are taken off the screen by scale.
    for (Sprite* drop : drops_) drop->setScale(0.0f);
    clearDirtLater(middleDirt_);
    finishStep(kBrush);
    scheduleOnce([this](float) { Clock_Method(); }, kClockAfterBrush, kClockKey);
}

// ---- bursts, clock, finish ----

void Toilet_View::First_tool_particle() {
    playSound(kBurstSound);
    ParticleSystem* burst = ParticleSystemQuad::create(kBurstFile);
    // A fresh emitter is made for every burst and no pointer to it is kept, so it has to remove
    // itself when it ends.
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(kBurstAt);
    addChild(burst, kBurstZ);
}

void Toilet_View::Clock_Method() {
    // Once per level: a second call would stack a second clock.
    if (clockFace_) return;
    clockFace_ = addSprite(this, kClockFacePicture, kClockFaceAt, kClockFaceZ);
    Sprite* hand = Sprite::create(kClockHandPicture);
    // The pivot is the middle of the hand's lower edge, so the hand sweeps around its base instead
    // of spinning about its centre.
    hand->setAnchorPoint(Vec2(0.5f, 0.0f));
    hand->setPosition(kClockHandAt);
    addChild(hand, kClockHandZ);
    // All delays count from this call: sound at 0.5, the hand's full turn done at 1.4 and the hand
    // gone at 1.9, face and foam leaving from 1.5 to 2.0, burst at 2.0, finish at 2.2. Lengthening
    // the turn means moving the later ones as well.
    scheduleOnce([this](float) { Clock_Sound(); }, kClockSoundDelay, kClockSoundKey);
    hand->runAction(Sequence::create(RotateBy::create(kClockTurnSeconds, 360.0f),
                                     MoveTo::create(kClockOffSeconds, kParked), nullptr));
    kit::moveAfter(clockFace_, kClockClearDelay, kClockOffSeconds, kParked);
    // The foam is moved away rather than scaled to 0, because its endless pulse keeps setting the
    // scale.
    for (Sprite* spot : foam_) kit::moveAfter(spot, kClockClearDelay, kClockOffSeconds, kParked);
    scheduleOnce([this](float) { First_tool_particle(); }, kClockBurstDelay, kClockBurstKey);
    scheduleOnce([this](float) { Level_zoom(); }, kClockFinishDelay, kFinishKey);
}

void Toilet_View::Clock_Sound() { playSound(kClockSoundFile); }

void Toilet_View::Level_zoom() { runFinishSequence(); }
