// The main screen: the sound switch and its own lock, the back key and the
// exit pop-up, play to the level map, more apps and rate with their lock,
// the screenshot share on every window shape, the title's trails, and where
// everything lands.
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/run/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/LevelScreen.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/scenes/shell/MainScreen.h"
#include "game_test_support.h"

using eng::Vec2;

namespace {

// The tests compare against this with plain EXPECT_EQ, so a volume that is merely close to silent
// fails.
constexpr float kMuted = 1.17549435e-38f;

// Fixture for the main screen. Play, the title and the sound button show their lock through
// opacity: 254 means locked, 255 means free, and the tests read that value instead of a flag.
class MainScreenTest : public gametest::DriverFixture {
protected:
    // Starts the game and waits until the main screen takes touches.
    MainScreen* openMainScreen(int w = 1024, int h = 768) {
        // The helper returns null instead of failing the test itself, so callers have to ASSERT on
        // the result before they use it.
        startDriver(w, h);
        if (!stepUntilScene("MainScreen", 6.0)) return nullptr;
        return waitForRegistration();
    }

    // Kept apart from openMainScreen so that a test which starts the driver with its own options
    // can still wait for the touch listener. It gives null when there is not exactly one main
    // screen, or when no listener appears within 3 s.
    MainScreen* waitForRegistration() {
        const std::vector<MainScreen*> screens = driver_->findByType<MainScreen>();
        if (screens.size() != 1) return nullptr;
        MainScreen* screen = screens[0];
        if (!stepUntil([screen] { return screen->getTouchListener() != nullptr; }, 3.0)) return nullptr;
        driver_->step(0.1);
        return screen;
    }

    // Null unless exactly one node shows the picture. The sound button changes its picture when
    // tapped, so a lookup by "setting_SoundON.png" works only while the sound is on; tests that
    // toggle it keep the pointer from getSoundButton().
    eng::Sprite* button(const char* picture) const {
        const std::vector<eng::Node*> found = driver_->findByPicture(picture);
        return found.size() == 1 ? static_cast<eng::Sprite*>(found[0]) : nullptr;
    }

    // Sends press and release straight to the dispatcher. Unlike driver_->back(), this does not go
    // through the host's back-key call, which can end the game when nothing takes the key.
    static void pressKey(eng::EventKeyboard::KeyCode code) {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(code, true);
        events->dispatchKey(code, false);
    }

