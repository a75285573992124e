/*
 * Brings the game up and carries it through backgrounding. Launching needs its order: a view must
 * exist before its size can be read, and fitToWindow must set isPhone, phoneScale and
 * phonePosChange before the first scene is built, because screens lay themselves out from them.
 * The background hook pauses and mutes, and the foreground hook undoes this, except that the
 * volumes come back only if the global Music is 1.
 */
#include "game/startup/AppDelegate.h"

#include <limits>

#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/run/GLView.h"
#include "game/helpers/BridgeClass.h"
#include "game/helpers/Globals.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/startup/AppEntry.h"

namespace {

constexpr const char* kLogTag = "app";
constexpr const char* kViewName = "Wimbleroost";
constexpr const char* kMusicFile = "music.mp3";
constexpr const char* kAdScaleRatioKey = "AdScaleRatio";

constexpr float kFrameInterval = 1.0f / 60.0f;

// The design is 4:3 in either orientation; a window narrower than that gets
// its layers squeezed back by phoneScale.
constexpr float kDesignLong = 1024.0f;
constexpr float kDesignShort = 768.0f;
constexpr float kNarrowRatio = 0.75f;

// Backgrounded audio sits at the smallest positive normal float rather than 0.
constexpr float kBackgroundVolume = std::numeric_limits<float>::min();
constexpr float kForegroundMusicVolume = 0.1f;
constexpr float kForegroundEffectsVolume = 1.0f;

const eng::GLContextAttrs kContextAttrs{8, 8, 8, 8, 24, 8, 0};

// Sets isPhone, phoneScale and phonePosChange for the window and returns
// whether the design is landscape.
bool fitToWindow(const eng::Size& frame) {
    // Written as a negated "greater than" so that NaN is caught along with zero and negative
    // sizes; the globals then keep their values.
    if (!(frame.width > 0.0f) || !(frame.height > 0.0f)) {
        eng::logMessage(eng::LogLevel::Error, kLogTag,
                        "window size %gx%g is unusable; fitting as 4:3 landscape",
                        static_cast<double>(frame.width), static_cast<double>(frame.height));
        return true;
    }
    // A square window counts as portrait, with ratio 1.
    const bool landscape = frame.width > frame.height;
    const float ratio = landscape ? frame.height / frame.width : frame.width / frame.height;
    if (ratio < kNarrowRatio) {
        isPhone = true;
        // For 1920x1080 the ratio is 0.5625, so phoneScale is 0.75 and phonePosChange is (1024 -
        // 768) / 2 = 128. At 0.75 or wider, nothing is changed.
        phoneScale = ratio / kNarrowRatio;
        phonePosChange = (kDesignLong - phoneScale * kDesignLong) * 0.5f;
    }
    return landscape;
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() { eng::AudioEngine::getInstance()->end(); }

void AppDelegate::initGLContextAttrs() { eng::GLView::setGLContextAttrs(kContextAttrs); }

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        eng::logMessage(eng::LogLevel::Info, kLogTag, "no render view from the host: making one of %gx%g",
                        static_cast<double>(kDesignLong), static_cast<double>(kDesignShort));
        // This size is exactly 4:3, so fitToWindow leaves the scale alone when the window is made
        // as asked.
        view = eng::GLView::create(kViewName, kDesignLong, kDesignShort);
        director->setOpenGLView(view);
    }

    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    director->setProjection(eng::Director::Projection::_2D);

    const bool landscape = fitToWindow(view->getFrameSize());
    if (landscape) {
        // EXACT_FIT stretches each axis separately to fill the window, which distorts narrow
        // windows; phoneScale is there to counter that.
        view->setDesignResolutionSize(kDesignLong, kDesignShort, eng::ResolutionPolicy::EXACT_FIT);
    } else {
        view->setDesignResolutionSize(kDesignShort, kDesignLong, eng::ResolutionPolicy::EXACT_FIT);
    }

    BridgeClass::requestRewardedVideo();
    BridgeClass::requestFullScreenAd();

    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // Written on every launch, replacing any stored value.
    settings->setFloatForKey(kAdScaleRatioKey, 1.0f);
    settings->flush();

    eng::AudioEngine::getInstance()->playBackgroundMusic(kMusicFile, true);

    // Opens through the router without an advertisement; the target is whatever setStartScene last
    // set, or the main screen by default.
    director->runWithScene(LoadingScreen::createScene(game::startScene(), false));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->pause();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    // Lowered as well as paused, so a sound started in the meantime stays inaudible.
    audio->setBackgroundMusicVolume(kBackgroundVolume);
    audio->setEffectsVolume(kBackgroundVolume);
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->resume();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    // With the sound switched off the volumes stay at the background level, the same tiny value
    // MainScreen uses for mute, so returning to the game does not unmute it.
    if (Music == 1) {
        audio->setBackgroundMusicVolume(kForegroundMusicVolume);
        audio->setEffectsVolume(kForegroundEffectsVolume);
    }
}
