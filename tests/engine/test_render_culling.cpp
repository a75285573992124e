// What the renderer leaves out and what it counts: nodes that cannot show add
// no quad (their children still may), quads outside the output are dropped,
// as are quads wholly under later opaque pictures and the undrawn part of a
// render texture; the covered pixels are the drawn areas clipped to the
// output, and batches join across commands that cannot touch the same
// pixels. test_render_culling_pixels.cpp checks the pictures stay the same.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/run/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

// ---------------------------------------------------------------- the rules

class Culling : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance()->setGraphics(&device_, nullptr, nullptr);
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        RenderQueue::setCullingForAll(true);
        Director::reset();
    }

    // A 10x10 solid square whose red channel names it.
    static LayerColor* square(uint8_t id, float x = 0, float y = 0) {
        LayerColor* l = LayerColor::create(Color4B(id, 0, 0, 255), 10, 10);
        l->setPosition(x, y);
        return l;
    }

    // The red channel of every quad drawn, in order.
    std::vector<int> drawnIds() {
        device_.resetRecord();
        Director::getInstance()->render();
        std::vector<int> ids;
        for (const auto& call : device_.drawCalls())
            for (size_t v = 0; v < call.vertices.size(); v += 4) ids.push_back(call.vertices[v].r);
        return ids;
    }

    NullGraphicsDevice device_{100, 100};
    Scene* scene_ = nullptr;
};

