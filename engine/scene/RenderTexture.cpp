/*
 * Keeps an offscreen texture that node trees are drawn into, and a child sprite that shows it.
 * begin() makes the object current through gCurrent and remembers the one before it, so nested
 * calls form a chain; nodes visited with its context then fill queue_. Queued commands reach the
 * device in flushQueue(), which end(), clear() and readPixels() call and which binds the texture
 * just for that work. The texture's visible box follows what clears and flushes paint.
 */
#include "engine/scene/RenderTexture.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

const char* const kTag = "render-texture";

// The innermost render texture between begin() and end().
RenderTexture* gCurrent = nullptr;

// Maps 0..1 to 0..255, rounded to nearest: 0.5 gives 127.5 and so 128. The negated test also sends
// NaN to 0, which a plain v <= 0 would let through to the rounding.
uint8_t toByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return uint8_t(std::lround(v * 255.0f));
}

// True on the first call for a flag, false from then on. Test it last in a condition, so that the
// flag is used up just when the warning is due.
bool warnOnce(bool& flag) {
    if (flag) return false;
    flag = true;
    return true;
}

bool gWarnedNoDevice = false;
bool gWarnedNoCustomBlend = false;

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    rt->initWithSize(width, height);
    rt->autorelease();
    return rt;
}

RenderTexture* RenderTexture::getCurrent() { return gCurrent; }

// The context points at this object's own queue_, so it must not be used after the object is gone.
RenderTexture::RenderTexture() { context_.queue = &queue_; }

RenderTexture::~RenderTexture() {
    // Destroyed mid-drawing (a scene torn down in a callback): leave the
    // device and the current pointer as they were before begin().
    if (drawing_) end();
}

GraphicsDevice* RenderTexture::device() const { return Director::getInstance()->getGraphicsDevice(); }

bool RenderTexture::initWithSize(int width, int height) {
    Node::init();
    if (width <= 0 || height <= 0) {
        logMessage(LogLevel::Warn, kTag, "render texture of %dx%d asked for; using 1x1", width, height);
        width = std::max(1, width);
        height = std::max(1, height);
    }
    width_ = width;
    height_ = height;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Size(float(width), float(height)));

    GraphicsDevice* dev = device();
    if (!dev) {
        if (warnOnce(gWarnedNoDevice))
            logMessage(LogLevel::Warn, kTag, "no graphics device; render textures stay empty");
    } else {
        Texture* tex = dev->createRenderTarget(width, height);
        if (!tex) {
            logMessage(LogLevel::Warn, kTag, "the device could not make a %dx%d render target", width,
                       height);
        } else {
            // The RefPtr must hold its own reference before the release below; the other way round
            // the texture would be freed first.
            texture_ = RefPtr<Texture>(tex);
            tex->release();  // the device handed us its one reference
            if (!dev->supportsCustomBlend() && warnOnce(gWarnedNoCustomBlend))
                logMessage(LogLevel::Warn, kTag,
                           "device \"%s\" has no custom blend modes; erase stamps leave pixels", dev->name());
        }
    }

    // Without a texture the sprite still exists but draws nothing, so sprite_ is set either way.
    // Its centre goes to the middle of the content box: (100, 50) for a 200x100 canvas.
    sprite_ = texture_ ? Sprite::createWithTexture(texture_.get()) : Sprite::create();
    sprite_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite_->setPosition(Vec2(float(width) * 0.5f, float(height) * 0.5f));
    addChild(sprite_);
    // A fresh render target holds whatever the driver left there.
    clear(0, 0, 0, 0);
    return true;
}

