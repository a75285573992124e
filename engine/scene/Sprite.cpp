/*
 * Draws a rectangle of a texture as one tinted quad. The create and init functions all end in
 * setTexture(Texture*), which swaps the held reference and resets the rectangle and content size
 * to the full picture. draw() turns that state into four corners with texture coordinates and adds
 * them to the context's queue, so nothing reaches the device here.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/run/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->initWithTexture(nullptr);
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::initWithFile(const std::string& file) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTexture(texture);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    // The cache never gives null: a missing picture is a placeholder.
    Texture* tex = Director::getInstance()->getTextureCache()->addImage(file);
    setTexture(tex);
    // Set after the call above, which overwrites the name with the texture's own path; the name
    // asked for is kept even when a placeholder is shown.
    resourceName_ = file;
}

void Sprite::setTexture(Texture* texture) {
    // Retain comes before release so that setting the texture already held cannot free it when
    // this sprite has the last reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    resourceName_ = texture ? texture->getPath() : std::string();
    const Size size = texture ? texture->getContentSize() : Size::ZERO;
    textureRect_ = Rect(Vec2::ZERO, size);
    setContentSize(size);
}

// Also resizes the node to the rectangle. Setting a texture resets both, so call this after
// setTexture().
void Sprite::setTextureRect(const Rect& rectInPixels) {
    textureRect_ = rectInPixels;
    setContentSize(rectInPixels.size);
}

void Sprite::draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!ctx.queue || !texture_) return;
    const float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0.0f || h <= 0.0f) return;
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    float u0 = 0.0f, u1 = 1.0f, vTop = 0.0f, vBottom = 1.0f;
    // Guards the divisions; a texture without pixels keeps the full 0..1 range. For a 200 pixel
    // high texture, a rectangle from row 50 to 100 gives vTop 0.25 and vBottom 0.5.
    if (tw > 0.0f && th > 0.0f) {
        u0 = textureRect_.getMinX() / tw;
        u1 = textureRect_.getMaxX() / tw;
        vTop = textureRect_.getMinY() / th;  // texture rows run from the top
        vBottom = textureRect_.getMaxY() / th;
    }
    // Flips mirror the picture inside an unchanged box.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);

    const Color4B tint(color_.r, color_.g, color_.b, displayedOpacity);
    // Corners run bottom-left, bottom-right, top-right, top-left, as addQuad() expects; us and vs
    // must keep the same order.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    QueueVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i].pos = nodeToWorld.apply(corners[i]);
        quad[i].color = tint;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
    ctx.queue->addQuad(texture_, blend_, quad, globalZ_);
}

}  // namespace eng
