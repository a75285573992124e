/*
 * Renders and measures text with a TrueType font and checks sizes, colours and where the ink lies,
 * not exact glyph shapes. A helper builds the style, the renderer fills an image, and the inked
 * area is found from its alpha channel. Measured sizes are held against rendered ones for plain,
 * wrapped, multi-line and empty text. The tests are skipped if the font is not installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "engine/platform/sdl/SdlFontRenderer.h"

namespace eng {
namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Starts inside out, with the minimums far above and the maximums at -1, so the first inked pixel
// sets all four edges. Without ink, pixels stays 0 and the edges mean nothing.
struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int pixels = 0;
};

// Looks at alpha alone. The default threshold passes over faint antialiased edges, while 1 counts
// any pixel that is not fully transparent.
InkBox ink(const Image& img, uint8_t threshold = 128) {
    InkBox box;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] >= threshold) {
                ++box.pixels;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
    return box;
}

TextStyle style(float size, int wrap = 0, TextStyle::Align align = TextStyle::Align::Left) {
    TextStyle s;
    s.fontFile = kFont;
    s.fontSize = size;
    s.color = Color3B(250, 40, 10);
    s.wrapWidth = wrap;
    s.align = align;
    return s;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!std::ifstream(kFont).good()) GTEST_SKIP() << "font package missing: " << kFont;
    }
    SdlFontRenderer fonts_;
};

TEST_F(FontTest, RendersInkInTheStyleColourAndMeasuresTheSameSize) {
    Image img;
    ASSERT_TRUE(fonts_.render("Hello", style(24), img));
    ASSERT_TRUE(img.valid());
    const InkBox box = ink(img);
    EXPECT_GT(box.pixels, 50);
    // Straight alpha: every inked pixel carries the colour itself.
    int solid = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        if (img.rgba[i + 3] == 0) continue;
        // Antialiased edges must hold the full colour too. With colour scaled by alpha, a pixel at
        // alpha 128 would have red near 125 instead of 250.
        ASSERT_EQ(img.rgba[i], 250);
        ASSERT_EQ(img.rgba[i + 1], 40);
        ASSERT_EQ(img.rgba[i + 2], 10);
        solid += img.rgba[i + 3] == 255;
    }
    EXPECT_GT(solid, 20);

    int w = 0, h = 0;
    ASSERT_TRUE(fonts_.measure("Hello", style(24), w, h));
    EXPECT_EQ(w, img.width);
    EXPECT_EQ(h, img.height);

    Image big;
    ASSERT_TRUE(fonts_.render("Hello", style(48), big));
    // Twice the font size need not give exactly twice the pixels, since glyph sizes are rounded,
    // so growth by more than half is enough.
    EXPECT_GT(big.width, img.width * 3 / 2);
    EXPECT_GT(big.height, img.height * 3 / 2);
}

TEST_F(FontTest, WrappingBreaksLinesWithinTheWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    Image one, wrapped;
    ASSERT_TRUE(fonts_.render(text, style(20), one));
    ASSERT_TRUE(fonts_.render(text, style(20, 150), wrapped));
    EXPECT_LE(wrapped.width, 150);
    EXPECT_GE(wrapped.height, one.height * 3) << "several lines";
    int w = 0, h = 0;
    ASSERT_TRUE(fonts_.measure(text, style(20, 150), w, h));
    EXPECT_EQ(w, wrapped.width);
    EXPECT_EQ(h, wrapped.height);

    // A newline breaks the line even without a wrap width.
    Image twoLines;
    ASSERT_TRUE(fonts_.render("top\nbottom", style(20), twoLines));
    // The 2 pixels of slack allow for a line spacing slightly smaller than the height of a single
    // line.
    EXPECT_GE(twoLines.height, one.height * 2 - 2);
    ASSERT_TRUE(fonts_.measure("top\nbottom", style(20), w, h));
    EXPECT_EQ(h, twoLines.height);
}

TEST_F(FontTest, AlignmentMovesShortLinesInsideTheWrapBox) {
    const std::string text = "a long first line here\nhi";
    Image left, centre, right;
    ASSERT_TRUE(fonts_.render(text, style(20, 300, TextStyle::Align::Left), left));
    ASSERT_TRUE(fonts_.render(text, style(20, 300, TextStyle::Align::Center), centre));
    ASSERT_TRUE(fonts_.render(text, style(20, 300, TextStyle::Align::Right), right));
    // Ink positions can be compared between images only if the images are equally wide.
    ASSERT_EQ(left.width, right.width);
    // Look only at the last line, where "hi" sits.
    auto lastLineStart = [](const Image& img) {
        Image bottom = img;
        // With two lines, the bottom third lies inside the second one: of 48 rows it takes the
        // last 16, and the second line starts near row 24. The first line's ink is thus left out.
        bottom.height = img.height / 3;
        bottom.rgba.assign(img.rgba.end() - ptrdiff_t(size_t(bottom.height) * img.width * 4), img.rgba.end());
        return ink(bottom).minX;
    };
    const int l = lastLineStart(left), c = lastLineStart(centre), r = lastLineStart(right);
    EXPECT_LT(l, c);
    EXPECT_LT(c, r);
}

TEST_F(FontTest, EmptyTextIsATransparentLineAndMeasuresZeroWide) {
    Image img;
    ASSERT_TRUE(fonts_.render("", style(20), img));
    ASSERT_TRUE(img.valid());
    // Render and measure differ here: the image is 1 pixel wide and still valid, while measure
    // reports 0. The heights agree.
    EXPECT_EQ(img.width, 1);
    EXPECT_GT(img.height, 10);
    EXPECT_EQ(ink(img, 1).pixels, 0);
    int w = -1, h = -1;
    ASSERT_TRUE(fonts_.measure("", style(20), w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, img.height);
}

TEST_F(FontTest, FontsAreCachedByFileAndRoundedSize) {
    int w = 0, h = 0;
    // 20.0, 20.4 and 19.6 all round to 20 and share one cached font; 21.0 adds the second.
    fonts_.measure("x", style(20.0f), w, h);
    fonts_.measure("x", style(20.4f), w, h);
    fonts_.measure("x", style(19.6f), w, h);
    EXPECT_EQ(fonts_.cachedFontCount(), 1);
    fonts_.measure("x", style(21.0f), w, h);
    EXPECT_EQ(fonts_.cachedFontCount(), 2);
    // Nonsense sizes become a usable font instead of an error.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Image img;
        EXPECT_TRUE(fonts_.render("x", style(bad), img)) << bad;
        EXPECT_TRUE(img.valid());
    }
}

TEST_F(FontTest, MissingFontFailsCleanly) {
    TextStyle s = style(20);
    s.fontFile = "/nonexistent/font.ttf";
    Image img;
    // Stale values go in here and in w and h below, so a failure that leaves its outputs untouched
    // is noticed.
    img.width = 3;
    EXPECT_FALSE(fonts_.render("hi", s, img));
    EXPECT_FALSE(img.valid());
    int w = 9, h = 9;
    EXPECT_FALSE(fonts_.measure("hi", s, w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    s.fontFile.clear();
    EXPECT_FALSE(fonts_.render("hi", s, img));
}

}  // namespace
}  // namespace eng
