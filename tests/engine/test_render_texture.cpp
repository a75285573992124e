// Render textures on the real headless GL device: drawing a sprite in and
// reading the right pixels back, the erase stamp, saving a PNG with alpha,
// and the texture's own sprite showing the picture upright.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/run/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Each test builds solid-colour sprites, draws them into a render texture between begin and end,
// then reads single pixels back and compares them with what the geometry predicts. The fixture
// starts one headless platform for the whole suite and lends its device, codec and fonts to the
// Director for the length of each test. The pixel checks allow a small tolerance, while alpha that
// must be gone is mostly compared exactly with 0. The last test stands outside the fixture and
// runs with no graphics at all.
Image solidImage(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

// Rows are packed from the top with four bytes a pixel: in a 64 wide image (4, 29) starts at byte
// (29 * 64 + 4) * 4 = 7440. Nothing checks the range, so x and y must lie inside the image.
Color4B pixelAt(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 2) {
    // The differences are signed ints, so a channel that is too dark comes out negative and needs
    // the abs below.
    const int d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    // A channel that is off by exactly the tolerance still passes.
    for (int v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
                   << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
                   << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

const Color4B kRed(255, 0, 0, 255);
// Comparing with this also requires black colour channels, not just zero alpha.
const Color4B kClear(0, 0, 0, 0);

class RenderTextureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform_ = new SdlPlatform();
        WindowOptions options;
        options.width = 256;
        options.height = 256;
        options.headless = true;
        // After a failed start the pointer goes back to null, so that SetUp can report it instead
        // of a test using a dead platform.
        if (!platform_->init(options)) {
            delete platform_;
            platform_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use
        // platform_ without checking it.
        ASSERT_NE(platform_, nullptr) << "headless SDL platform did not start";
        Director::getInstance()->setGraphics(platform_->device(), platform_->codec(), platform_->fonts());
    }
    void TearDown() override {
        Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
        // Objects left in the pool go after each test, while the shared platform that made their
        // textures still exists.
        AutoreleasePool::get().drain();
    }

    // The caller gets a sprite it does not release. The reference from createTexture is given up
    // here, and the sprite's own keeps the texture alive.
    Sprite* solidSprite(int w, int h, Color4B c) {
        Texture* tex = platform_->device()->createTexture(solidImage(w, h, c));
        Sprite* s = Sprite::createWithTexture(tex);
        tex->release();
        return s;
    }

    static SdlPlatform* platform_;
};

SdlPlatform* RenderTextureTest::platform_ = nullptr;

TEST_F(RenderTextureTest, ASpriteDrawnInIsReadBackWhereItStands) {
    RenderTexture* rt = RenderTexture::create(64, 32);
    Sprite* s = solidSprite(16, 8, kRed);
    // Anchored at its bottom-left corner, the 16x8 sprite covers columns 4..19.
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(4, 2);  // near the bottom-left corner in design space
    rt->begin();
    rt->drawNode(s);
    rt->end();

    const Image img = rt->readPixels();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    // Rows run from the top: design y 2..10 are rows 22..29.
    EXPECT_TRUE(near(pixelAt(img, 4, 29), kRed));
    // This and the probe before it are opposite corners of the sprite. The four clear probes
    // marked by side lie one pixel outside each edge, so a shift by a single pixel fails the test.
    EXPECT_TRUE(near(pixelAt(img, 19, 22), kRed));
    EXPECT_TRUE(near(pixelAt(img, 12, 26), kRed));
    EXPECT_TRUE(near(pixelAt(img, 3, 29), kClear));   // left of it
    EXPECT_TRUE(near(pixelAt(img, 20, 26), kClear));  // right of it
    EXPECT_TRUE(near(pixelAt(img, 10, 21), kClear));  // above it
    EXPECT_TRUE(near(pixelAt(img, 10, 30), kClear));  // below it
    EXPECT_TRUE(near(pixelAt(img, 40, 5), kClear));
}

TEST_F(RenderTextureTest, ClearAndBeginWithClearFillTheWholeTexture) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->clear(0, 0, 1, 1);
    EXPECT_TRUE(near(pixelAt(rt->readPixels(), 8, 8), Color4B(0, 0, 255, 255)));
    Sprite* s = solidSprite(4, 4, kRed);
    s->setPosition(8, 8);
    // The earlier blue must be replaced, not blended with: the last check would find blue left
    // over.
    rt->beginWithClear(0, 1, 0, 0.5f);
    rt->drawNode(s);
    rt->end();
    const Image img = rt->readPixels();
    EXPECT_TRUE(near(pixelAt(img, 8, 8), kRed));
    // An alpha of 0.5 is 127.5 of 255, so either way of rounding is within the tolerance. Green
    // stays 255, as the clear colour is not multiplied by its alpha.
    EXPECT_TRUE(near(pixelAt(img, 0, 0), Color4B(0, 255, 0, 128)));
}

TEST_F(RenderTextureTest, TheEraseStampClearsAlphaUnderItOnly) {
    // A renderer without custom blend modes gets a skip, not a failure.
    if (!platform_->device()->supportsCustomBlend())
        GTEST_SKIP() << "renderer \"" << platform_->name() << "\" has no custom blend modes";
    RenderTexture* rt = RenderTexture::create(32, 32);
    rt->clear(1, 0, 0, 1);  // the photograph: all red, opaque
    Sprite* brush = solidSprite(8, 8, Color4B(255, 255, 255, 255));
    brush->setBlendMode(BlendMode::Erase);
    brush->setPosition(16, 16);
    rt->begin();
    rt->drawNode(brush);
    rt->end();
    const Image img = rt->readPixels();
    // Only alpha is checked under the stamp; its colour channels are left open. The two probes
    // further out must keep both colour and alpha.
    EXPECT_EQ(pixelAt(img, 16, 16).a, 0);
    EXPECT_EQ(pixelAt(img, 13, 13).a, 0);
    EXPECT_TRUE(near(pixelAt(img, 4, 4), kRed));
    EXPECT_TRUE(near(pixelAt(img, 28, 16), kRed));
}

TEST_F(RenderTextureTest, SaveToFileWritesAPngThatKeepsAlpha) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("rt-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "imageNameToSave.png").string();
    RenderTexture* rt = RenderTexture::create(40, 20);
    rt->clear(0, 0, 0, 0);
    Sprite* s = solidSprite(10, 20, Color4B(0, 0, 255, 128));
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The sprite fills columns 30..39 over the full height, which leaves column 5 clear for the
    // check below.
    s->setPosition(30, 0);
    s->setBlendMode(BlendMode::Opaque);  // keep the half alpha as it is
    rt->begin();
    rt->drawNode(s);
    rt->end();
    // Emptying the record first lets the size check below count just this save.
    FileUtils::getInstance()->clearFilesWritten();
    ASSERT_TRUE(rt->saveToFile(path));
    const auto written = FileUtils::getInstance()->getFilesWritten();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].path, path);
    EXPECT_GT(written[0].bytes, 0u);

    Image back;
    // Decoding the file checks the bytes on disk rather than the canvas they came from.
    ASSERT_TRUE(platform_->codec()->decodeFile(path, back));
    ASSERT_EQ(back.width, 40);
    ASSERT_EQ(back.height, 20);
    EXPECT_TRUE(near(pixelAt(back, 35, 10), Color4B(0, 0, 255, 128)));
    EXPECT_EQ(pixelAt(back, 5, 10).a, 0);
    // The parent directory does not exist, so the save has to report failure.
    EXPECT_FALSE(rt->saveToFile((dir / "no-such-dir" / "x.png").string()));
    fs::remove_all(dir);
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUpright) {
    // Red in the top half of the first texture; drawn through its sprite
    // into a second one, red must still be on top.
    RenderTexture* source = RenderTexture::create(32, 32);
    Sprite* top = solidSprite(32, 16, kRed);
    top->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Design y runs upwards, so 16..32 is rows 0..15 of the picture read back.
    top->setPosition(0, 16);
    source->begin();
    source->drawNode(top);
    source->end();
    source->setPosition(16, 16);  // centred in the second texture

    RenderTexture* copy = RenderTexture::create(32, 32);
    copy->begin();
    copy->drawNode(source);
    copy->end();
    const Image img = copy->readPixels();
    // A picture turned upside down would swap the results of these two probes.
    EXPECT_TRUE(near(pixelAt(img, 16, 4), kRed));     // top rows
    EXPECT_TRUE(near(pixelAt(img, 16, 28), kClear));  // bottom rows
}

