// Labels: font lookup and fallback, the content size, shrink-to-fit in a
// box, and where the text and its shadow are drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/platform/sdl/SdlFontRenderer.h"
#include "engine/run/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderQueue.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Both fonts must be installed at these paths. SetUp copies them with the throwing form of
// copy_file, so on a machine without them each LabelTest fails before its body runs.
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The pieces join into one string without a newline, so its line breaks come from wrapping to the
// label's width alone.
const char* const kLongText =
    "Daddy and the girl went all the way down the long winding road to the old garage at the end of the "
    "village, where the mechanic with the big blue hat told them that their little red car needed new "
    "tyres, a good wash, fresh paint on both doors, a shiny new mirror and a long rest before the trip "
    "to the seaside next summer with grandmother and the dog.";

// Gives each test its own font folder, a device that records draw calls and a list of the log
// lines tagged "label". The Director gets plain pointers to device_ and fonts_, so they have to be
// taken back before the fixture dies.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the path, which is why TearDown empties it and the copies
        // may overwrite.
        assets_ = fs::temp_directory_path() / ("label-assets-" + std::to_string(::getpid()));
        fs::create_directories(assets_);
        // The lookup tests expect arial.ttf as the fallback, so this name matters more than the
        // face behind it. The bold face goes in as storyFont.ttf, a font that has to be asked for
        // by name.
        fs::copy_file(kSans, assets_ / "arial.ttf", fs::copy_options::overwrite_existing);
        fs::copy_file(kBold, assets_ / "storyFont.ttf", fs::copy_options::overwrite_existing);
        FileUtils::getInstance()->setSearchPaths({assets_.string()});
        Director::getInstance()->setGraphics(&device_, nullptr, &fonts_);
        sink_ = addLogSink([this](LogLevel, const std::string& tag, const std::string& line) {
            if (tag == "label") lines_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink holds this, so it goes first. The pool is drained while device_ and fonts_
        // still exist, so objects released here can still reach them.
        removeLogSink(sink_);
        Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
        AutoreleasePool::get().drain();
        std::error_code ec;
        // The error_code form does not throw: a folder that can't be deleted is left behind
        // without failing the test.
        fs::remove_all(assets_, ec);
    }

    // The text's quads as queued, in design space: one rectangle per quad.
    std::vector<Rect> drawnRects(Label* label) {
        RenderQueue queue;
        VisitContext ctx;
        ctx.queue = &queue;
        // Visiting only queues the commands. Identity transform and opacity 255 mean that position
        // and alpha come from the label alone.
        label->visit(ctx, AffineTransform::IDENTITY, 255);
        // Drops what earlier calls recorded. The new record stays in device_ after the return, and
        // the shadow and tint tests read colours from it.
        device_.resetRecord();
        // A one-to-one design-to-pixel mapping, so pixels read back as points.
        queue.flush(device_, 1000, 1000, 1000, 1000);
        std::vector<Rect> rects;
        for (const auto& call : device_.drawCalls()) {
            // Four vertices make one quad, so 8 vertices give i = 0 and i = 4. Writing i + 3 <
            // size also avoids the unsigned wrap that size - 3 would have on a call with no
            // vertices.
            for (size_t i = 0; i + 3 < call.vertices.size(); i += 4) {
                // The limits start inside out, so the first vertex replaces all four.
                float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
                for (size_t k = i; k < i + 4; ++k) {
                    minX = std::min(minX, call.vertices[k].x);
                    maxX = std::max(maxX, call.vertices[k].x);
                    // Recorded y runs down from the top and design y runs up from the bottom: 900
                    // becomes 100. The 1000 must match the height given to flush.
                    const float y = 1000.0f - call.vertices[k].y;
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
                rects.emplace_back(minX, minY, maxX - minX, maxY - minY);
            }
        }
        return rects;
    }

    // Measures with the font renderer directly, so the label's own choice of size is checked by
    // something other than the label. The text wraps at w, and both the width and the height must
    // then fit.
    bool fitsBox(const std::string& text, float size, float w, float h) {
        TextStyle style;
        style.fontFile = (assets_ / "storyFont.ttf").string();
        style.fontSize = size;
        style.wrapWidth = int(w);
        int mw = 0, mh = 0;
        EXPECT_TRUE(fonts_.measure(text, style, mw, mh));
        return mw <= w && mh <= h;
    }

    fs::path assets_;
    NullGraphicsDevice device_{1024, 768};
    SdlFontRenderer fonts_;
    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(LabelTest, ShrinkFitsLongTextIntoTheBoxAtTheLargestSizeThatFits) {
    // If the text already fitted at 50, there would be nothing to shrink and the checks below
    // would prove nothing.
    ASSERT_FALSE(fitsBox(kLongText, 50, 600, 500)) << "the text must really overflow the box at size 50";
    Label* label = Label::createWithTTF(kLongText, "storyFont.ttf", 50, Size(600, 500),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setOverflow(Label::Overflow::SHRINK);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);  // box from (0, 0) to (600, 500)
    const float size = label->getRenderedFontSize();
    EXPECT_LT(size, 50.0f);
    EXPECT_EQ(label->getFontSize(), 50.0f);  // what was asked for stays readable
    EXPECT_TRUE(fitsBox(kLongText, size, 600, 500));
    // Together with the line above this pins the size to within one point: if the label chose 27,
    // then 27 must fit and 28 must not.
    EXPECT_FALSE(fitsBox(kLongText, size + 1, 600, 500)) << "shrunk further than needed";
    // With a box, the content size is the box, however small the text became.
    EXPECT_EQ(label->getContentSize(), Size(600, 500));

    const Size text = label->getTextSize();
    EXPECT_LE(text.width, 600.0f);
    EXPECT_LE(text.height, 500.0f);
    // Everything drawn stays inside the box.
    for (const Rect& r : drawnRects(label)) {
        // Half a point of slack allows for rounding at the edges.
        EXPECT_GE(r.getMinX(), -0.5f);
        EXPECT_LE(r.getMaxX(), 600.5f);
        EXPECT_GE(r.getMinY(), -0.5f);
        EXPECT_LE(r.getMaxY(), 500.5f);
    }
}

TEST_F(LabelTest, ShrinkLeavesTextThatFitsAtItsSizeAndFollowsNewText) {
    Label* label = Label::createWithTTF("Hello", "storyFont.ttf", 50, Size(600, 500));
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_EQ(label->getRenderedFontSize(), 50.0f);
    label->setString(kLongText);
    EXPECT_LT(label->getRenderedFontSize(), 50.0f);
    // Returning to exactly 50 shows that each new text is fitted from the requested size, not from
    // the size the last text was shrunk to.
    label->setString("Hi");
    EXPECT_EQ(label->getRenderedFontSize(), 50.0f);
}

// Without an overflow mode the text keeps size 50 and grows taller than the box. CLAMP then has to
// cut the drawn quads at the bottom and top edges, which is why only y is checked.
TEST_F(LabelTest, WithoutOverflowHandlingLongTextRunsOutOfTheBox) {
    Label* label = Label::createWithTTF(kLongText, "storyFont.ttf", 50, Size(600, 500));
    EXPECT_EQ(label->getRenderedFontSize(), 50.0f);
    EXPECT_GT(label->getTextSize().height, 500.0f);
    label->setOverflow(Label::Overflow::CLAMP);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    for (const Rect& r : drawnRects(label)) {
        EXPECT_GE(r.getMinY(), -0.5f);
        EXPECT_LE(r.getMaxY(), 500.5f);
    }
}

// A name works with or without its extension. An unknown or empty name still gives a usable label,
// but leaves a log line.
TEST_F(LabelTest, SystemFontNamesMapToBundledFiles) {
    struct Case {
        const char* name;
        const char* expectFile;
        bool expectLog;
    };
    const Case cases[] = {
        {"arial", "arial.ttf", false},
        {"arial.ttf", "arial.ttf", false},
        {"storyFont", "storyFont.ttf", false},
        {"NoSuchFont", "arial.ttf", true},  // falls back to the default
        {"", "arial.ttf", true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a line logged for one name can't count for the next.
        lines_.clear();
        Label* label = Label::createWithSystemFont("Resources are", c.name, 50);
        ASSERT_NE(label, nullptr);
        // Only the file name is compared, because the folder differs from run to run.
        EXPECT_EQ(fs::path(label->getFontFile()).filename().string(), c.expectFile) << c.name;
        EXPECT_EQ(!lines_.empty(), c.expectLog) << c.name;
        EXPECT_GT(label->getContentSize().width, 0.0f) << c.name;
    }
}

// The font name appears in no other test here, so the single report counted must come from these
// two labels.
TEST_F(LabelTest, AMissingFontIsReportedOnceAndStillDrawsText) {
    Label* first = Label::createWithTTF("one", "missing-font-for-once.ttf", 30);
    Label* second = Label::createWithTTF("two", "missing-font-for-once.ttf", 30);
    EXPECT_EQ(std::count_if(
                  lines_.begin(), lines_.end(),
                  [](const std::string& l) { return l.find("missing-font-for-once") != std::string::npos; }),
              1);
    EXPECT_NE(first->getTexture(), nullptr);
    EXPECT_NE(second->getTexture(), nullptr);
}

TEST_F(LabelTest, WithoutTheDefaultFontASystemFontIsUsed) {
    // Removes only this test's copy; SetUp puts it back for the next one. Which system font is
    // found depends on the machine, so the test asks only for a path that exists.
    fs::remove(assets_ / "arial.ttf");
    const std::string path = Label::resolveFontFile("also-missing.ttf");
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(LabelTest, ContentSizeIsTheTextSizeWithoutABoxAndFollowsTheText) {
    Label* label = Label::createWithSystemFont("Ad is", "arial", 50);
    const Size shortSize = label->getContentSize();
    EXPECT_GT(shortSize.width, 0.0f);
    EXPECT_GT(shortSize.height, 0.0f);
    label->setString("Video Ad is");
    EXPECT_GT(label->getContentSize().width, shortSize.width);
    // Both strings are one line in the same font and size, so only the width may change.
    EXPECT_EQ(label->getContentSize().height, shortSize.height);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(label->getTexture(), nullptr);
    // Even with no text to measure, a box gives the label its size.
    label->setDimensions(200, 100);
    EXPECT_EQ(label->getContentSize(), Size(200, 100));
}

// The expected factors count halves of the free space. With text 100 wide in the 400 box, 300 is
// free, so factors 0, 1 and 2 put the left edge at 0, 150 and 300.
TEST_F(LabelTest, AlignmentPlacesTheTextInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectX;  // 0 = left edge, 1 = centred, 2 = right edge
        float expectY;  // 0 = bottom, 1 = centred, 2 = top
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 2},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 1, 1},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 2, 0},
    };
    const Size box(400, 300);
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont("Tidy", "arial", 40, box, c.h, c.v);
        // Puts the box's lower left corner at the origin, so drawn positions can be read as
        // positions within the box.
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        const std::vector<Rect> rects = drawnRects(label);
        const Size text = label->getTextSize();
        // The whole text is one quad. This must stop the test on failure, since rects[0] is read
        // next.
        ASSERT_EQ(rects.size(), 1u);
        const Rect& r = rects[0];
        const float wantX = c.expectX * (box.width - text.width) / 2;
        const float wantY = c.expectY * (box.height - text.height) / 2;
        EXPECT_NEAR(r.getMinX(), wantX, 0.5f);
        EXPECT_NEAR(r.getMinY(), wantY, 0.5f);
        EXPECT_NEAR(r.size.width, text.width, 0.5f);
    }
}

