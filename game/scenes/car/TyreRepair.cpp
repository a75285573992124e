/*
 * Mends two car tyres by dragging tools onto two holes in a close-up. A tap on a car tyre scales
 * up tyreLayer_, and openTyre offers the pliers. toolMoved looks for a hole that still needs the
 * held tool, and treat starts that step; when its animation ends, the next tool is offered once
 * both holes are done. The sprites themselves are the state: tags, opacities, scales and bar
 * percentages say how far a hole is, so changing an animation's end value changes the logic too.
 * paintDone closes and resets the layer, and the second finished tyre starts the finish sequence.
 */
#include "game/scenes/car/TyreRepair.h"

#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"

using namespace eng;

namespace {

// The tools, in the order they are used.
struct ToolRow {
    const char* icon;
    const char* use;
    Vec2 home;  // landscape; the plugs stand where they are in both
    bool sameInPortrait;
};
const ToolRow kTools[TyreRepair::ToolCount] = {
    {"TR_PanelTool1.png", "TR_UseTool1.png", {208, 384}, false},
    {"TR_PanelTool2.png", "TR_UseTool2_1.png", {208, 384}, false},
    {"TR_PanelTool3.png", "TR_UseTool3.png", {208, 384}, false},
    {"TR_PanelTool4.png", "TR_UseTool4.png", {208, 384}, false},
    {"TR_PanelTool5.png", "TR_PanelTool5.png", {208, 384}, false},
    {"TR_PanelTool5.png", "TR_PanelTool5.png", {166, 427}, true},
    {"TR_PanelTool5.png", "TR_PanelTool5.png", {237, 436}, true},
    {"TR_PanelTool5.png", "TR_PanelTool5.png", {259, 373}, true},
    {"TR_PanelTool5.png", "TR_PanelTool5.png", {210, 325}, true},
    {"TR_PanelTool5.png", "TR_PanelTool5.png", {156, 365}, true},
    {"TR_PanelTool6.png", "TR_UseTool6.png", {208, 384}, false},
};
constexpr float kPortraitPanelY = 512.0f;
// The values index kTrayPictures, trays_ and trayHomes_ alike.
enum Tray { WaterBowl, PlugTray };
const char* const kTrayPictures[2] = {"TR_WaterBowl.png", "TR_Tray.png"};

constexpr int kToolZ = 10;
// Below kToolZ, so that the tools are drawn on top of their tray.
constexpr int kTrayZ = 7;

// The car, the same in both orientations.
const Vec2 kBody{524, 204};
const Vec2 kCarTyres[2] = {{285, 113}, {738, 113}};
const Vec2 kCarTyreArrows[2] = {{281, 160}, {745, 160}};

// The close-up of a car tyre.
const Vec2 kTyre{513, 354};
// The index is the k used throughout for a hole and its screw, cream, plug, bar and arrow.
const Vec2 kHolePoints[TyreRepair::kHoles] = {{410, 530}, {407, 220}};
const Vec2 kScrewFromHole{-30, -12};
const Vec2 kHoleArrowFromHole{0, 70};
const Vec2 kDragOffset{0, 100};

// Where each tool snaps, from its target.
const Vec2 kPliersSnap{-90, -120};
const Vec2 kSpraySnap{50, 0};
const Vec2 kTowelSnap{0, -30};
const Vec2 kGlueSnap{-140, 90};
const Vec2 kPaintSnap{0, -40};

constexpr float kOpenSeconds = 0.2f;
constexpr float kOpenWait = 0.5f;
constexpr float kPanelSlide = 0.2f;
constexpr float kPlugSlide = 1.0f;

bool isPlug(int tool) { return tool >= TyreRepair::FirstPlug && tool <= TyreRepair::LastPlug; }

// The centre of a sprite, in the space of another node.
Vec2 centreIn(const Node* part, const Node* space) {
    // Works from the content size, so the anchor point does not matter, and goes through world
    // space, so the scale of the parents is included. A 60 by 40 sprite gives its local point (30,
    // 20).
    const Size size = part->getContentSize();
    return space->convertToNodeSpace(part->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
}

Animate* frames(std::vector<std::string> files, float delay, unsigned loops = 1) {
    Animation* animation = Animation::createWithFiles(files, delay, loops);
    return Animate::create(animation);
}

}  // namespace

TyreRepair::TyreRepair() : CarToolFrame(FrameScene::TyreRepair) {}

Scene* TyreRepair::createScene() { return game::createSceneWithLayer<TyreRepair>(); }

bool TyreRepair::init() {
    if (!buildToolFrame()) return false;
    createCar();
    CreateTyreScroll();
    for (int i = 0; i < 2; ++i) carTyreArrows_[size_t(i)]->setPosition(kCarTyreArrows[i]);
    // This node's tag counts the finished car tyres; paintDone raises it.
    setTag(0);
    finishBuild();
    return true;
}

void TyreRepair::createCar() {
    body_ = createSprite(this, "CV_UseItem_1_1.png", kBody, 0, 1.0f, 1.0f);
    for (size_t i = 0; i < 2; ++i)
        carTyres_[i] = createSprite(this, "CW_TyreWithPuncture.png", kCarTyres[i], 0, 1, 1);
    for (size_t i = 0; i < 2; ++i) carTyreArrows_[i] = makeArrow(this, 0);
    const bool landscape = isLandscapeDesign();
    // In portrait a tool keeps its x and moves to the panel's height: (208, 384) becomes (208,
    // 512). A plug at (166, 427) stays there.
    auto home = [landscape](const ToolRow& row) {
        return landscape || row.sameInPortrait ? row.home : Vec2(row.home.x, kPortraitPanelY);
    };
    for (size_t t = 0; t < 2; ++t) trayHomes_[t] = home(kTools[0]);
    for (int i = 0; i < ToolCount; ++i) {
        const ToolRow& row = kTools[i];
        addTool(this, row.icon, row.use, home(row), kToolZ, kDragOffset);
        if (i < 2) {
            // Trays start kSlide to the left of their home, so that one trayIn brings them exactly
            // home.
            trays_[size_t(i)] = createSprite(this, kTrayPictures[i], trayHomes_[size_t(i)] - Vec2(kSlide, 0),
                                             kTrayZ, 1.0f, 1.0f);
        }
    }
    Sprite* glue = useTool(Glue);
    const Size size = glue->getContentSize();
    // Tube and cap are children of the glue sprite, so they travel with it while it is dragged.
    const Vec2 nozzle(size.width / 2 + 110, size.height / 2 - 40);
    blueTube_ = createSprite(glue, "TR_BlueTube.png", nozzle, 0, 0.0f, 0.0f);
    // The tube grows out of its anchor, near its upper left corner, which therefore stays on the
    // nozzle while the scale changes.
    blueTube_->setAnchorPoint(Vec2(0.1f, 1.0f));
    cap_ = createSprite(glue, "TR_Cap.png", nozzle, 0, 1.0f, 1.0f);
}

void TyreRepair::CreateTyreScroll() {
    tyreLayer_ = Layer::create();
    addChild(tyreLayer_);
    // Scale 0 means closed and 1 fully open; onTouchesBegan decides by this value.
    tyreLayer_->setScale(0.0f);
    createSpriteBG(tyreLayer_, "TR_BG.png", designCentre(), 0, 1.0f, 1.0f);
    tyre_ = createSprite(tyreLayer_, "TR_Tyre.png", kTyre, 0, 1.0f, 1.0f);
    for (size_t k = 0; k < kHoles; ++k) {
        holes_[k] = createSprite(tyreLayer_, "TR_HoleDark.png", Vec2(), 0, 1.0f, 1.0f);
        screws_[k] = createSprite(tyreLayer_, "TR_ScrewAnimation1.png", Vec2(), 0, 1.0f, 1.0f);
        creams_[k] = createSprite(tyreLayer_, "TR_Cream1.png", Vec2(), 0, 1.0f, 1.0f);
        plugs_[k] = createSprite(tyreLayer_, "TR_PanelTool5.png", Vec2(), 0, 1.0f, 1.0f);
        holeArrows_[k] = makeArrow(tyreLayer_, 1);
        holeArrows_[k]->setOpacity(255);
        bars_[k] = ProgressTimer::create(Sprite::create("TR_waterPart.png"));
        bars_[k]->setType(ProgressTimer::Type::BAR);
        // With the midpoint at the left and a change rate in x alone, the water spreads from left
        // to right at full height.
        bars_[k]->setMidpoint(Vec2(0, 1));
        bars_[k]->setBarChangeRate(Vec2(1, 0));
        bars_[k]->setPercentage(0);
        tyreLayer_->addChild(bars_[k]);
        creams_[k]->setScale(0.0f);
        plugs_[k]->setOpacity(0);
    }
    for (size_t k = 0; k < kHoles; ++k) {
        holes_[k]->setPosition(kHolePoints[k]);
        screws_[k]->setPosition(kHolePoints[k] + kScrewFromHole);
        creams_[k]->setPosition(kHolePoints[k]);
        plugs_[k]->setPosition(kHolePoints[k]);
        bars_[k]->setPosition(kHolePoints[k]);
        holeArrows_[k]->setPosition(kHolePoints[k] + kHoleArrowFromHole);
    }
}

// The move is relative, so each trayIn needs one trayOut before the next; a repeated call would
// push the tray past its home.
void TyreRepair::trayIn(int tray, float seconds) {
    trays_[size_t(tray)]->runAction(MoveBy::create(seconds, Vec2(kSlide, 0)));
}

void TyreRepair::trayOut(int tray, float seconds) {
    trays_[size_t(tray)]->runAction(MoveBy::create(seconds, Vec2(-kSlide, 0)));
}

// ---- the state of a hole ----

bool TyreRepair::screwOut(int k) const { return screws_[size_t(k)]->getTag() == kScrewPulled; }
// These tests compare exact values, which the animations must reach in full: a bar ending at 99
// would leave its hole dry for good.
bool TyreRepair::wet(int k) const { return bars_[size_t(k)]->getPercentage() == 100.0f; }
bool TyreRepair::dry(int k) const { return bars_[size_t(k)]->getOpacity() == 0; }
bool TyreRepair::glued(int k) const { return holes_[size_t(k)]->getOpacity() == 0; }
bool TyreRepair::plugged(int k) const { return plugs_[size_t(k)]->getOpacity() == 255; }
// Scale 0 also describes a hole before any glue, so this is meaningful just for the paint step,
// when both creams have been at full scale.
bool TyreRepair::painted(int k) const { return creams_[size_t(k)]->getScaleX() == 0.0f; }

bool TyreRepair::bothHoles(bool (TyreRepair::*done)(int) const) const {
    return (this->*done)(0) && (this->*done)(1);
}

// Tells whether hole k still lacks this tool's step. It can read another value than the matching
// finished test: for glue it looks for a cream at scale 0, while glued waits for the hole's
// opacity to reach 0 at the end.
bool TyreRepair::needs(int tool, int k) const {
    const size_t h = size_t(k);
    if (tool == Pliers) return !screwOut(k);
    if (tool == Spray) return bars_[h]->getPercentage() != 100.0f;
    if (tool == Towel) return bars_[h]->getOpacity() == 255;
    if (tool == Glue) return creams_[h]->getScaleX() == 0.0f;
    if (isPlug(tool)) return plugs_[h]->getOpacity() == 0;
    if (tool == Paint) return plugs_[h]->getOpacity() == 255;
    return false;
}

// Plugs and paint both aim at the plug sprite, which has a position even while its opacity is 0.
Node* TyreRepair::targetNode(int tool, int k) const {
    const size_t h = size_t(k);
    if (tool == Pliers) return screws_[h];
    if (tool == Spray) return bars_[h];
    if (tool == Towel || tool == Glue) return holes_[h];
    return plugs_[h];
}

Vec2 TyreRepair::targetOf(int tool, int k) const { return centreIn(targetNode(tool, k), this); }

// ---- touches ----

bool TyreRepair::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // The opening's first scale step comes a frame after the tap, so a
    // second finger in the same frame would still find the layer at scale 0:
    // a running open (or close) counts as open from the tap on.
    if (tyreLayer_->getScaleX() != 0.0f || tyreLayer_->getNumberOfRunningActions() > 0) {
        // Tools can be picked at full scale alone; a tap during the opening or closing movement is
        // ignored.
        if (tyreLayer_->getScaleX() == 1.0f && pickTool(touch) >= 0) showIndicationOnBegin();
        return true;
    }
    const Vec2 p = touchPoint();
    for (int k = 0; k < 2; ++k) {
        if (!carTyres_[size_t(k)]->getBoundingBox().containsPoint(p)) continue;
        // openTyre has the arrow go to opacity 0, so a tyre that has been opened cannot be opened
        // a second time.
        if (carTyreArrows_[size_t(k)]->getOpacity() != 255) continue;
        TapItem();
        // Counted from 1, so paintDone subtracts 1 to find the car tyre.
        whichTyre_ = k + 1;
        // openTyre runs 0.7 s after the tap: 0.2 s of scaling and 0.5 s of waiting.
        tyreLayer_->runAction(Sequence::create(ScaleTo::create(kOpenSeconds, 1.0f),
                                               DelayTime::create(kOpenWait),
                                               CallFunc::create([this, k] { openTyre(k); }), nullptr));
    }
    return true;
}

