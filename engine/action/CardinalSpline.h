// Movement along a cardinal spline through a list of points. The path passes
// through every point, in order, with equal time between neighbours.
// Tension 0 gives the roundest curve, 1 gives straight lines between the
// points; the Catmull-Rom actions use 0.5.
#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace eng {

// The point at local progress u (0..1) on the segment from p1 to p2, with p0
// and p3 the neighbours that shape it.
Vec2 cardinalSplinePoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                         float u);

// Points are design-space positions. Like the move actions it stacks with
// other position actions running at the same time.
class CardinalSplineTo : public ActionInterval {
public:
    // An empty list is logged; the node then stays where it is.
    static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
    CardinalSplineTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const std::vector<Vec2>& getPoints() const { return points_; }
    float getTension() const { return tension_; }

protected:
    CardinalSplineTo(const std::vector<Vec2>& points, float tension) : points_(points), tension_(tension) {}
    // The path point at progress t, before stacking.
    Vec2 pathAt(float t) const;
    virtual Vec2 offset() const { return Vec2::ZERO; }

    std::vector<Vec2> points_;
    float tension_;
    Vec2 accumulated_;
    Vec2 previous_;
};

// Points are offsets from where the node stands when the action starts.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
    CardinalSplineBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    CardinalSplineBy(const std::vector<Vec2>& points, float tension) : CardinalSplineTo(points, tension) {}
    Vec2 offset() const override { return origin_; }

    Vec2 origin_;
};

// A cardinal spline with tension 0.5: the game's gentle curved paths.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, const std::vector<Vec2>& points);
    CatmullRomTo* clone() const override;

private:
    explicit CatmullRomTo(const std::vector<Vec2>& points) : CardinalSplineTo(points, 0.5f) {}
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, const std::vector<Vec2>& points);
    CatmullRomBy* clone() const override;

private:
    explicit CatmullRomBy(const std::vector<Vec2>& points) : CardinalSplineBy(points, 0.5f) {}
};

}  // namespace eng
