/*
 * Turns one row of per-scene values into the behaviour of a panel of tools, so that a scene adds
 * its own targets and steps. toolSetup() fills a rack step from that row, and addTool() and
 * addTapTool() hook the scene's callbacks into it. A touch then runs through pickTool(), the
 * rack's move and toolTouchEnd(). Tool indices count from 0 here while rack numbers count from 1,
 * so a held number of 0 means an empty hand.
 */
#include "game/scenes/car/CarToolFrame.h"

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/run/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SpriteHelpers.h"

using namespace eng;

namespace {

using Offer = CarToolValues::Offer;

// scene, background, offer, pick offset, icon back after, home in, input off on release, retired mark,
// parked z, one-shot off before the release
const CarToolValues kToolValues[] = {
    {FrameScene::TyreRepair, "CM_BG.png", Offer::SlideIn, {0, 0}, 0.29f, 0.2f, 0.0f, 255, 10, true},
    {FrameScene::CarRepairLevel3, "CM_BG.png", Offer::Light, {0, 100}, 0.49f, 0.5f, 0.1f, 150, 8, false},
    {FrameScene::CarWashLevel2, "CW_Bg.png", Offer::Light, {0, 100}, 0.49f, 0.5f, 0.1f, 100, 8, false},
};

constexpr float kArrowJumpHeight = 25.0f;
constexpr float kArrowJumpSeconds = 1.0f;
constexpr float kPanelLeaveSeconds = 1.0f;

}  // namespace

const Vec2 CarToolFrame::kLightPoint[2] = {{512, 434}, {384, 562}};

// The result refers to the static table, so a frame can keep the reference for life. A scene
// without a row gets the first row and an error in the log.
const CarToolValues& carToolValues(FrameScene scene) {
    for (const CarToolValues& v : kToolValues) {
        if (v.scene == scene) return v;
    }
    logMessage(LogLevel::Error, "cartools", "no tool values for scene %d; using the tyre's", int(scene));
    return kToolValues[0];
}

CarToolFrame::CarToolFrame(FrameScene scene) : LevelFrame(scene), values_(carToolValues(scene)) {}

bool CarToolFrame::buildToolFrame() {
    if (!buildFrame(values_.background)) return false;
    createSprite(this, "CW_light.png", kLightPoint[isLandscapeDesign() ? 0 : 1], 0, 1.0f, 1.0f);
    return true;
}

Sprite* CarToolFrame::makeArrow(Node* parent, int z) {
    Sprite* arrow = createSprite(parent, "ArrowIndication.png", kParked, unsigned(z), 1.0f, 1.0f);
    // The jump has no displacement and ends where it began, so repeating it does not make the
    // arrow drift.
    arrow->runAction(
        RepeatForever::create(JumpBy::create(kArrowJumpSeconds, Vec2(0, 0), kArrowJumpHeight, 1)));
    return arrow;
}

kit::ToolStep::Setup CarToolFrame::toolSetup(Node* iconParent, const std::string& iconFile,
                                             const std::string& useFile, const Vec2& home, int iconZ) {
    // Only the starting point is shifted; the step's home stays on the panel. An icon with home x
    // 300 starts at -700, and offerTool() brings it to 300.
    const Vec2 start = values_.offer == Offer::SlideIn ? home - Vec2(kSlide, 0) : home;
    kit::ToolStep::Setup s;
    // Numbers follow the order of adding: with two tools in the rack the next gets number 3 and
    // index 2. A scene must therefore add its tools in the order of its enum.
    s.number = rack_.count() + 1;
    s.icon = createSprite(iconParent, iconFile, start, unsigned(iconZ), 1.0f, 1.0f);
    s.tool = createSprite(this, useFile, kParked, unsigned(values_.parkedZ), 1.0f, 1.0f);
    s.home = home;
    s.grip = values_.pickOffset;
    s.iconHide = kit::ToolStep::IconHide::Opacity;
    s.finish = kit::ToolStep::Finish::ByScene;
    s.heldZ = kHeldZ;
    // A tool once held keeps its z-order on the way home.
    s.restZ = kHeldZ;
    s.tripSeconds = values_.homeSeconds;
    s.iconBackAfter = values_.iconBackDelay;
    s.ease = kit::ToolStep::Ease::None;
    s.stopToolOnRelease = true;
    s.rest = kit::ToolStep::Rest::Parked;
    s.parkAt = kParked;
    return s;
}

