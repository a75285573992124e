// On the real GL device what culling leaves out changes no pixel: a busy
// scene, and opaque pictures over others with a canvas drawn into only in
// part, look the same, byte for byte, with culling and without.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/run/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/headless_stage.h"

namespace eng {
namespace {

constexpr int kWinW = 320;
constexpr int kWinH = 240;

// Soft-edged discs and a striped bar: partly transparent pictures, so that
// overlaps, blends and filtering all show in the pixels.
Image disc(int size, Color4B c) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            uint8_t* p = &img.rgba[(size_t(y) * size + x) * 4];
            p[0] = c.r;
            p[1] = uint8_t(c.g * (1.0f - 0.5f * d));
            p[2] = c.b;
            p[3] = d >= 1.0f ? 0 : uint8_t(c.a * (1.0f - d * d));
        }
    return img;
}

// A soft blob off the centre of a picture that is mostly transparent
// margin: the quad drawn for it is cut down to the blob.
Image blob(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * h * 4, 0);
    for (int y = h / 5; y < h / 2; ++y)
        for (int x = w / 2; x < w - 3; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = 200;
            p[3] = uint8_t(100 + (x * 7 + y * 3) % 156);
        }
    return img;
}

class CulledPixels : public ::testing::Test, protected HeadlessStage {
protected:
    void SetUp() override {
        // Design points are not pixels: 400x300 onto 320x240.
        ASSERT_NO_FATAL_FAILURE(openStage("culling", kWinW, kWinH, 400, 300));
        // The tally is for all queues: what tests before drew is not ours.
        RenderQueue::takeTally();
    }
    void TearDown() override {
        RenderQueue::setCullingForAll(true);
        closeStage();
    }
    Sprite* sprite(const Image& img) { return spriteOf(img); }
    Image picture() {
        Director::getInstance()->render();
        return platform_.device()->readPixels();
    }
    // Pictures of the same size.
    static size_t differingBytes(const Image& a, const Image& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
        return n;
    }
};

TEST_F(CulledPixels, ABusySceneLooksTheSameWithCullingAndWithout) {
    const Image red = disc(48, Color4B(250, 60, 40, 255));
    const Image blue = disc(32, Color4B(30, 90, 250, 230));
    const Image margins = blob(96, 80);
    scene_->addChild(LayerColor::create(Color4B(40, 120, 60, 255)));

    // A grid of sprites running off every edge, turned, scaled, mirrored,
    // two textures interleaved and the blends mixed.
    int n = 0;
    for (int gy = -2; gy < 9; ++gy)
        for (int gx = -2; gx < 11; ++gx, ++n) {
            Sprite* s = sprite(n % 5 == 0 ? margins : n % 3 == 0 ? blue : red);
            if (n % 5 == 0) {
                s->setFlippedX(n % 2 == 0);
                s->setFlippedY(n % 3 == 0);
                if (n % 15 == 0) s->setTextureRect(Rect(8, 4, 80, 60));
            }
            s->setPosition(gx * 45.0f + (gy % 2) * 20.0f, gy * 40.0f);
            s->setRotation(float(n * 17 % 360));
            s->setScale(0.6f + float(n % 5) * 0.25f);
            if (n % 7 == 0) s->setScaleX(-s->getScaleX());
            if (n % 11 == 0) s->setBlendMode(BlendMode::Additive);
            if (n % 13 == 0) s->setBlendMode(BlendMode::Premultiplied);
            if (n % 4 == 0) s->setOpacity(uint8_t(n % 3 == 0 ? 0 : 120));
            if (n % 9 == 0) s->setScaleY(0.0f);
            if (n % 10 == 0) s->setVisible(false);
            s->setLocalZOrder(n % 4);
            scene_->addChild(s);
        }
    // Upright pictures with wide margins at odd scales and places, cut to
    // what shows, some of them running off the edges.
    for (int i = 0; i < 16; ++i) {
        Sprite* s = sprite(margins);
        s->setPosition(float(i * 27) - 13.3f, float((i * 41) % 300) + 0.37f * float(i));
        s->setScale(0.45f + 0.173f * float(i), 0.6f + 0.11f * float(i % 5));
        s->setFlippedX(i % 2 == 1);
        s->setFlippedY(i % 3 == 1);
        if (i % 4 == 3) s->setTextureRect(Rect(8, 4, 80, 60));
        if (i % 6 == 5) s->setOpacity(90);
        scene_->addChild(s, 3);
    }
    // A parent at opacity 0 whose child shows, one that cascades its 0, and
    // a faded veil over it all.
    Sprite* ghost = sprite(red);
    ghost->setPosition(200, 150);
    ghost->setOpacity(0);
    Sprite* seen = sprite(blue);
    seen->setPosition(10, 10);
    ghost->addChild(seen);
    scene_->addChild(ghost, 10);
    Sprite* hidden = sprite(red);
    hidden->setPosition(100, 100);
    hidden->setOpacity(0);
    hidden->setCascadeOpacityEnabled(true);
    hidden->addChild(sprite(blue));
    scene_->addChild(hidden, 10);
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 0));
    scene_->addChild(veil, 20);

    // A render texture gets its own part of the scene, some of it outside.
    RenderTexture* canvas = RenderTexture::create(96, 64);
    canvas->setPosition(300, 80);
    scene_->addChild(canvas, 5);
    Sprite* stamp = sprite(red);
    stamp->retain();
    auto drawStamps = [canvas, stamp] {
        canvas->begin();
        for (int i = 0; i < 12; ++i) {
            stamp->setPosition(float(i * 13 - 20), float(i * 7 - 10));
            stamp->setRotation(float(i * 30));
            stamp->setOpacity(uint8_t(i % 4 == 0 ? 0 : 200));
            canvas->drawNode(stamp);
        }
        canvas->end();
    };
    drawStamps();
    const Image canvasCulled = canvas->readPixels();

    const Image culled = picture();
    const DrawTally culledTally = RenderQueue::takeTally();
    RenderQueue::setCullingForAll(false);
    const Image everything = picture();
    const DrawTally allTally = RenderQueue::takeTally();

    canvas->clear(0, 0, 0, 0);
    drawStamps();
    const Image canvasAll = canvas->readPixels();
    stamp->release();

    ASSERT_TRUE(culled.valid());
    ASSERT_EQ(culled.rgba.size(), everything.rgba.size());
    EXPECT_EQ(differingBytes(culled, everything), 0u) << "bytes that differ in the window";
    ASSERT_EQ(canvasCulled.rgba.size(), canvasAll.rgba.size());
    EXPECT_EQ(differingBytes(canvasCulled, canvasAll), 0u) << "bytes that differ in the render texture";
    // And culling did leave a good part out.
    EXPECT_LT(culledTally.quads + 40, allTally.quads);
    EXPECT_LT(culledTally.coveredPixels, allTally.coveredPixels);
}

