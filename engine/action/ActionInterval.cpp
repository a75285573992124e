#include "engine/action/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Linear step between two values that lands exactly on `to` at t = 1.
float lerp(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }

// Opacity and colour channels drop their fraction, never round: 254 -> 255
// stays 254 until t reaches 1.
uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    if (t == 1.0f) return to;
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::clamp(std::trunc(value), 0.0f, 255.0f));
}

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->setDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return create(getDuration()); }

void DelayTime::update(float /*t*/) {}

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy(delta);
    a->setDuration(duration);
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since our last step moves our path along.
    const Vec2 drift = target_->getPosition() - previous_;
    start_ += drift;
    end_ += drift;
    const Vec2 position = t == 1.0f ? end_ : start_ + delta_ * t;
    target_->setPosition(position);
    previous_ = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo(position);
    a->setDuration(duration);
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const { return create(getDuration(), destination_); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = destination_ - start_;
    end_ = destination_;
}

// ---- JumpBy / JumpTo ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 0) {
        logMessage(LogLevel::Warn, "action", "jump count %d is negative, using 0", jumps);
        jumps = 0;
    }
    auto* a = new JumpBy(delta, height, jumps);
    a->setDuration(duration);
    return autoreleased(a);
}

JumpBy* JumpBy::clone() const { return create(getDuration(), delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
    end_ = start_ + delta_;
}

void JumpBy::update(float t) {
    if (!target_) return;
    const Vec2 drift = target_->getPosition() - previous_;
    start_ += drift;
    end_ += drift;
    Vec2 position = end_;
    if (t != 1.0f) {
        // Each hop is the parabola 4h * f * (1 - f) over its share f of the time.
        const float hops = t * static_cast<float>(jumps_);
        const float f = hops - std::floor(hops);
        const float lift = height_ * 4.0f * f * (1.0f - f);
        position = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    }
    target_->setPosition(position);
    previous_ = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    if (jumps < 0) {
        logMessage(LogLevel::Warn, "action", "jump count %d is negative, using 0", jumps);
        jumps = 0;
    }
    auto* a = new JumpTo(position, height, jumps);
    a->setDuration(duration);
    return autoreleased(a);
}

JumpTo* JumpTo::clone() const { return create(getDuration(), destination_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = destination_ - start_;
    end_ = destination_;
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo(scaleX, scaleY);
    a->setDuration(duration);
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy(factorX, factorY);
    a->setDuration(duration);
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), factorX_, factorY_); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo(degrees);
    a->setDuration(duration);
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const { return create(getDuration(), end_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy(degrees);
    a->setDuration(duration);
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), delta_); }

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    end_ = start_ + delta_;
}

// ---- FadeTo / FadeIn / FadeOut ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo(opacity);
    a->setDuration(duration);
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const { return create(getDuration(), end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    target_->setOpacity(lerpChannel(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->setDuration(duration);
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->setDuration(duration);
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

// ---- TintTo ----

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo(Color3B(r, g, b));
    a->setDuration(duration);
    return autoreleased(a);
}

TintTo* TintTo::clone() const { return create(getDuration(), end_.r, end_.g, end_.b); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpChannel(start_.r, end_.r, t), lerpChannel(start_.g, end_.g, t),
                              lerpChannel(start_.b, end_.b, t)));
}

}  // namespace eng
