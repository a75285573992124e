/*
 * Maps points between window pixels, with y down from the top, and the design space, with y up
 * from the bottom. The two conversions undo each other and guard against sizes they would have to
 * divide by.
 */
#include "engine/run/GLView.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* const kTag = "view";

// Asked for by the application before any surface exists.
GLContextAttrs gContextAttrs;

// Not-a-number and infinity are refused too, since either would spread into every converted point.
bool validExtent(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

GLView* GLView::create(const std::string& name, float frameWidth, float frameHeight) {
    if (!validExtent(frameWidth) || !validExtent(frameHeight)) {
        logMessage(LogLevel::Warn, kTag, "frame %gx%g is not valid; using 1x1", double(frameWidth),
                   double(frameHeight));
        // Only the bad side is replaced: 0x600 becomes 1x600.
        frameWidth = validExtent(frameWidth) ? frameWidth : 1.0f;
        frameHeight = validExtent(frameHeight) ? frameHeight : 1.0f;
    }
    auto* v = new GLView(name, frameWidth, frameHeight);
    v->autorelease();
    return v;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { gContextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return gContextAttrs; }

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    if (!validExtent(w) || !validExtent(h)) {
        logMessage(LogLevel::Warn, kTag, "design size %gx%g is not valid; keeping %gx%g", double(w),
                   double(h), double(design_.width), double(design_.height));
        return;
    }
    design_ = Size(w, h);
    policy_ = policy;
}

// Exact fit: each axis is stretched on its own.
Vec2 GLView::windowToDesign(const Vec2& windowPixel) const {
    // setFrameSize stores what it is given, so a zero frame can get here; the point then passes
    // unchanged.
    if (!validExtent(frame_.width) || !validExtent(frame_.height)) return windowPixel;
    // Frame 960x640 and design 480x320 take window (240, 160) to (120, 240).
    return Vec2(windowPixel.x * design_.width / frame_.width,
                (frame_.height - windowPixel.y) * design_.height / frame_.height);
}

Vec2 GLView::designToWindow(const Vec2& design) const {
    if (!validExtent(design_.width) || !validExtent(design_.height)) return design;
    return Vec2(design.x * frame_.width / design_.width,
                frame_.height - design.y * frame_.height / design_.height);
}

}  // namespace eng
