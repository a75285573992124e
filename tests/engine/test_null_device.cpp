/*
 * Drives NullGraphicsDevice without a window and checks what it remembers of the calls made on it.
 * Textures made by the device are reference counted, so the tests either hand the creator's
 * reference to a RefPtr or release it by hand, then read the device's live and destroyed counts.
 * Drawing reaches the device directly through drawTriangles or by way of a RenderQueue flush, and
 * both end up in the same list of recorded draw calls. The bound target is state shared between
 * calls: it decides the size of readPixels and is stored with a draw.
 */
#include <gtest/gtest.h>

#include "engine/platform/NullGraphicsDevice.h"
#include "engine/scene/RenderQueue.h"

namespace eng {
namespace {

// Opaque white, four bytes a pixel: 30 x 20 gives 2400 bytes. The width is widened first, so the
// product is computed in size_t and not in int.
Image solidImage(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * h * 4, 255);
    return img;
}

// Takes over the creator's reference.
RefPtr<Texture> adopt(Texture* t) {
    // The RefPtr must hold its own reference before the creator's is dropped; the other way round,
    // the count would reach zero and the texture would be gone. A null texture passes through as
    // an empty pointer.
    RefPtr<Texture> p(t);
    if (t) t->release();
    return p;
}

// Corners run bottom left, bottom right, top right, top left with y up. Texture v is 1 at the
// bottom edge and 0 at the top.
void quad(RenderQueue& q, Texture* tex, BlendMode blend, float x, float y, float s, float z) {
    const QueueVertex corners[4] = {
        {Vec2(x, y), Color4B::WHITE, 0, 1},
        {Vec2(x + s, y), Color4B::WHITE, 1, 1},
        {Vec2(x + s, y + s), Color4B::WHITE, 1, 0},
        {Vec2(x, y + s), Color4B::WHITE, 0, 0},
    };
    q.addQuad(tex, blend, corners, z);
}

TEST(NullDevice, TexturesTakeTheImageSizeAndRejectBadInput) {
    NullGraphicsDevice device;
    RefPtr<Texture> tex = adopt(device.createTexture(solidImage(30, 20)));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->getPixelsWide(), 30);
    EXPECT_EQ(tex->getPixelsHigh(), 20);
    EXPECT_FALSE(tex->isRenderTarget());

    Image broken = solidImage(4, 4);
    // A 4 x 4 image needs 64 bytes, so 10 contradict its stated size.
    broken.rgba.resize(10);
    EXPECT_EQ(device.createTexture(broken), nullptr);
    EXPECT_EQ(device.createTexture(Image{}), nullptr);
    EXPECT_EQ(device.createRenderTarget(0, 10), nullptr);
    EXPECT_EQ(device.createRenderTarget(10, -1), nullptr);
    // The refused calls must not count as live; the one left is `tex`.
    EXPECT_EQ(device.liveTextureCount(), 1);
}

TEST(NullDevice, ReleasingTheLastReferenceFreesTheHandleAndUnbindsTheTarget) {
    NullGraphicsDevice device;
    Texture* target = device.createRenderTarget(8, 6);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isRenderTarget());
    device.setTarget(target);
    EXPECT_EQ(device.currentTarget(), target);
    // This drops the sole reference, so `target` dangles from here on and the checks below ask
    // only the device.
    target->release();
    EXPECT_EQ(device.destroyedTextureCount(), 1);
    EXPECT_EQ(device.liveTextureCount(), 0);
    EXPECT_EQ(device.currentTarget(), nullptr);
}

TEST(NullDevice, TextureMayOutliveItsDevice) {
    Texture* tex = nullptr;
    {
        NullGraphicsDevice device;
        tex = device.createTexture(solidImage(2, 2));
    }
    tex->release();  // must not call back into the gone device
    SUCCEED();
}

TEST(NullDevice, ReadPixelsIsTransparentAtTheTargetSize) {
    // With no target bound, readPixels takes the size given to the constructor.
    NullGraphicsDevice device(320, 200);
    Image window = device.readPixels();
    EXPECT_EQ(window.width, 320);
    EXPECT_EQ(window.height, 200);
    ASSERT_TRUE(window.valid());
    RefPtr<Texture> target = adopt(device.createRenderTarget(17, 9));
    device.setTarget(target.get());
    Image img = device.readPixels();
    EXPECT_EQ(img.width, 17);
    EXPECT_EQ(img.height, 9);
    ASSERT_TRUE(img.valid());
    for (uint8_t b : img.rgba) ASSERT_EQ(b, 0);
}

