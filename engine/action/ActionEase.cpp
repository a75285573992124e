#include "engine/action/ActionEase.h"

#include "engine/action/ActionInterval.h"
#include "engine/action/Easing.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

ActionInterval* orZeroDelay(ActionInterval* action) {
    if (action) return action;
    logMessage(LogLevel::Warn, "action", "easing of a null action: easing a zero delay instead");
    return DelayTime::create(0.0f);
}

// Rates and periods must be positive; anything else would divide by zero or
// make the curve jump.
float positiveOr(float value, float fallback, const char* what) {
    if (value > 0.0f) return value;
    logMessage(LogLevel::Warn, "action", "%s %g is not positive, using %g", what, value, fallback);
    return fallback;
}

}  // namespace

ActionEase::ActionEase(ActionInterval* action) : inner_(orZeroDelay(action)) {
    inner_->retain();
    setDuration(inner_->getDurationSeconds());
}

ActionEase::~ActionEase() { inner_->release(); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (target_) inner_->update(ease(t));
}

#define ENG_DEFINE_EASE(Name, curve)                              \
    Name* Name::create(ActionInterval* action) {                  \
        auto* e = new Name(action);                               \
        e->autorelease();                                         \
        return e;                                                 \
    }                                                             \
    Name* Name::clone() const { return create(inner_->clone()); } \
    float Name::ease(float t) const { return easing::curve(t); }

#define ENG_DEFINE_EASE_WITH(Name, curve, what, fallback)                   \
    Name* Name::create(ActionInterval* action, float setting) {             \
        auto* e = new Name(action, positiveOr(setting, fallback, what));    \
        e->autorelease();                                                   \
        return e;                                                           \
    }                                                                       \
    Name* Name::clone() const { return create(inner_->clone(), setting_); } \
    float Name::ease(float t) const { return easing::curve(t, setting_); }

ENG_DEFINE_EASE_WITH(EaseIn, rateIn, "ease rate", 2.0f)
ENG_DEFINE_EASE_WITH(EaseOut, rateOut, "ease rate", 2.0f)
ENG_DEFINE_EASE_WITH(EaseInOut, rateInOut, "ease rate", 2.0f)
ENG_DEFINE_EASE(EaseSineIn, sineIn)
ENG_DEFINE_EASE(EaseSineOut, sineOut)
ENG_DEFINE_EASE(EaseSineInOut, sineInOut)
ENG_DEFINE_EASE(EaseExponentialIn, exponentialIn)
ENG_DEFINE_EASE(EaseExponentialOut, exponentialOut)
ENG_DEFINE_EASE(EaseBackIn, backIn)
ENG_DEFINE_EASE(EaseBackOut, backOut)
ENG_DEFINE_EASE(EaseBackInOut, backInOut)
ENG_DEFINE_EASE_WITH(EaseElasticIn, elasticIn, "elastic period", 0.3f)
ENG_DEFINE_EASE_WITH(EaseElasticOut, elasticOut, "elastic period", 0.3f)
ENG_DEFINE_EASE_WITH(EaseElasticInOut, elasticInOut, "elastic period", 0.3f)
ENG_DEFINE_EASE(EaseBounceOut, bounceOut)

}  // namespace eng
