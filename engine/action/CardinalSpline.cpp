/*
 * Moves a node along a smooth curve by evaluating the path at each progress value. The position
 * set is the path point, plus an offset, plus whatever other code has moved the node since the
 * start. All four actions share CardinalSplineTo::update; the By versions differ in the offset,
 * which is their starting position. startWithTarget must run first, as update measures outside
 * movement from the position stored there.
 */
#include "engine/action/CardinalSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {

Vec2 cardinalSplinePoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                         float u) {
    // Hermite segment from p1 to p2 whose tangents are the neighbours'
    // chords scaled by (1 - tension) / 2.
    const float s = (1.0f - tension) * 0.5f;
    // The four weights add up to 1. At u = 0 only p1 counts and at u = 1 only p2, which is why the
    // path meets its points. With tension 0.5 and u = 0.5 they are -0.03125, 0.53125, 0.53125 and
    // -0.03125.
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float b0 = s * (-u3 + 2.0f * u2 - u);
    const float b1 = s * (-u3 + u2) + (2.0f * u3 - 3.0f * u2 + 1.0f);
    const float b2 = s * (u3 - 2.0f * u2 + u) + (-2.0f * u3 + 3.0f * u2);
    const float b3 = s * (u3 - u2);
    return Vec2(p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3, p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3);
}

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points, float tension) {
    if (points.empty()) logMessage(LogLevel::Warn, "action", "spline without points: the node stays put");
    auto* a = new CardinalSplineTo(points, tension);
    a->setDuration(duration);
    a->autorelease();
    return a;
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(getDuration(), points_, tension_); }

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    accumulated_ = Vec2::ZERO;
    previous_ = target->getPosition();
}

Vec2 CardinalSplineTo::pathAt(float t) const {
    const size_t n = points_.size();
    // The list must not be empty; update checks that. One point has no segment to divide into, and
    // t = 1 returns the last point itself, free of rounding.
    if (n == 1 || t == 1.0f) return points_.back();
    const size_t segments = n - 1;
    const float along = t * static_cast<float>(segments);
    const float whole = std::floor(along);
    // Keeps index + 1 inside the list when t leaves 0..1. With 5 points and t = 1.1, along is 4.4,
    // the index is held at 3 and u becomes 1.4, so the last segment is extended.
    const size_t index = static_cast<size_t>(std::clamp(whole, 0.0f, static_cast<float>(segments - 1)));
    const float u = along - static_cast<float>(index);
    // The first and last segments lack an outer neighbour, so the end point stands in for it.
    const Vec2& p0 = points_[index == 0 ? 0 : index - 1];
    const Vec2& p1 = points_[index];
    const Vec2& p2 = points_[index + 1];
    const Vec2& p3 = points_[std::min(index + 2, n - 1)];
    return cardinalSplinePoint(p0, p1, p2, p3, tension_, u);
}

void CardinalSplineTo::update(float t) {
    if (!target_ || points_.empty()) return;
    // Any difference from the position set last time is someone else's movement. If the node was
    // left at (10, 0) and is now at (10, 5), (0, 5) is added to this and all later path points.
    accumulated_ += target_->getPosition() - previous_;
    const Vec2 position = pathAt(t) + offset() + accumulated_;
    target_->setPosition(position);
    previous_ = position;
}

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension) {
    if (points.empty()) logMessage(LogLevel::Warn, "action", "spline without points: the node stays put");
    auto* a = new CardinalSplineBy(points, tension);
    a->setDuration(duration);
    a->autorelease();
    return a;
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(getDuration(), points_, tension_); }

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Added to each path point, so a list that does not begin with (0, 0) makes the node jump at
    // the first update.
    origin_ = target->getPosition();
}

CatmullRomTo* CatmullRomTo::create(float duration, const std::vector<Vec2>& points) {
    if (points.empty()) logMessage(LogLevel::Warn, "action", "spline without points: the node stays put");
    auto* a = new CatmullRomTo(points);
    a->setDuration(duration);
    a->autorelease();
    return a;
}

CatmullRomTo* CatmullRomTo::clone() const { return create(getDuration(), points_); }

CatmullRomBy* CatmullRomBy::create(float duration, const std::vector<Vec2>& points) {
    if (points.empty()) logMessage(LogLevel::Warn, "action", "spline without points: the node stays put");
    auto* a = new CatmullRomBy(points);
    a->setDuration(duration);
    a->autorelease();
    return a;
}

// The inherited clone would build a CardinalSplineBy, so the class needs its own. Tension is not
// passed because the constructor fixes it.
CatmullRomBy* CatmullRomBy::clone() const { return create(getDuration(), points_); }

}  // namespace eng
