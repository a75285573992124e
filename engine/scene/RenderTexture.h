// An offscreen picture the game draws node trees into: the spa's reveal
// canvas and the screenshots it saves. Between begin() and end() the
// texture's own render queue is the current one, so nodes visited then are
// drawn into the texture; end() flushes them to the device at once. The
// texture maps design points one to one onto its pixels, origin bottom left.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class Sprite;

class RenderTexture : public Node {
public:
    // Without a graphics device the texture stays empty: drawing does
    // nothing and reading gives transparent pixels (logged once).
    static RenderTexture* create(int width, int height);

    RenderTexture();
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    // Makes this texture the current render target. Calls nest: end()
    // returns to the texture (or screen) that was current before.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return drawing_; }
    // Fills the whole texture with one colour (components 0..1).
    void clear(float r, float g, float b, float a);

    // The queue nodes draw into while this texture is current, and a
    // context for visiting them by hand. The current one is what the
    // director's rendering uses between begin() and end().
    RenderQueue& getRenderQueue() { return queue_; }
    VisitContext& getVisitContext() { return context_; }
    // The render texture between begin() and end(), if any (the innermost).
    static RenderTexture* getCurrent();
    // Visits a node with its current transform from the world into this
    // texture. Only between begin() and end().
    void drawNode(Node* node);

    // The sprite that shows the texture upright; it is this node's child.
    Sprite* getSprite() const { return sprite_; }
    Texture* getTexture() const { return texture_.get(); }

    // Pixels as they look on screen: rows from the top.
    Image readPixels();
    Image newImage() { return readPixels(); }
    // PNG with alpha at a full path.
    bool saveToFile(const std::string& fullPath);

    void visit(VisitContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

private:
    GraphicsDevice* device() const;
    void flushQueue();

    int width_ = 0;
    int height_ = 0;
    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;
    RenderQueue queue_;
    VisitContext context_;
    bool drawing_ = false;
    RenderTexture* previous_ = nullptr;
};

}  // namespace eng