void TyreRepair::openTyre(int k) {
    Sprite* arrow = carTyreArrows_[size_t(k)];
    arrow->setLocalZOrder(10);
    arrow->setPosition(kParked);
    arrow->setOpacity(255);
    offerTool(Pliers, 1.0f);
    kit::opacityAfter(arrow, 1.0f, 0);
}

// Arrows light up for the holes that still need the held tool, so with one screw out the pliers
// show the other hole alone.
void TyreRepair::showIndicationOnBegin() {
    for (int k = 0; k < kHoles; ++k) {
        if (needs(heldTool(), k)) holeArrows_[size_t(k)]->setOpacity(255);
    }
}

void TyreRepair::hideIndication() {
    for (Sprite* arrow : holeArrows_) arrow->setOpacity(0);
}

void TyreRepair::toolMoved(int held) {
    Sprite* tool = useTool(held);
    // Turns the tool upright before the test, because a tilted sprite has a different bounding
    // box.
    if (held == Spray || held == Towel) tool->setRotation(0.0f);
    for (int k = 0; k < kHoles; ++k) {
        if (!needs(held, k) || !tool->getBoundingBox().containsPoint(targetOf(held, k))) continue;
        for (Sprite* arrow : holeArrows_) arrow->setOpacity(0);
        treat(held, k);
        // One hole at a time: a large tool whose box covers both targets treats the lower index.
        return;
    }
}