TEST_F(Culling, ANodeThatCannotShowAddsNoQuadButItsChildrenStillDo) {
    struct Case {
        const char* what;
        std::function<void(Node*)> change;
        std::vector<int> drawn;  // the parent is 1, its child 2, a bystander 3
    };
    // Moves the parent to (x, y) and its child back to (50, 50) in the window.
    auto moveTo = [](Node* p, float x, float y) {
        p->setPosition(x, y);
        p->getChildren().front()->setPosition(50 - x, 50 - y);
    };
    const Case cases[] = {
        {"shown", [](Node*) {}, {1, 2, 3}},
        {"opacity 0", [](Node* p) { p->setOpacity(0); }, {2, 3}},
        {"opacity 0, cascading",
         [](Node* p) {
             p->setOpacity(0);
             p->setCascadeOpacityEnabled(true);
         },
         {3}},
        {"opacity 1", [](Node* p) { p->setOpacity(1); }, {1, 2, 3}},
        // A scale of 0 squeezes the child to nothing as well.
        {"scale 0", [](Node* p) { p->setScale(0.0f); }, {3}},
        {"scale x 0", [](Node* p) { p->setScaleX(0.0f); }, {3}},
        {"scale y 0", [](Node* p) { p->setScaleY(0.0f); }, {3}},
        {"invisible", [](Node* p) { p->setVisible(false); }, {3}},
        {"right of the window", [&](Node* p) { moveTo(p, 100, 0); }, {2, 3}},
        {"left of the window", [&](Node* p) { moveTo(p, -10, 0); }, {2, 3}},
        {"above the window", [&](Node* p) { moveTo(p, 0, 100); }, {2, 3}},
        {"below the window", [&](Node* p) { moveTo(p, 0, -10); }, {2, 3}},
        {"half out", [&](Node* p) { moveTo(p, 95, -5); }, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_->removeAllChildren();
        LayerColor* parent = square(1);
        parent->addChild(square(2, 20, 20));
        scene_->addChild(parent);
        scene_->addChild(square(3, 60, 60));
        c.change(parent);
        EXPECT_EQ(drawnIds(), c.drawn);
    }
    // What was set reads back as set: culling changes nothing of the state.
    LayerColor* p = square(1);
    scene_->addChild(p);
    p->setOpacity(0);
    drawnIds();
    EXPECT_EQ(p->getOpacity(), 0);
}

TEST_F(Culling, WithCullingOffEverythingIsDrawnAsBefore) {
    LayerColor* gone = square(1, 200, 200);
    LayerColor* clear = square(2, 10, 10);
    clear->setOpacity(0);
    LayerColor* flat = square(3, 30, 30);
    flat->setScaleY(0.0f);
    scene_->addChild(gone);
    scene_->addChild(clear);
    scene_->addChild(flat);
    EXPECT_EQ(drawnIds(), (std::vector<int>{}));
    RenderQueue::setCullingForAll(false);
    EXPECT_EQ(drawnIds(), (std::vector<int>{1, 2, 3}));
}

// Quads made by hand: corners in design space, tinted white.
void quad(RenderQueue& q, Texture* tex, BlendMode blend, float x, float y, float w, float h,
          uint8_t alpha = 255, float z = 0) {
    const Color4B c(255, 255, 255, alpha);
    const QueueVertex corners[4] = {{Vec2(x, y), c, 0, 1},
                                    {Vec2(x + w, y), c, 1, 1},
                                    {Vec2(x + w, y + h), c, 1, 0},
                                    {Vec2(x, y + h), c, 0, 0}};
    q.addQuad(tex, blend, corners, z);
}

TEST(RenderQueueCulling, CoveredPixelsAreTheDrawnAreasClippedToTheTarget) {
    NullGraphicsDevice device(100, 50);
    RenderQueue q;
    quad(q, nullptr, BlendMode::Alpha, 10, 10, 10, 10);      // inside: 100
    quad(q, nullptr, BlendMode::Alpha, 95, 40, 10, 20);      // 5 x 10 inside: 50
    quad(q, nullptr, BlendMode::Alpha, -50, -50, 300, 300);  // the whole target: 5000
    quad(q, nullptr, BlendMode::Alpha, 200, 0, 10, 10);      // outside: not drawn
    quad(q, nullptr, BlendMode::Alpha, 40, 20, 10, 10, 0);   // transparent: not drawn
    // A square turned 45 degrees about the target's corner (0, 0): half of
    // it lies outside, the quarter in the window is a right triangle.
    const float r = 20.0f;
    const QueueVertex diamond[4] = {{Vec2(0, -r), Color4B::WHITE},
                                    {Vec2(r, 0), Color4B::WHITE},
                                    {Vec2(0, r), Color4B::WHITE},
                                    {Vec2(-r, 0), Color4B::WHITE}};
    q.addQuad(nullptr, BlendMode::Alpha, diamond, 0);
    RenderQueue::takeTally();
    q.flush(device, 100, 50, 100, 50);
    EXPECT_EQ(q.lastTally().quads, 4);
    EXPECT_NEAR(q.lastTally().coveredPixels, 100 + 50 + 5000 + r * r / 2, 1e-3);
    // The design may differ from the target: pixels are the target's.
    quad(q, nullptr, BlendMode::Alpha, 0, 0, 10, 10);
    q.flush(device, 50, 25, 100, 50);
    EXPECT_NEAR(q.lastTally().coveredPixels, 400, 1e-3);
    // Every flush adds to the tally taken once a frame.
    const DrawTally all = RenderQueue::takeTally();
    EXPECT_EQ(all.quads, 5);
    EXPECT_NEAR(all.coveredPixels, 100 + 50 + 5000 + r * r / 2 + 400, 1e-3);
    EXPECT_EQ(RenderQueue::takeTally().quads, 0);
}

TEST(RenderQueueCulling, TransparentQuadsAreDroppedOnlyWhereTheyChangeNothing) {
    NullGraphicsDevice device(100, 100);
    struct Case {
        BlendMode blend;
        Color4B colour;
        bool drawn;
    };
    const Case cases[] = {
        {BlendMode::Alpha, Color4B(255, 255, 255, 0), false},
        {BlendMode::Additive, Color4B(255, 255, 255, 0), false},
        {BlendMode::Erase, Color4B(255, 255, 255, 0), false},
        // Premultiplied colour is added whatever its alpha.
        {BlendMode::Premultiplied, Color4B(255, 255, 255, 0), true},
        {BlendMode::Premultiplied, Color4B(0, 0, 0, 0), false},
        // Opaque drawing ignores alpha altogether.
        {BlendMode::Opaque, Color4B(0, 0, 0, 0), true},
        {BlendMode::Alpha, Color4B(0, 0, 0, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.blend));
        RenderQueue q;
        const QueueVertex corners[4] = {{Vec2(0, 0), c.colour},
                                        {Vec2(10, 0), c.colour},
                                        {Vec2(10, 10), c.colour},
                                        {Vec2(0, 10), c.colour}};
        q.addQuad(nullptr, c.blend, corners, 0);
        device.resetRecord();
        q.flush(device, 100, 100, 100, 100);
        EXPECT_EQ(device.drawCallCount(), c.drawn ? 1 : 0);
    }
}

TEST(RenderQueueCulling, BatchesJoinAcrossCommandsOnlyWhereNothingBetweenCouldOverlap) {
    NullGraphicsDevice device(200, 100);
    Image img;
    img.width = img.height = 2;
    img.rgba.assign(16, 255);
    Texture* a = device.createTexture(img);
    Texture* b = device.createTexture(img);
    {
        // a, b, a far apart: the second a joins the first batch.
        RenderQueue q;
        quad(q, a, BlendMode::Alpha, 0, 0, 10, 10);
        quad(q, b, BlendMode::Alpha, 50, 0, 10, 10);
        quad(q, a, BlendMode::Alpha, 100, 0, 10, 10);
        device.resetRecord();
        q.flush(device, 200, 100, 200, 100);
        ASSERT_EQ(device.drawCallCount(), 2);
        EXPECT_EQ(device.drawCalls()[0].texture, a);
        EXPECT_EQ(device.drawCalls()[0].vertices.size(), 8u);
        EXPECT_EQ(device.drawCalls()[1].texture, b);
    }
    {
        // The second a overlaps b, so it must come after b.
        RenderQueue q;
        quad(q, a, BlendMode::Alpha, 0, 0, 10, 10);
        quad(q, b, BlendMode::Alpha, 50, 0, 10, 10);
        quad(q, a, BlendMode::Alpha, 55, 5, 10, 10);
        device.resetRecord();
        q.flush(device, 200, 100, 200, 100);
        ASSERT_EQ(device.drawCallCount(), 3);
        EXPECT_EQ(device.drawCalls()[2].texture, a);
    }
    {
        // Same texture, another blend: not one batch.
        RenderQueue q;
        quad(q, a, BlendMode::Alpha, 0, 0, 10, 10);
        quad(q, a, BlendMode::Additive, 100, 0, 10, 10);
        device.resetRecord();
        q.flush(device, 200, 100, 200, 100);
        EXPECT_EQ(device.drawCallCount(), 2);
    }
    a->release();
    b->release();
}

TEST(RenderQueueCulling, AnUprightPictureIsCutToWhatShowsOfIt) {
    NullGraphicsDevice device(200, 200);
    // 64x32 texels; only x 20..29, y 8..11 (rows from the top) show.
    Image img;
    img.width = 64;
    img.height = 32;
    img.rgba.assign(size_t(64) * 32 * 4, 0);
    for (int y = 8; y < 12; ++y)
        for (int x = 20; x < 30; ++x) img.rgba[(size_t(y) * 64 + x) * 4 + 3] = 255;
    Texture* tex = device.createTexture(img);
    ASSERT_EQ(tex->getVisibleBox().x0, 20);
    ASSERT_EQ(tex->getVisibleBox().y1, 12);
    img.rgba.assign(img.rgba.size(), 0);
    Texture* empty = device.createTexture(img);

    RenderQueue q;
    // Drawn 1:1 with its bottom-left corner at design (0, 0), which is
    // pixel (0, 200): texel rows run down from y 168.
    quad(q, tex, BlendMode::Alpha, 0, 0, 64, 32);
    q.flush(device, 200, 200, 200, 200);
    ASSERT_EQ(device.drawCallCount(), 1);
    const auto& v = device.drawCalls()[0].vertices;
    // One texel of margin for filtering; 64 and 32 are powers of two, so any
    // texel edge is exact.
    EXPECT_FLOAT_EQ(v[0].x, 19.0f);
    EXPECT_FLOAT_EQ(v[1].x, 31.0f);
    EXPECT_FLOAT_EQ(v[0].y, 168.0f + 13.0f);
    EXPECT_FLOAT_EQ(v[3].y, 168.0f + 7.0f);
    EXPECT_FLOAT_EQ(v[0].u, 19.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[1].u, 31.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[0].v, 13.0f / 32.0f);
    EXPECT_FLOAT_EQ(v[3].v, 7.0f / 32.0f);
    EXPECT_NEAR(q.lastTally().coveredPixels, 12.0 * 6.0, 1e-3);

    // A turned quad keeps its corners; a picture with nothing in it is not drawn.
    device.resetRecord();
    const QueueVertex turned[4] = {{Vec2(50, 0), Color4B::WHITE, 0, 1},
                                   {Vec2(100, 50), Color4B::WHITE, 1, 1},
                                   {Vec2(50, 100), Color4B::WHITE, 1, 0},
                                   {Vec2(0, 50), Color4B::WHITE, 0, 0}};
    q.addQuad(tex, BlendMode::Alpha, turned, 0);
    quad(q, empty, BlendMode::Alpha, 100, 100, 64, 32);
    q.flush(device, 200, 200, 200, 200);
    ASSERT_EQ(device.drawCallCount(), 1);
    EXPECT_FLOAT_EQ(device.drawCalls()[0].vertices[1].x, 100.0f);
    tex->release();
    empty->release();
}

// Vertices of the draws made with this texture.
size_t verticesOf(const NullGraphicsDevice& device, const Texture* tex) {
    size_t n = 0;
    for (const auto& call : device.drawCalls())
        if (call.texture == tex) n += call.vertices.size();
    return n;
}

Image filled(int w, int h, uint8_t alpha) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * h * 4, alpha);
    return img;
}

