/*
 * Runs the shared life of a repair pop-up: an overlay fades in, a card arrives, touches are routed
 * to the derived class's pick, drag and release, and the end hands a stage to the bench. Whether a
 * pick is allowed rests on selection_ and on the actions running on the overlay, so a mere delay
 * on the overlay locks the task for a while. The drag variant places an item as soon as its box
 * covers the target, without waiting for the finger to lift.
 */
#include "game/scenes/car/EnginePopup.h"

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/car/EngineView.h"
#include "game/scenes/shell/LevelFrame.h"

using namespace eng;

namespace {

constexpr const char* kCardPicture = "EV_Popup.png";
constexpr const char* kArrowPicture = "Arrow.png";
constexpr float kOverlayScale = 2.0f;
constexpr float kCardMoveSeconds = 1.0f;
constexpr float kCardPeriod = 1.0f;
constexpr float kArrowJumpHeight = 25.0f;
constexpr float kArrowJumpSeconds = 1.0f;
const Vec2 kFingerToItem(0, 50);
constexpr float kGrowDelay = 2.0f;
constexpr float kGrowStep = 0.2f;
constexpr float kGrowSeconds = 0.3f;
constexpr int kItemZ = 1;
constexpr int kHeldItemZ = 5;

// Below the design area, where the card waits and leaves to.
Vec2 cardAway() { return isLandscapeDesign() ? Vec2(512, -1536) : Vec2(384, -2048); }

}  // namespace

bool EnginePopup::init() {
    if (!Layer::init()) return false;
    selection_ = kNothing;
    closing_ = false;
    // Built before the task, so that buildTask() can count on the overlay, the card and the arrow
    // being there.
    buildFrame();
    buildTask();
    registerTouch();
    return true;
}

void EnginePopup::buildFrame() {
    overlay_ = LayerColor::create(Color4B(0, 0, 0, 255));
    overlay_->setScale(kOverlayScale);
    overlay_->setOpacity(0);
    addChild(overlay_);
    // While this fade runs isPickGuarded() is true: for the first 2 s touches are taken but pick
    // nothing.
    overlay_->runAction(FadeTo::create(kOpenSeconds, kOverlayOpacity));

    card_ = createSprite(this, kCardPicture, cardAway(), 0, 1.0f, 1.0f);
    card_->runAction(EaseElasticOut::create(MoveTo::create(kCardMoveSeconds, designCentre()), kCardPeriod));

    arrow_ = Sprite::create(kArrowPicture);
    arrow_->setAnchorPoint(Vec2(0.5f, 0.0f));
    arrow_->setPosition(LevelFrame::kParked);
    arrowParent()->addChild(arrow_, frame_.arrowZ);
    arrow_->runAction(
        RepeatForever::create(JumpBy::create(kArrowJumpSeconds, Vec2(0, 0), kArrowJumpHeight, 1)));
}

Node* EnginePopup::arrowParent() const {
    // card_ must exist before the first call. An arrowPoint() has to answer in the space of the
    // node returned here.
    return frame_.arrowOnCard ? static_cast<Node*>(card_)
                              : static_cast<Node*>(const_cast<EnginePopup*>(this));
}