TEST_F(RenderTextureTest, NestedTexturesReturnToTheOuterOne) {
    RenderTexture* outer = RenderTexture::create(16, 16);
    RenderTexture* inner = RenderTexture::create(16, 16);
    Sprite* a = solidSprite(16, 16, kRed);
    a->setPosition(8, 8);
    Sprite* b = solidSprite(16, 16, Color4B(0, 255, 0, 255));
    b->setPosition(8, 8);
    outer->begin();
    EXPECT_EQ(RenderTexture::getCurrent(), outer);
    // The second begin comes while outer is still open, so the current texture has to be
    // remembered and restored by the matching end.
    inner->begin();
    EXPECT_EQ(RenderTexture::getCurrent(), inner);
    inner->drawNode(b);
    inner->end();
    EXPECT_EQ(RenderTexture::getCurrent(), outer);
    // Drawn only after inner has ended: red in outer and green in inner show that the drawing
    // target came back too, not just the value of getCurrent.
    outer->drawNode(a);
    outer->end();
    EXPECT_EQ(RenderTexture::getCurrent(), nullptr);
    EXPECT_TRUE(near(pixelAt(outer->readPixels(), 8, 8), kRed));
    EXPECT_TRUE(near(pixelAt(inner->readPixels(), 8, 8), Color4B(0, 255, 0, 255)));
}

TEST(RenderTextureWithoutDevice, StaysEmptyAndSafe) {
    Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
    RenderTexture* rt = RenderTexture::create(8, 4);
    ASSERT_NE(rt, nullptr);
    // Alpha 1 is asked for, yet the image read back below has alpha 0: without a device the clear
    // leaves no trace, but the size is still right.
    rt->beginWithClear(1, 1, 1, 1);
    rt->drawNode(Node::create());
    rt->end();
    rt->end();  // unbalanced: logged, ignored
    const Image img = rt->readPixels();
    ASSERT_EQ(img.width, 8);
    ASSERT_EQ(img.height, 4);
    EXPECT_EQ(pixelAt(img, 3, 2).a, 0);
    EXPECT_FALSE(rt->saveToFile("/tmp/never-written.png"));
    RenderTexture* bad = RenderTexture::create(0, -3);
    // A width of 0 is raised to 1.
    EXPECT_EQ(bad->getPixelsWide(), 1);
    // No fixture cleans up after this test, so it drains the pool itself.
    AutoreleasePool::get().drain();
}

}  // namespace
