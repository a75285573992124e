/*
 * Shows a loading picture for a second, optionally asks for an advertisement, and then opens the
 * scene behind a scene number or pops back to a pushed one. createScene makes the layer, whose
 * init builds the picture and starts the timer, and then calls configure with the target. When the
 * timer fires, endLoadingPhase handles the advertisement and schedules routeStep, which changes
 * the scene. The two public classes share this path and differ in the RouterMode they pass in.
 */
#include "game/scenes/shell/LoadingScreen.h"

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/SceneTable.h"
#include "game/helpers/BridgeClass.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"

namespace {

constexpr const char* kLogTag = "router";

constexpr const char* kBackgroundPicture = "LoadingScreen.png";
constexpr const char* kLoadingTextPicture = "LoadingText.png";
constexpr const char* kDotPicture = "LoadingTextDot.png";

constexpr const char* kLabelFont = "arial";
constexpr float kLabelFontSize = 50.0f;
const eng::Size kLabelShadowOffset(2.0f, -2.0f);
constexpr const char* kNoAdLabel = "Resources are";

// These strings are keys in the stored settings. Changing their spelling, even to correct it,
// would lose the values already saved on a device.
constexpr const char* kTrackingShownKey = "isTrakingPermissionShown";
constexpr const char* kVideoCompletedKey = "isVideoCompleted";
constexpr const char* kOfflineTitle = "Whoops!";
constexpr const char* kOfflineText =
    "SLOW or NO INTERNET\nPlease check your internet connection and try again...";

constexpr float kLabelShrinkSeconds = 1.0f;

struct RouterLayout {
    eng::Vec2 label;
    eng::Vec2 loadingText;
    float dotY;
    float dotX[3];
};

// Both layouts keep the same offsets: the label 60 above the loading text, the first dot 110 to
// its right and 9 below, and the dots 15 apart.
const RouterLayout kLandscapeLayout{{512.0f, 316.0f}, {487.0f, 256.0f}, 247.0f, {597.0f, 612.0f, 627.0f}};
const RouterLayout kPortraitLayout{{384.0f, 401.0f}, {359.0f, 341.0f}, 332.0f, {469.0f, 484.0f, 499.0f}};

// Each dot: gone for `hidden` seconds, then shown for `shown`; every 0.8 s
// they vanish together and come back one by one.
struct DotBlink {
    float hidden;
    float shown;
};
// Each pair has to add up to 0.8, or the dots would drift out of step with each other.
constexpr DotBlink kDotBlinks[3] = {{0.2f, 0.6f}, {0.4f, 0.4f}, {0.6f, 0.2f}};

void blinkForever(eng::Node* dot, const DotBlink& blink) {
    // The fades last 0 s and so act as plain switches; the two delays alone give the rhythm.
    dot->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeOut::create(0.0f), eng::DelayTime::create(blink.hidden),
                              eng::FadeIn::create(0.0f), eng::DelayTime::create(blink.shown), nullptr)));
}

// Offline this router quietly falls back to the plain label. It is also the one that handles the
// tracking flag.
const RouterMode kInterstitialMode{
    "Ad is", false, false, true, &BridgeClass::showFullScreenAd, &BridgeClass::requestFullScreenAd,
};

// Offline this router keeps its ad label, warns the player and clears the stored video result.
const RouterMode kRewardedVideoMode{
    "Video Ad is", true, true, false, &BridgeClass::showRewardedVideo, &BridgeClass::requestRewardedVideo,
};

}  // namespace

// Only a reference to the mode is kept, so it must outlive the layer; the two constants above live
// as long as the program.
RouterLayer::RouterLayer(const RouterMode& mode) : mode_(mode) {}

