// A picture on a quad. Made from a file name through the texture cache; a
// missing or broken picture gives a visible placeholder and one log line,
// never a null sprite.
#pragma once

#include <string>

#include "engine/platform/GraphicsDevice.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create();  // empty: no picture, content size 0
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    ~Sprite() override;

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);

    // Swaps the picture; the content size becomes the new picture's size.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_; }
    // The file the current picture came from ("" for an empty sprite or a
    // texture made in code).
    const std::string& getResourceName() const { return resourceName_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // Draw only a part of the texture (in texture pixels, origin top left);
    // the content size follows the rectangle.
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return textureRect_; }

    void draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    Texture* texture_ = nullptr;  // one reference held
    std::string resourceName_;
    BlendMode blend_ = BlendMode::Alpha;
    Rect textureRect_;
};

}  // namespace eng
