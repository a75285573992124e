/*
 * Rasterises shapes given as signed distances onto premultiplied float pixels and exports them as
 * straight-alpha bytes. Filling, stroking and erasing share one walk, visit, which hands a
 * callback the pixel, its position in the shape's unrotated frame and the distance there. The
 * callback turns distance into coverage, then blends through blendOver or scales the stored pixel.
 * Colours become premultiplied in blendOver, so toRgba8 has to divide alpha out again.
 */
#include "assets/gen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

template <typename Apply>
void Canvas::visit(const ShapeFrame& frame, const DistanceFn& distance, Apply apply) {
    // A rotated shape stays inside the circle around its pivot that holds
    // its unrotated bounds.
    float left = frame.left, top = frame.top, right = frame.right, bottom = frame.bottom;
    const float radians = frame.rotationDeg * 3.14159265f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    if (frame.rotationDeg != 0.0f) {
        float reach = 0;
        for (float x : {left, right})
            for (float y : {top, bottom})
                reach = std::max(reach, std::hypot(x - frame.centre.x, y - frame.centre.y));
        left = frame.centre.x - reach;
        right = frame.centre.x + reach;
        top = frame.centre.y - reach;
        bottom = frame.centre.y + reach;
    }
    // Two spare pixels on each side leave room for the soft edge. The clamps to the canvas keep
    // the unchecked pixel indexing in the callbacks in range, and a shape wholly outside gives an
    // empty loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(left - 2)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(right + 2)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top - 2)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom + 2)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Point p{x + 0.5f, y + 0.5f};
            if (frame.rotationDeg != 0.0f) {
                // Undo the shape's rotation about its pivot.
                const float dx = p.x - frame.centre.x, dy = p.y - frame.centre.y;
                // At 90 degrees a pixel 10 below the pivot maps to 10 right of it, because the
                // clockwise turn carried the shape's right side down.
                p = {frame.centre.x + dx * cs + dy * sn, frame.centre.y - dx * sn + dy * cs};
            }
            apply(x, y, p, distance(p));
        }
    }
}

// Source-over of a straight-alpha colour on a premultiplied pixel: white with alpha 0.5 on an
// empty pixel stores 0.5 in all four channels. Callers must keep x and y inside the canvas.
void Canvas::blendOver(int x, int y, const Rgba& c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0.0f) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

void Canvas::fill(const ShapeFrame& frame, const DistanceFn& distance, const Paint& paint) {
    // The floor of 1 here and in reach avoids a division by zero for flat shapes.
    const float h = std::max(1.0f, frame.bottom - frame.top);
    const float reach = std::max(1.0f, std::max(frame.right - frame.left, frame.bottom - frame.top) * 0.5f);
    visit(frame, distance, [&](int x, int y, Point p, float d) {
        // The edge ramp is one pixel wide: d = -0.5 gives full coverage, 0 gives half, 0.5 gives
        // none.
        const float coverage = clamp01(0.5f - d);
        if (coverage <= 0.0f) return;
        Rgba c = paint.from;
        if (paint.gradient) {
            const float t = paint.radial ? std::hypot(p.x - frame.centre.x, p.y - frame.centre.y) / reach
                                         : (p.y - frame.top) / h;
            c = mix(paint.from, paint.to, clamp01(t));
        }
        blendOver(x, y, c, coverage);
    });
}

void Canvas::stroke(const ShapeFrame& frame, const DistanceFn& distance, const Rgba& colour, float width) {
    const float half = width * 0.5f;
    visit(frame, distance, [&](int x, int y, Point, float d) {
        // Recentres the distance on the middle of the band, which spans d from -width to 0. With
        // width 4, d = -2 gives full coverage, while 0 and -4 both give half.
        const float band = std::fabs(d + half) - half;
        blendOver(x, y, colour, clamp01(0.5f - band));
    });
}

void Canvas::erase(const ShapeFrame& frame, const DistanceFn& distance) {
    visit(frame, distance, [&](int x, int y, Point, float d) {
        // Colour must shrink together with alpha because the pixel is premultiplied.
        const float keep = 1.0f - clamp01(0.5f - d);
        Rgba& px = pixels_[static_cast<size_t>(y) * width_ + x];
        px.r *= keep;
        px.g *= keep;
        px.b *= keep;
        px.a *= keep;
    });
}

void Canvas::blendPixels(const uint8_t* rgba, int w, int h, int pitch, int x, int y, const Rgba& tint) {
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            // pitch counts bytes and may exceed w * 4, so rows are stepped by it rather than by
            // width.
            const uint8_t* s = rgba + static_cast<size_t>(row) * pitch + col * 4;
            const Rgba c{tint.r * s[0] / 255.0f, tint.g * s[1] / 255.0f, tint.b * s[2] / 255.0f, tint.a};
            blendOver(tx, ty, c, s[3] / 255.0f);
        }
    }
}

std::vector<uint8_t> Canvas::toRgba8() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        const float a = clamp01(p.a);
        // A transparent pixel has no colour to recover, so inv = 0 writes zeros instead of
        // dividing by zero. Stored r 0.25 with alpha 0.5 comes out as 0.5, byte 128.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = static_cast<uint8_t>(std::lround(clamp01(p.r * inv) * 255));
        out[i * 4 + 1] = static_cast<uint8_t>(std::lround(clamp01(p.g * inv) * 255));
        out[i * 4 + 2] = static_cast<uint8_t>(std::lround(clamp01(p.b * inv) * 255));
        out[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return out;
}

bool Canvas::hasVisiblePixels() const {
    // 0.004 * 255 is 1.02, so a pixel that passes has a non-zero alpha byte in toRgba8.
    return std::any_of(pixels_.begin(), pixels_.end(), [](const Rgba& p) { return p.a > 0.004f; });
}

}  // namespace gen