TEST(NullDevice, RecordsWhatTheRenderQueueFlushes) {
    NullGraphicsDevice device(200, 100);
    RefPtr<Texture> a = adopt(device.createTexture(solidImage(4, 4)));
    RefPtr<Texture> b = adopt(device.createTexture(solidImage(4, 4)));
    RenderQueue q;
    // Two quads of `a` next to each other in z share a call; `b` and a change
    // of blend each start a new one.
    quad(q, a.get(), BlendMode::Alpha, 0, 0, 10, 1);
    quad(q, a.get(), BlendMode::Alpha, 20, 0, 10, 2);
    quad(q, b.get(), BlendMode::Alpha, 40, 0, 10, 3);
    quad(q, b.get(), BlendMode::Additive, 60, 0, 10, 4);
    q.flush(device, 200, 100, 200, 100);

    ASSERT_EQ(device.drawCallCount(), 3);
    // Four quads of four corners. The two quads of `a` share the first call, giving it 8 vertices
    // and 2 x 6 indices.
    EXPECT_EQ(device.totalVertexCount(), 16);
    const auto& calls = device.drawCalls();
    EXPECT_EQ(calls[0].texture, a.get());
    EXPECT_EQ(calls[0].vertices.size(), 8u);
    EXPECT_EQ(calls[0].indices.size(), 12u);
    EXPECT_EQ(calls[1].texture, b.get());
    EXPECT_EQ(calls[2].blend, BlendMode::Additive);
    EXPECT_EQ(device.lastTexture(), b.get());
    EXPECT_EQ(device.lastBlend(), BlendMode::Additive);
    // Design y up becomes target y down: the bottom-left corner at y=0 lands
    // on the last row.
    EXPECT_FLOAT_EQ(calls[0].vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(calls[0].vertices[0].y, 100.0f);
    // Corner 2 is a top one, at design y 10, so it lands at 100 - 10 = 90.
    EXPECT_FLOAT_EQ(calls[0].vertices[2].y, 90.0f);
    // Second quad's indices point at its own vertices inside the batch.
    EXPECT_EQ(calls[0].indices[6], 4);

    device.resetRecord();
    EXPECT_EQ(device.drawCallCount(), 0);
    EXPECT_EQ(device.totalVertexCount(), 0);
    EXPECT_EQ(device.lastTexture(), nullptr);
}

TEST(NullDevice, RecordsTheBoundTargetClearsAndPresents) {
    NullGraphicsDevice device;
    RefPtr<Texture> target = adopt(device.createRenderTarget(16, 16));
    const DeviceVertex v[3] = {
        {0, 0, 255, 0, 0, 255, 0, 0}, {1, 0, 255, 0, 0, 255, 1, 0}, {0, 1, 255, 0, 0, 255, 0, 1}};
    const int idx[3] = {0, 1, 2};
    device.setTarget(target.get());
    device.clear(Color4B(1, 2, 3, 4));
    device.drawTriangles(nullptr, BlendMode::Erase, v, 3, idx, 3);
    device.setTarget(nullptr);
    device.drawTriangles(nullptr, BlendMode::Opaque, v, 3, idx, 3);
    device.drawTriangles(nullptr, BlendMode::Opaque, v, 0, idx, 3);  // empty: not a draw
    device.present();

    ASSERT_EQ(device.drawCallCount(), 2);
    // A record keeps the target bound when it was drawn; unbinding it later must not change the
    // first call.
    EXPECT_EQ(device.drawCalls()[0].target, target.get());
    EXPECT_EQ(device.drawCalls()[1].target, nullptr);
    EXPECT_EQ(device.clearCount(), 1);
    EXPECT_EQ(device.lastClearColor(), Color4B(1, 2, 3, 4));
    EXPECT_EQ(device.presentCount(), 1);
}

}  // namespace
}  // namespace eng
