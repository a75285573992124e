// The dress-up of levels 11 and 12 on the headless driver: the panels and
// their pages, putting items on, the eyes, the video locks on the panel,
// Done and the finish, the photo and its frame, and the globals the story
// overlay dresses from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/scenes/dressup/DressUpView.h"
#include "game/scenes/shell/StoryView.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

// Width, height and colour type of a PNG file (colour type 6 is RGBA).
struct PngHead {
    int width = 0;
    int height = 0;
    // Remains -1, with width and height 0, when the header cannot be read, so a missing photo
    // fails the comparisons with real sizes and types.
    int colourType = -1;
};
// Reads only the first 26 bytes, enough to reach the header fields without decoding the picture. A
// file that is missing or shorter gives back the untouched defaults.
PngHead readPngHead(const std::string& path) {
    PngHead head;
    std::ifstream in(path, std::ios::binary);
    unsigned char bytes[26] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return head;
    // PNG stores its numbers with the highest byte first, whatever the machine's own order: bytes
    // 0, 0, 4, 0 give 4 * 256 = 1024.
    auto be32 = [&](int at) {
        return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 | int(bytes[at + 3]);
    };
    head.width = be32(16);
    head.height = be32(20);
    head.colourType = bytes[25];
    return head;
}

class DressUpTest : public StageTest {
protected:
    // The sink's callback holds this fixture and writes to logs_, so it is removed before the
    // fixture goes away. A sink_ of 0 means open() never got as far as adding one.
    void TearDown() override {
        if (sink_) eng::removeLogSink(sink_);
        StageTest::TearDown();
    }
    // Brings a dress-up scene to the point where it takes taps, or returns nullptr, which each
    // caller has to check before using the view. The view belongs to the running scene, not to the
    // test.
    template <typename ViewT>
    ViewT* open(int level, const char* dataName, bool dropStory = true,
                const std::function<void()>& beforeBuild = {}) {
        if (!startDriver(11, dataName)) return nullptr;
        // Runs with the driver up but the view not yet built, so globals set here stand in for
        // what an earlier visit left behind.
        if (beforeBuild) beforeBuild();
        sink_ = eng::addLogSink(
            [this](eng::LogLevel, const std::string&, const std::string& line) { logs_.push_back(line); });
        ViewT* view = buildStage<ViewT>(level);
        if (!view) return nullptr;
        pastStartLock(view, dropStory);
        // Drops what sounded while the scene was built and started, so a test can count effects
        // from 0.
        eng::AudioEngine::getInstance()->clearEvents();
        return view;
    }
    // Taps the node where its parent shows it, then lets the locks run out.
    void tapNode(const eng::Node* node, double settle = 1.1) {
        // A node's position is relative to its parent, while a tap needs the point on the screen.
        tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        driver_->step(settle);
    }
    // Finds the text anywhere in a line logged since open() added the sink. Lines from before
    // that, such as those of the driver's start, are not kept.
    bool logged(const std::string& text) const {
        for (const std::string& line : logs_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Both c and k count from 1. Four items share a page, so item 5 is on page (5 - 1) / 4 + 1 = 2
    // and item 9 on page 3. It only pages down: if category c is already open, the item must be on
    // the current page or a later one. A locked item would lead to the video instead, so pass one
    // that is unlocked.
    void putOn(DressUpView* view, int c, int k) {
        if (view->selectedCategory() != c) tapNode(view->categoryIcon(c));
        while (view->page() < (k - 1) / 4 + 1) tapNode(view->downArrow());
        // Long enough for the item's flight to its body point, which the put-on test finds
        // complete after 0.6 s.
        tapNode(view->thumbnail(c, k), 0.7);
    }
    // Done, then the finish 3.5 s later.
    void finish(DressUpView* view) {
        tapNode(view->doneButton(), 3.7);
        // A failed ASSERT returns only from this helper; the calling test goes on with its next
        // line.
        ASSERT_EQ(view->getNextButton()->getScale(), 1.0f) << "the finish has run";
    }
    int sink_ = 0;
    std::vector<std::string> logs_;
};

// ---- the fresh scene, for both characters ----

struct FreshCase {
    const char* name;
    int level;
    int categories;
    // The scale at which category 1 shows its thumbnails on the open page; it differs between the
    // two characters.
    float firstThumbScale;
    // Pairs of category and item, both from 1, that are worn at the start although their globals
    // are 0.
    std::vector<std::pair<int, int>> defaults;
    int bigBadgeCategory;    // a category whose badges are 2.5
    int smallBadgeCategory;  // one at 0.7
};

class DressUpFreshTest : public DressUpTest, public testing::WithParamInterface<FreshCase> {};

TEST_P(DressUpFreshTest, FirstCategoryFirstPageDefaultsAndLocks) {
    const FreshCase& fc = GetParam();
    // Sets one global of each character, so one run shows both that the visited character is reset
    // and that the other is left alone.
    auto leftOver = [] { Girl_Necklace = Daddy_Glass = 4; };  // from an earlier visit
    // The casts are needed because the two branches give pointers to different classes, and a
    // conditional expression needs one common type.
    DressUpView* view =
        fc.level == 11
            ? static_cast<DressUpView*>(open<DressUpView_Girl>(11, "fresh_girl", true, leftOver))
            : static_cast<DressUpView*>(open<DressUpView_Daddy>(12, "fresh_daddy", true, leftOver));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(fc.level == 11 ? Daddy_Glass : Girl_Necklace, 4) << "only this character's globals";
    // 0 means nothing chosen yet. The default clothes checked further down are shown by their
    // scale alone and are not written to these globals.
    for (int c = 1; c <= fc.categories; ++c) EXPECT_EQ(*view->character().categories[c - 1].chosen, 0);
    EXPECT_EQ(view->categoryIcon(1)->getOpacity(), 254);
    EXPECT_EQ(view->categoryIcon(2)->getOpacity(), 255);
    EXPECT_EQ(view->upArrow()->getOpacity(), 150);
    EXPECT_EQ(view->downArrow()->getOpacity(), 255);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(view->thumbnail(1, k)->getScale(), k <= 4 ? fc.firstThumbScale : 0.0f);
        EXPECT_FLOAT_EQ(view->thumbnail(2, k)->getScale(), 0.0f);
        // Odd items are free and even ones are locked, the locked ones dimmed to 155. Items 5 to
        // 10 have their opacity set as well, although scale 0 keeps them off this page.
        EXPECT_EQ(view->thumbnail(1, k)->getOpacity(), k % 2 ? 255 : 155);
        EXPECT_EQ(view->locks().isLocked(fc.bigBadgeCategory, k), k % 2 == 0);
    }
    EXPECT_FLOAT_EQ(view->locks().badge(fc.bigBadgeCategory, 2)->getScale(), 2.5f);
    EXPECT_FLOAT_EQ(view->locks().badge(fc.smallBadgeCategory, 2)->getScale(), 0.7f);
    for (const auto& d : fc.defaults) {
        EXPECT_FLOAT_EQ(view->worn(d.first, d.second)->getScale(), 1.0f);
        EXPECT_EQ(view->worn(d.first, d.second)->getPosition(),
                  view->character().categories[d.first - 1].body);
    }
    // The counterpart to the defaults: an item of category 1 that is not worn sits at scale 0.
    EXPECT_FLOAT_EQ(view->worn(1, 2)->getScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Characters, DressUpFreshTest,
                         testing::Values(FreshCase{"girl", 11, 7, 0.3f, {{1, 1}, {5, 1}}, 1, 2},
                                         FreshCase{"daddy", 12, 5, 1.0f, {{1, 1}, {2, 1}}, 5, 3}),
                         [](const testing::TestParamInfo<FreshCase>& info) { return info.param.name; });

// The overlay is built with the scene: it must show the outfit this visit
// starts from, not the one of the visit before.
TEST_F(DressUpTest, StoryOverlayDressesFromTheResetGlobals) {
    // Passing false keeps the story overlay, which the other tests drop. The lambda sets the
    // globals before the build, so an overlay that read them before the reset would show hair band
    // 3 and dress 6.
    ASSERT_NE(open<DressUpView_Girl>(11, "story_reset", false,
                                     [] {
                                         Girl_HairBand = 3;
                                         Girl_Dress = 6;
                                     }),
              nullptr);
    // Walks up through the parents, so that only pictures under the overlay count and not the same
    // picture elsewhere in the scene.
    auto inStory = [](eng::Node* n) {
        for (eng::Node* p = n->getParent(); p; p = p->getParent()) {
            if (dynamic_cast<StoryView*>(p)) return true;
        }
        return false;
    };
    auto storyShows = [&](const char* picture) {
        // Several nodes may use one picture; a single one in the overlay at a scale other than 0
        // is enough.
        for (eng::Node* n : driver_->findByPicture(picture)) {
            if (inStory(n) && n->getScale() != 0.0f) return true;
        }
        return false;
    };
    EXPECT_FALSE(storyShows("DV_Girl_Use_HairBand_3.png"));
    EXPECT_FALSE(storyShows("DV_Girl_Use_Dress_6.png"));
    // Dress 1 is the default for a global of 0. This check also proves that the overlay is there:
    // without it the two checks above would pass on an empty scene.
    EXPECT_TRUE(storyShows("DV_Girl_Use_Dress_1.png"));
}

// ---- putting on ----

TEST_F(DressUpTest, PutOnFliesTheItemToItsBodyPointAndSwapsTheOldOne) {
    DressUpView* view = open<DressUpView_Girl>(11, "put_on");
    ASSERT_NE(view, nullptr);
    // The dress being worn does not answer.
    tapNode(view->thumbnail(1, 1), 0.3);
    EXPECT_EQ(effectsStarted("TapItem"), 0);
    tap(view->thumbnail(1, 3)->getPosition());
    // Read before the flight is stepped through: the choice is recorded by the tap, not by the
    // landing.
    EXPECT_EQ(Girl_Dress, 3);
    driver_->step(0.6);
    EXPECT_EQ(view->worn(1, 3)->getPosition(), Vec2(518, 333));
    EXPECT_FLOAT_EQ(view->worn(1, 3)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(view->worn(1, 1)->getScale(), 0.0f);
    EXPECT_EQ(effectsStarted("TapItem"), 1);
    EXPECT_GE(effectsStarted("Sparkle_"), 1);

    // Category 7 opens on page 1, so item 5 takes one tap on the down arrow.
    putOn(view, 7, 5);
    EXPECT_EQ(Girl_Glass, 5);
    EXPECT_FLOAT_EQ(view->worn(7, 5)->getScale(), 0.9f) << "goggles are worn at 0.9";
    putOn(view, 3, 3);
    EXPECT_EQ(Girl_Bracelet, 3);
    EXPECT_EQ(Girl_Dress, 3) << "other categories keep their choice";
    // The dress worn at the start can be chosen again.
    putOn(view, 1, 1);
    // Now 1 and no longer 0: the default dress, once picked by the player, counts as a choice like
    // any other.
    EXPECT_EQ(Girl_Dress, 1);
    EXPECT_FLOAT_EQ(view->worn(1, 3)->getScale(), 0.0f);
}

TEST_F(DressUpTest, DaddysFirstShirtHidesTheDefaultShirt) {
    DressUpView* view = open<DressUpView_Daddy>(12, "shirt");
    ASSERT_NE(view, nullptr);
    // The shirt worn at the start is a sprite of its own, outside the numbered items of category
    // 5, so putting on a numbered shirt has to hide it separately.
    ASSERT_NE(view->defaultWorn(), nullptr);
    EXPECT_FLOAT_EQ(view->defaultWorn()->getScale(), 1.0f);
    putOn(view, 5, 3);
    EXPECT_EQ(Daddy_Shirt, 3);
    EXPECT_FLOAT_EQ(view->defaultWorn()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(view->worn(5, 3)->getScale(), 1.0f);
}

TEST_F(DressUpTest, PagesShowTheirItemsAndDimArrowsDoNothing) {
    DressUpView* view = open<DressUpView_Girl>(11, "pages");
    ASSERT_NE(view, nullptr);
    tapNode(view->upArrow());
    EXPECT_EQ(effectsStarted("TapButton"), 0) << "the dim up arrow on page 1";
    EXPECT_EQ(view->page(), 1);
    tapNode(view->categoryIcon(2));
    EXPECT_EQ(view->selectedCategory(), 2);
    EXPECT_EQ(view->categoryIcon(1)->getOpacity(), 255);
    EXPECT_EQ(view->categoryIcon(2)->getOpacity(), 254);
    // Ten items at four to a page make three pages, so two taps reach the last one, which holds
    // only items 9 and 10.
    tapNode(view->downArrow());
    tapNode(view->downArrow());
    EXPECT_EQ(view->page(), 3);
    EXPECT_EQ(view->downArrow()->getOpacity(), 150);
    for (int k = 1; k <= 10; ++k)
        EXPECT_FLOAT_EQ(view->thumbnail(2, k)->getScale(), k >= 9 ? 1.0f : 0.0f) << k;
    // The category and arrow taps so far have already sounded, so the dim arrow is checked against
    // this count and not against 0.
    const int sounds = effectsStarted("TapButton");
    tapNode(view->downArrow());
    EXPECT_EQ(effectsStarted("TapButton"), sounds) << "the dim down arrow on page 3";
    // Another category always opens on its page 1.
    tapNode(view->categoryIcon(4));
    EXPECT_EQ(view->page(), 1);
    for (int k = 1; k <= 10; ++k)
        EXPECT_FLOAT_EQ(view->thumbnail(4, k)->getScale(), k <= 4 ? 1.0f : 0.0f) << k;
    // Category 2 was left on page 3, so its items 9 and 10 have to be hidden too, not just those
    // of page 1.
    for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(view->thumbnail(2, k)->getScale(), 0.0f) << k;
}

// Item 1 hides at scale 0 right on the spot where item 5 shows; its
// one-point box must not take the tap from the item the player sees.
TEST_F(DressUpTest, AHiddenThumbnailIsNeverHit) {
    DressUpView* view = open<DressUpView_Girl>(11, "hidden_hit");
    ASSERT_NE(view, nullptr);
    tapNode(view->downArrow());
    ASSERT_EQ(view->page(), 2);
    // Without this shared spot the tap below would prove nothing. Item 1 is the dress being worn
    // and does not answer, so if it took the tap Girl_Dress would stay 0.
    ASSERT_EQ(view->thumbnail(1, 1)->getPosition(), view->thumbnail(1, 5)->getPosition());
    tapNode(view->thumbnail(1, 5), 0.7);
    EXPECT_EQ(Girl_Dress, 5);
    EXPECT_FLOAT_EQ(view->worn(1, 5)->getScale(), 1.0f);
}

// The finger goes to the far corner of the design. The shifts 3.584 and 2.688 are in the ratio 4
// to 3, as 1024 is to 768, so one factor serves both axes.
TEST_F(DressUpTest, EyesFollowTheFingerAndComeBack) {
    DressUpView* view = open<DressUpView_Girl>(11, "eyes");
    ASSERT_NE(view, nullptr);
    const Vec2 rest = view->eyeRest();
    press(Vec2(1024, 768));
    driver_->stepFrames(1);
    EXPECT_NEAR(view->eyeballs()->getPosition().x, rest.x + 3.584f, 1e-3);
    EXPECT_NEAR(view->eyeballs()->getPosition().y, rest.y + 2.688f, 1e-3);
    release(Vec2(1024, 768));
    driver_->step(0.25);
    // An exact match, not a near one: the eyes must end on the rest point itself, or small errors
    // would add up from touch to touch.
    EXPECT_EQ(view->eyeballs()->getPosition(), rest);
}

// ---- the locks on the panel ----

TEST_F(DressUpTest, ALockedItemAsksForAVideoAndComesBackToItsPage) {
    DressUpView* view = open<DressUpView_Girl>(11, "locked");
    ASSERT_NE(view, nullptr);
    tapNode(view->categoryIcon(2));
    tapNode(view->downArrow());
    // Item 6 is on page 2 and, being even, starts locked.
    tap(view->thumbnail(2, 6)->getPosition());
    EXPECT_EQ(effectsStarted("TapItem"), 1);
    driver_->stepFrames(2);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingVideo");
    driver_->step(1.5);
    // The same view is running again and not a rebuilt one: the test goes on using its old
    // pointer, and the open category and page have survived.
    EXPECT_EQ(driver_->runningSceneClass(), "DressUpView_Girl");
    EXPECT_EQ(effectsStarted("check_sound"), 1);
    EXPECT_EQ(Girl_EarRing, 0) << "unlocking puts nothing on";
    EXPECT_EQ(view->selectedCategory(), 2);
    EXPECT_EQ(view->page(), 2);
    EXPECT_EQ(view->thumbnail(2, 6)->getOpacity(), 255);
    // The unlock is stored under the category and item numbers, here 2 and 6.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("GirlDPVideoBtn_2_6", false));
    tapNode(view->thumbnail(2, 6), 0.7);
    EXPECT_EQ(Girl_EarRing, 6);
}

// ---- Done, the finish, the photo ----

TEST_F(DressUpTest, DoneAtOnceFinishesWithTheDefaultsAndTheCameraWaits) {
    DressUpView* view = open<DressUpView_Girl>(11, "done");
    ASSERT_NE(view, nullptr);
    // Only 0.1 s passes, so what follows is seen well before the finish, which comes 3.5 s after
    // Done.
    tapNode(view->doneButton(), 0.1);
    EXPECT_EQ(view->doneMenu()->getPosition(), DressUpView::kFarAway);
    EXPECT_EQ(view->categoryIcon(1)->getPosition(), DressUpView::kFarAway);
    EXPECT_EQ(view->thumbnail(1, 1)->getPosition(), DressUpView::kFarAway);
    // The camera's opacity doubles as its state: at 254 it looks the same but ignores taps, and
    // the finish sets it to 255.
    EXPECT_EQ(view->cameraButton()->getOpacity(), 254);
    tapNode(view->cameraButton(), 0.1);
    EXPECT_EQ(effectsStarted("camera"), 0) << "inert until the finish";
    driver_->step(3.5);
    EXPECT_EQ(view->cameraButton()->getOpacity(), 255);
    EXPECT_EQ(effectsStarted("ViewDone"), 1);
    EXPECT_EQ(view->getRetryButton()->getOpacity(), 255);
    // Done does not write the defaults into the globals. They stay 0 while dress 1 is still shown.
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(*view->character().categories[c - 1].chosen, 0);
    EXPECT_FLOAT_EQ(view->worn(1, 1)->getScale(), 1.0f);
}

TEST_F(DressUpTest, DoneAndTheCameraHonourTheNavigationLock) {
    DressUpView* view = open<DressUpView_Girl>(11, "nav_lock");
    ASSERT_NE(view, nullptr);
    tap(view->getMenuButton()->getPosition());
    // One frame is enough for Menu to take the lock, and too short for the scene to change, so
    // Done is still there to be tapped.
    driver_->stepFrames(1);
    ASSERT_TRUE(view->isNavigationLocked());
    tapNode(view->doneButton(), 0.1);
    EXPECT_NE(view->doneMenu()->getPosition(), DressUpView::kFarAway) << "Done did nothing";

    // The camera too: finished, then Menu pressed.
    DressUpView* again = buildStage<DressUpView_Girl>(11);
    ASSERT_NE(again, nullptr);
    pastStartLock(again);
    finish(again);
    // Clears the effects of the first view and of the finish, so the camera count below starts at
    // 0.
    eng::AudioEngine::getInstance()->clearEvents();
    // Locks directly instead of tapping Menu, which would also start leaving the scene under test.
    again->lockNavigation();
    tapNode(again->cameraButton(), 0.1);
    EXPECT_EQ(effectsStarted("camera"), 0);
    EXPECT_FALSE(fs::exists(again->photoPath()));
}

struct PhotoCase {
    const char* name;
    int w, h;
};

class DressUpPhotoTest : public DressUpTest, public testing::WithParamInterface<PhotoCase> {};

TEST_P(DressUpPhotoTest, ThePhotoIsAnRgbaPngOfTheDesignAndTheFrameShowsTheNewestOnly) {
    const PhotoCase& pc = GetParam();
    // The fixture's start is at 1024x768; this one runs at the case's window.
    desk::Driver::Options opts;
    // Builds its own driver instead of calling open(), so no log sink is added and sink_ stays 0.
    opts.headless = true;
    opts.windowWidth = pc.w;
    opts.windowHeight = pc.h;
    opts.hasSeed = true;
    opts.seed = 11;
    const fs::path dir = fs::path(testing::TempDir()) / (std::string("photo_") + pc.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    opts.dataDir = dir.string();
    driver_ = std::make_unique<desk::Driver>(opts);
    ASSERT_TRUE(driver_->start()) << driver_->error();
    DressUpView* view = buildStage<DressUpView_Girl>(11);
    ASSERT_NE(view, nullptr);
    pastStartLock(view);
    // Turns a world point into a window pixel, scaling each axis and flipping y, since the window
    // counts from the top. With a design of 1024x768 in a 1280x720 window, (512, 384) becomes
    // (640, 360).
    auto tapAt = [&](eng::Node* node, double settle) {
        const Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
        const eng::Size d = eng::Director::getInstance()->getWinSize();
        driver_->tap(Vec2(world.x * float(pc.w) / d.width, float(pc.h) - world.y * float(pc.h) / d.height));
        driver_->step(settle);
    };
    tapAt(view->doneButton(), 3.7);
    tapAt(view->cameraButton(), 0.1);
    ASSERT_TRUE(view->lastPhotoSaved());
    const PngHead head = readPngHead(view->photoPath());
    const bool landscape = pc.w > pc.h;
    // The photo has the size of the design, not of the window: 1280x720 still gives 1024x768, and
    // only the portrait window swaps the sides.
    EXPECT_EQ(head.width, landscape ? 1024 : 768);
    EXPECT_EQ(head.height, landscape ? 768 : 1024);
    EXPECT_EQ(head.colourType, 6) << "RGBA";
    EXPECT_FLOAT_EQ(view->cameraButton()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(view->getMenuButton()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(view->getNextButton()->getScale(), 1.0f) << "Next stays";
    // Gives the frame time to come in with the photo and its close button.
    driver_->step(2.5);
    ASSERT_NE(view->photo(), nullptr);
    EXPECT_EQ(view->photo()->getParent(), view->frame());
    EXPECT_FLOAT_EQ(view->frame()->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(view->closeButton()->getScale(), 1.0f);

    tapAt(view->closeButton(), 0.3);
    EXPECT_EQ(view->frame()->getPosition(), DressUpView::kFarAway);
    EXPECT_FLOAT_EQ(view->cameraButton()->getScale(), 1.0f);
    tapAt(view->cameraButton(), 2.5);
    int photos = 0;
    // Counts each Sprite directly under the frame, so the check relies on the photo being the only
    // one. Another Sprite added there would need a narrower test.
    for (eng::Node* child : view->frame()->getChildren())
        photos += dynamic_cast<eng::Sprite*>(child) != nullptr;
    EXPECT_EQ(photos, 1) << "the new photo replaces the old one";
}

INSTANTIATE_TEST_SUITE_P(Windows, DressUpPhotoTest,
                         testing::Values(PhotoCase{"landscape", 1024, 768}, PhotoCase{"narrow", 1280, 720},
                                         PhotoCase{"portrait", 768, 1024}),
                         [](const testing::TestParamInfo<PhotoCase>& info) { return info.param.name; });

// Reports no failure itself: without a codec the image comes back empty. Callers have to check its
// size or valid() before they look at pixels.
eng::Image decoded(const std::string& path) {
    eng::Image image;
    eng::ImageCodec* codec = eng::Director::getInstance()->getImageCodec();
    if (codec) codec->decodeFile(path, image);
    return image;
}

// Rows are packed without gaps at four bytes a pixel: in a picture 1024 wide, x 2 of row 1 starts
// at byte (1024 + 2) * 4 = 4104. The point must lie inside the image, and the pointer lasts only
// as long as the image does.
const uint8_t* pixel(const eng::Image& image, int x, int row) {
    return &image.rgba[(size_t(row) * size_t(image.width) + size_t(x)) * 4];
}

// On a narrow window the layer is shrunk across; the photo is taken at scale
// 1, so it is the picture a 4:3 window takes, and the layer is shrunk again
// after it. Only Next, which stays in the photo, stands elsewhere: in from
// the window's edge.
TEST_F(DressUpTest, ANarrowWindowsPhotoIsTheWholeDesignAndTheLayerStaysCorrected) {
    struct Shot {
        eng::Image photo;
        float scaleBefore = 0, scaleXAfter = 0, scaleYAfter = 0;
    };
    auto shoot = [this](int w, int h, const char* name) {
        Shot shot;
        // The earlier driver is shut down before the next one is made. On the first call there is
        // none yet.
        if (driver_) driver_->shutdown();
        desk::Driver::Options opts;
        opts.headless = true;
        opts.windowWidth = w;
        opts.windowHeight = h;
        opts.hasSeed = true;
        // Both runs share one seed, so anything chosen at random comes out alike and the pictures
        // can be compared pixel by pixel.
        opts.seed = 11;
        const fs::path dir = fs::path(testing::TempDir()) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        opts.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(opts);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return a Shot.
        EXPECT_TRUE(driver_->start()) << driver_->error();
        DressUpView* view = buildStage<DressUpView_Girl>(11);
        if (!view) return shot;
        pastStartLock(view);
        shot.scaleBefore = view->getScaleX();
        // The buttons' own callbacks: the fixture's taps assume 1024x768.
        view->DoneAction(nullptr);
        driver_->step(3.7);
        EXPECT_EQ(view->cameraButton()->getOpacity(), 255);
        view->photoAction(nullptr);
        EXPECT_TRUE(view->lastPhotoSaved());
        // Read straight after the photo, with no frame stepped in between: the shrink must already
        // be back when photoAction returns.
        shot.scaleXAfter = view->getScaleX();
        shot.scaleYAfter = view->getScaleY();
        shot.photo = decoded(view->photoPath());
        return shot;
    };
    const Shot wide = shoot(1024, 768, "photo_4_3");
    const Shot narrow = shoot(1280, 720, "photo_narrow");
    // The global still holds what the last run, the narrow one, set, so the order of the two calls
    // above matters.
    ASSERT_TRUE(isPhone);
    // Guards the comparison: if the layer were not shrunk here, equal photos would prove nothing.
    // Fitting 4:3 into 16:9 takes about 1.333 / 1.778 = 0.75 across.
    ASSERT_LT(narrow.scaleBefore, 0.8f);
    EXPECT_FLOAT_EQ(narrow.scaleXAfter, narrow.scaleBefore);
    EXPECT_FLOAT_EQ(narrow.scaleYAfter, 1.0f);

    ASSERT_EQ(narrow.photo.width, 1024);
    ASSERT_EQ(narrow.photo.height, 768);
    // Equal sizes let the loop below use the same x and row in both pictures.
    ASSERT_EQ(wide.photo.rgba.size(), narrow.photo.rgba.size());
    // Below the top button row, every pixel, out to the picture's edges.
    size_t differing = 0;
    for (int row = 130; row < 768; ++row)
        for (int x = 0; x < 1024; ++x) {
            const uint8_t* a = pixel(wide.photo, x, row);
            const uint8_t* b = pixel(narrow.photo, x, row);
            bool same = true;
            // Allows each channel to differ by 1, for rounding when the picture is drawn.
            for (int k = 0; k < 4; ++k) same = same && std::abs(int(a[k]) - int(b[k])) <= 1;
            differing += same ? 0 : 1;
        }
    EXPECT_EQ(differing, 0u);
}

// The photo file keeps its name, and Daddy's dress-up keeps the textures the
// girl's left in the cache: only the camera's purge makes his frame load
// his own photo.
TEST_F(DressUpTest, DaddysFrameShowsHisPhotoNotTheGirlsCachedOne) {
    DressUpView* girl = open<DressUpView_Girl>(11, "two_photos");
    ASSERT_NE(girl, nullptr);
    finish(girl);
    tapNode(girl->cameraButton(), 2.5);
    ASSERT_NE(girl->photo(), nullptr);
    // Decoded now, because Daddy's photo will overwrite the same file.
    const eng::Image girlsPhoto = decoded(girl->photoPath());
    ASSERT_TRUE(girlsPhoto.valid());

    // Built on the same running driver. A fresh one would start without the girl's cached texture,
    // and the test would pass for the wrong reason.
    DressUpView* daddy = buildStage<DressUpView_Daddy>(12);
    ASSERT_NE(daddy, nullptr);
    pastStartLock(daddy);
    finish(daddy);
    tapNode(daddy->cameraButton(), 2.5);
    ASSERT_NE(daddy->photo(), nullptr);
    const eng::Image daddysPhoto = decoded(daddy->photoPath());
    ASSERT_TRUE(daddysPhoto.valid());
    // If the two photos were equal, the frame could show either and the test could not tell.
    ASSERT_NE(daddysPhoto.rgba, girlsPhoto.rgba);

    // What the frame's picture holds, drawn upright at scale 1.
    eng::Texture* shown = daddy->photo()->getTexture();
    ASSERT_NE(shown, nullptr);
    // As large as the photo, so each pixel of the texture lands on one pixel that can be compared.
    // The frame itself cannot be used, as it shows the photo scaled down.
    eng::RenderTexture* check = eng::RenderTexture::create(daddysPhoto.width, daddysPhoto.height);
    eng::Sprite* copy = eng::Sprite::createWithTexture(shown);
    copy->setPosition(Vec2(float(daddysPhoto.width) * 0.5f, float(daddysPhoto.height) * 0.5f));
    check->begin();
    check->drawNode(copy);
    check->end();
    const eng::Image drawn = check->readPixels();
    ASSERT_EQ(drawn.rgba.size(), daddysPhoto.rgba.size());
    // These count colour channels, not pixels: one differing pixel can add up to four.
    size_t offDaddys = 0, offGirls = 0;
    for (size_t i = 0; i < drawn.rgba.size(); ++i) {
        offDaddys += std::abs(int(drawn.rgba[i]) - int(daddysPhoto.rgba[i])) > 1;
        offGirls += std::abs(int(drawn.rgba[i]) - int(girlsPhoto.rgba[i])) > 1;
    }
    EXPECT_EQ(offDaddys, 0u) << "the frame shows Daddy's photo";
    // Shows that the tolerance of 1 still tells the two photos apart, so the 0 above means
    // something.
    EXPECT_GT(offGirls, 1000u);
}

TEST_F(DressUpTest, AFailedSaveShowsNoPhotoAndSaysWhy) {
    DressUpView* view = open<DressUpView_Girl>(11, "save_fails");
    ASSERT_NE(view, nullptr);
    // A directory where the file must go: the save cannot succeed.
    fs::create_directories(view->photoPath());
    finish(view);
    tapNode(view->cameraButton(), 2.5);
    EXPECT_FALSE(view->lastPhotoSaved());
    EXPECT_EQ(view->photo(), nullptr);
    // The log must give both the failure and the path that was tried.
    EXPECT_TRUE(logged("could not save"));
    EXPECT_TRUE(logged("picpath : "));
    EXPECT_FLOAT_EQ(view->closeButton()->getScale(), 1.0f) << "the player can still close the frame";
}

TEST_F(DressUpTest, NextLeadsOnForEachCharacter) {
    DressUpView* girl = open<DressUpView_Girl>(11, "next");
    ASSERT_NE(girl, nullptr);
    finish(girl);
    tapNode(girl->getNextButton(), 0.1);
    // The level moves on at the tap itself, before the loading screen has come up.
    EXPECT_EQ(whichLevel, 12);
    driver_->step(1.0);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingScreen");

    DressUpView* daddy = buildStage<DressUpView_Daddy>(12);
    ASSERT_NE(daddy, nullptr);
    pastStartLock(daddy);
    finish(daddy);
    tapNode(daddy->getNextButton(), 1.0);
    // After Daddy, Next raises this flag instead of the level, which stays at 12.
    EXPECT_TRUE(isDriveOn);
    EXPECT_EQ(whichLevel, 12);
}

}  // namespace