TEST_F(LabelTest, TheShadowIsDrawnUnderTheTextAtItsOffset) {
    Label* label = Label::createWithSystemFont("Resources are", "arial", 50, Size::ZERO,
                                               TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->enableShadow(Color4B::BLACK, Size(2, -2), 0);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    const std::vector<Rect> rects = drawnRects(label);
    ASSERT_EQ(rects.size(), 2u);
    // First drawn is the shadow, shifted right and down.
    EXPECT_NEAR(rects[0].getMinX() - rects[1].getMinX(), 2.0f, 0.01f);
    EXPECT_NEAR(rects[0].getMinY() - rects[1].getMinY(), -2.0f, 0.01f);
    const auto& calls = device_.drawCalls();
    ASSERT_EQ(calls.size(), 2u);
    // Black against the white default text colour tells the two calls apart and confirms that the
    // shadow comes first.
    EXPECT_EQ(calls[0].vertices[0].r, 0);
    EXPECT_EQ(calls[1].vertices[0].r, 255);

    // A blurred shadow spreads beyond the text by its radius.
    label->enableShadow(Color4B::BLACK, Size(2, -2), 3);
    const std::vector<Rect> blurred = drawnRects(label);
    ASSERT_EQ(blurred.size(), 2u);
    // A radius of 3 adds 3 on the left and 3 on the right, hence 6.
    EXPECT_NEAR(blurred[0].size.width - blurred[1].size.width, 6.0f, 0.01f);
}

TEST_F(LabelTest, TextColourAndOpacityTintTheText) {
    Label* label = Label::createWithSystemFont("Hi", "arial", 30);
    label->setTextColor(Color4B(10, 20, 30, 255));
    label->setOpacity(128);
    // Called for the record it leaves in device_; the rectangles aren't needed.
    drawnRects(label);
    ASSERT_EQ(device_.drawCalls().size(), 1u);
    const DeviceVertex& v = device_.drawCalls()[0].vertices[0];
    EXPECT_EQ(v.r, 10);
    EXPECT_EQ(v.g, 20);
    EXPECT_EQ(v.b, 30);
    // Opacity 128 lands in alpha alone: red, green and blue stay as set, not multiplied by it.
    EXPECT_EQ(v.a, 128);
}

// Uses no fixture, so it clears the shared Director's devices itself and drains the pool at the
// end.
TEST(LabelWithoutRenderer, IsSafeAndEmpty) {
    Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
    Label* label = Label::createWithSystemFont("nothing to draw with", "arial", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    RenderQueue queue;
    VisitContext ctx;
    ctx.queue = &queue;
    label->visit(ctx, AffineTransform::IDENTITY, 255);
    EXPECT_EQ(queue.commandCount(), 0u);
    AutoreleasePool::get().drain();
}

}  // namespace
