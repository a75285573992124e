// Real pixels on the headless GL surface: a sprite lands where its position
// says, a layer squeezed to 0.75 in x keeps its centre, and a missing
// picture shows as the loud checker.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Ref.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/run/Director.h"
#include "engine/run/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/headless_stage.h"

namespace eng {
namespace {

constexpr int kWinW = 400;
constexpr int kWinH = 200;
// The design is half the window, so every design point is 2x2 pixels.
constexpr float kDesignW = 200.0f;
constexpr float kDesignH = 100.0f;

Color4B pixelAt(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

::testing::AssertionResult looksLike(const Image& img, int x, int y, Color4B want) {
    const Color4B got = pixelAt(img, x, y);
    const int d[3] = {got.r - want.r, got.g - want.g, got.b - want.b};
    for (int v : d) {
        if (std::abs(v) > 8)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << int(got.r) << "," << int(got.g) << ","
                   << int(got.b) << ") not (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

class SpritePixels : public ::testing::Test, protected HeadlessStage {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openStage("pixels", kWinW, kWinH, kDesignW, kDesignH)); }
    void TearDown() override { closeStage(); }
    Image frame() {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        return platform_.device()->readPixels();
    }
    // A solid square sprite of `side` design points.
    Sprite* square(Color4B c, int side) {
        Image img;
        img.width = side;
        img.height = side;
        img.rgba.resize(size_t(side) * size_t(side) * 4);
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = c.r;
            img.rgba[i + 1] = c.g;
            img.rgba[i + 2] = c.b;
            img.rgba[i + 3] = c.a;
        }
        return spriteOf(img);
    }
};

TEST_F(SpritePixels, ASpriteLandsWhereItsPositionSays) {
    Sprite* s = square(kRed, 10);
    s->setPosition(50, 25);  // the centre: design y up, window y down
    scene_->addChild(s);
    const Image img = frame();
    ASSERT_EQ(img.width, kWinW);
    ASSERT_EQ(img.height, kWinH);
    // Design (50, 25) is window pixel (100, 150); the square covers 90..110 x 140..160.
    EXPECT_TRUE(looksLike(img, 100, 150, kRed));
    EXPECT_TRUE(looksLike(img, 91, 141, kRed));
    EXPECT_TRUE(looksLike(img, 108, 158, kRed));
    EXPECT_TRUE(looksLike(img, 87, 150, kBlack));
    EXPECT_TRUE(looksLike(img, 100, 163, kBlack));
    EXPECT_TRUE(looksLike(img, 100, 50, kBlack)) << "mirrored in y would land here";
}

TEST_F(SpritePixels, ANarrowScreenLayerKeepsItsCentre) {
    Layer* layer = Layer::create();
    scene_->addChild(layer);
    layer->setScaleX(0.75f);
    Sprite* centre = square(kRed, 10);
    centre->setPosition(100, 50);
    Sprite* left = square(kGreen, 10);
    left->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    left->setPosition(0, 0);
    layer->addChild(centre);
    layer->addChild(left);
    const Image img = frame();
    // The centre stays at design (100, 50) = pixel (200, 100).
    EXPECT_TRUE(looksLike(img, 200, 100, kRed));
    // The left edge moves in by a quarter of half the width: design x 25 = pixel 50,
    // and the 10-point square is 7.5 points (15 pixels) wide.
    EXPECT_TRUE(looksLike(img, 46, 195, kBlack));
    EXPECT_TRUE(looksLike(img, 53, 195, kGreen));
    EXPECT_TRUE(looksLike(img, 63, 195, kGreen));
    EXPECT_TRUE(looksLike(img, 67, 195, kBlack));
}

TEST_F(SpritePixels, AMissingPictureShowsTheChecker) {
    Sprite* s = Sprite::create("no-such-picture.png");
    ASSERT_TRUE(s->getTexture()->isPlaceholder());
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(0, 36);  // 64 points tall: the top row of the design
    scene_->addChild(s);
    const Image img = frame();
    // Squares of 8 texels, 16 pixels here; the top-left one is magenta.
    EXPECT_TRUE(looksLike(img, 8, 8, Color4B(255, 0, 255, 255)));
    EXPECT_TRUE(looksLike(img, 24, 8, Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(looksLike(img, 24, 24, Color4B(255, 0, 255, 255)));
    EXPECT_TRUE(looksLike(img, 140, 8, kBlack));
}

}  // namespace
}  // namespace eng