    static float musicVolume() { return eng::AudioEngine::getInstance()->getBackgroundMusicVolume(); }
    static float effectsVolume() { return eng::AudioEngine::getInstance()->getEffectsVolume(); }
};

// ---- the sound switch ----

TEST_F(MainScreenTest, SoundSwitchTogglesMusicPictureAndVolumes) {
    MainScreen* screen = openMainScreen();
    ASSERT_NE(screen, nullptr);
    eng::Sprite* sound = screen->getSoundButton();
    ASSERT_EQ(sound->getResourceName(), "setting_SoundON.png");
    ASSERT_EQ(Music, 1);

    // The expected state after one tap. The rows build on one another: Music starts at 1, so the
    // taps must give 0, 1, 0 in that order.
    struct Step {
        int music;
        const char* picture;
        float musicVolume;
        float effectsVolume;
    };
    const Step steps[] = {
        {0, "setting_SoundOFF.png", kMuted, kMuted},
        {1, "setting_SoundON.png", 0.1f, 1.0f},
        {0, "setting_SoundOFF.png", kMuted, kMuted},
    };
    for (const Step& s : steps) {
        // Drops the sounds started so far, so the count of 1 below belongs to this tap alone.
        eng::AudioEngine::getInstance()->clearEvents();
        tapNode(sound);
        EXPECT_EQ(Music, s.music);
        EXPECT_EQ(sound->getResourceName(), s.picture);
        // The muted value is the smallest positive normal float, never 0.
        EXPECT_EQ(musicVolume(), s.musicVolume) << s.picture;
        EXPECT_EQ(effectsVolume(), s.effectsVolume) << s.picture;
        EXPECT_EQ(effectsStartedNamed("TapItem.mp3"), 1);
        EXPECT_EQ(sound->getOpacity(), 254);
        // The steps of 0.45 s and then 0.1 s put one check on either side of the half second.
        driver_->step(0.45);
        EXPECT_EQ(sound->getOpacity(), 254) << "locked for the whole half second";
        driver_->step(0.1);
        EXPECT_EQ(sound->getOpacity(), 255);
    }
    // Ties the decimal literal to the library's constant, so the two cannot drift apart.
    EXPECT_EQ(kMuted, FLT_MIN);
    // Only the button locks itself: play stays free all along.
    EXPECT_EQ(screen->getPlayButton()->getOpacity(), 255);
}

struct SecondTapCase {
    const char* name;
    bool titleUnderTheButton;
};

// A locked sound button lets the tap through to whatever lies beneath it, so the second tap is
// tried with the title there and without it.
TEST_F(MainScreenTest, TwoSoundTapsWithinHalfASecondChangeMusicOnce) {
    const SecondTapCase cases[] = {{"nothing under the button", false}, {"title under the button", true}};
    for (const SecondTapCase& c : cases) {
        MainScreen* screen = openMainScreen();
        ASSERT_NE(screen, nullptr) << c.name;
        eng::Sprite* sound = screen->getSoundButton();
        eng::Sprite* title = screen->getTitle();
        if (c.titleUnderTheButton) {
            // The title's box (anchor 0.4, 1.0) spread over the sound button.
            title->stopAllActions();
            // With the anchor at the top edge, the box starts 100 above the button's centre and
            // hangs down across it. The assertion that follows makes sure it reaches that far.
            title->setPosition(sound->getPosition() + Vec2(0, 100));
            ASSERT_TRUE(title->getBoundingBox().containsPoint(sound->getPosition())) << c.name;
        } else {
            // Guards the plain case: if the layout ever moved the title over the button, the
            // expected 255 and 0 below would no longer hold.
            ASSERT_FALSE(title->getBoundingBox().containsPoint(sound->getPosition())) << c.name;
        }
        eng::AudioEngine::getInstance()->clearEvents();
        tapNode(sound);
        // 0.3 s falls inside the half-second lock. Had the second tap counted, Music would be back
        // at 1.
        driver_->step(0.3);
        tapNode(sound);
        EXPECT_EQ(Music, 0) << c.name;
        EXPECT_EQ(sound->getResourceName(), "setting_SoundOFF.png") << c.name;
        EXPECT_EQ(effectsStartedNamed("TapItem.mp3"), 1) << c.name;
        // The title takes the second tap only where it lies under the point.
        EXPECT_EQ(title->getOpacity(), c.titleUnderTheButton ? 254 : 255) << c.name;
        // One tap on the title starts this sound twice, as the title's own test also finds.
        EXPECT_EQ(effectsStartedNamed("TitleTap.mp3"), c.titleUnderTheButton ? 2 : 0) << c.name;
        // The first case leaves Music at 0, yet the second expects a single tap to bring it to 0
        // again, so the new start has to set it back to 1.
        stopDriver();
    }
}

TEST_F(MainScreenTest, OpensWithThePictureOfTheSoundSwitch) {
    const struct {
        int music;
        const char* picture;
    } cases[] = {{0, "setting_SoundOFF.png"}, {1, "setting_SoundON.png"}};
    startDriver();
    for (const auto& c : cases) {
        // Must be set before the scene is built: the picture is checked on the fresh screen, with
        // no tap in between.
        Music = c.music;
        MainScreen* screen = nullptr;
        runSceneNow(game::createSceneWithLayer<MainScreen>(&screen));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getSoundButton()->getResourceName(), c.picture) << c.music;
        // One match also shows that the screen from the previous round no longer counts in the
        // tree.
        EXPECT_EQ(driver_->findByPicture(c.picture).size(), 1u);
    }
}

// ---- the back key ----

