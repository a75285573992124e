// Easing wrappers: they run an interval action over the same time, with its
// progress bent by a curve from Easing.h.
#pragma once

#include "engine/action/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    // A null action is logged and replaced by a zero delay.
    explicit ActionEase(ActionInterval* action);
    virtual float ease(float t) const = 0;

    ActionInterval* inner_;
};

// Declares an easing wrapper with no setting of its own.
#define ENG_DECLARE_EASE(Name)                              \
    class Name : public ActionEase {                        \
    public:                                                 \
        static Name* create(ActionInterval* action);        \
        Name* clone() const override;                       \
                                                            \
    protected:                                              \
        explicit Name(ActionInterval* a) : ActionEase(a) {} \
        float ease(float t) const override;                 \
    };

// Declares an easing wrapper with one float setting and its default.
#define ENG_DECLARE_EASE_WITH(Name, Setting, Default)                         \
    class Name : public ActionEase {                                          \
    public:                                                                   \
        static Name* create(ActionInterval* action, float setting = Default); \
        Name* clone() const override;                                         \
        float get##Setting() const { return setting_; }                       \
                                                                              \
    protected:                                                                \
        Name(ActionInterval* a, float s) : ActionEase(a), setting_(s) {}      \
        float ease(float t) const override;                                   \
        float setting_;                                                       \
    };

ENG_DECLARE_EASE_WITH(EaseIn, Rate, 2.0f)
ENG_DECLARE_EASE_WITH(EaseOut, Rate, 2.0f)
ENG_DECLARE_EASE_WITH(EaseInOut, Rate, 2.0f)
ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseSineInOut)
ENG_DECLARE_EASE(EaseExponentialIn)
ENG_DECLARE_EASE(EaseExponentialOut)
ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)
ENG_DECLARE_EASE(EaseBackInOut)
ENG_DECLARE_EASE_WITH(EaseElasticIn, Period, 0.3f)
ENG_DECLARE_EASE_WITH(EaseElasticOut, Period, 0.3f)
ENG_DECLARE_EASE_WITH(EaseElasticInOut, Period, 0.3f)
ENG_DECLARE_EASE(EaseBounceOut)

#undef ENG_DECLARE_EASE
#undef ENG_DECLARE_EASE_WITH

}  // namespace eng
