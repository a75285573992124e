// Interval actions on a node's position, scale, rotation, opacity and colour,
// and the plain delay. Each lands exactly on its end value when its time runs
// out. The sequence, spawn and repeat actions come with this header too.
//
// Position actions stack: MoveBy, MoveTo, JumpBy and JumpTo apply the change
// they make each step on top of wherever the node is, so a jump in place and a
// move running together on one node add up instead of fighting.
#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/action/ActionComposite.h"
#include "engine/base/Types.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float t) override;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    explicit MoveBy(const Vec2& delta) : delta_(delta) {}

    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    explicit MoveTo(const Vec2& position) : MoveBy(Vec2::ZERO), destination_(position) {}

    Vec2 destination_;
};

// Hops along a straight line: `jumps` parabolic arcs of the given height
// above the line (negative heights hop downwards). Zero jumps is a plain move.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(const Vec2& delta, float height, int jumps) : delta_(delta), height_(height), jumps_(jumps) {}

    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 end_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    JumpTo(const Vec2& position, float height, int jumps)
        : JumpBy(Vec2::ZERO, height, jumps), destination_(position) {}

    Vec2 destination_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float sx, float sy) : endX_(sx), endY_(sy) {}

    float endX_;
    float endY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float fx, float fy) : ScaleTo(fx, fy), factorX_(fx), factorY_(fy) {}

    float factorX_;
    float factorY_;
};

// Turns from the current rotation straight to the given angle, in degrees,
// without wrapping: from 350 to 10 it turns back through 340 degrees. The
// game always rocks between small angles, where this is what it means.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    explicit RotateTo(float degrees) : end_(degrees) {}

    float end_;
    float start_ = 0.0f;
};

class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    explicit RotateBy(float degrees) : RotateTo(degrees), delta_(degrees) {}

    float delta_;
};

// Opacity steps are truncated, never rounded: a fade from 254 to 255 reads
// 254 until the fade is over (the game's tap locks depend on it).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    explicit FadeTo(uint8_t opacity) : end_(opacity) {}

    uint8_t end_;
    uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

private:
    FadeIn() : FadeTo(255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

private:
    FadeOut() : FadeTo(0) {}
};

// Colour channels interpolate with the same truncation as opacity.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit TintTo(const Color3B& color) : end_(color) {}

    Color3B end_;
    Color3B start_;
};

}  // namespace eng