TEST_F(MainScreenTest, BackKeyAsksForTheExitPopupOnlyWhilePlayIsFree) {
    MainScreen* screen = openMainScreen();
    ASSERT_NE(screen, nullptr);
    eng::Sprite* play = screen->getPlayButton();

    pressKey(eng::EventKeyboard::KeyCode::KEY_BACKSPACE);  // not the back key
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 0);
    EXPECT_EQ(play->getOpacity(), 255);

    pressKey(eng::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 1);
    // The pop-up locks play, and the same lock makes the next back key go unanswered.
    EXPECT_EQ(play->getOpacity(), 254);
    driver_->step(0.5);
    pressKey(eng::EventKeyboard::KeyCode::KEY_BACK);  // locked: ignored
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 1);
    // Nor does a tap on play go through while the lock fades out.
    eng::AudioEngine::getInstance()->clearEvents();
    tapNode(play);
    EXPECT_EQ(effectsStartedNamed("sparkle.mp3"), 0);
    // 0.5 s have passed already, so this check stands at about 0.95 s and the next at 1.05 s,
    // either side of a one-second lock.
    driver_->step(0.45);
    EXPECT_EQ(play->getOpacity(), 254);
    driver_->step(0.1);
    EXPECT_EQ(play->getOpacity(), 255);
    pressKey(eng::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 2);
    EXPECT_FALSE(driver_->isEnded());
}

TEST_F(MainScreenTest, HostBackKeyEndsTheGameUnlessThePopupTookIt) {
    // Before registration the key event reaches no listener: the host's
    // back-key call ends the game at once, with no pop-up.
    startDriver();
    ASSERT_TRUE(stepUntilScene("MainScreen", 6.0));
    // Makes sure the key comes early enough. openMainScreen would not do here, because it waits
    // for this very listener.
    ASSERT_EQ(driver_->findByType<MainScreen>()[0]->getTouchListener(), nullptr);
    driver_->back();
    driver_->step(0.1);
    EXPECT_TRUE(driver_->isEnded());
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 0);
    // The first run has to be closed before openMainScreen starts the second one below.
    EXPECT_EQ(driver_->shutdown(), 0);

    // Registered: the pop-up owns the key and the player stays.
    MainScreen* screen = openMainScreen();
    ASSERT_NE(screen, nullptr);
    driver_->back();
    driver_->step(0.5);
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 1);
    EXPECT_FALSE(driver_->isEnded());
    EXPECT_EQ(driver_->runningSceneClass(), "MainScreen");
}

TEST_F(MainScreenTest, ExitPopupQuitEndsTheRunWithStatusZero) {
    // The callback changes the driver's options so that the exit pop-up is answered with Quit;
    // openMainScreen has no way to pass it on.
    startDriver(1024, 768, true, [](desk::DriverOptions& o) { o.exitPopup = desk::ExitPopupAnswer::Quit; });
    ASSERT_TRUE(stepUntilScene("MainScreen", 6.0));
    ASSERT_NE(waitForRegistration(), nullptr);
    driver_->back();
    driver_->step(0.5);
    EXPECT_TRUE(driver_->isEnded());
    EXPECT_EQ(hostCallCount("exitGameAdPopup"), 1);
    EXPECT_EQ(driver_->shutdown(), 0);
}

// ---- play, more apps, rate ----

