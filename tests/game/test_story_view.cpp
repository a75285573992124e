// The story overlay over a level scene: the chapter texts, the close button
// that only comes after 5 s, swallowed touches, Menu to the level map, the
// stage that starts on close, and the placement on narrow windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/StoryView.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

// A level scene stand-in with a listener of its own below the overlay.
class HostLayer : public eng::Layer {
public:
    // Runs init() after construction and hands back an autoreleased layer, so the caller has to
    // put it into a scene to keep it. showOverlay() does that.
    static HostLayer* create() {
        auto* layer = new HostLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Registers the listener at scene graph priority, so its turn depends on where the layer is
    // drawn: the overlay above it is asked first. The lambda keeps a plain this pointer, and
    // binding the listener to the layer ties the two together.
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            // Counts only the touches that get past whatever lies above, which is how the tests
            // tell a swallowed touch from one let through.
            ++touches;
            return true;
        };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                   this);
        return true;
    }
    int touches = 0;
};

// A stage that starts when its story is closed.
class StageLayer : public HostLayer, public StoryStartedStage {
public:
    // Needed beside the inherited create(), which would build a plain HostLayer without the
    // StoryStartedStage interface.
    static StageLayer* create() {
        auto* layer = new StageLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Called by the overlay when it is closed. It notes whether the overlay is still a child at
    // that moment, which tells the start of the stage apart from the later removal.
    void View_change() override {
        ++started;
        overlayWasThere = getChildByTag(StoryView::kTag) != nullptr;
    }
    // A counter rather than a flag, so a second start would be noticed.
    int started = 0;
    bool overlayWasThere = false;
};

class StoryViewTest : public testing::Test {
protected:
    // The driver is shut down explicitly before the pointer is destroyed. It is null when a test
    // never started one.
    void TearDown() override {
        if (driver_) driver_->shutdown();
    }

    // May be called several times in one test. The running driver is shut down first, before its
    // data folder is wiped; nodes made under it must not be used afterwards.
    void startDriver(int w, int h) {
        if (driver_) driver_->shutdown();
        desk::Driver::Options o;
        o.headless = true;
        o.windowWidth = w;
        o.windowHeight = h;
        const fs::path dir = fs::path(testing::TempDir()) / "story_data";
        // An empty folder keeps settings saved by an earlier run out of this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
    }

    // A running scene with the host layer and the overlay on it, the way a
    // level scene adds it.
    StoryView* showOverlay(HostLayer* host, int level) {
        // Set before the overlay is created, so that the overlay finds the level whose chapter it
        // has to show.
        whichLevel = level;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(host);
        StoryView* overlay = StoryView::create();
        if (!overlay) return nullptr;
        // The tag is what the tests search for later to see whether the overlay is still there.
        host->addChild(overlay, StoryView::kZOrder, StoryView::kTag);
        eng::Director::getInstance()->replaceScene(scene);
        // One frame makes the new scene the running one, so taps reach it.
        driver_->stepFrames(1);
        return overlay;
    }

    // Design point to window pixels for a window the size of the design.
    void tapDesign(const Vec2& p) {
        // Design heights count from the bottom, window pixels from the top. With a height of 768,
        // the point (969, 713) is tapped at (969, 55). No scaling is done, so this fits only
        // windows as large as the design.
        const eng::Size design = eng::Director::getInstance()->getWinSize();
        driver_->tap(Vec2(p.x, design.height - p.y));
    }