void TyreRepair::treat(int tool, int k) {
    if (tool == Pliers) return pullScrew(k);
    if (tool == Spray) return sprayHole(k);
    if (tool == Towel) return dryHole(k);
    if (tool == Glue) return glueHole(k);
    if (isPlug(tool)) return plugHole(k);
    // Paint is what remains after the other tools, so a new tool needs its own line above.
    paintHole(k);
}

// ---- the sub-steps ----

bool TyreRepair::handOver(int tool, const Vec2& sparkleAt, bool (TyreRepair::*done)(int) const) {
    setParticle(this, sparkleAt, false);
    toolTouchEnd();
    // With one hole still open the same tool stays in use. The callers move their tray when this
    // returns true.
    if (!bothHoles(done)) return false;
    retireTool(tool, kPanelSlide);
    // After the glue all the plugs are offered together. Other steps offer tool + 1, so the enum
    // order has to follow the order of use.
    if (tool == Glue) {
        for (int p = FirstPlug; p <= LastPlug; ++p) offerTool(p, kPlugSlide);
    } else {
        offerTool(tool + 1, kPanelSlide);
    }
    return true;
}

void TyreRepair::pullScrew(int k) {
    Sprite* screw = screws_[size_t(k)];
    Sprite* pliers = useTool(Pliers);
    playSFX("screw pull from tyre.mp3");
    // Marks the screw at the start, so toolMoved will not choose this hole again while the pliers
    // are still moving.
    screw->setTag(kScrewPulled);
    const Vec2 at = targetOf(Pliers, k);
    // The snap is relative to the screw, not the hole: hole 0 at (410, 530) has its screw at (380,
    // 518), so the pliers go to (290, 398).
    pliers->setPosition(at + kPliersSnap);
    pliers->runAction(Sequence::create(
        frames({"TR_UseTool1.png", "TR_UseTool1_2.png", "TR_UseTool1_3.png", "TR_UseTool1_4.png",
                "TR_UseTool1_3.png", "TR_UseTool1_4.png", "TR_UseTool1.png"},
               0.1f),
        MoveBy::create(0.2f, Vec2(-20, 0)), CallFunc::create([this, k, at] {
            // The pulled screw leaves the hole open to the light.
            holes_[size_t(k)]->setTexture("TR_HoleLight.png");
            if (handOver(Pliers, at, &TyreRepair::screwOut)) trayIn(WaterBowl, kPanelSlide);
        }),
        nullptr));
    // The screw is invisible after 0.6 s, before the pliers finish their seven frames of 0.1 s and
    // the 0.2 s slide.
    screw->runAction(Sequence::create(DelayTime::create(0.3f), FadeTo::create(0.3f, 0), nullptr));
    HoldTouchOFF(kPliersHold);
}

