// The two routers between screens: a loading layer that shows for a second,
// optionally has the host show an advertisement, and then replaces itself by
// the scene for a scene number (or pops itself for 21). LoadingScreen is the
// interstitial router, LoadingVideo the rewarded-video router; both are one
// RouterLayer run by a table of what differs between them.
#pragma once

#include "engine/scene/Layer.h"
#include "game/helpers/Globals.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

// What tells the two routers apart.
struct RouterMode {
    const char* adLabel;         // label text when an advertisement is shown
    bool adLabelWithoutNetwork;  // the ad label stands even without a connection
    bool warnWithoutNetwork;     // "Whoops!" box and a cleared video result offline
    bool handlesTrackingFlag;    // first router of an installation asks for tracking
    void (*showAd)();            // the advertisement shown at the end of loading
    void (*preloadNextAd)();     // asked for after the advertisement
};

class RouterLayer : public eng::Layer {
public:
    bool init() override;

    SceneId getSceneId() const { return sceneId; }
    bool isWithAd() const { return withAd; }
    eng::Label* getLabel() const { return label; }

    // Seconds the loading layer shows before the loading phase ends.
    static constexpr float kLoadingSeconds = 1.0f;
    static constexpr float kWaitWithoutAd = 1.0f;
    static constexpr float kWaitAfterAd = 0.08f;
    static constexpr float kFadeSeconds = 1.0f;

protected:
    explicit RouterLayer(const RouterMode& mode);

    // Labels the router, settles withAd from the connection, stores the
    // scene number. Runs once, right after the layer is made.
    void configure(SceneId target, bool adAsked);
    // Waits out the loading phase, then runs the class's own end of it.
    void startLoadingPhase(void (*endOfLoading)(RouterLayer*));
    // The end of the loading phase: tracking flag, label shrink, the
    // advertisement, then the route step after the wait.
    void endLoadingPhase();

    eng::Label* label = nullptr;
    SceneId sceneId = 0;
    bool withAd = false;

private:
    void routeStep();

    const RouterMode& mode_;
};

class LoadingScreen : public RouterLayer {
public:
    LoadingScreen();
    static eng::Scene* createScene(int sceneId, bool withAd);
    bool init() override;
    void removeLoadingScreen();
};

class LoadingVideo : public RouterLayer {
public:
    LoadingVideo();
    static eng::Scene* createScene(int sceneId, bool withAd);
    bool init() override;
    void removeLoadingVideo();
};