void RenderTexture::begin() {
    if (drawing_) {
        logMessage(LogLevel::Warn, kTag, "begin() while already drawing; ignored");
        return;
    }
    // Drops anything queued outside a begin()/end() pair, so it cannot turn up in this drawing.
    queue_.clear();
    previous_ = gCurrent;
    gCurrent = this;
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::flushQueue() {
    GraphicsDevice* dev = device();
    if (!dev || !texture_) {
        queue_.clear();
        return;
    }
    // With nothing queued the target is left unbound and the visible box does not grow.
    if (queue_.commandCount() == 0) return;
    dev->setTarget(texture_.get());
    queue_.flush(*dev, float(width_), float(height_), width_, height_);
    // Only what was drawn can show: the screen's queue then draws just that
    // part of a mostly empty canvas.
    texture_->growVisibleBox(queue_.lastDrawnBox());
    dev->setTarget(gCurrent && gCurrent != this ? gCurrent->texture_.get() : nullptr);
}

void RenderTexture::end() {
    if (!drawing_) {
        logMessage(LogLevel::Warn, kTag, "end() without begin(); ignored");
        return;
    }
    if (gCurrent != this) logMessage(LogLevel::Warn, kTag, "render textures ended out of order");
    // The previous texture becomes current before the flush, because flushQueue() rebinds whatever
    // gCurrent names when it is done. With B nested in A, B.end() draws into B and then leaves A's
    // texture as the target; with no outer texture it leaves the screen.
    gCurrent = previous_;
    previous_ = nullptr;
    drawing_ = false;
    flushQueue();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    GraphicsDevice* dev = device();
    if (!dev || !texture_) return;
    // Whatever was queued before the clear belongs under it.
    if (drawing_) {
        const bool wasCurrent = gCurrent == this;
        // Steps back to the outer texture for the flush, so that the device target returns there,
        // then becomes current again because drawing goes on.
        if (wasCurrent) gCurrent = previous_;
        flushQueue();
        if (wasCurrent) gCurrent = this;
    }
    dev->setTarget(texture_.get());
    const Color4B colour(toByte(r), toByte(g), toByte(b), toByte(a));
    dev->clear(colour);
    // All four bytes must be zero to count as blank, not just alpha: (1, 1, 1, 0) becomes 255,
    // 255, 255, 0 and marks the whole canvas visible. A blank clear empties the box, and later
    // flushes grow it from nothing.
    const bool blank = colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a == 0;
    texture_->setVisibleBox(blank ? Texture::Box{} : Texture::Box{0, 0, width_, height_});
    dev->setTarget(gCurrent && gCurrent != this ? gCurrent->texture_.get() : nullptr);
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    if (!drawing_) {
        logMessage(LogLevel::Warn, kTag, "drawNode() outside begin()/end(); nothing drawn");
        return;
    }
    const Node* parent = node->getParent();
    // The node's own transform is left to visit(), so just the parent's is passed; a node without
    // a parent starts from identity. Opacity starts at 255, so that of its ancestors does not fade
    // the result.
    const AffineTransform parentToWorld =
        parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    node->visit(context_, parentToWorld, 255);
}

Image RenderTexture::readPixels() {
    GraphicsDevice* dev = device();
    if (!dev || !texture_) {
        Image blank;
        blank.width = width_;
        blank.height = height_;
        // Four zero bytes a pixel, so a 2x3 canvas gives 24. Widening to size_t first keeps the
        // product out of int range limits.
        blank.rgba.assign(size_t(width_) * size_t(height_) * 4, 0);
        return blank;
    }
    // Pending stamps must be in the picture that is read.
    if (drawing_) {
        const bool wasCurrent = gCurrent == this;
        if (wasCurrent) gCurrent = previous_;
        flushQueue();
        if (wasCurrent) gCurrent = this;
    }
    dev->setTarget(texture_.get());
    Image image = dev->readPixels();
    dev->setTarget(gCurrent && gCurrent != this ? gCurrent->texture_.get() : nullptr);
    return image;
}

bool RenderTexture::saveToFile(const std::string& fullPath) {
    ImageCodec* codec = Director::getInstance()->getImageCodec();
    if (!codec) {
        logMessage(LogLevel::Warn, kTag, "no image codec; \"%s\" not saved", fullPath.c_str());
        return false;
    }
    // Reading also flushes pending commands, so saving between begin() and end() includes what was
    // queued so far.
    const Image image = readPixels();
    if (!image.valid() || !codec->savePng(fullPath, image)) {
        logMessage(LogLevel::Warn, kTag, "could not save \"%s\"", fullPath.c_str());
        return false;
    }
    // The codec records the file it wrote for the run report.
    return true;
}

// Just its own queue is refused: visited for another queue while drawing, the node still adds its
// sprite there.
void RenderTexture::visit(VisitContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // A texture cannot show itself while it is being drawn into.
    if (drawing_ && ctx.queue == &queue_) return;
    Node::visit(ctx, parentToWorld, parentOpacity);
}

}  // namespace eng
