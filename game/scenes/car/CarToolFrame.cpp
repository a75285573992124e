#include "game/scenes/car/CarToolFrame.h"

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/run/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/SpriteHelpers.h"
#include "game/scenes/kit/ToolStep.h"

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
    heldTool_ = -1;
    return true;
}

Sprite* CarToolFrame::makeArrow(Node* parent, int z) {
    Sprite* arrow = createSprite(parent, "ArrowIndication.png", kParked, unsigned(z), 1.0f, 1.0f);
    arrow->runAction(
        RepeatForever::create(JumpBy::create(kArrowJumpSeconds, Vec2(0, 0), kArrowJumpHeight, 1)));
    return arrow;
}

void CarToolFrame::addTool(Node* iconParent, const std::string& iconFile, const std::string& useFile,
                           const Vec2& home, int iconZ) {
    const Vec2 start = values_.offer == Offer::SlideIn ? home - Vec2(kSlide, 0) : home;
    icons_.push_back(createSprite(iconParent, iconFile, start, unsigned(iconZ), 1.0f, 1.0f));
    useTools_.push_back(createSprite(this, useFile, kParked, unsigned(values_.parkedZ), 1.0f, 1.0f));
    iconHomes_.push_back(home);
}

int CarToolFrame::offeredIconUnderTouch() const {
    if (heldTool_ != -1) return -1;
    for (size_t i = 0; i < icons_.size(); ++i) {
        const Sprite* icon = icons_[i];
        if (icon->getOpacity() == kOffered && icon->getBoundingBox().containsPoint(touchPoint()))
            return int(i);
    }
    return -1;
}

int CarToolFrame::pickTool() {
    const int i = offeredIconUnderTouch();
    if (i < 0) return -1;
    TapItem();
    heldTool_ = i;
    icons_[size_t(i)]->setOpacity(kInHand);
    Sprite* tool = useTools_[size_t(i)];
    // A tool picked again while it still flies home from the last use would
    // otherwise be parked out of the finger by that trip's end.
    kit::stopTrips(tool);
    tool->setPosition(touchPoint() + values_.pickOffset);
    tool->setLocalZOrder(kHeldZ);
    return heldTool_;
}

void CarToolFrame::dragHeldTool(const Vec2& offset) {
    if (heldTool_ == -1) return;
    Sprite* tool = useTools_[size_t(heldTool_)];
    tool->setPosition(touchPoint() + offset);
    tool->setLocalZOrder(kHeldZ);
}

void CarToolFrame::offerTool(int i, float seconds) {
    Sprite* icon = icons_[size_t(i)];
    if (values_.offer == Offer::SlideIn) {
        icon->runAction(MoveBy::create(seconds, Vec2(kSlide, 0)));
    } else {
        icon->setOpacity(kOffered);
    }
}

void CarToolFrame::retireTool(int i, float seconds) {
    Sprite* icon = icons_[size_t(i)];
    if (values_.offer == Offer::SlideIn) {
        icon->runAction(MoveBy::create(seconds, Vec2(-kSlide, 0)));
        return;
    }
    icon->stopAllActions();
    icon->setOpacity(values_.retiredMark);
}

void CarToolFrame::toolTouchEnd() {
    toolLoop_.stop();
    playSFX("");
    hideIndication();
    if (heldTool_ == -1) return;
    if (values_.releaseHold > 0.0f) HoldTouchOFF(values_.releaseHold);
    const size_t i = size_t(heldTool_);
    Sprite* tool = useTools_[i];
    tool->stopAllActions();
    kit::opacityAfter(icons_[i], values_.iconBackDelay, kOffered);
    kit::runTrip(tool, Sequence::create(MoveTo::create(values_.homeSeconds, iconHomes_[i]),
                                        Place::create(kParked), nullptr));
    heldTool_ = -1;
}

void CarToolFrame::endLevelWithPanel(Node* panel) {
    playSFX("");
    runFinishSequence();
    const int last = heldTool_;
    toolTouchEnd();
    if (last >= 0) {
        Sprite* tool = useTools_[size_t(last)];
        tool->stopAllActions();
        tool->setPosition(kParked);
        icons_[size_t(last)]->stopAllActions();
        icons_[size_t(last)]->setOpacity(kWaiting);
    }
    if (panel) panel->runAction(MoveBy::create(kPanelLeaveSeconds, Vec2(-kPanelLeaves, 0)));
}

void CarToolFrame::onTouchesEnded(Touch* touch, Event* event) {
    LevelFrame::onTouchesEnded(touch, event);
    if (values_.soundOffFirstOnRelease) playSFX("");
    toolTouchEnd();
}
