#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/sdl/SdlImageCodec.h"

namespace eng {
namespace {

class ImageCodecTest : public ::testing::Test {
protected:
    std::string temp(const std::string& name) const {
        return "/tmp/wr-codec-" + std::to_string(getpid()) + "-" + name;
    }
    void TearDown() override {
        for (const char* n : {"a.png", "bad.png", "empty.png", "wide.png"}) std::remove(temp(n).c_str());
    }
    SdlImageCodec codec_;
};

TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixelAndItsAlpha) {
    Image src;
    src.width = 7;
    src.height = 4;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            // Alpha from fully clear to opaque, colours that differ per pixel,
            // so a dropped channel or swapped order shows.
            const uint8_t px[4] = {uint8_t(30 * x), uint8_t(60 * y), uint8_t(200 - 20 * x),
                                   uint8_t(x * 42 + y)};
            src.rgba.insert(src.rgba.end(), px, px + 4);
        }
    FileUtils::getInstance()->clearFilesWritten();
    ASSERT_TRUE(codec_.savePng(temp("a.png"), src));
    const auto written = FileUtils::getInstance()->getFilesWritten();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].path, temp("a.png"));
    EXPECT_GT(written[0].bytes, 0u);

    Image back;
    ASSERT_TRUE(codec_.decodeFile(temp("a.png"), back));
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.rgba, src.rgba);
}

TEST_F(ImageCodecTest, WideImageRowsAreNotPadded) {
    // An odd width makes SDL surfaces use a pitch larger than width * 4 in
    // some formats; rows must still come back packed.
    Image src;
    src.width = 33;
    src.height = 3;
    src.rgba.resize(size_t(33) * 3 * 4);
    for (size_t i = 0; i < src.rgba.size(); ++i) src.rgba[i] = uint8_t(i * 7);
    ASSERT_TRUE(codec_.savePng(temp("wide.png"), src));
    Image back;
    ASSERT_TRUE(codec_.decodeFile(temp("wide.png"), back));
    EXPECT_EQ(back.rgba, src.rgba);
}

TEST_F(ImageCodecTest, MissingOrBrokenFilesFailWithAnEmptyImage) {
    std::ofstream(temp("bad.png")) << "\x89PNG but not really";
    std::ofstream(temp("empty.png")).flush();
    for (const std::string& path : {temp("bad.png"), temp("empty.png"), temp("absent.png"), std::string()}) {
        Image out;
        out.width = 5;  // left over from before: must be reset
        EXPECT_FALSE(codec_.decodeFile(path, out)) << path;
        EXPECT_FALSE(out.valid());
        EXPECT_EQ(out.width, 0);
    }
}

TEST_F(ImageCodecTest, FilesDecodedOffThreadComeBackInOrderAndEmptyWhereUnreadable) {
    Image src;
    src.width = 3;
    src.height = 2;
    for (int i = 0; i < 6; ++i) src.rgba.insert(src.rgba.end(), {uint8_t(40 * i), 7, uint8_t(250 - i), 128});
    ASSERT_TRUE(codec_.savePng(temp("a.png"), src));
    std::ofstream(temp("bad.png")) << "\x89PNG but not really";

    std::vector<Image> images =
        codec_.decodeFilesAsync({temp("a.png"), temp("bad.png"), temp("absent.png"), temp("a.png")}).get();
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].rgba, src.rgba);
    EXPECT_FALSE(images[1].valid());
    EXPECT_FALSE(images[2].valid());
    EXPECT_EQ(images[3].rgba, src.rgba);
    EXPECT_TRUE(codec_.decodeFilesAsync({}).get().empty());
    // Let go unread: the thread is still waited for, and what it failed on
    // leaves nothing behind (the sanitizer build checks both).
    { auto unread = codec_.decodeFilesAsync({temp("bad.png"), temp("a.png")}); }
}

TEST_F(ImageCodecTest, SavingAnInvalidImageOrToABadPathFails) {
    Image broken;
    broken.width = 4;
    broken.height = 4;
    broken.rgba.resize(12);
    EXPECT_FALSE(codec_.savePng(temp("a.png"), broken));
    EXPECT_FALSE(std::ifstream(temp("a.png")).good());
    Image ok;
    ok.width = ok.height = 1;
    ok.rgba = {1, 2, 3, 4};
    EXPECT_FALSE(codec_.savePng("/nonexistent-dir/x.png", ok));
}

}  // namespace
}  // namespace eng
