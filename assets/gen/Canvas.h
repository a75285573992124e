// A floating-point RGBA picture that shapes are painted into with smooth
// (anti-aliased) edges. Shapes are described by signed distance: negative
// inside, positive outside, in pixels, so one coverage rule serves fills and
// outlines alike.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Point {
    float x = 0, y = 0;
};

// Signed distance from a point (in the shape's own, unrotated frame).
using DistanceFn = std::function<float(Point)>;

// Colour of a fill at a point: t runs 0..1 across the shape (top to bottom,
// or centre to rim for radial fills).
struct Paint {
    Rgba from;
    Rgba to;
    bool gradient = false;
    bool radial = false;
};

// Where a shape lies, so only its pixels are visited, and how its gradient
// runs.
struct ShapeFrame {
    Point centre;                                    // rotation pivot and radial-gradient centre
    float left = 0, top = 0, right = 0, bottom = 0;  // unrotated bounds
    float rotationDeg = 0;                           // clockwise on screen (y down)
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints the inside of the shape.
    void fill(const ShapeFrame& frame, const DistanceFn& distance, const Paint& paint);
    // Paints a band of the given width just inside the shape's edge, so an
    // outline never grows the picture.
    void stroke(const ShapeFrame& frame, const DistanceFn& distance, const Rgba& colour, float width);
    // Clears the inside of the shape back to transparent (holes, cut-outs).
    void erase(const ShapeFrame& frame, const DistanceFn& distance);
    // Lays straight-alpha 8-bit RGBA pixels over the canvas at (x, y), tinted
    // by the colour (text glyphs arrive as white on transparent).
    void blendPixels(const uint8_t* rgba, int w, int h, int pitch, int x, int y, const Rgba& tint);

    // Straight-alpha 8-bit RGBA, row by row.
    std::vector<uint8_t> toRgba8() const;
    // True when some pixel is not fully transparent.
    bool hasVisiblePixels() const;

private:
    template <typename Apply>
    void visit(const ShapeFrame& frame, const DistanceFn& distance, Apply apply);
    void blendOver(int x, int y, const Rgba& c, float coverage);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace gen