TEST_F(MainScreenTest, PlayLocksForGoodAndGoesToTheMapBehindAnAdvertisement) {
    MainScreen* screen = openMainScreen();
    ASSERT_NE(screen, nullptr);
    eng::Sprite* play = screen->getPlayButton();
    eng::AudioEngine::getInstance()->clearEvents();
    // The screen may have particles of its own, so the sparkle is measured as a difference.
    const size_t particlesBefore = driver_->findByType<eng::ParticleSystem>().size();
    tapNode(play);
    EXPECT_EQ(play->getOpacity(), 254);
    EXPECT_EQ(effectsStartedNamed("sparkle.mp3"), 1);
    EXPECT_EQ(driver_->findByType<eng::ParticleSystem>().size(), particlesBefore + 1);

    // Everything else is dead now, play included.
    driver_->step(0.1);
    tapNode(play);
    tapNode(button("setting_MoreApps.png"));
    tapNode(screen->getSoundButton());
    EXPECT_EQ(effectsStartedNamed("sparkle.mp3"), 1);
    EXPECT_EQ(hostCallCount("moreApps"), 0);
    EXPECT_EQ(Music, 1);

    // Scale 0.5, 1.1, 1.0 in 0.5 s, then the interstitial router for the map.
    EXPECT_TRUE(driver_->findByType<LoadingScreen>().empty());
    // Together with the 0.1 s above this makes 0.55 s, just past the end of the half-second
    // scaling.
    driver_->step(0.45);
    const std::vector<LoadingScreen*> routers = driver_->findByType<LoadingScreen>();
    ASSERT_EQ(routers.size(), 1u);
    EXPECT_EQ(routers[0]->getSceneId(), 20);
    EXPECT_TRUE(routers[0]->isWithAd());
    EXPECT_EQ(play->getOpacity(), 254);
    ASSERT_TRUE(stepUntilScene("LevelScreen", 8.0));
    EXPECT_EQ(hostCallCount("ShowFullScreenAd"), 1);
    // The value tells the two screens apart: 0 on the map, -1 once the main screen is back.
    EXPECT_EQ(keyBackPopupAction, 0);

    // The back key on the map leads back here, without an advertisement.
    driver_->step(3.5);
    driver_->back();
    ASSERT_TRUE(stepUntilScene("MainScreen", 8.0));
    // The count runs on through the whole test, so a 1 here means the way back added none.
    EXPECT_EQ(hostCallCount("ShowFullScreenAd"), 1);
    EXPECT_EQ(keyBackPopupAction, -1);
}

struct HostButtonCase {
    const char* picture;
    const char* hostMethod;
};

TEST_F(MainScreenTest, MoreAppsAndRateCallTheHostAndLockEverythingForASecond) {
    const HostButtonCase cases[] = {{"setting_MoreApps.png", "moreApps"}, {"setting_Rate.png", "rateUs"}};
    for (const HostButtonCase& c : cases) {
        MainScreen* screen = openMainScreen();
        ASSERT_NE(screen, nullptr) << c.picture;
        eng::Sprite* pressed = button(c.picture);
        ASSERT_NE(pressed, nullptr) << c.picture;
        eng::Sprite* play = screen->getPlayButton();
        // The tap effect is measured from the button's own scale, which need not be 1.
        const float scaleBefore = pressed->getScale();
        eng::AudioEngine::getInstance()->clearEvents();
        tapNode(pressed);
        EXPECT_EQ(hostCallCount(c.hostMethod), 1) << c.picture;
        EXPECT_EQ(effectsStartedNamed("TapItem.mp3"), 1) << c.picture;
        EXPECT_EQ(play->getOpacity(), 254) << c.picture;
        driver_->step(0.2);
        EXPECT_NEAR(pressed->getScale(), scaleBefore + 0.1f, 0.01f) << "the tap effect, " << c.picture;

        // While play fades back nothing answers: not play, not the button.
        driver_->step(0.6);
        tapNode(play);
        tapNode(pressed);
        EXPECT_EQ(effectsStartedNamed("sparkle.mp3"), 0) << c.picture;
        EXPECT_EQ(hostCallCount(c.hostMethod), 1) << c.picture;
        EXPECT_EQ(play->getOpacity(), 254) << c.picture;
        // The steps add up to 0.2 + 0.6 = 0.8 s while locked and 1.05 s here, when the lock must
        // be gone and the button must reach the host again.
        driver_->step(0.25);
        EXPECT_EQ(play->getOpacity(), 255) << c.picture;
        tapNode(pressed);
        EXPECT_EQ(hostCallCount(c.hostMethod), 2) << c.picture;
        stopDriver();
    }
}

// ---- share ----

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool ok = false;
};

// Reads just the first 24 bytes: the signature at 0, the chunk name at 12, width at 16 and height
// at 20. A missing or shorter file leaves the stream failed, and the result keeps ok = false.
PngSize readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    PngSize size;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return size;
    // Joins four bytes, highest first: 00 00 04 00 gives 4 << 8 = 1024. The cast comes before the
    // shift because a byte would otherwise become a signed int, which a shift by 24 can overflow.
    auto be32 = [&head](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               uint32_t(head[at + 3]);
    };
    size.width = be32(16);
    size.height = be32(20);
    size.ok = true;
    return size;
}

