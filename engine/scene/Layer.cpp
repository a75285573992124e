/*
 * Creates a node as large as the design window, and a coloured variant that draws itself as one
 * quad of its content size. The create functions return an autoreleased object, so a caller keeps
 * it by adding it to a parent or retaining it.
 */
#include "engine/scene/Layer.h"

#include "engine/run/Director.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    Node::init();
    // The lower-left corner stands at the position; scale and rotation turn
    // about the centre of the design area.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    l->initWithColor(color, width, height);
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Has to come after Layer::init(), which sets the window size and would otherwise overwrite
    // the requested one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!ctx.queue) return;
    const float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0.0f || h <= 0.0f) return;
    // displayedOpacity already contains this node's own opacity, which initWithColor() took from
    // the colour's alpha.
    const Color4B c(color_.r, color_.g, color_.b, displayedOpacity);
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    QueueVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i].pos = nodeToWorld.apply(corners[i]);
        quad[i].color = c;
    }
    ctx.queue->addQuad(nullptr, BlendMode::Alpha, quad, globalZ_);
}

}  // namespace eng
