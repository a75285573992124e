// Sprites: the picture decides the content size, swapping pictures, the
// empty sprite, and the one quad a sprite draws (corners, tint, opacity,
// texture rectangle, flips, blend mode), batched by texture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

// Opaque white throughout; tint and opacity are checked in the recorded vertices, not in pixels.
Image solid(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    return img;
}

// Runs a scene against a device that records draw calls, with two small PNG files in a temporary
// directory as the only pictures to be found.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is shared by the whole process, so whatever an earlier test left in it is
        // dropped first.
        Director::reset();
        // mkdtemp replaces the X's in place, so this must be a writable array; afterwards it holds
        // the name of the new directory.
        char pattern[] = "/tmp/wr-sprite-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(codec_.savePng(dir_ + "/wide.png", solid(20, 10)));
        ASSERT_TRUE(codec_.savePng(dir_ + "/small.png", solid(4, 4)));
        // The search paths are process-wide as well. They are kept here and put back in TearDown,
        // so later tests do not search a deleted directory.
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir_});
        Director::getInstance()->setGraphics(&device_, &codec_, nullptr);
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        // Comes first because the Director was given pointers to device_ and codec_, which are
        // destroyed soon after TearDown.
        Director::reset();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // Clears the record before drawing, so the result covers a single frame. It refers to the
    // device's own list, which the next call overwrites.
    const std::vector<NullGraphicsDevice::DrawCall>& render() {
        device_.resetRecord();
        Director::getInstance()->render();
        return device_.drawCalls();
    }

    std::string dir_;
    std::vector<std::string> savedPaths_;
    SdlImageCodec codec_;
    NullGraphicsDevice device_{100, 100};
    Scene* scene_ = nullptr;
};

TEST_F(SpriteTest, ThePictureGivesTheContentSize) {
    Sprite* s = Sprite::create("wide.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(s->getResourceName(), "wide.png");
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 20, 10));

    // A picture that cannot be found still gives a sprite, with a 64x64 placeholder as its
    // texture.
    Sprite* missing = Sprite::create("nowhere.png");
    ASSERT_NE(missing->getTexture(), nullptr);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_EQ(missing->getContentSize(), Size(64, 64));
    EXPECT_EQ(missing->getResourceName(), "nowhere.png") << "found by the name it asked for";
}

TEST_F(SpriteTest, SwappingThePictureResetsSizeAndRectangle) {
    Sprite* s = Sprite::create("wide.png");
    s->setTextureRect(Rect(2, 2, 8, 5));
    EXPECT_EQ(s->getContentSize(), Size(8, 5));
    // The old rectangle, 8x5 at (2, 2), would not fit a 4x4 picture, so it has to be replaced
    // along with the texture.
    s->setTexture("small.png");
    EXPECT_EQ(s->getResourceName(), "small.png");
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 4, 4));

    Texture* wide = Director::getInstance()->getTextureCache()->addImage("wide.png");
    // Handing over a texture instead of a file name must update the resource name too.
    s->setTexture(wide);
    EXPECT_EQ(s->getTexture(), wide);
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    EXPECT_EQ(s->getResourceName(), "wide.png");
}

TEST_F(SpriteTest, AnEmptySpriteDrawsNothing) {
    Sprite* empty = Sprite::create();
    Sprite* nullTexture = Sprite::createWithTexture(nullptr);
    scene_->addChild(empty);
    scene_->addChild(nullTexture);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    EXPECT_EQ(empty->getResourceName(), "");
    EXPECT_TRUE(render().empty());
    // Taking a picture later makes it draw.
    empty->setTexture("small.png");
    EXPECT_EQ(render().size(), 1u);
}

TEST_F(SpriteTest, OneQuadWithTintOpacityRectangleFlipsAndBlend) {
    Sprite* s = Sprite::create("wide.png");
    scene_->addChild(s);
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(10, 20);
    s->setTextureRect(Rect(5, 0, 10, 5));  // the middle half of the top half
    s->setColor(Color3B(255, 128, 0));
    s->setOpacity(100);
    s->setBlendMode(BlendMode::Additive);

    struct Case {
        bool flipX, flipY;
        float u0, u1, vBottom, vTop;
    };
    // The rectangle starts at x 5 and is 10 wide in a picture of 20, so u runs from 5/20 = 0.25 to
    // 15/20 = 0.75. In height it covers 0 to 5 of 10, so v is 0 at the top and 0.5 at the bottom.
    // A flip swaps the two ends on its axis and leaves the corner positions alone.
    const Case cases[] = {
        {false, false, 0.25f, 0.75f, 0.5f, 0.0f},
        {true, false, 0.75f, 0.25f, 0.5f, 0.0f},
        {false, true, 0.25f, 0.75f, 0.0f, 0.5f},
        {true, true, 0.75f, 0.25f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip x " << c.flipX << " y " << c.flipY);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        const auto& calls = render();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].texture, s->getTexture());
        EXPECT_EQ(calls[0].blend, BlendMode::Additive);
        // The bottom-left anchor sits at (10, 20) and the rectangle is 10x5, so x runs from 10 to
        // 20. The device is 100 high with y down, so the bottom edge is at 100 - 20 = 80 and the
        // top at 100 - 25 = 75.
        const auto& v = calls[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        // bottom-left, bottom-right, top-right, top-left; pixels have y down.
        const float xs[4] = {10, 20, 20, 10}, ys[4] = {80, 80, 75, 75};
        const float us[4] = {c.u0, c.u1, c.u1, c.u0}, vs[4] = {c.vBottom, c.vBottom, c.vTop, c.vTop};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(v[i].x, xs[i]);
            EXPECT_FLOAT_EQ(v[i].y, ys[i]);
            EXPECT_FLOAT_EQ(v[i].u, us[i]);
            EXPECT_FLOAT_EQ(v[i].v, vs[i]);
            // Opacity arrives as the vertex alpha, and the tint is not scaled by it: red stays 255
            // at opacity 100.
            EXPECT_EQ(Color4B(v[i].r, v[i].g, v[i].b, v[i].a), Color4B(255, 128, 0, 100));
        }
    }
}

TEST_F(SpriteTest, SpritesSharingAPictureShareADrawCall) {
    // Side by side: an opaque picture wholly over another would hide it.
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("small.png");
        // The sprites are 4 wide and their centres 10 apart, which leaves gaps of 6.
        s->setPosition(30.0f + 10.0f * float(i), 30.0f);
        scene_->addChild(s);
    }
    EXPECT_EQ(render().size(), 1u);
    // Three quads of four vertices each, all in the one call.
    EXPECT_EQ(device_.totalVertexCount(), 12);
    // Neither new sprite is given a position, so they lie on the same spot. The small one must be
    // drawn after the wide one and so cannot join the first batch, although it uses the same
    // picture.
    scene_->addChild(Sprite::create("wide.png"));
    scene_->addChild(Sprite::create("small.png"));
    EXPECT_EQ(render().size(), 3u) << "a change of picture starts a new batch";
}

}  // namespace
}  // namespace eng
