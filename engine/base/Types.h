// Plain value types shared by the whole engine: points, sizes, rectangles,
// colours and 2D affine transforms. Design space has its origin at the
// bottom left with y up.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Division is unguarded, so s must not be 0 if the result has to stay finite.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison without tolerance: results of different arithmetic may differ in the last
    // bit, and a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

// The min and max getters assume a size that is not negative. With a negative width getMinX
// exceeds getMaxX, and containsPoint then rejects every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }

    // Edges are inclusive, so a one-point box (a node at scale 0) still
    // contains its own point and meets a box that covers it.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the answer. Touching counts as meeting: x ranges
    // 0..10 and 10..20 intersect, 0..10 and 10.5..20 do not.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    static const Rect ZERO;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Components are stored as given, with no clamping to 0..1; the default is opaque white.
struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. Brace initialization follows this member order, which
    // inverse() relies on for its all-zero result, so reordering the fields changes such
    // initializers silently.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `inner`: result(p) = this(inner(p)).
    AffineTransform concat(const AffineTransform& inner) const {
        // Order matters. If this moves by (10, 0) and inner scales by 2, the point (1, 0) goes to
        // (2, 0) and then (12, 0); swapped, it goes to (11, 0) and then (22, 0).
        AffineTransform r;
        r.a = a * inner.a + c * inner.b;
        r.b = b * inner.a + d * inner.b;
        r.c = a * inner.c + c * inner.d;
        r.d = b * inner.c + d * inner.d;
        // The inner translation is itself transformed by this matrix's linear part before the
        // outer translation is added.
        r.tx = a * inner.tx + c * inner.ty + tx;
        r.ty = b * inner.tx + d * inner.ty + ty;
        return r;
    }
    AffineTransform inverse() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane, such as scale 0, has no inverse. The zero matrix
        // sends every point to the origin instead of spreading infinities. Only an exact 0 is
        // caught; a tiny determinant gives very large coefficients.
        if (det == 0.0f) return AffineTransform{0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        AffineTransform r;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        // Undoes the translation in the inverted axes. With scale 2 and tx = 10, det is 4 and this
        // gives -20 / 4 = -5, so 12 maps back to 0.5 * 12 - 5 = 1.
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }
    Rect applyToRect(const Rect& r) const;

    static const AffineTransform IDENTITY;
};

}  // namespace eng
