/*
 * Defines the shared constants, all constant-initialized and so ready before dynamic initializers
 * run, and the rectangle transform.
 */
#include "engine/base/Types.h"

#include <algorithm>

namespace eng {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const AffineTransform AffineTransform::IDENTITY{};

// Takes the bounds of all four mapped corners, because rotation or a negative scale can make any
// corner the extreme. A rotated rectangle therefore yields a larger upright box: a unit square
// turned 45 degrees becomes about 1.41 wide.
Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p1 = apply({r.getMinX(), r.getMinY()});
    const Vec2 p2 = apply({r.getMaxX(), r.getMinY()});
    const Vec2 p3 = apply({r.getMinX(), r.getMaxY()});
    const Vec2 p4 = apply({r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