    std::unique_ptr<desk::Driver> driver_;
};

// A level number and the exact text its overlay must show.
struct ChapterCase {
    int level;
    const char* text;
};

// Texts are compared character by character, so a change of wording has to be made here and in the
// game together. Levels 1 to 18 have chapters; the last three rows lie just below, just above and
// well below that range.
const ChapterCase kChapters[] = {
    {1, "Ohh! The living room is so dirty! Let's help us to clean it."},
    {2, "In the kitchen, plates are dirty! Let's wash it."},
    {3, "Aww! Toilet is so dirty with germs! Let's wash and clean it."},
    {4, "After the house cleaning, I need a manicure. Let's do it."},
    {5, "After the house clean up, my legs are tired. I need some foot massage and a pedicure. Let's do it."},
    {6, "After the house cleaning, daddy needs a manicure. Let's help me to do it."},
    {7, "After the house clean up, daddy needs some foot massage and a pedicure. Let's help me to do it."},
    {8,
     "For more fun, we have decided to go for the long drive. So I need to get ready for it. A refreshing "
     "facial "
     "spa makes me glowing. Let's help me with it."},
    {9,
     "Daddy also needs to get ready for the long drive. A refreshing facial spa makes them glowing. Let's "
     "help "
     "them."},
    {10, "Ohh! There are a lot of wrinkles in the clothes. Let's iron it."},
    {11,
     "Aww! Dress up! I love getting ready to go out. So let's get prepared with stunning outfits, glowing "
     "jewelry, sparkling goggles."},
    {12, "Daddy needs to dress up! Let them help to get ready to go out."},
    {13,
     "Oh! A broken house came along the way, and the car tire was puncture due to the surrounding debris. So "
     "let's help to repair it."},
    {14,
     "The car has been damaged and scratched by iron rods lying on both sides of the road. Let's help us fix "
     "it."},
    {15, "The car engine was damage due to rocks falling from the mountain on the road. Help us repair it."},
    {16,
     "The car has become dirty due to more mudslides on the road near the mud mountain. Let's help clean it "
     "up."},
    {17,
     "Aha! There is the car makeover showroom on the road. Let's paint and design a car with lots of "
     "colors."},
    {18,
     "Wow! We are finally in a long way for a long drive. Let's count how many obstacles we can overcome and "
     "enjoy the long drive."},
    {0, ""},
    {19, ""},
    {-3, ""},
};

TEST_F(StoryViewTest, EachLevelShowsItsChapterText) {
    startDriver(1024, 768);
    for (const ChapterCase& c : kChapters) {
        // One driver serves all rows. Each pass replaces the scene, so an overlay is used only
        // within its own pass.
        StoryView* overlay = showOverlay(HostLayer::create(), c.level);
        ASSERT_NE(overlay, nullptr) << c.level;
        EXPECT_EQ(overlay->getTextLabel()->getString(), c.text) << "level " << c.level;
    }
}

TEST_F(StoryViewTest, TheTextStaysInsideItsBoxAndShrinksWhenItWouldOverflow) {
    startDriver(1024, 768);
    StoryView* longest = showOverlay(HostLayer::create(), 8);
    ASSERT_NE(longest, nullptr);
    eng::Label* label = longest->getTextLabel();
    const eng::Size box(StoryView::kTextBoxWidth, StoryView::kTextBoxHeight);
    // The label's content size is the box itself, whatever the text. That is why the drawn text is
    // measured separately below.
    EXPECT_EQ(label->getContentSize(), box);
    EXPECT_EQ(label->getOverflow(), eng::Label::Overflow::SHRINK);
    auto fits = [&box](eng::Label* l) {
        const eng::Size text = l->getTextSize();
        // Requires a size above zero too, since a label that drew nothing would otherwise count as
        // fitting.
        return text.width > 0 && text.height > 0 && text.width <= box.width && text.height <= box.height;
    };
    EXPECT_TRUE(fits(label));
    // Leaves open whether this chapter shrinks at all; it just must not be drawn larger than
    // asked.
    EXPECT_LE(label->getRenderedFontSize(), StoryView::kTextFontSize);

    // Twice the longest chapter cannot fit at the asked size: it shrinks.
    const std::string doubled = std::string(StoryView::chapterText(8)) + " " + StoryView::chapterText(8);
    label->setString(doubled);
    // Strictly less: here the shrinking must really have happened, and the result must still fit.
    EXPECT_LT(label->getRenderedFontSize(), StoryView::kTextFontSize);
    EXPECT_TRUE(fits(label));

    StoryView* shortText = showOverlay(HostLayer::create(), 2);
    ASSERT_NE(shortText, nullptr);
    // The counterpart: a short chapter keeps the full size, so the label does not shrink text
    // without need.
    EXPECT_FLOAT_EQ(shortText->getTextLabel()->getRenderedFontSize(), StoryView::kTextFontSize);
    EXPECT_TRUE(fits(shortText->getTextLabel()));
}

TEST_F(StoryViewTest, TextAndCharactersComeInAfterASecond) {
    startDriver(1024, 768);
    StoryView* overlay = showOverlay(HostLayer::create(), 3);
    ASSERT_NE(overlay, nullptr);
    // The state one frame in: the text has no size yet and both characters wait 1000 units outside
    // their places.
    EXPECT_FLOAT_EQ(overlay->getTextLabel()->getScale(), 0.0f);
    EXPECT_EQ(overlay->getGirl()->getPosition(), Vec2(-1375.68f, -147.6f));
    EXPECT_EQ(overlay->getDaddy()->getPosition(), Vec2(1468.0f, -100.0f));
    EXPECT_FLOAT_EQ(overlay->getGirl()->getScale(), 0.75f);
    // Long enough for the one-second wait and the movement after it. The girl goes from -1375.68
    // to -375.68, daddy from 1468 to 468, and only x changes.
    driver_->step(2.5);
    EXPECT_FLOAT_EQ(overlay->getTextLabel()->getScale(), 1.0f);
    EXPECT_EQ(overlay->getGirl()->getPosition(), Vec2(-375.68f, -147.6f));
    EXPECT_EQ(overlay->getDaddy()->getPosition(), Vec2(468.0f, -100.0f));
}

TEST_F(StoryViewTest, EveryTouchIsSwallowedWhileTheOverlayStands) {
    startDriver(1024, 768);
    HostLayer* host = HostLayer::create();
    StoryView* overlay = showOverlay(host, 1);
    ASSERT_NE(overlay, nullptr);
    // The middle, a corner and the Menu button's place, to show that swallowing does not depend on
    // what the overlay draws at a point.
    for (const Vec2& p : {Vec2(512, 384), Vec2(10, 10), Vec2(55, 713) /* under Menu, too */}) {
        tapDesign(p);
    }
    EXPECT_EQ(host->touches, 0);
}

TEST_F(StoryViewTest, CloseDoesNothingBeforeFiveSecondsAndRemovesTheOverlayAfter) {
    startDriver(1024, 768);
    HostLayer* host = HostLayer::create();
    StoryView* overlay = showOverlay(host, 4);
    ASSERT_NE(overlay, nullptr);
    const Vec2 close = overlay->getCloseButton()->getPosition();
    // 55 units in from the right and top edges: 1024 - 55 = 969 and 768 - 55 = 713.
    EXPECT_EQ(close, Vec2(969, 713));

    driver_->step(2.0);
    tapDesign(close);
    // Gives a wrongly accepted tap time to take effect. Removal takes less than a second once it
    // has begun, so an overlay still present means the tap was ignored.
    driver_->step(1.0);
    EXPECT_EQ(host->getChildByTag(StoryView::kTag), overlay);
    // 255 means no button has been accepted yet; an accepted press sets Menu's opacity to 254.
    EXPECT_EQ(overlay->getMenuButton()->getOpacity(), 255);

    // 2.0 + 1.0 + 3.5 = 6.5 s in all, which is past the 5 s wait and the growing of the button.
    driver_->step(3.5);  // the close button has grown in
    EXPECT_FLOAT_EQ(overlay->getCloseButton()->getScale(), 1.0f);
    tapDesign(close);
    // Close was tapped, yet the mark appears on Menu: both buttons share it as their lock.
    EXPECT_EQ(overlay->getMenuButton()->getOpacity(), 254);
    driver_->step(0.2);
    ASSERT_EQ(host->getChildByTag(StoryView::kTag), overlay);  // still there, still swallowing
    tapDesign(Vec2(512, 384));
    EXPECT_EQ(host->touches, 0);
    // Half a second after the tap the overlay is gone; at 0.2 s it was still there and still took
    // touches.
    driver_->step(0.3);
    EXPECT_EQ(host->getChildByTag(StoryView::kTag), nullptr);

    tapDesign(Vec2(512, 384));
    // Exactly one: the taps made earlier were swallowed for good, not held back and delivered
    // late.
    EXPECT_EQ(host->touches, 1);
}

TEST_F(StoryViewTest, ClosingStartsAStageThatWaitsForItsStory) {
    startDriver(1024, 768);
    StageLayer* stage = StageLayer::create();
    StoryView* overlay = showOverlay(stage, 5);
    ASSERT_NE(overlay, nullptr);
    driver_->step(6.5);
    // Waiting alone must not start the stage, even when the close button is already usable.
    EXPECT_EQ(stage->started, 0);
    tapDesign(overlay->getCloseButton()->getPosition());
    // The start comes with the tap itself, before the delayed removal, so the overlay is still a
    // child when View_change() runs.
    EXPECT_EQ(stage->started, 1);
    EXPECT_TRUE(stage->overlayWasThere);
    driver_->step(1.0);
    // The removal that follows must not start the stage a second time.
    EXPECT_EQ(stage->started, 1);
    EXPECT_EQ(stage->getChildByTag(StoryView::kTag), nullptr);
}

TEST_F(StoryViewTest, MenuLeadsToTheLevelMapAndTakesTheLock) {
    startDriver(1024, 768);
    StageLayer* stage = StageLayer::create();
    StoryView* overlay = showOverlay(stage, 13);
    ASSERT_NE(overlay, nullptr);
    // Waits until Close is usable, so that its refusal below is due to the lock and not to the 5 s
    // delay.
    driver_->step(6.5);
    tapDesign(overlay->getMenuButton()->getPosition());
    EXPECT_EQ(overlay->getMenuButton()->getOpacity(), 254);
    // Menu has taken the lock, so this tap must neither start the stage nor remove the overlay.
    tapDesign(overlay->getCloseButton()->getPosition());
    driver_->step(0.3);
    EXPECT_EQ(stage->started, 0);
    EXPECT_EQ(stage->getChildByTag(StoryView::kTag), overlay);

    // Menu goes by way of the loading screen, so the two scenes are checked one after the other.
    // The stage and overlay belong to the replaced scene and are not touched from here on.
    driver_->step(1.0);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingScreen");
    driver_->step(4.0);
    EXPECT_EQ(driver_->runningSceneClass(), "LevelScreen");
}

// A window size and the design points where Menu and Close must stand in it.
struct WindowCase {
    int w, h;
    Vec2 menu, close;
};

TEST_F(StoryViewTest, ButtonsStayOnTheDesignOnEveryWindow) {
    // Without an offset the buttons sit 55 units from the edges. The wide window moves them out by
    // 128, to -73 and 1097, beyond the 0 to 1024 of the design. Portrait uses 768 - 55 = 713
    // across and 1024 - 55 = 969 up.
    const WindowCase cases[] = {
        {1024, 768, {55, 713}, {969, 713}},
        // A 16:9 landscape window: the edge offset of 128 keeps the buttons
        // near the window's edges once the scene layer is narrowed.
        {1920, 1080, {55 - 128, 713}, {128 + 969, 713}},
        // In portrait the offset would push them off the 768-wide design.
        {1080, 1920, {55, 969}, {713, 969}},
    };
    for (const WindowCase& c : cases) {
        // The fitting is done at launch, so each window size needs a driver of its own.
        startDriver(c.w, c.h);
        StoryView* overlay = showOverlay(HostLayer::create(), 1);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getMenuButton()->getPosition(), c.menu) << c.w << "x" << c.h;
        EXPECT_EQ(overlay->getCloseButton()->getPosition(), c.close) << c.w << "x" << c.h;
        // The edge offset applies to the buttons only; the text stays in the middle of the design
        // on each window.
        EXPECT_EQ(overlay->getTextLabel()->getPosition(), designCentre()) << c.w << "x" << c.h;
    }
}

}  // namespace
