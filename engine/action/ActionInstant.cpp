#include "engine/action/ActionInstant.h"

#include "engine/scene/Node.h"

namespace eng {

namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::update(float /*t*/) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) { return autoreleased(new Place(position)); }
Place* Place::clone() const { return create(position_); }
void Place::update(float /*t*/) {
    if (target_) target_->setPosition(position_);
}

FlipX* FlipX::create(bool flipped) { return autoreleased(new FlipX(flipped)); }
FlipX* FlipX::clone() const { return create(flipped_); }
void FlipX::update(float /*t*/) {
    if (target_) target_->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) { return autoreleased(new FlipY(flipped)); }
FlipY* FlipY::clone() const { return create(flipped_); }
void FlipY::update(float /*t*/) {
    if (target_) target_->setFlippedY(flipped_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float /*t*/) {
    // The action manager still holds the node, so it survives this call even
    // when the parent held the only other reference.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> func) { return autoreleased(new CallFunc(std::move(func))); }
CallFunc* CallFunc::clone() const { return create(func_); }
void CallFunc::update(float /*t*/) {
    if (func_) func_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    return autoreleased(new CallFuncN(std::move(func)));
}
CallFuncN* CallFuncN::clone() const { return create(func_); }
void CallFuncN::update(float /*t*/) {
    if (func_) func_(target_);
}

}  // namespace eng
