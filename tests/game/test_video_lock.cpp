// The rewarded-video locks on a bare item panel: which items start locked,
// the video asked for over the scene, the result read once the scene runs
// again, the flag kept across a restart, one unlock waiting at a time, and
// the back key while the video router covers the scene.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/scenes/kit/VideoLock.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/startup/AppEntry.h"
#include "game_test_support.h"

namespace {

// Runs the locks through whole unlocks on a panel of plain sprites. A test starts the driver,
// waits for the main screen, swaps in its own scene, asks for a video, then steps frames until the
// scene stack has filled and emptied again. The outcome is read from the lock state, the
// thumbnail's opacity and the saved flag. start() has to come before showPanel(), which builds its
// nodes and switches scenes on the running engine. The two styles differ in key pattern, first
// numbers, badge offset and dimming, so each test names items by its style's own numbers.
const kit::VideoLockStyle kDressUpStyle{"GirlDPVideoBtn_%d_%d", 1, 1, 30.0f, true};
const kit::VideoLockStyle kCarStyle{"CarDecoVideoBtn_%d_%d", 0, 0, 0.0f, false};

// A scene with one panel: categories x items of 80x80 thumbnails.
class LockPanel {
public:
    // Locks are numbered from the style's first numbers, but thumbs fills row by row from zero.
    // Item (c, k) is therefore at (c - firstCategory) * items + (k - firstItem): with the dress-up
    // style and 10 items, (3, 4) is at 2 * 10 + 3 = 23.
    LockPanel(const kit::VideoLockStyle& style, int categories, int items) : locks(style) {
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        waiter = eng::Sprite::create("BlackBg.png");
        layer->addChild(waiter);
        for (int c = 0; c < categories; ++c) {
            for (int k = 0; k < items; ++k) {
                eng::Sprite* item = eng::Sprite::create("setting_Menu.png");
                item->setPosition(eng::Vec2(100.0f + 90.0f * float(k), 100.0f + 90.0f * float(c)));
                layer->addChild(item);
                thumbs.push_back(item);
                // The first row gets another badge scale than the rest, so a test can tell that
                // the scale is kept per item.
                locks.addItem(style.firstCategory + c, style.firstItem + k, item, c == 0 ? 2.5f : 0.7f);
            }
        }
    }
    // The panel neither retains nor releases these nodes, so use them only while the engine keeps
    // the scene, not after stopDriver().
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
    eng::Sprite* waiter = nullptr;
    std::vector<eng::Sprite*> thumbs;
    kit::VideoLocks locks;
};

class VideoLockTest : public gametest::DriverFixture {
protected:
    // With freshData false the flags saved by an earlier run are kept, which is how a restart is
    // played.
    void start(bool offline = false, desk::VideoOutcome video = desk::VideoOutcome::Watched,
               bool freshData = true) {
        startDriver(1024, 768, freshData, [&](desk::DriverOptions& o) {
            o.offline = offline;
            o.video = video;
        });
        ASSERT_TRUE(stepUntilScene("MainScreen", 5.0));
    }
    // Clears the audio events last, so effect counts in a test start from the moment the panel is
    // shown.
    LockPanel* showPanel(const kit::VideoLockStyle& style, int categories, int items) {
        panel_ = std::make_unique<LockPanel>(style, categories, items);
        runSceneNow(panel_->scene);
        eng::AudioEngine::getInstance()->clearEvents();
        return panel_.get();
    }
    // Until the router has popped and the check has run.
    void untilBack() {
        eng::Director* director = eng::Director::getInstance();
        // The push comes some frames after the request. Without this first wait the next one would
        // find the stack still empty and pass before the router had even appeared.
        ASSERT_TRUE(stepUntil([&] { return !director->getSceneStack().empty(); }, 1.0)) << "no router pushed";
        ASSERT_TRUE(stepUntil([&] { return director->getSceneStack().empty(); }, 5.0));
        // The result is read only once the scene runs again, so it needs a little more time after
        // the pop.
        driver_->step(0.2);
    }
    void TearDown() override {
        // The driver stops first, so no frame can run once the panel's locks are destroyed.
        stopDriver();
        panel_.reset();
    }
    std::unique_ptr<LockPanel> panel_;
};

TEST_F(VideoLockTest, EverySecondItemStartsLockedDimmedWithItsBadge) {
    start();
    LockPanel* p = showPanel(kDressUpStyle, 2, 10);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const bool locked = k % 2 == 0;
        EXPECT_EQ(p->locks.isLocked(1, k), locked);
        EXPECT_EQ(p->thumbs[size_t(k - 1)]->getOpacity(), locked ? 155 : 255);
        // Free items own a badge too; it is only hidden.
        ASSERT_NE(p->locks.badge(1, k), nullptr);
        EXPECT_EQ(p->locks.badge(1, k)->isVisible(), locked);
        EXPECT_FLOAT_EQ(p->locks.badge(1, k)->getScale(), 2.5f);
        EXPECT_FLOAT_EQ(p->locks.badge(2, k)->getScale(), 0.7f);
    }
    // Centred, 30 below the centre, riding on its thumbnail.
    eng::Sprite* badge = p->locks.badge(1, 2);
    EXPECT_EQ(badge->getParent(), p->thumbs[1]);
    EXPECT_FLOAT_EQ(badge->getPosition().x, p->thumbs[1]->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(badge->getPosition().y, p->thumbs[1]->getContentSize().height / 2 - 30);
    EXPECT_EQ(p->locks.badge(3, 1), nullptr) << "no such category";
    EXPECT_FALSE(p->locks.askForVideo(p->waiter, 1, 3)) << "a free item asks for nothing";
}

TEST_F(VideoLockTest, WatchedVideoUnlocksTheItemAndTheFlagOutlivesTheProgram) {
    start();
    LockPanel* p = showPanel(kDressUpStyle, 3, 10);
    ASSERT_TRUE(p->locks.askForVideo(p->waiter, 3, 4));
    driver_->stepFrames(2);
    EXPECT_EQ(driver_->runningSceneClass(), "LoadingVideo");
    untilBack();
    EXPECT_EQ(effectsStartedNamed("check_sound.mp3"), 1);
    EXPECT_FALSE(p->locks.isLocked(3, 4));
    EXPECT_EQ(p->thumbs[size_t(2 * 10 + 3)]->getOpacity(), 255);
    EXPECT_FALSE(p->locks.isWaiting());
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("GirlDPVideoBtn_3_4", false));
    EXPECT_TRUE(p->locks.isLocked(1, 4)) << "the same item of another category stays locked";