TEST(RenderQueueCulling, AQuadWhollyUnderALaterOpaqueUprightPictureIsDropped) {
    NullGraphicsDevice device(100, 100);
    Texture* under = device.createTexture(filled(2, 2, 255));
    Texture* solid = device.createTexture(filled(2, 2, 255));
    Image holed = filled(2, 2, 255);
    holed.rgba[7] = 254;
    Texture* pierced = device.createTexture(holed);
    struct Case {
        const char* what;
        Texture* cover;
        BlendMode blend;
        uint8_t alpha;
        float x, y, size, z;
        bool turned;
        bool underDrawn;
    };
    // The quad under test covers 20..30 on both axes, at z 0.
    const Case cases[] = {
        {"covered", solid, BlendMode::Alpha, 255, 10, 10, 30, 1, false, false},
        {"covered, premultiplied", solid, BlendMode::Premultiplied, 255, 10, 10, 30, 1, false, false},
        {"covered, opaque blend", solid, BlendMode::Opaque, 255, 10, 10, 30, 1, false, false},
        {"past every edge of the target", solid, BlendMode::Alpha, 255, -50, -50, 300, 1, false, false},
        {"one unit short", solid, BlendMode::Alpha, 255, 21, 10, 30, 1, false, true},
        {"tinted translucent", solid, BlendMode::Alpha, 254, 10, 10, 30, 1, false, true},
        {"one texel not opaque", pierced, BlendMode::Alpha, 255, 10, 10, 30, 1, false, true},
        {"additive", solid, BlendMode::Additive, 255, 10, 10, 30, 1, false, true},
        {"drawn before", solid, BlendMode::Alpha, 255, 10, 10, 30, -1, false, true},
        {"turned", solid, BlendMode::Alpha, 255, 10, 10, 30, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderQueue q;
        quad(q, under, BlendMode::Alpha, 20, 20, 10, 10);
        if (c.turned) {
            // A diamond about the under quad's centre, far past its corners.
            const Color4B w = Color4B::WHITE;
            const QueueVertex corners[4] = {{Vec2(25, -20), w, 0, 1},
                                            {Vec2(70, 25), w, 1, 1},
                                            {Vec2(25, 70), w, 1, 0},
                                            {Vec2(-20, 25), w, 0, 0}};
            q.addQuad(c.cover, c.blend, corners, c.z);
        } else {
            quad(q, c.cover, c.blend, c.x, c.y, c.size, c.size, c.alpha, c.z);
        }
        device.resetRecord();
        q.flush(device, 100, 100, 100, 100);
        EXPECT_EQ(verticesOf(device, under), c.underDrawn ? 4u : 0u);
        EXPECT_EQ(verticesOf(device, c.cover), 4u);
    }
    // Covers side by side hide it together; with a pixel's gap they do not.
    for (const float gap : {0.0f, 1.0f}) {
        SCOPED_TRACE(gap);
        RenderQueue q;
        quad(q, under, BlendMode::Alpha, 20, 20, 10, 10);
        quad(q, solid, BlendMode::Alpha, 10, 10, 15, 30, 255, 1);
        quad(q, solid, BlendMode::Alpha, 25 + gap, 10, 15, 30, 255, 1);
        device.resetRecord();
        q.flush(device, 100, 100, 100, 100);
        EXPECT_EQ(verticesOf(device, under), gap > 0 ? 4u : 0u);
    }
    under->release();
    solid->release();
    pierced->release();
}

TEST_F(Culling, ARenderTextureShowsOnlyWhatWasDrawnIntoIt) {
    RenderTexture* canvas = RenderTexture::create(50, 40);
    canvas->setPosition(50, 50);
    scene_->addChild(canvas);
    Texture* tex = canvas->getTexture();
    ASSERT_NE(tex, nullptr);
    auto canvasVertices = [&] {
        device_.resetRecord();
        Director::getInstance()->render();
        return verticesOf(device_, tex);
    };
    auto box = [tex] {
        const Texture::Box& b = tex->getVisibleBox();
        return std::vector<int>{b.x0, b.y0, b.x1, b.y1};
    };
    EXPECT_EQ(box(), std::vector<int>({0, 0, 0, 0})) << "cleared when made";
    EXPECT_EQ(canvasVertices(), 0u);

    // A 10x10 square at (5, 5) from the bottom left: rows 25..35 from the top.
    canvas->begin();
    LayerColor* mark = square(9, 5, 5);
    mark->retain();
    canvas->drawNode(mark);
    canvas->end();
    EXPECT_EQ(box(), std::vector<int>({5, 25, 15, 35}));
    EXPECT_EQ(canvasVertices(), 4u);
    // Drawing again grows it to hold both.
    mark->setPosition(30, 20);
    canvas->begin();
    canvas->drawNode(mark);
    canvas->end();
    EXPECT_EQ(box(), std::vector<int>({5, 10, 40, 35}));
    mark->release();

    // A clear to a colour fills it all, one to nothing empties it.
    canvas->clear(0, 0, 0, 0.5f);
    EXPECT_EQ(box(), std::vector<int>({0, 0, 50, 40}));
    canvas->clear(0, 0, 0, 0);
    EXPECT_EQ(box(), std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(canvasVertices(), 0u);
}

}  // namespace
}  // namespace eng