// The correction follows from the shapes. For 1920x1080 the design's 1024/768 = 1.333 over the
// window's 1.778 gives 0.75 across; the upright window gives the same 0.75 on its height.
struct ShareCase {
    int w, h;
    uint32_t pictureW, pictureH;
    float scaleX, scaleY;  // the layer's correction on this window
};

TEST_F(MainScreenTest, ShareSavesTheDesignAreaUnsqueezedAndWithoutTheSmallButtons) {
    const ShareCase cases[] = {
        {1024, 768, 1024, 768, 1.0f, 1.0f},
        {1920, 1080, 1024, 768, 0.75f, 1.0f},
        {1080, 1920, 768, 1024, 1.0f, 0.75f},
    };
    for (const ShareCase& c : cases) {
        const std::string window = std::to_string(c.w) + "x" + std::to_string(c.h);
        MainScreen* screen = openMainScreen(c.w, c.h);
        ASSERT_NE(screen, nullptr) << window;
        ASSERT_FLOAT_EQ(screen->getScaleX(), c.scaleX) << window;
        ASSERT_FLOAT_EQ(screen->getScaleY(), c.scaleY) << window;

        const char* small[] = {"setting_MoreApps.png", "setting_Rate.png", "setting_Share.png",
                               "setting_SoundON.png"};
        // The state is noted during the host call because the screen restores itself afterwards.
        // The -1 means the buttons were never counted, which a 0 could not show.
        struct AtTheCall {
            bool called = false;
            std::string argument;
            float scaleX = 0, scaleY = 0;
            int visibleSmallButtons = -1;
            bool fileThere = false;
        } seen;
        // Stands in for the host method that takes one string and returns nothing. The lambda
        // holds this round's locals by reference, so stopDriver() must come before they go out of
        // scope.
        driver_->hostBackend().registerStaticVoid(
            AppActivityClassName, "shareImage", "(Ljava/lang/String;)V", [&](const std::string* arg) {
                seen.called = true;
                // The marker keeps a null argument apart from an empty string.
                seen.argument = arg ? *arg : "<none>";
                seen.scaleX = screen->getScaleX();
                seen.scaleY = screen->getScaleY();
                seen.visibleSmallButtons = 0;
                for (const char* p : small) seen.visibleSmallButtons += button(p)->isVisible();
                seen.fileThere = std::filesystem::exists(dataPath("imageNameToSave.png"));
            });
        tapNode(button("setting_Share.png"));
        ASSERT_TRUE(seen.called) << window;
        EXPECT_EQ(seen.argument, "imageNameToSave.png") << window;
        EXPECT_FLOAT_EQ(seen.scaleX, 1.0f) << window;
        EXPECT_FLOAT_EQ(seen.scaleY, 1.0f) << window;
        EXPECT_EQ(seen.visibleSmallButtons, 0) << window;
        EXPECT_TRUE(seen.fileThere) << "saved before the host is asked, " << window;

        const PngSize png = readPngSize(dataPath("imageNameToSave.png"));
        ASSERT_TRUE(png.ok) << window;
        EXPECT_EQ(png.width, c.pictureW) << window;
        EXPECT_EQ(png.height, c.pictureH) << window;

        // Afterwards the correction and the buttons are back, play locked 1 s.
        EXPECT_FLOAT_EQ(screen->getScaleX(), c.scaleX) << window;
        EXPECT_FLOAT_EQ(screen->getScaleY(), c.scaleY) << window;
        for (const char* p : small) EXPECT_TRUE(button(p)->isVisible()) << p << " " << window;
        EXPECT_EQ(screen->getPlayButton()->getOpacity(), 254) << window;
        // Expecting 1 for every window relies on the host's call count starting anew with each
        // driver.
        EXPECT_EQ(hostCallCount("shareImage"), 1) << window;
        stopDriver();
    }
}

// ---- the title ----