void TyreRepair::sprayHole(int k) {
    ProgressTimer* bar = bars_[size_t(k)];
    Sprite* spray = useTool(Spray);
    const Vec2 at = targetOf(Spray, k);
    spray->setPosition(at + kSpraySnap);
    spray->runAction(Sequence::create(RotateTo::create(0.1f, -90),
                                      CallFunc::create([] { playSFX("painting sound.mp3"); }),
                                      MoveBy::create(1.0f, Vec2(60, 0)), RotateTo::create(0.1f, 0), nullptr));
    // The step ends with the bar, not with the spray: the hand-over comes at 1.0 s, once the
    // percentage that wet reads has reached 100.
    bar->runAction(Sequence::create(ProgressTo::create(1.0f, 100), CallFunc::create([this, at] {
                                        if (handOver(Spray, at, &TyreRepair::wet))
                                            trayOut(WaterBowl, kPanelSlide);
                                    }),
                                    nullptr));
    HoldTouchOFF(kSprayHold);
}

void TyreRepair::dryHole(int k) {
    ProgressTimer* bar = bars_[size_t(k)];
    Sprite* towel = useTool(Towel);
    const Vec2 barPoint = centreIn(bar, this);
    towel->setPosition(targetOf(Towel, k) + kTowelSnap);
    // The vertical moves add up to zero, so the towel rubs in place; the moves by (0, 0) are
    // pauses of 0.2 s.
    towel->runAction(Sequence::create(RotateTo::create(0.1f, -15),
                                      CallFunc::create([] { playSFX("Towel Rub.mp3"); }),
                                      MoveBy::create(0.2f, Vec2(0, -40)), MoveBy::create(0.2f, Vec2(0, 0)),
                                      MoveBy::create(0.2f, Vec2(0, 40)), MoveBy::create(0.2f, Vec2(0, -40)),
                                      MoveBy::create(0.2f, Vec2(0, 0)), MoveBy::create(0.2f, Vec2(0, 40)),
                                      RotateTo::create(0.1f, 0), nullptr));
    // Fading the water is what dries the hole, since dry reads the bar's opacity. No tray belongs
    // to this step, so the result of handOver is not used.
    bar->runAction(Sequence::create(
        FadeTo::create(1.0f, 0),
        CallFunc::create([this, barPoint] { handOver(Towel, barPoint, &TyreRepair::dry); }), nullptr));
    HoldTouchOFF(kTowelHold);
}

