// The roads between scenes: every caller replaces the running scene by a
// router scene with a 1 s fade.
#pragma once

namespace eng {
class Scene;
}

constexpr float kSceneFadeSeconds = 1.0f;

// Replaces the running scene with a fade; a null scene is logged and ignored.
void replaceSceneWithFade(eng::Scene* scene, float seconds = kSceneFadeSeconds);
// Through the interstitial router.
void routeTo(int sceneId, bool withAd);
// Through the rewarded-video router.
void routeThroughVideo(int sceneId, bool withAd);
