/*
 * Both routes pass the target and the ad choice to a router scene, which replaceSceneWithFade
 * wraps in a fade; if no router could be made, the running scene simply stays.
 */
#include "game/scenes/shell/Navigation.h"

#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/TransitionFade.h"
#include "game/scenes/shell/LoadingScreen.h"

void replaceSceneWithFade(eng::Scene* scene, float seconds) {
    if (!scene) {
        eng::logMessage(eng::LogLevel::Error, "navigation", "no scene to go to; staying");
        return;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(seconds, scene));
}

void routeTo(int sceneId, bool withAd) { replaceSceneWithFade(LoadingScreen::createScene(sceneId, withAd)); }

void routeThroughVideo(int sceneId, bool withAd) {
    replaceSceneWithFade(LoadingVideo::createScene(sceneId, withAd));
}