void TyreRepair::glueHole(int k) {
    Sprite* hole = holes_[size_t(k)];
    Sprite* cream = creams_[size_t(k)];
    Sprite* glue = useTool(Glue);
    const Vec2 barPoint = centreIn(bars_[size_t(k)], this);
    // The cream waits 0.5 s while the tube comes out, grows until 0.7 s and changes its picture at
    // 0.9 s, all before the hole's fade ends at 1.0 s.
    cream->runAction(
        Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.2f, 1.0f), DelayTime::create(0.2f),
                         CallFunc::create([cream] { cream->setTexture("TR_Cream2.png"); }), nullptr));
    blueTube_->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.2f, 1.0f),
                                          DelayTime::create(0.2f), ScaleTo::create(0.05f, 0.0f), nullptr));
    cap_->runAction(MoveBy::create(0.3f, Vec2(100, 0)));
    glue->setPosition(targetOf(Glue, k) + kGlueSnap);
    glue->runAction(Sequence::create(RotateTo::create(0.1f, 0),
                                     CallFunc::create([] { playSFX("cream_tyre.mp3"); }),
                                     RotateTo::create(0.1f, 0), nullptr));
    hole->runAction(Sequence::create(FadeTo::create(1.0f, 0), CallFunc::create([this, barPoint] {
                                         // Takes back the 100 points the cap moved at the start
                                         // and hides the tube, so the glue is closed again for the
                                         // second hole.
                                         cap_->runAction(MoveBy::create(0.05f, Vec2(-100, 0)));
                                         blueTube_->setScale(0.0f);
                                         if (handOver(Glue, barPoint, &TyreRepair::glued))
                                             trayIn(PlugTray, kPanelSlide);
                                     }),
                                     nullptr));
    HoldTouchOFF(kGlueHold);
}

void TyreRepair::plugHole(int k) {
    // Must be read before letGoOfTool below. The plugs are interchangeable: whichever is held
    // fills the hole it reaches.
    Sprite* tool = useTool(heldTool());
    playSFX("black part put on tyre.mp3");
    plugs_[size_t(k)]->setOpacity(255);
    setParticle(this, tool->getPosition(), false);
    // The dragged plug disappears to the parking point, and the plug sprite fixed in the layer
    // takes its place.
    tool->setPosition(kParked);
    // Each plug icon serves once per car tyre: it stays at 0.
    letGoOfTool();
    if (bothHoles(&TyreRepair::plugged)) {
        // Plugs left over are retired together with the used ones, as two holes need just two.
        for (int p = FirstPlug; p <= LastPlug; ++p) retireTool(p, kPlugSlide);
        trayOut(PlugTray, kPanelSlide);
        offerTool(Paint, kPlugSlide);
    }
}