void EnginePopup::registerTouch() {
    listener_ = EventListenerTouchOneByOne::create();
    // Together with onTouchBegan() answering true, this keeps touches from the listeners below,
    // even when the pick itself is refused.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

bool EnginePopup::isPickGuarded() const {
    return overlay_->getNumberOfRunningActions() > 0 || selection_ != kNothing;
}

bool EnginePopup::onTouchBegan(Touch* touch, Event*) {
    if (!isPickGuarded()) pick(convertToNodeSpace(touch->getLocation()));
    return true;
}

void EnginePopup::onTouchMoved(Touch* touch, Event*) {
    if (selection_ != kNothing) drag(convertToNodeSpace(touch->getLocation()));
}

// Once drag() has placed an item selection_ is kNothing, so the rest of that gesture neither moves
// nor releases it.
void EnginePopup::onTouchEnded(Touch*, Event*) {
    if (selection_ != kNothing) release();
}

// A cancelled touch has to let go too, or selection_ would stay set and every later pick would be
// refused.
void EnginePopup::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void EnginePopup::parkArrow() { arrow_->setPosition(LevelFrame::kParked); }

void EnginePopup::finish() {
    // Once: the last piece ends the task, nothing after it may end it again.
    if (closing_) return;
    closing_ = true;
    setParticle(this, designCentre(), true);
    // The end of this fade removes the whole pop-up, card included. The card needs cardDropDelay +
    // 1 s to leave, so a shorter fade cuts its fall off.
    overlay_->runAction(Sequence::create(FadeTo::create(frame_.fadeOutSeconds, 0),
                                         CallFunc::create([this] { reportToBench(); }), nullptr));
    card_->runAction(Sequence::create(
        DelayTime::create(frame_.cardDropDelay),
        EaseElasticIn::create(MoveTo::create(kCardMoveSeconds, cardAway()), kCardPeriod), nullptr));
}

void EnginePopup::reportToBench() {
    EngineBench* bench = dynamic_cast<EngineBench*>(getParent());
    if (bench) {
        bench->setPanel(frame_.stage);
    } else {
        logMessage(LogLevel::Error, "engine",
                   "a repair pop-up is not over the engine bench; stage %d is not handed on", frame_.stage);
    }
    // Kept last, since leaving the parent may destroy this object. It also happens without a
    // bench, so the listener does not go on swallowing touches.
    removeFromParent();
}

// ---- dragging an item onto its target ----

void EngineDragPopup::addItems(const std::vector<std::pair<std::string, Vec2>>& items) {
    for (size_t k = 0; k < items.size(); ++k) {
        Sprite* item = createSprite(this, items[k].first, items[k].second, kItemZ, 0.0f, 0.0f);
        // Item 0 grows from 2.0 to 2.3 s, item 3 from 2.6 to 2.9 s. The place in the list is also
        // the k that targetPoint() and its companions are asked about.
        item->runAction(Sequence::create(DelayTime::create(kGrowDelay + kGrowStep * float(k)),
                                         ScaleTo::create(kGrowSeconds, 1.0f), nullptr));
        items_.push_back(item);
    }
}

void EngineDragPopup::pick(const Vec2& point) {
    for (size_t k = 0; k < items_.size(); ++k) {
        Sprite* item = items_[k];
        // Opacity doubles as state: 255 is loose, 254 is placed and looks the same. Where loose
        // items overlap, the lowest index wins.
        if (item->getOpacity() != kLoose || !item->getBoundingBox().containsPoint(point)) continue;
        TapItem();
        // Taken up again on its way back: the finger has it now.
        item->stopActionByTag(kHomeTripTag);
        selection_ = int(k);
        home_ = item->getPosition();
        item->setLocalZOrder(kHeldItemZ);
        arrow()->setPosition(arrowPoint(int(k)));
        item->setPosition(point + kFingerToItem);
        return;
    }
}

void EngineDragPopup::drag(const Vec2& point) {
    const int k = selection_;
    Sprite* item = items_[size_t(k)];
    item->setPosition(point + kFingerToItem);
    const Vec2 target = targetPoint(k);
    if (!item->getBoundingBox().containsPoint(target) || item->getOpacity() != kLoose) return;
    parkArrow();
    // Set before the loop below, which would otherwise find this item loose and never reach
    // onAllPlaced().
    item->setOpacity(kPlaced);
    item->setPosition(placedPoint(k));
    setParticle(this, target, false);
    onPlaced(k);
    selection_ = kNothing;
    for (const Sprite* other : items_) {
        if (other->getOpacity() == kLoose) return;
    }
    onAllPlaced();
}

void EngineDragPopup::release() {
    Sprite* item = items_[size_t(selection_)];
    parkArrow();
    // A delay used as a lock: its 0.5 s outlasts the 0.4 s flight, so the next pick reads home_
    // from an item at rest.
    overlay()->runAction(DelayTime::create(kBusyAfterDrop));
    Action* trip = item->runAction(MoveTo::create(kHomeSeconds, home_));
    trip->setTag(kHomeTripTag);
    item->setLocalZOrder(kItemZ);
    selection_ = kNothing;
}
