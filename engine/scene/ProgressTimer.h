// Shows part of a sprite by a percentage: a bar that grows from a midpoint
// along the axes its change rate allows, or a radial sweep clockwise from
// twelve o'clock around the midpoint. Midpoint and rates are fractions of
// the sprite's size (0..1).
#pragma once

#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // A null sprite gives an empty timer that draws nothing.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Clamped to 0..1 on both axes.
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar only: 1 on an axis lets the bar grow along it, 0 keeps it full.
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Clamped to 0..100.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    // Radial: sweeps counter-clockwise. Bar: grows from the mirrored
    // midpoint.
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }

    // The visible part as triangles, in fractions of the sprite (0..1 on
    // both axes, origin bottom left); three points per triangle.
    std::vector<Vec2> visibleTriangles() const;
    // The visible bar as a rectangle in fractions of the sprite.
    Rect barRect() const;

    void draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    std::vector<Vec2> radialTriangles() const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    float percentage_ = 0.0f;
    bool reverse_ = false;
};

// Runs a progress timer's percentage from where it is to a target.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit ProgressTo(float percent) : to_(percent) {}

    float to_ = 0.0f;
    float from_ = 0.0f;
};

// Runs a progress timer's percentage between two given values.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);

    ProgressFromTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressFromTo(float fromPercent, float toPercent) : from_(fromPercent), to_(toPercent) {}

    float from_ = 0.0f;
    float to_ = 0.0f;
};

}  // namespace eng