    // A second run on the same data: the item starts free, the others do not.
    stopDriver();
    panel_.reset();
    start(false, desk::VideoOutcome::Watched, false);
    LockPanel* again = showPanel(kDressUpStyle, 3, 10);
    EXPECT_FALSE(again->locks.isLocked(3, 4));
    EXPECT_EQ(again->thumbs[size_t(2 * 10 + 3)]->getOpacity(), 255);
    // These two share the category or the item number with the unlocked (3, 4), so both numbers
    // must count in the flag.
    EXPECT_TRUE(again->locks.isLocked(3, 2));
    EXPECT_TRUE(again->locks.isLocked(2, 4));
}

struct NoVideoCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores,
    // and must be unique.
    const char* name;
    bool offline;
    desk::VideoOutcome video;
    bool messageBox;
};

class VideoLockNoVideoTest : public VideoLockTest, public testing::WithParamInterface<NoVideoCase> {};

TEST_P(VideoLockNoVideoTest, ItemStaysLockedWithoutASound) {
    const NoVideoCase& c = GetParam();
    start(c.offline, c.video);
    LockPanel* p = showPanel(kDressUpStyle, 1, 10);
    // If this survived until the scene runs again, item 6 would unlock without a watched video.
    eng::UserDefault::getInstance()->setBoolForKey("isVideoCompleted", true);  // a stale result
    ASSERT_TRUE(p->locks.askForVideo(p->waiter, 1, 6));
    untilBack();
    EXPECT_TRUE(p->locks.isLocked(1, 6));
    EXPECT_EQ(p->thumbs[5]->getOpacity(), 155);
    EXPECT_EQ(effectsStartedNamed("check_sound.mp3"), 0);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("GirlDPVideoBtn_1_6", false));
    EXPECT_FALSE(p->locks.isWaiting()) << "the next tap may ask again";
    // Leaves a second request pending on purpose; TearDown() stops the driver with it.
    EXPECT_TRUE(p->locks.askForVideo(p->waiter, 1, 6));
}

