/*
 * Passes the game's requests to static methods of the host through JNI. Most calls go through
 * callHostVoid, which looks the method up each time and returns quietly when it is absent. Two do
 * more: a rewarded video resets its stored result first, and sharing renders and saves a picture
 * before the host is told. The connectivity test asks a different host class and is the one call
 * that returns an answer from the host directly.
 */
#include "game/helpers/BridgeClass.h"

#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SpriteHelpers.h"

namespace {

// The signature is in JNI form: "()V" takes nothing and returns nothing, "(Ljava/lang/String;)V"
// takes one string, "()Z" returns a boolean. Name and signature must both match or the lookup
// fails.
struct HostMethod {
    const char* name;
    const char* signature;
};

// The host activity's static methods, exactly as the host declares them.
constexpr HostMethod kShowBannerAd{"showBannerAd", "()V"};
constexpr HostMethod kHideBannerAd{"hideBannerAd", "()V"};
constexpr HostMethod kShowFullScreenAd{"ShowFullScreenAd", "()V"};
constexpr HostMethod kRequestFullScreenAd{"requestFullScreenAd", "()V"};
constexpr HostMethod kRequestRewardedVideo{"requestRewardedVideo", "()V"};
constexpr HostMethod kShowRewardedVideo{"ShowRewardedVideo", "()V"};
constexpr HostMethod kMoreApps{"moreApps", "()V"};
constexpr HostMethod kRateUs{"rateUs", "()V"};
constexpr HostMethod kExitGameAdPopup{"exitGameAdPopup", "()V"};
constexpr HostMethod kShareImage{"shareImage", "(Ljava/lang/String;)V"};
// On the connectivity class, not the activity.
constexpr HostMethod kIsConnectedToInternet{"isConnectedToInternet", "()Z"};

constexpr const char* kVideoCompletedKey = "isVideoCompleted";
constexpr const char* kLogTag = "bridge";

// The share picture is always the full design area.
constexpr int kLandscapeShareWidth = 1024;
constexpr int kLandscapeShareHeight = 768;

// After a successful lookup info holds a local reference, which is deleted once the call is done
// so that repeated calls don't pile them up. A failed lookup returns before that, with nothing
// called.
void callHostVoid(const HostMethod& method) {
    eng::HostMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, AppActivityClassName, method.name, method.signature)) {
        return;
    }
    eng::JniHelper::callStaticVoidMethod(info);
    eng::JniHelper::deleteLocalRef(info);
}

void callHostVoid(const HostMethod& method, const std::string& argument) {
    eng::HostMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, AppActivityClassName, method.name, method.signature)) {
        return;
    }
    eng::JniHelper::callStaticVoidMethod(info, argument);
    eng::JniHelper::deleteLocalRef(info);
}

// The flag is flushed with each change, so the stored file and the value in memory agree before
// control goes on to the host.
void storeVideoCompleted(bool completed) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setBoolForKey(kVideoCompletedKey, completed);
    settings->flush();
}

}  // namespace

void BridgeClass::showBannerAd() { callHostVoid(kShowBannerAd); }
void BridgeClass::hideBannerAd() { callHostVoid(kHideBannerAd); }
void BridgeClass::showFullScreenAd() { callHostVoid(kShowFullScreenAd); }
void BridgeClass::requestFullScreenAd() { callHostVoid(kRequestFullScreenAd); }
void BridgeClass::requestRewardedVideo() { callHostVoid(kRequestRewardedVideo); }

void BridgeClass::showRewardedVideo() {
    // The order matters: cleared after the call, the flag could wipe out a completion that had
    // already been stored.
    storeVideoCompleted(false);
    callHostVoid(kShowRewardedVideo);
}

void BridgeClass::moreApps() { callHostVoid(kMoreApps); }
void BridgeClass::rateUs() { callHostVoid(kRateUs); }
void BridgeClass::exitGameAdPopup() { callHostVoid(kExitGameAdPopup); }

// The sides swap with the design: 1024x768 in landscape, 768x1024 in portrait. The scene is drawn
// into a texture of that size, so the size of the window doesn't set the size of the picture.
void BridgeClass::shareImage() {
    const bool landscape = isLandscapeDesign();
    const int width = landscape ? kLandscapeShareWidth : kLandscapeShareHeight;
    const int height = landscape ? kLandscapeShareHeight : kLandscapeShareWidth;

    eng::RenderTexture* picture = eng::RenderTexture::create(width, height);
    picture->setPosition(designCentre());

    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (scene) {
        // A scene may be squeezed vertically for a narrow portrait window;
        // the shared picture shows it unsqueezed.
        const float sceneScaleY = scene->getScaleY();
        // The director flushes its queue inside every frame, so nothing is
        // pending here; the texture flushes its own drawing in end().
        scene->setScaleY(1.0f);
        picture->begin();
        picture->drawNode(scene);
        picture->end();
        // The scale was changed on the live scene, so it is put back before the next frame is
        // drawn.
        scene->setScaleY(sceneScaleY);
    } else {
        eng::logMessage(eng::LogLevel::Warn, kLogTag, "share: no running scene, the picture stays empty");
    }

    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kShareFileName;
    // A failed save is only logged; the host is still called below.
    if (!picture->saveToFile(path)) {
        eng::logMessage(eng::LogLevel::Error, kLogTag, "share: could not save %s", path.c_str());
    }
    // Only the bare name is passed, so the host has to look in the writable directory itself.
    callHostVoid(kShareImage, kShareFileName);
}

// Reading doesn't clear the flag: it stays true until the next showRewardedVideo, so asking twice
// gives the same answer.
bool BridgeClass::checkRewardedVideoCompleted() {
    return eng::UserDefault::getInstance()->getBoolForKey(kVideoCompletedKey, false);
}

void BridgeClass::setRewardedVideoCompleted() { storeVideoCompleted(true); }

void BridgeClass::requestTrakingPermission() {}

// Looks in ConnectivityClassName rather than the activity, which is why it can't use callHostVoid.
bool BridgeClass::isConnectedToInternet() {
    eng::HostMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, ConnectivityClassName, kIsConnectedToInternet.name,
                                             kIsConnectedToInternet.signature)) {
        eng::logMessage(eng::LogLevel::Info, kLogTag, "no connectivity test on the host: counted as offline");
        return false;
    }
    // The answer is copied into a bool first, so the reference can be deleted before returning.
    const bool connected = eng::JniHelper::callStaticBooleanMethod(info);
    eng::JniHelper::deleteLocalRef(info);
    return connected;
}