bool RouterLayer::init() {
    if (!eng::Layer::init()) return false;

    applyNarrowScreenCorrection(this);
    createSpriteBG(this, kBackgroundPicture, designCentre(), 0, 1.0f, 1.0f);

    const RouterLayout& layout = isLandscapeDesign() ? kLandscapeLayout : kPortraitLayout;
    label = eng::Label::createWithSystemFont("", kLabelFont, kLabelFontSize, eng::Size::ZERO,
                                             eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    label->enableShadow(eng::Color4B::BLACK, kLabelShadowOffset, 0);
    label->setPosition(layout.label);
    addChild(label, 0);

    createSprite(this, kLoadingTextPicture, layout.loadingText, 0, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* dot =
            createSprite(this, kDotPicture, eng::Vec2(layout.dotX[i], layout.dotY), 0, 1.0f, 1.0f);
        blinkForever(dot, kDotBlinks[i]);
    }
    // Every scene change comes through a router, and most levels purge the
    // cache as they build. Kept through the purge, the router's pictures
    // cost the scene that leaves no full-screen decode in its last frame.
    eng::Director::getInstance()->getTextureCache()->preloadImages(
        {kBackgroundPicture, kLoadingTextPicture, kDotPicture});

    // init resets the target and the flag, so configure has to run after it; the label it writes
    // to is also created here.
    sceneId = 0;
    withAd = false;
    return true;
}

// The connection is queried only when an advertisement was asked for. Asked but offline, withAd
// ends up false in both modes, so the later steps show and preload nothing.
void RouterLayer::configure(SceneId target, bool adAsked) {
    bool connected = false;
    if (adAsked) {
        connected = BridgeClass::isConnectedToInternet();
    }
    withAd = adAsked && connected;

    if (adAsked && (connected || mode_.adLabelWithoutNetwork)) {
        label->setString(mode_.adLabel);
    } else {
        label->setString(kNoAdLabel);
    }

    if (adAsked && !connected && mode_.warnWithoutNetwork) {
        eng::MessageBox(kOfflineText, kOfflineTitle);
        // Whoever waits for this router's video must find none watched.
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        settings->setBoolForKey(kVideoCompletedKey, false);
        // Written out at once, so the cleared result is not left in memory only.
        settings->flush();
    }
    sceneId = target;
}

// The callback gets this layer back as a RouterLayer pointer, which lets each subclass run its own
// named end of loading.
void RouterLayer::startLoadingPhase(void (*endOfLoading)(RouterLayer*)) {
    runAction(eng::Sequence::create(eng::DelayTime::create(kLoadingSeconds),
                                    eng::CallFunc::create([this, endOfLoading] { endOfLoading(this); }),
                                    nullptr));
}

void RouterLayer::endLoadingPhase() {
    if (mode_.handlesTrackingFlag) {
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        if (!settings->getBoolForKey(kTrackingShownKey, false)) {
            // The flag is stored before the request goes out, so an app closed during the question
            // does not ask again at the next start.
            settings->setBoolForKey(kTrackingShownKey, true);
            settings->flush();
            BridgeClass::requestTrakingPermission();
        }
    }

    // Takes 1 s, the same as kWaitWithoutAd, so without an advertisement the label has just
    // vanished when the route step runs.
    label->runAction(eng::ScaleTo::create(kLabelShrinkSeconds, 0.0f));

    float wait = kWaitWithoutAd;
    if (withAd) {
        mode_.showAd();
        // The loading picture is hidden as soon as the advertisement has been asked for, and the
        // route step follows 0.08 s later instead of after a full second.
        for (eng::Node* child : getChildren()) child->setVisible(false);
        wait = kWaitAfterAd;
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                    eng::CallFunc::create([this] { routeStep(); }), nullptr));
}

// Runs once per router. Each early return below leaves the loading screen standing, with nothing
// scheduled to try again.
void RouterLayer::routeStep() {
    if (withAd) {
        BridgeClass::showBannerAd();
        mode_.preloadNextAd();
    }

    eng::Director* director = eng::Director::getInstance();
    if (sceneId == kSceneIdPopPushed) {
        // Checked first because a pop needs a scene beneath this one to return to.
        if (director->getSceneStack().empty()) {
            eng::logMessage(eng::LogLevel::Warn, kLogTag, "nothing was pushed under this router; it stays");
            return;
        }
        director->popScene();
        return;
    }

    const SceneRoute* route = findSceneRoute(sceneId);
    if (!route) {
        eng::logMessage(eng::LogLevel::Warn, kLogTag, "scene number %d opens no scene; the router stays",
                        sceneId);
        return;
    }
    eng::Scene* next = route->make();
    if (!next) {
        eng::logMessage(eng::LogLevel::Error, kLogTag, "%s could not be made; the router stays",
                        route->className);
        return;
    }
    director->replaceScene(eng::TransitionFade::create(kFadeSeconds, next));
}

LoadingScreen::LoadingScreen() : RouterLayer(kInterstitialMode) {}

// The layer's init has already started its 1 s timer when configure runs, so the target is set
// well before it is needed. If no layer was made, configure is skipped and the scene is returned
// as it is.
eng::Scene* LoadingScreen::createScene(int sceneId, bool withAd) {
    LoadingScreen* layer = nullptr;
    eng::Scene* scene = game::createSceneWithLayer(&layer);
    if (layer) layer->configure(sceneId, withAd);
    return scene;
}

bool LoadingScreen::init() {
    if (!RouterLayer::init()) return false;
    // The downcast holds because startLoadingPhase hands back the very object it was called on,
    // which is a LoadingScreen here.
    startLoadingPhase([](RouterLayer* self) { static_cast<LoadingScreen*>(self)->removeLoadingScreen(); });
    return true;
}

void LoadingScreen::removeLoadingScreen() { endLoadingPhase(); }

LoadingVideo::LoadingVideo() : RouterLayer(kRewardedVideoMode) {}

eng::Scene* LoadingVideo::createScene(int sceneId, bool withAd) {
    LoadingVideo* layer = nullptr;
    eng::Scene* scene = game::createSceneWithLayer(&layer);
    if (layer) layer->configure(sceneId, withAd);
    return scene;
}

// Same order as in LoadingScreen: the base must succeed first, since the end of loading uses the
// label it creates.
bool LoadingVideo::init() {
    if (!RouterLayer::init()) return false;
    startLoadingPhase([](RouterLayer* self) { static_cast<LoadingVideo*>(self)->removeLoadingVideo(); });
    return true;
}

void LoadingVideo::removeLoadingVideo() { endLoadingPhase(); }
