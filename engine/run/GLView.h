// The window (or offscreen surface) as the director sees it: its size in
// pixels and the design resolution stretched onto it.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy { EXACT_FIT };

class GLView : public Ref {
public:
    static GLView* create(const std::string& name, float frameWidth, float frameHeight);
    // What the application asked for before the surface was made.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return name_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(float w, float h) { frame_ = Size(w, h); }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // Exact fit: x * designW / winW, (winH - y) * designH / winH.
    Vec2 windowToDesign(const Vec2& windowPixel) const;
    Vec2 designToWindow(const Vec2& design) const;

private:
    GLView(const std::string& name, float w, float h) : name_(name), frame_(w, h), design_(w, h) {}
    std::string name_;
    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
};

}  // namespace eng