void TyreRepair::paintHole(int k) {
    Sprite* plug = plugs_[size_t(k)];
    Sprite* brush = useTool(Paint);
    holes_[size_t(k)]->setOpacity(0);
    // Shrinking the cream to 0 is what painted tests later, and it is done after 0.5 s, well
    // before paintDone runs.
    creams_[size_t(k)]->runAction(ScaleTo::create(0.5f, 0.0f));
    brush->setPosition(targetOf(Paint, k) + kPaintSnap);
    toolLoop_.start("painting sound.mp3");
    brush->runAction(frames({"TR_UseTool6_1.png", "TR_UseTool6.png"}, 0.2f, 5));
    std::vector<FiniteTimeAction*> strokes;
    // Four strokes of 0.9 s, down, pause and up, take 3.6 s in all and bring the brush back to
    // where it began.
    for (int i = 0; i < 4; ++i) {
        strokes.push_back(MoveBy::create(0.3f, Vec2(0, -40)));
        strokes.push_back(MoveBy::create(0.3f, Vec2(0, 0)));
        strokes.push_back(MoveBy::create(0.3f, Vec2(0, 40)));
    }
    brush->runAction(Sequence::create(strokes));
    // The completion rides on the plug, not on the brush: a release after
    // the input hold ends stops the brush, and the hole must still finish.
    plug->runAction(Sequence::create(FadeTo::create(2.0f, 0), DelayTime::create(kPaintDone - 2.0f),
                                     CallFunc::create([this, k] { paintDone(k); }), nullptr));
    HoldTouchOFF(kPaintHold);
}

// Runs once for each hole. After the first one the other cream is still at full scale, so painted
// fails for it and the close-up stays open.
void TyreRepair::paintDone(int k) {
    toolLoop_.stop();
    playSFX("");
    setParticle(this, targetOf(Paint, k), false);
    toolTouchEnd();
    if (!bothHoles(&TyreRepair::painted)) return;
    carTyres_[size_t(whichTyre_ - 1)]->setTexture("CW_Tyre.png");
    retireTool(Paint, kPanelSlide);
    tyreLayer_->runAction(ScaleTo::create(0.1f, 0.0f));
    ResetTyreLayer();
    // The first tyre takes the tag from 0 to 1 and leaves the player to tap the other one; the
    // second takes it to 2.
    setTag(getTag() + 1);
    if (getTag() == 2) runFinishSequence();
}

// Puts the close-up back to its starting state, because both car tyres share it. The plugs are
// left alone: painting has already faded them to 0. A new kind of hole state has to be reset here
// too, or the second tyre would start with it finished.
void TyreRepair::ResetTyreLayer() {
    for (size_t k = 0; k < kHoles; ++k) {
        // Replaces kScrewPulled, so that screwOut is false again.
        screws_[k]->setTag(-1);
        holes_[k]->setTexture("TR_HoleDark.png");
        screws_[k]->setTexture("TR_ScrewAnimation1.png");
        bars_[k]->setPercentage(0);
        bars_[k]->setOpacity(255);
        holes_[k]->setOpacity(255);
        creams_[k]->setScale(0.0f);
        creams_[k]->setTexture("TR_Cream1.png");
        screws_[k]->setOpacity(255);
        screws_[k]->setPosition(kHolePoints[k] + kScrewFromHole);
    }
    for (int i = 0; i < toolCount(); ++i) {
        Sprite* panelIcon = icon(i);
        // A slide still running would carry the icon on from the position set below.
        panelIcon->stopAllActions();
        // Also brings back the plug icons that were used up on the last tyre.
        panelIcon->setOpacity(255);
        panelIcon->setPosition(iconHome(i) - Vec2(kSlide, 0));
    }
    for (size_t t = 0; t < 2; ++t) {
        trays_[t]->stopAllActions();
        trays_[t]->setOpacity(255);
        // The same spot, kSlide to the left of home, as in createCar, which the next trayIn counts
        // on.
        trays_[t]->setPosition(trayHomes_[t] - Vec2(kSlide, 0));
    }
}
