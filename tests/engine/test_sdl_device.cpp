/*
 * Draws small scenes through an SDL renderer on a headless 64x48 window and checks the pixels read
 * back, then pushes SDL events and checks what the platform reports for them. The fixture's tests
 * share one platform, started once for the suite. The drawing tests bind a render target, draw
 * triangles into it, read back whatever is bound and compare single pixels within a tolerance.
 * Textures come from the device as raw pointers carrying a reference the test has to give up. The
 * last test builds a platform of its own, so that it can destroy it while a texture is still
 * alive.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/RenderQueue.h"

namespace eng {
namespace {

// Takes over the reference that a create call hands out. The RefPtr adds one of its own first, so
// the count goes from 1 to 2 and back to 1 and the texture survives the release. A null result
// passes through as a null RefPtr, which callers then test.
RefPtr<Texture> adopt(Texture* t) {
    RefPtr<Texture> p(t);
    if (t) t->release();
    return p;
}

Image solidImage(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    // The cast comes first so that the whole product is computed in size_t. A 4x4 image takes 64
    // bytes.
    img.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

Color4B pixelAt(const Image& img, int x, int y) {
    // Rows are packed with the top one first, four bytes to a pixel. In an image 32 wide, pixel
    // (2, 8) starts at byte (8 * 32 + 2) * 4 = 1032. Nothing checks x and y, so they must lie
    // inside the image.
    const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance) {
    // The differences are ints, so a channel below the wanted value gives a negative number
    // instead of wrapping: 98 against 100 is -2, and abs makes it 2.
    const int d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (int v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
                   << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
                   << int(want.a) << ") +-" << tolerance;
    return ::testing::AssertionSuccess();
}

// An axis-aligned rectangle in target pixels as two triangles.
void drawRect(GraphicsDevice& device, Texture* tex, BlendMode blend, float x0, float y0, float x1, float y1,
              Color4B c) {
    // The corners go round from the top left with y pointing down, and the texture coordinates
    // span 0 to 1, so a texture is stretched over the whole rectangle.
    const DeviceVertex v[4] = {
        {x0, y0, c.r, c.g, c.b, c.a, 0, 0},
        {x1, y0, c.r, c.g, c.b, c.a, 1, 0},
        {x1, y1, c.r, c.g, c.b, c.a, 1, 1},
        {x0, y1, c.r, c.g, c.b, c.a, 0, 1},
    };
    // The two triangles share the diagonal from corner 0 to corner 2 and do not overlap. An
    // overlap would blend those pixels twice and spoil the expected colours.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device.drawTriangles(tex, blend, v, 4, idx, 6);
}

class SdlDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform_ = new SdlPlatform();
        WindowOptions options;
        options.width = 64;
        options.height = 48;
        options.headless = true;
        // A failed ASSERT only leaves this function, with platform_ already set. That is why SetUp
        // checks isOpen() as well as the pointer.
        ASSERT_TRUE(platform_->init(options)) << "headless SDL platform did not start";
        std::printf("renderer: %s%s\n", platform_->name(),
                    platform_->isSoftwareFallback() ? " (software fallback)" : "");
    }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(platform_ && platform_->isOpen());
        device_ = platform_->device();
        // The device outlives each test, so an earlier one may have left another target bound.
        // Pixels already in the window are not cleared here.
        device_->setTarget(nullptr);
    }
    static SdlPlatform* platform_;
    // Borrowed from the platform, which owns it; fetched again for each test.
    SdlGraphicsDevice* device_ = nullptr;
};
SdlPlatform* SdlDevice::platform_ = nullptr;

TEST_F(SdlDevice, HeadlessRunsOnTheWindowsGlPathWithItsSize) {
    EXPECT_TRUE(platform_->isHeadless());
    EXPECT_STREQ(platform_->name(), device_->name());
    EXPECT_EQ(device_->outputWidth(), 64);
    EXPECT_EQ(device_->outputHeight(), 48);
    // Which renderer starts depends on the machine, so the GL expectations apply only without the
    // fallback. Comparing six characters accepts both "opengl" and "opengles2".
    if (!platform_->isSoftwareFallback()) {
        EXPECT_TRUE(device_->supportsCustomBlend());
        EXPECT_EQ(std::strncmp(device_->name(), "opengl", 6), 0) << device_->name();
    }
}

TEST_F(SdlDevice, RedQuadLandsWhereItWasDrawnInARenderTarget) {
    RefPtr<Texture> target = adopt(device_->createRenderTarget(32, 16));
    ASSERT_TRUE(target);
    device_->setTarget(target.get());
    device_->clear(Color4B(0, 0, 0, 0));
    // Top-left quarter, in target pixels with the origin at the top left.
    drawRect(*device_, nullptr, BlendMode::Alpha, 0, 0, 16, 8, Color4B(255, 0, 0, 255));
    const Image img = device_->readPixels();
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 16);
    // Pixel (15, 7) is the last one inside the 16x8 rectangle, while (16, 2) and (2, 8) are the
    // first ones past its right and bottom edges. A shift by one pixel or an upside-down readback
    // therefore fails. The paint is fully opaque, so the match must be exact.
    EXPECT_TRUE(near(pixelAt(img, 2, 2), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(near(pixelAt(img, 15, 7), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(near(pixelAt(img, 16, 2), Color4B(0, 0, 0, 0), 0));
    EXPECT_TRUE(near(pixelAt(img, 2, 8), Color4B(0, 0, 0, 0), 0));
    EXPECT_TRUE(near(pixelAt(img, 31, 15), Color4B(0, 0, 0, 0), 0));

    // Reading the window afterwards gives the window, not the target.
    device_->setTarget(nullptr);
    device_->clear(Color4B(0, 255, 0, 255));
    const Image win = device_->readPixels();
    EXPECT_EQ(win.width, 64);
    EXPECT_EQ(win.height, 48);
    EXPECT_TRUE(near(pixelAt(win, 2, 2), Color4B(0, 255, 0, 255), 0));
}

struct BlendCase {
    const char* name;
    BlendMode blend;
    Color4B canvas;  // what the target holds first
    Color4B paint;   // the quad's colour and alpha (untextured)
    Color4B expect;
};

// In the first row red becomes 255 * 128/255 = 128 and blue 200 * 127/255, about 100. Additive
// does not scale the canvas, so blue stays 200. Erase multiplies the canvas, alpha included, by
// one minus the paint's alpha: at 128, blue 200 becomes 100 and alpha 255 becomes 127. Alpha over
// a clear canvas stores colour already scaled, hence 128 rather than 255 for white.
const BlendCase kBlendCases[] = {
    {"alpha mixes by source alpha", BlendMode::Alpha, {0, 0, 200, 255}, {255, 0, 0, 128}, {128, 0, 100, 255}},
    {"additive adds scaled source",
     BlendMode::Additive,
     {0, 0, 200, 255},
     {255, 0, 0, 128},
     {128, 0, 200, 255}},
    {"additive saturates", BlendMode::Additive, {200, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},
    {"premultiplied adds colour unscaled",
     BlendMode::Premultiplied,
     {0, 0, 200, 255},
     {128, 0, 0, 128},
     {128, 0, 100, 255}},
    {"opaque replaces colour and alpha",
     BlendMode::Opaque,
     {0, 0, 200, 255},
     {10, 20, 30, 40},
     {10, 20, 30, 40}},
    {"alpha over transparent keeps source alpha",
     BlendMode::Alpha,
     {0, 0, 0, 0},
     {255, 255, 255, 128},
     {128, 128, 128, 128}},
    {"erase with full alpha clears", BlendMode::Erase, {0, 0, 200, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},
    {"erase with half alpha halves",
     BlendMode::Erase,
     {0, 0, 200, 255},
     {255, 255, 255, 128},
     {0, 0, 100, 127}},
    {"erase ignores the stamp's colour",
     BlendMode::Erase,
     {100, 100, 100, 255},
     {0, 0, 0, 255},
     {0, 0, 0, 0}},
};

TEST_F(SdlDevice, BlendModesCombineAsDocumented) {
    RefPtr<Texture> target = adopt(device_->createRenderTarget(8, 8));
    ASSERT_TRUE(target);
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(c.name);
        // These two modes are skipped on the software renderer; the other rows run on either one.
        const bool custom = c.blend == BlendMode::Erase || c.blend == BlendMode::Premultiplied;
        if (custom && platform_->isSoftwareFallback()) {
            std::printf("skipping \"%s\": the software renderer has no custom blend modes\n", c.name);
            continue;
        }
        // Binding and clearing again for each row keeps what one row painted out of the next.
        device_->setTarget(target.get());
        device_->clear(c.canvas);
        drawRect(*device_, nullptr, c.blend, 0, 0, 8, 8, c.paint);
        // The tolerance of 2 leaves room for rounding: 200 * 127/255 is 99.6, which may come back
        // as 99 or 100.
        EXPECT_TRUE(near(pixelAt(device_->readPixels(), 4, 4), c.expect, 2));
    }
}

TEST_F(SdlDevice, TexturedDrawUsesTheBlendOfEachCall) {
    // The same texture drawn twice with different blends: the mode must be
    // set per call, not stick to the texture from the first.
    RefPtr<Texture> white = adopt(device_->createTexture(solidImage(4, 4, Color4B(255, 255, 255, 255))));
    RefPtr<Texture> target = adopt(device_->createRenderTarget(8, 4));
    ASSERT_TRUE(white && target);
    device_->setTarget(target.get());
    device_->clear(Color4B(0, 0, 200, 255));
    // The quads cover separate halves, so each result depends on its own blend alone. Red and
    // alpha come out the same in both; blue tells the modes apart, 100 after Alpha and 200 after
    // Additive.
    drawRect(*device_, white.get(), BlendMode::Alpha, 0, 0, 4, 4, Color4B(255, 0, 0, 128));
    drawRect(*device_, white.get(), BlendMode::Additive, 4, 0, 8, 4, Color4B(255, 0, 0, 128));
    const Image img = device_->readPixels();
    EXPECT_TRUE(near(pixelAt(img, 1, 1), Color4B(128, 0, 100, 255), 2));
    EXPECT_TRUE(near(pixelAt(img, 6, 1), Color4B(128, 0, 200, 255), 2));
}

TEST_F(SdlDevice, TextureRoundTripKeepsEveryPixel) {
    Image src;
    src.width = 5;
    src.height = 3;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            // No value wraps in the casts: red and green reach 200, blue falls no lower than 95
            // and alpha tops out at 60 + 120 + 10 = 190. Red follows x and green follows y, so
            // swapped rows, columns or channels show up. Alpha is never 255, so a blend in place
            // of a plain copy would change the colours.
            const uint8_t px[4] = {uint8_t(x * 50), uint8_t(y * 100), uint8_t(255 - x * 40),
                                   uint8_t(60 + x * 30 + y * 5)};
            src.rgba.insert(src.rgba.end(), px, px + 4);
        }
    RefPtr<Texture> tex = adopt(device_->createTexture(src));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->getPixelsWide(), 5);
    EXPECT_EQ(tex->getPixelsHigh(), 3);
    RefPtr<Texture> target = adopt(device_->createRenderTarget(5, 3));
    ASSERT_TRUE(target);
    device_->setTarget(target.get());
    device_->clear(Color4B(0, 0, 0, 0));
    // One texel per pixel and Opaque, so neither filtering nor blending may
    // change a value.
    drawRect(*device_, tex.get(), BlendMode::Opaque, 0, 0, 5, 3, Color4B::WHITE);
    const Image out = device_->readPixels();
    // This has to stop the test on failure, since the loop below indexes both images by the same
    // coordinates.
    ASSERT_EQ(out.rgba.size(), src.rgba.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_TRUE(near(pixelAt(out, x, y), pixelAt(src, x, y), 1)) << x << "," << y;
}

TEST_F(SdlDevice, NewRenderTargetStartsTransparent) {
    RefPtr<Texture> target = adopt(device_->createRenderTarget(6, 6));
    ASSERT_TRUE(target);
    // There is no clear before the read: it would hide whatever a fresh target holds, which is the
    // thing being tested.
    device_->setTarget(target.get());
    const Image img = device_->readPixels();
    // Without this check an empty image would pass, because the loop would have no bytes to look
    // at.
    ASSERT_TRUE(img.valid());
    for (uint8_t b : img.rgba) ASSERT_EQ(b, 0);
}

TEST_F(SdlDevice, BadInputIsRefusedWithoutCrashing) {
    EXPECT_EQ(device_->createTexture(Image{}), nullptr);
    EXPECT_EQ(device_->createRenderTarget(0, 4), nullptr);
    RefPtr<Texture> plain = adopt(device_->createTexture(solidImage(2, 2, Color4B::WHITE)));
    ASSERT_TRUE(plain);
    // Not a render target: drawing goes to the window.
    device_->setTarget(plain.get());
    // The window is 64 wide and the texture 2, so the width alone tells which one was read.
    EXPECT_EQ(device_->readPixels().width, 64);
    // No pixels are compared after the draws below; it is enough that they return.
    const DeviceVertex v[2] = {};
    const int idx[2] = {0, 1};
    device_->drawTriangles(nullptr, BlendMode::Alpha, v, 2, idx, 2);  // under one triangle
    device_->drawTriangles(nullptr, BlendMode::Alpha, nullptr, 3, idx, 3);
}

TEST_F(SdlDevice, FreeingTheBoundTargetReturnsToTheWindow) {
    // Held as a raw pointer so that the release below drops the test's only reference while the
    // texture is still bound. The device then has to fall back to the window, 64 wide, instead of
    // reading the freed 4x4 target.
    Texture* target = device_->createRenderTarget(4, 4);
    ASSERT_NE(target, nullptr);
    device_->setTarget(target);
    target->release();
    EXPECT_EQ(device_->readPixels().width, 64);
}

TEST_F(SdlDevice, RenderQueueDrawsRotatedQuadsThroughTheDevice) {
    RefPtr<Texture> white = adopt(device_->createTexture(solidImage(8, 8, Color4B::WHITE)));
    RefPtr<Texture> target = adopt(device_->createRenderTarget(40, 40));
    ASSERT_TRUE(white && target);
    device_->setTarget(target.get());
    device_->clear(Color4B(0, 0, 0, 0));
    // A 20x20 square turned 45 degrees about (20, 20) in design space.
    const float h = 14.142f;
    const QueueVertex corners[4] = {{Vec2(20, 20 - h), Color4B(0, 0, 255, 255), 0, 1},
                                    {Vec2(20 + h, 20), Color4B(0, 0, 255, 255), 1, 1},
                                    {Vec2(20, 20 + h), Color4B(0, 0, 255, 255), 1, 0},
                                    {Vec2(20 - h, 20), Color4B(0, 0, 255, 255), 0, 0}};
    RenderQueue q;
    q.addQuad(white.get(), BlendMode::Alpha, corners, 0);
    // All the sizes are 40, so one design unit covers one pixel and the corner numbers can be used
    // as pixel positions.
    q.flush(*device_, 40, 40, 40, 40);
    const Image img = device_->readPixels();
    EXPECT_TRUE(near(pixelAt(img, 20, 20), Color4B(0, 0, 255, 255), 0));
    // A point is inside the turned square when |x - 20| + |y - 20| is below 14.142. Here that is
    // 12, yet an unturned square would span only 10 to 30 and leave this pixel empty. For (8, 8)
    // the sum is 24 and for (31, 31) it is 22, both outside.
    EXPECT_TRUE(near(pixelAt(img, 20, 8), Color4B(0, 0, 255, 255), 0));
    // The square's bounding-box corners stay empty once it is turned.
    EXPECT_TRUE(near(pixelAt(img, 8, 8), Color4B(0, 0, 0, 0), 0));
    EXPECT_TRUE(near(pixelAt(img, 31, 31), Color4B(0, 0, 0, 0), 0));
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL sets repeat to nonzero on the key-down events it generates while a key is held, so the
// default of 0 is a fresh press.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// SDL sends focus changes, moves and the like under one event type and tells them apart by this
// inner code.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(SdlDevice, PollTranslatesWhatTheHostNeedsAndDropsTheRest) {
    // SDL may have queued events of its own, for example when the window opened. Left there, they
    // would be taken for the answer to the first case.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 9;
    motion.motion.state = SDL_BUTTON_LMASK;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    using K = PlatformEvent::Kind;
    // When reported is false, the fields after it are fillers and are not compared.
    struct Case {
        SDL_Event in;
        bool reported;
        K kind;
        int x, y;
        bool held;
    };
    const Case cases[] = {
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), true, K::MouseDown, 10, 20, true},
        {motion, true, K::MouseMove, 7, 9, true},
        {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21), true, K::MouseUp, 11, 21, false},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), false, K::Quit, 0, 0, false},
        {key(SDLK_ESCAPE), true, K::BackKey, 0, 0, false},
        {key(SDLK_BACKSPACE), true, K::BackKey, 0, 0, false},
        {key(SDLK_AC_BACK), true, K::BackKey, 0, 0, false},
        {key(SDLK_ESCAPE, 1), false, K::Quit, 0, 0, false},  // auto-repeat is not a second press
        {key(SDLK_a), false, K::Quit, 0, 0, false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, K::FocusLost, 0, 0, false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, K::FocusGained, 0, 0, false},
        {windowEvent(SDL_WINDOWEVENT_MOVED), false, K::Quit, 0, 0, false},
        {quit, true, K::Quit, 0, 0, false},
    };
    for (const Case& c : cases) {
        // SDL_PushEvent takes a non-const pointer and copies the event into the queue, so a local
        // copy is enough. It returns 1 only if the event was queued, not when a filter dropped it.
        SDL_Event in = c.in;
        ASSERT_EQ(SDL_PushEvent(&in), 1);
        PlatformEvent out;
        // Key, focus and quit events expect x to be 0, so starting from -1 catches a platform that
        // leaves the coordinate unwritten.
        out.x = -1;
        // SDL ends each polling round at a marker of its own, so an event
        // pushed after one round may only show in the next.
        const bool got = platform_->pollEvent(out) || platform_->pollEvent(out);
        EXPECT_EQ(got, c.reported) << "SDL event type " << c.in.type;
        if (!got) continue;
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.x, c.x);
        EXPECT_EQ(out.y, c.y);
        EXPECT_EQ(out.buttonHeld, c.held);
    }
    PlatformEvent out;
    EXPECT_FALSE(platform_->pollEvent(out));
}

TEST(SdlDeviceLifetime, TexturesOutlivingThePlatformAreHarmless) {
    Texture* tex = nullptr;
    {
        SdlPlatform platform;
        WindowOptions options;
        options.width = 16;
        options.height = 16;
        options.headless = true;
        ASSERT_TRUE(platform.init(options));
        tex = platform.device()->createTexture(solidImage(2, 2, Color4B::WHITE));
        ASSERT_NE(tex, nullptr);
    }
    // The platform and its renderer are gone by now, and SDL destroys a renderer's textures along
    // with it. This release must therefore free the object without destroying the SDL texture a
    // second time.
    tex->release();
}

}  // namespace
}  // namespace eng
