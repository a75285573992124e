// Pictures by name: one texture per name, placeholders with one log line per
// missing or broken name, sizes without a device, dropping textures that
// only the cache still holds, and pictures readied ahead for a scene that
// purges the cache as it builds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

// Every byte is 200, alpha included, so the tests tell pictures apart by size and not by colour. A
// 20x10 picture takes 20 * 10 * 4 = 800 bytes.
Image solid(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 200);
    return img;
}

// Gives each test a directory of its own as the single search path, a fresh Director and a log
// sink. Tests hand the Director plain pointers to codec_ and device_, so TearDown resets it while
// both members are still alive.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // mkdtemp writes the chosen name over the XXXXXX, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/wr-texture-cache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(codec_.savePng(dir_ + "/wide.png", solid(20, 10)));
        ASSERT_TRUE(codec_.savePng(dir_ + "/tall.png", solid(3, 7)));
        // This file is found but does not decode, which is a different failure from a name that is
        // not there.
        std::ofstream(dir_ + "/broken.png") << "this is not a picture";
        // The search paths live in a singleton that outlasts the test, so TearDown needs the old
        // ones to put back.
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir_});
        // The lambda holds this, so the sink has to be removed before the fixture is destroyed. It
        // keeps lines of every level and tag.
        sink_ = addLogSink(
            [this](LogLevel, const std::string&, const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        removeLogSink(sink_);
        Director::reset();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // Asks the Director anew on each call, since some tests reset it midway and a pointer kept
    // from before would belong to the old one.
    static TextureCache* cache() { return Director::getInstance()->getTextureCache(); }
    // Counts lines and not occurrences: a line that holds the text twice still adds 1.
    int linesMentioning(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines_) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::string dir_;
    std::vector<std::string> savedPaths_;
    SdlImageCodec codec_;
    NullGraphicsDevice device_;
    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(TextureCacheTest, OneTexturePerNameWithThePicturesSize) {
    Director::getInstance()->setGraphics(&device_, &codec_, nullptr);
    Texture* wide = cache()->addImage("wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getContentSize(), Size(20, 10));
    EXPECT_FALSE(wide->isPlaceholder());
    EXPECT_EQ(wide->getPath(), "wide.png");
    EXPECT_EQ(cache()->addImage("wide.png"), wide);
    EXPECT_EQ(cache()->getTextureForKey("wide.png"), wide);
    // getTextureForKey looks up without loading, so tall.png is null here and comes in with the
    // addImage below.
    EXPECT_EQ(cache()->getTextureForKey("tall.png"), nullptr);
    EXPECT_EQ(cache()->addImage("tall.png")->getContentSize(), Size(3, 7));
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    EXPECT_EQ(device_.liveTextureCount(), 2);
    EXPECT_TRUE(cache()->missingFiles().empty());
}

TEST_F(TextureCacheTest, MissingAndBrokenPicturesGetAPlaceholderAndOneLineEach) {
    Director::getInstance()->setGraphics(&device_, &codec_, nullptr);
    // Asking three times for one name separates the two records checked below: the log gets one
    // line, while missingFiles counts 3 asks.
    for (int i = 0; i < 3; ++i) {
        Texture* t = cache()->addImage("nowhere.png");
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(t->getContentSize(), Size(64, 64));
        EXPECT_NE(t->getHandle(), nullptr) << "a real texture the device can draw";
    }
    Texture* broken = cache()->addImage("broken.png");
    EXPECT_TRUE(broken->isPlaceholder());
    cache()->addImage("broken.png");
    // An empty name also gives a placeholder and not null, so callers can use the result
    // unchecked.
    Texture* empty = cache()->addImage("");
    EXPECT_TRUE(empty->isPlaceholder());

    EXPECT_EQ(linesMentioning("missing picture 'nowhere.png'"), 1);
    EXPECT_EQ(linesMentioning("'broken.png'"), 1) << "the cache says it once (the codec may add its own)";
    EXPECT_EQ(cache()->missingFiles().at("nowhere.png"), 3);
    EXPECT_EQ(cache()->missingFiles().at("broken.png"), 2);
}

TEST_F(TextureCacheTest, WithoutADeviceTexturesCarryOnlyASize) {
    struct Case {
        bool codec;
        const char* file;
        Size size;
        bool placeholder;
    };
    // The second row is the odd one: the file exists but nothing can read its size, so it gets
    // 64x64 without being marked a placeholder. The mark is for the name that is not found, with
    // or without a codec.
    const Case cases[] = {
        {true, "wide.png", Size(20, 10), false},
        {false, "wide.png", Size(64, 64), false},
        {true, "nowhere.png", Size(64, 64), true},
        {false, "nowhere.png", Size(64, 64), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << (c.codec ? " with" : " without") << " a codec");
        // wide.png comes up in two rows with different sizes, so each case needs an empty cache or
        // it would be given the texture of the row before.
        Director::reset();
        Director::getInstance()->setGraphics(nullptr, c.codec ? &codec_ : nullptr, nullptr);
        Texture* t = cache()->addImage(c.file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getContentSize(), c.size);
        EXPECT_EQ(t->isPlaceholder(), c.placeholder);
        EXPECT_EQ(t->getHandle(), nullptr);
    }
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsThoseStillOnScreen) {
    Director::getInstance()->setGraphics(&device_, &codec_, nullptr);
    // The RefPtr keeps the sprite alive through the drain below, and the sprite in turn keeps its
    // texture in use.
    RefPtr<Sprite> shown = Sprite::create("wide.png");
    cache()->addImage("tall.png");
    // Lets go of autoreleased objects first, so that tall.png is left with the cache as its one
    // holder when the unused textures are removed.
    AutoreleasePool::get().drain();
    ASSERT_EQ(device_.liveTextureCount(), 2);

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_NE(cache()->getTextureForKey("wide.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("tall.png"), nullptr);
    EXPECT_EQ(device_.liveTextureCount(), 1);

    // Even a full purge leaves the sprite's picture alive; it goes with the sprite.
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(device_.liveTextureCount(), 1);
    EXPECT_EQ(shown->getTexture()->getContentSize(), Size(20, 10));
    shown.reset();
    EXPECT_EQ(device_.liveTextureCount(), 0);
}

TEST_F(TextureCacheTest, ReadiedPicturesOutliveAPurgeAndAreNotDecodedAgain) {
    Director::getInstance()->setGraphics(&device_, &codec_, nullptr);
    RefPtr<Sprite> shown = Sprite::create("wide.png");
    Texture* wide = shown->getTexture();
    // The one decode is wide.png for the sprite; the count must still be 1 at the end of the test.
    ASSERT_EQ(cache()->getDecodeCount(), 1u);

    // Five names give three entries: tall.png is listed twice and counts once, nowhere.png is left
    // out, and broken.png counts although it will not decode.
    cache()->preloadImages({"wide.png", "tall.png", "nowhere.png", "broken.png", "tall.png"});
    EXPECT_EQ(cache()->getPreloadCount(), 3u) << "the missing name is left for addImage";
    // The next scene's build: the purge, then its own pictures.
    cache()->removeAllTextures();
    cache()->removeUnusedTextures();
    // With the sprite gone too, the cache purged and the pool drained, the readied entry is what
    // still holds wide.png. tall.png has no device texture yet, or the count would be 2.
    shown.reset();
    AutoreleasePool::get().drain();
    EXPECT_EQ(device_.liveTextureCount(), 1) << "the shown picture is kept for the next scene";

    // The same pointer comes back, so the kept texture itself is reused and not a new one made
    // from the file.
    EXPECT_EQ(cache()->addImage("wide.png"), wide);
    Texture* tall = cache()->addImage("tall.png");
    EXPECT_EQ(tall->getContentSize(), Size(3, 7));
    EXPECT_FALSE(tall->isPlaceholder());
    EXPECT_TRUE(cache()->addImage("broken.png")->isPlaceholder());
    EXPECT_TRUE(cache()->addImage("nowhere.png")->isPlaceholder());
    EXPECT_EQ(cache()->getDecodeCount(), 1u) << "nothing was decoded on this thread after the first";
    // Each ask above took its entry out, bringing the count from 3 to 0.
    EXPECT_EQ(cache()->getPreloadCount(), 0u);
    EXPECT_EQ(cache()->addImage("tall.png"), tall);
    // Preloading and then asking must not report twice: one line per bad name covers both steps.
    EXPECT_EQ(linesMentioning("missing picture 'nowhere.png'"), 1);
    EXPECT_EQ(linesMentioning("unreadable picture 'broken.png'"), 1);

    cache()->removeAllTextures();
    EXPECT_EQ(device_.liveTextureCount(), 0) << "taken pictures are the cache's like any other";
}

TEST_F(TextureCacheTest, UntakenOrUnneededReadiedPicturesLetTheirTexturesGo) {
    Director::getInstance()->setGraphics(&device_, &codec_, nullptr);
    // Kept through a purge, then dropped.
    RefPtr<Sprite> shown = Sprite::create("wide.png");
    cache()->preloadImages({"wide.png", "tall.png"});
    cache()->removeAllTextures();
    shown.reset();
    AutoreleasePool::get().drain();
    // The one texture is wide.png, now held by its readied entry alone, so dropPreloads must bring
    // the count to 0.
    EXPECT_EQ(device_.liveTextureCount(), 1);
    cache()->dropPreloads();
    EXPECT_EQ(device_.liveTextureCount(), 0);
    EXPECT_EQ(cache()->getPreloadCount(), 0u);
    cache()->addImage("tall.png");
    // One decode was wide.png for the sprite, the other is tall.png just now.
    EXPECT_EQ(cache()->getDecodeCount(), 2u) << "a dropped picture is decoded anew";

    // Asked for while still cached: the kept reference goes with that ask.
    cache()->preloadImages({"tall.png"});
    // A name that is already cached still makes an entry, which holds a reference of its own until
    // it is asked for or dropped.
    EXPECT_EQ(cache()->getPreloadCount(), 1u);
    cache()->addImage("tall.png");
    EXPECT_EQ(cache()->getPreloadCount(), 0u);
    cache()->removeAllTextures();
    EXPECT_EQ(device_.liveTextureCount(), 0);

    // A worker still decoding when the Director goes is waited for.
    cache()->preloadImages({"wide.png", "tall.png"});
    Director::reset();
    // This asks the cache of the Director that follows the reset; entries do not carry over to it.
    EXPECT_EQ(cache()->getPreloadCount(), 0u);

    // Without a codec there is nothing to decode with.
    Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
    cache()->preloadImages({"wide.png"});
    EXPECT_EQ(cache()->getPreloadCount(), 0u);
}

}  // namespace
}  // namespace eng
