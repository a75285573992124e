#include "game/startup/AppEntry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/platform/Audio.h"
#include "engine/platform/JniStartup.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/TransitionFade.h"
#include "game/SceneTable.h"
#include "game/helpers/BridgeClass.h"
#include "game/helpers/Globals.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/startup/AppDelegate.h"

namespace {

constexpr const char* kLogTag = "main";
constexpr float kBackKeyFadeSeconds = 1.0f;

// Back-key modes.
constexpr int kBackKeyMainScreen = -1;
constexpr int kBackKeyLevelMap = 0;

std::unique_ptr<AppDelegate>& applicationHolder() {
    static std::unique_ptr<AppDelegate> holder;
    return holder;
}

int& startSceneValue() {
    static int sceneId = kSceneIdMainScreen;
    return sceneId;
}

void emptyHolderAtExit() {
    if (!applicationHolder()) return;
    applicationHolder().reset();
    eng::logMessage(eng::LogLevel::Info, kLogTag, "exit: application object deleted, audio engine ended");
}

// Registered while the library loads. The audio engine's own holder is made
// first, so it is still alive when this handler deletes the application
// object (which ends the audio engine) at exit.
struct ExitHandlerRegistration {
    ExitHandlerRegistration() {
        applicationHolder();
        eng::AudioEngine::getInstance();
        std::atexit(emptyHolderAtExit);
    }
};
const ExitHandlerRegistration exitHandlerRegistration;

std::string boolText(bool v) { return v ? "true" : "false"; }

std::string floatText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

void replaceWithRouter(SceneId target, bool withAd) {
    eng::Scene* router = LoadingScreen::createScene(target, withAd);
    if (!router) {
        eng::logMessage(eng::LogLevel::Error, kLogTag, "back key: no router scene for %d", target);
        return;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kBackKeyFadeSeconds, router));
}

}  // namespace

namespace game {

void appEntry() {
    eng::logMessage(eng::LogLevel::Debug, kLogTag, "appEntry: creating the application object");
    // The new object is made before the older one (if any) is deleted.
    applicationHolder() = std::make_unique<AppDelegate>();
}

eng::Application* currentApplication() { return applicationHolder().get(); }

void destroyApplication() { applicationHolder().reset(); }

void nativeRewardedVideoCompleted() { BridgeClass::setRewardedVideoCompleted(); }

void nativeBackKey() {
    // A scene covered by a pushed router (a rewarded video asked for over a
    // level) waits below it to run again; replacing the router would leave
    // that scene stacked for good, paused, with its video check never run.
    // The router pops back by itself within two seconds, and the key then
    // works on the level as usual.
    if (keyBackPopupAction != kBackKeyMainScreen && !eng::Director::getInstance()->getSceneStack().empty()) {
        eng::logMessage(eng::LogLevel::Info, kLogTag, "back key while a router covers the level: ignored");
        return;
    }
    switch (keyBackPopupAction) {
        case kBackKeyMainScreen:
            eng::logMessage(eng::LogLevel::Info, kLogTag, "back key on the main screen: ending the game");
            eng::Director::getInstance()->end();
            break;
        case kBackKeyLevelMap:
            replaceWithRouter(kSceneIdMainScreen, false);
            break;
        default:
            // While a level is played the back key leaves it for the level
            // map, behind an advertisement, like the level's Menu button.
            replaceWithRouter(kSceneIdLevelMap, true);
            break;
    }
}

void nativeScaleMyView() {}

void setStartScene(int sceneId) { startSceneValue() = sceneId; }

int startScene() { return startSceneValue(); }

std::vector<std::pair<std::string, std::string>> reportGlobals() {
    return {
        {"isPhone", boolText(isPhone)},
        {"phoneScale", floatText(phoneScale)},
        {"phonePosChange", floatText(phonePosChange)},
        {"Music", std::to_string(Music)},
        {"SFX", std::to_string(SFX)},
        {"keyBackPopupAction", std::to_string(keyBackPopupAction)},
        {"whichLevel", std::to_string(whichLevel)},
        {"isDriveOn", boolText(isDriveOn)},
        {"Girl_Dress", std::to_string(Girl_Dress)},
        {"Girl_EarRing", std::to_string(Girl_EarRing)},
        {"Girl_Bracelet", std::to_string(Girl_Bracelet)},
        {"Girl_Necklace", std::to_string(Girl_Necklace)},
        {"Girl_Shoes", std::to_string(Girl_Shoes)},
        {"Girl_HairBand", std::to_string(Girl_HairBand)},
        {"Girl_Glass", std::to_string(Girl_Glass)},
        {"Daddy_Hair", std::to_string(Daddy_Hair)},
        {"Daddy_Dress", std::to_string(Daddy_Dress)},
        {"Daddy_Shoes", std::to_string(Daddy_Shoes)},
        {"Daddy_Glass", std::to_string(Daddy_Glass)},
        {"Daddy_Shirt", std::to_string(Daddy_Shirt)},
        {"Car_Color", std::to_string(Car_Color)},
        {"Car_Sit", std::to_string(Car_Sit)},
        {"Car_Glass", std::to_string(Car_Glass)},
        {"Car_Stiker", std::to_string(Car_Stiker)},
        {"Car_Tyer", std::to_string(Car_Tyer)},
        {"AppActivityClassName", AppActivityClassName},
    };
}

void resetGlobals() {
    isPhone = false;
    phoneScale = 1.0f;
    phonePosChange = 0.0f;
    Music = 1;
    SFX = 0;
    keyBackPopupAction = -1;
    whichLevel = 1;
    isDriveOn = false;
    Girl_Dress = Girl_EarRing = Girl_Bracelet = Girl_Necklace = Girl_Shoes = Girl_HairBand = Girl_Glass = 0;
    Daddy_Hair = Daddy_Dress = Daddy_Shoes = Daddy_Glass = Daddy_Shirt = 0;
    Car_Color = Car_Sit = Car_Glass = Car_Stiker = Car_Tyer = 0;
}

}  // namespace game

// The engine's start-up glue on a JVM host calls this once, from JNI_OnLoad.
void eng::applicationEntry() { game::appEntry(); }