// The offline case still asks for a watched outcome, so it is the missing connection alone that
// keeps the item locked.
INSTANTIATE_TEST_SUITE_P(Cases, VideoLockNoVideoTest,
                         testing::Values(NoVideoCase{"skipped", false, desk::VideoOutcome::Skipped, false},
                                         NoVideoCase{"offline", true, desk::VideoOutcome::Watched, true}),
                         [](const testing::TestParamInfo<NoVideoCase>& info) { return info.param.name; });

TEST_F(VideoLockTest, OneUnlockWaitsAtATime) {
    start();
    LockPanel* p = showPanel(kDressUpStyle, 1, 10);
    ASSERT_TRUE(p->locks.askForVideo(p->waiter, 1, 2));
    // Item 4 is locked as well, so the refusal comes from the request already waiting and not from
    // the item being free.
    EXPECT_FALSE(p->locks.askForVideo(p->waiter, 1, 4)) << "asked before the push has even shown";
    untilBack();
    EXPECT_FALSE(p->locks.isLocked(1, 2));
    EXPECT_TRUE(p->locks.isLocked(1, 4)) << "one video, one item";
    EXPECT_EQ(effectsStartedNamed("check_sound.mp3"), 1);
}

TEST_F(VideoLockTest, CarNumbersCountFromZeroAndLockedItemsKeepTheirOpacity) {
    start();
    LockPanel* p = showPanel(kCarStyle, 2, 10);
    // Every second thumbnail is locked by position, not by an even number: counted from zero, item
    // 3 is the fourth in its row, like item 4 in the dress-up style.
    EXPECT_FALSE(p->locks.isLocked(1, 0));
    EXPECT_TRUE(p->locks.isLocked(1, 3));
    EXPECT_EQ(p->thumbs[10 + 3]->getOpacity(), 255);
    // This style's offset is 0, so the badge sits at the exact centre.
    EXPECT_FLOAT_EQ(p->locks.badge(1, 3)->getPosition().y, p->thumbs[13]->getContentSize().height / 2);
    ASSERT_TRUE(p->locks.askForVideo(p->waiter, 1, 3));
    untilBack();
    EXPECT_FALSE(p->locks.isLocked(1, 3));
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("CarDecoVideoBtn_1_3", false));
}

TEST_F(VideoLockTest, BackKeyWhileTheRouterCoversTheSceneLeavesItPlayable) {
    start();
    keyBackPopupAction = 10;  // a level is played
    LockPanel* p = showPanel(kDressUpStyle, 1, 10);
    ASSERT_TRUE(p->locks.askForVideo(p->waiter, 1, 8));
    driver_->stepFrames(2);
    ASSERT_EQ(driver_->runningSceneClass(), "LoadingVideo");
    driver_->back();
    ASSERT_TRUE(stepUntil([&] { return eng::Director::getInstance()->getSceneStack().empty(); }, 5.0));
    driver_->step(0.2);
    // Compares the pointer, so a newly built scene of the same kind would not pass.
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), p->scene) << "back on the scene that asked";
    EXPECT_TRUE(eng::Director::getInstance()->getSceneStack().empty());
    EXPECT_FALSE(p->locks.isLocked(1, 8)) << "the check still ran";
    // The key works on the level again once the router is gone.
    driver_->back();
    EXPECT_TRUE(stepUntilScene("LevelScreen", 8.0));
}

}  // namespace