TEST_F(MainScreenTest, TitleTapSendsTwoTrailsAndLocksTheTitleForThreeSeconds) {
    MainScreen* screen = openMainScreen();
    ASSERT_NE(screen, nullptr);
    eng::Sprite* title = screen->getTitle();
    const size_t before = driver_->findByType<eng::ParticleSystem>().size();
    eng::AudioEngine::getInstance()->clearEvents();
    // A point inside the title's box, away from its parts' own boxes.
    const eng::Rect box = title->getBoundingBox();
    // The point lies 20 in from the left edge and 20 down from the top.
    tapIn(screen, Vec2(box.getMinX() + 20, box.getMaxY() - 20));
    EXPECT_EQ(title->getOpacity(), 254);
    EXPECT_EQ(effectsStartedNamed("TitleTap.mp3"), 2);
    std::vector<eng::ParticleSystem*> trails;
    // Parent and z-order pick the trails out from the other particle systems; the total further
    // down confirms that nothing else was added.
    for (eng::ParticleSystem* p : driver_->findByType<eng::ParticleSystem>()) {
        if (p->getParent() == screen && p->getLocalZOrder() == 100) trails.push_back(p);
    }
    ASSERT_EQ(trails.size(), 2u);
    EXPECT_EQ(driver_->findByType<eng::ParticleSystem>().size(), before + 2);
    for (const eng::ParticleSystem* t : trails) {
        EXPECT_FLOAT_EQ(t->getScale(), 0.3f);
        EXPECT_EQ(t->getTotalParticles(), 150);
        // The duration is -1, yet the last check of this test needs both trails gone from the
        // tree.
        EXPECT_FLOAT_EQ(t->getDuration(), -1.0f);
    }

    // A second tap while locked adds nothing; play stays free throughout.
    driver_->step(1.0);
    tapIn(screen, Vec2(box.getMinX() + 20, box.getMaxY() - 20));
    EXPECT_EQ(effectsStartedNamed("TitleTap.mp3"), 2);
    EXPECT_EQ(screen->getPlayButton()->getOpacity(), 255);
    // 1.0 + 1.9 = 2.9 s is still locked, and 0.2 s more makes 3.1 s, past the three seconds. The
    // second tap must not have prolonged the lock.
    driver_->step(1.9);
    EXPECT_EQ(title->getOpacity(), 254);
    driver_->step(0.2);
    EXPECT_EQ(title->getOpacity(), 255);
    // Flown and burnt out, the trails leave the tree.
    driver_->step(3.0);
    EXPECT_EQ(driver_->findByType<eng::ParticleSystem>().size(), before);
}

// ---- layout ----

struct LayoutCase {
    int w, h;
    float rowY;
    float titleY;
};

TEST_F(MainScreenTest, ButtonsAndTitleLandWhereTheLayoutSays) {
    const LayoutCase cases[] = {{1024, 768, 708, 718}, {1080, 1920, 964, 974}};
    for (const LayoutCase& c : cases) {
        MainScreen* screen = openMainScreen(c.w, c.h);
        ASSERT_NE(screen, nullptr) << c.w;
        const struct {
            const char* picture;
            float x;
        } row[] = {{"setting_MoreApps.png", 468},
                   {"setting_Rate.png", 573},
                   {"setting_Share.png", 683},
                   {"setting_SoundON.png", 788}};
        for (const auto& b : row) EXPECT_EQ(button(b.picture)->getPosition(), Vec2(b.x, c.rowY)) << b.picture;
        EXPECT_EQ(screen->getPlayButton()->getPosition(), Vec2(563, 350)) << c.w;
        // The title has flown 1000 down and jumps in place (height 30).
        const Vec2 title = screen->getTitle()->getPosition();
        EXPECT_FLOAT_EQ(title.x, 180.0f);
        // The jump may be caught at any phase, so the height is checked as a range, 718 to 748 on
        // the first window, with 0.01 to spare for rounding.
        EXPECT_GE(title.y, c.titleY - 0.01f);
        EXPECT_LE(title.y, c.titleY + 30.01f);
        EXPECT_EQ(keyBackPopupAction, -1);
        stopDriver();
    }
}

}  // namespace