void CarToolFrame::addTool(Node* iconParent, const std::string& iconFile, const std::string& useFile,
                           const Vec2& home, int iconZ, const Vec2& dragGrip) {
    kit::ToolStep::Setup s = toolSetup(iconParent, iconFile, useFile, home, iconZ);
    s.moveGrip = dragGrip;
    const int tool = s.number - 1;
    s.onMove = [this, tool](const Vec2&) { toolMoved(tool); };
    rack_.add(std::move(s));
}

void CarToolFrame::addTapTool(Node* iconParent, const std::string& iconFile, const std::string& useFile,
                              const Vec2& home, int iconZ, std::function<void()> onTap) {
    kit::ToolStep::Setup s = toolSetup(iconParent, iconFile, useFile, home, iconZ);
    s.tap = true;
    s.onPick = std::move(onTap);
    rack_.add(std::move(s));
}

int CarToolFrame::pickTool(Touch* touch) {
    if (!rack_.pick(touch->getID(), touchPoint())) return -1;
    TapItem();
    return heldTool();
}

void CarToolFrame::letGoOfTool() {
    // The held step has to be fetched before clear() empties the hand.
    if (kit::ToolStep* s = rack_.heldStep()) s->letGo();
    rack_.clear();
}

void CarToolFrame::offerTool(int i, float seconds) {
    Sprite* panelIcon = icon(i);
    if (values_.offer == Offer::SlideIn) {
        // The slide is relative, so a second offer without a retire between them would carry the
        // icon another 1000 past its home.
        panelIcon->runAction(MoveBy::create(seconds, Vec2(kSlide, 0)));
    } else {
        panelIcon->setOpacity(kOffered);
    }
}

void CarToolFrame::retireTool(int i, float seconds) {
    Sprite* panelIcon = icon(i);
    if (values_.offer == Offer::SlideIn) {
        panelIcon->runAction(MoveBy::create(seconds, Vec2(-kSlide, 0)));
        return;
    }
    panelIcon->stopAllActions();
    panelIcon->setOpacity(values_.retiredMark);
}

void CarToolFrame::toolTouchEnd() {
    toolLoop_.stop();
    playSFX("");
    hideIndication();
    // A lift with an empty hand still stops the sounds and effects above; what follows concerns a
    // held tool.
    if (rack_.held() == 0) return;
    if (values_.releaseHold > 0.0f) HoldTouchOFF(values_.releaseHold);
    rack_.releaseHeld();
}

void CarToolFrame::endLevelWithPanel(Node* panel) {
    playSFX("");
    runFinishSequence();
    // The index is taken before toolTouchEnd() releases the tool. The release starts the flight
    // home and the icon's return; both are then cut short, leaving the tool parked and the icon
    // dimmed.
    const int last = heldTool();
    toolTouchEnd();
    if (last >= 0) {
        Sprite* tool = useTool(last);
        tool->stopAllActions();
        tool->setPosition(kParked);
        icon(last)->stopAllActions();
        icon(last)->setOpacity(kWaiting);
    }
    if (panel) panel->runAction(MoveBy::create(kPanelLeaveSeconds, Vec2(-kPanelLeaves, 0)));
}

void CarToolFrame::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    rack_.move(touch->getID(), touchPoint());
}

void CarToolFrame::onTouchesEnded(Touch* touch, Event* event) {
    LevelFrame::onTouchesEnded(touch, event);
    // Another finger's lift leaves the tool in the finger that holds it.
    if (rack_.held() != 0 && !rack_.ownedBy(touch->getID())) return;
    if (values_.soundOffFirstOnRelease) playSFX("");
    toolTouchEnd();
}
