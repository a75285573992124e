// A layer fills the design area: its lower-left corner stands at its
// position and it scales about its centre (the narrow-screen correction
// relies on that). LayerColor draws a solid rectangle.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;
};

}  // namespace eng