// Opaque pictures over others, alone and side by side, and a canvas drawn
// into only in one corner.
TEST_F(CulledPixels, OpaqueCoversAndAPartlyDrawnCanvasLookTheSame) {
    const Image red = disc(48, Color4B(250, 60, 40, 255));
    Image stripes;
    stripes.width = 40;
    stripes.height = 30;
    stripes.rgba.assign(size_t(40) * 30 * 4, 255);
    for (size_t i = 0; i < stripes.rgba.size(); i += 4) {
        const size_t texel = i / 4;
        stripes.rgba[i] = uint8_t(texel * 37 % 256);
        stripes.rgba[i + 1] = uint8_t((texel / 40) * 9 % 256);
    }
    scene_->addChild(LayerColor::create(Color4B(40, 120, 60, 255)));
    for (int i = 0; i < 24; ++i) {
        Sprite* s = sprite(red);
        s->setPosition(float(i % 6) * 70.0f + 3.3f, float(i / 6) * 70.0f + 20.7f);
        s->setScale(0.5f + 0.05f * float(i));
        scene_->addChild(s, 1);
    }
    // Covers at odd places and scales; one turned, one faded, one mirrored,
    // one premultiplied, one reaching past the window's edges.
    const struct {
        float x, y, sx, sy, turn;
        uint8_t opacity;
        BlendMode blend;
    } covers[] = {
        {70.4f, 90.6f, 3.3f, 4.1f, 0, 255, BlendMode::Alpha},
        {250.2f, 60.5f, 2.7f, 2.9f, 0, 255, BlendMode::Premultiplied},
        {330.0f, 230.0f, -3.1f, 2.2f, 0, 255, BlendMode::Alpha},
        {160.0f, 240.0f, 2.5f, 2.5f, 30, 255, BlendMode::Alpha},
        {40.0f, 250.0f, 3.0f, 3.0f, 0, 200, BlendMode::Alpha},
        {200.0f, 160.0f, 12.0f, 3.0f, 0, 255, BlendMode::Alpha},
        // A mirrored copy beside it, as the backgrounds have, at an edge
        // between pixels.
        {140.3f, 20.7f, 2.0f, 2.5f, 0, 255, BlendMode::Alpha},
        {220.3f, 20.7f, -2.0f, 2.5f, 0, 255, BlendMode::Alpha},
    };
    for (const auto& c : covers) {
        Sprite* s = sprite(stripes);
        s->setPosition(c.x, c.y);
        s->setScale(c.sx, c.sy);
        s->setRotation(c.turn);
        s->setOpacity(c.opacity);
        s->setBlendMode(c.blend);
        scene_->addChild(s, 2);
        Sprite* over = sprite(red);
        over->setPosition(c.x + 7.0f, c.y - 5.0f);
        scene_->addChild(over, 3);
    }
    RenderTexture* canvas = RenderTexture::create(120, 90);
    canvas->setPosition(290.5f, 120.25f);
    scene_->addChild(canvas, 4);
    Sprite* stamp = sprite(red);
    stamp->retain();
    stamp->setPosition(20.0f, 70.0f);
    canvas->begin();
    canvas->drawNode(stamp);
    canvas->end();
    stamp->release();

    const Image culled = picture();
    const DrawTally culledTally = RenderQueue::takeTally();
    RenderQueue::setCullingForAll(false);
    const Image everything = picture();
    const DrawTally allTally = RenderQueue::takeTally();
    ASSERT_TRUE(culled.valid());
    ASSERT_EQ(culled.rgba.size(), everything.rgba.size());
    EXPECT_EQ(differingBytes(culled, everything), 0u) << "bytes that differ in the window";
    EXPECT_LT(culledTally.quads, allTally.quads);
    EXPECT_LT(culledTally.coveredPixels, allTally.coveredPixels);
}

}  // namespace
}  // namespace eng
