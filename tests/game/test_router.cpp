// The two routers: labels, advertisements, timings, the tracking flag, the
// route step and numbers that open no scene; and the scene factory.
#include "engine/platform/MessageBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/SceneTable.h"
#include "game/helpers/SceneFactory.h"
#include "test_router_support.h"

namespace {

using apptest::GameFixture;
using apptest::kFrame;
using apptest::Network;

// Checks loading routers by building them, running them on a simulated clock and reading back what
// they did to the director, the host and the settings. RouterTest prepares the view and route 20;
// start() runs a router as the first scene, and pushOverBase() puts one over a plain scene so that
// a pop has somewhere to return to. Network state and stored flags have to be set before
// createScene, because a router makes its connectivity decision while it is being built. Time
// moves only through step(), so expected moments are counted in frames of 1/60 s.
constexpr const char* kWhoopsText =
    "SLOW or NO INTERNET\nPlease check your "
    "internet connection and try again...";

// A scene the table can route to in these tests.
class TargetLayer : public eng::Layer {};
eng::Scene* makeTargetScene() { return game::createSceneWithLayer<TargetLayer>(); }

// Looks for a direct child whose dynamic type is exactly layerType; a subclass would not match. A
// transition is not unwrapped here, so callers pass its incoming scene themselves.
bool runs(eng::Scene* scene, const std::type_info& layerType) {
    // A null scene gives false, so a caller's expectation fails instead of crashing the test run.
    if (!scene) return false;
    for (eng::Node* child : scene->getChildren()) {
        if (typeid(*child) == layerType) return true;
    }
    return false;
}

class RouterTest : public GameFixture {
protected:
    // The base SetUp resets the director, so the view and its design size can only be set after
    // it. Window and design size are both 1024 x 768, which lets the tests state positions
    // directly in design units.
    void SetUp() override {
        GameFixture::SetUp();
        makeDirector(1024, 768);
        eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            1024, 768, eng::ResolutionPolicy::EXACT_FIT);
        addSceneRoute({20, "TargetLayer", &makeTargetScene});
    }
    // Added routes outlive a director reset, so they are taken out by hand. Only one test adds
    // route 5, and it removes the row itself; elsewhere this second call finds nothing to remove.
    void TearDown() override {
        removeAddedSceneRoute(20);
        removeAddedSceneRoute(5);
        GameFixture::TearDown();
    }

    // Runs a router as the first scene; its actions start on the next frame.
    RouterLayer* start(eng::Scene* scene) {
        eng::Director::getInstance()->runWithScene(scene);
        step(kFrame);
        // Drops the connectivity call recorded while the router was built, so later checks see
        // only calls made by its timed steps.
        host_.clearCalls();
        return runningRouter();
    }

    // A plain scene with a router pushed over it. The router was made before
    // the base ran, so it is held over the frame that drains the pool.
    eng::Scene* pushOverBase(eng::Scene* router) {
        router->retain();
        eng::Scene* base = makeTargetScene();
        eng::Director::getInstance()->runWithScene(base);
        step(kFrame);
        eng::Director::getInstance()->pushScene(router);
        // Let go only after pushScene, so the reference taken above covers the whole gap between
        // the pool drain and the push.
        router->release();
        step(kFrame);
        host_.clearCalls();
        return base;
    }
};

// The first three fields are inputs, the last three the expected result. An advertisement is shown
// only if it was asked for and the host reports a connection; the warning box needs a video router
// that asked for one and found no connection.
struct LabelCase {
    bool video;
    bool adAsked;
    Network network;
    const char* label;
    bool withAd;
    bool whoops;
};

class RouterLabelTest : public RouterTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RouterLabelTest, LabelAndAdvertisementFollowTheConnection) {
    const LabelCase& c = GetParam();
    // Has to come before createScene: the label, the advertisement flag and the warning box are
    // all settled during construction, and this test runs no frame.
    setNetwork(c.network);
    // Starts as true so that a router clearing the flag can be told apart from one that leaves it
    // alone.
    eng::UserDefault::getInstance()->setBoolForKey("isVideoCompleted", true);
    eng::Scene* scene =
        c.video ? LoadingVideo::createScene(5, c.adAsked) : LoadingScreen::createScene(5, c.adAsked);
    RouterLayer* router = routerOf(scene);
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->getLabel()->getString(), c.label);
    EXPECT_EQ(router->isWithAd(), c.withAd);
    EXPECT_EQ(router->getSceneId(), 5);

    const auto boxes = eng::getMessageBoxRecords();
    // Fatal on a mismatch, because boxes[0] is read below.
    ASSERT_EQ(boxes.size(), c.whoops ? 1u : 0u);
    if (c.whoops) {
        EXPECT_EQ(boxes[0].title, "Whoops!");
        EXPECT_EQ(boxes[0].message, kWhoopsText);
    }
    // Only the offline video router clears the result.
    EXPECT_EQ(storedBool("isVideoCompleted", true), !c.whoops);
    // The connectivity test is made only when an advertisement is asked for.
    EXPECT_EQ(host_.getCalls().empty(), !(c.adAsked && c.network != Network::NoTestMethod));
    // Each class reference taken for the connectivity lookup must be given back, also in the cases
    // where the host has no such method.
    EXPECT_EQ(host_.getLiveClassRefs(), 0);
}

// A host without the test method counts as offline. The label differs between routers: offline,
// the interstitial one falls back to "Resources are", while the video one keeps "Video Ad is" and
// warns. In the last row no advertisement is asked for, so being offline raises no box.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterLabelTest,
    ::testing::Values(LabelCase{false, true, Network::Online, "Ad is", true, false},
                      LabelCase{false, true, Network::Offline, "Resources are", false, false},
                      LabelCase{false, true, Network::NoTestMethod, "Resources are", false, false},
                      LabelCase{false, false, Network::Online, "Resources are", false, false},
                      LabelCase{true, true, Network::Online, "Video Ad is", true, false},
                      LabelCase{true, true, Network::Offline, "Video Ad is", false, true},
                      LabelCase{true, true, Network::NoTestMethod, "Video Ad is", false, true},
                      LabelCase{true, false, Network::Offline, "Resources are", false, false}));

TEST_F(RouterTest, BuildsTheLoadingLayer) {
    RouterLayer* router = routerOf(LoadingScreen::createScene(0, false));
    ASSERT_NE(router, nullptr);
    eng::Label* label = router->getLabel();
    EXPECT_EQ(label->getPosition(), eng::Vec2(512, 316));
    EXPECT_FLOAT_EQ(label->getFontSize(), 50.0f);
    EXPECT_TRUE(label->isShadowEnabled());
    std::vector<eng::Vec2> dots;
    // Both start as false, so a missing picture fails the test just as a misplaced one does.
    bool background = false, text = false;
    for (eng::Node* child : router->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (!sprite) continue;
        if (sprite->getResourceName() == "LoadingScreen.png")
            background = sprite->getPosition() == eng::Vec2(512, 384);
        if (sprite->getResourceName() == "LoadingText.png")
            text = sprite->getPosition() == eng::Vec2(487, 256);
        if (sprite->getResourceName() == "LoadingTextDot.png") dots.push_back(sprite->getPosition());
    }
    EXPECT_TRUE(background);
    EXPECT_TRUE(text);
    // Comparing whole vectors checks the number of dots and their child order as well as the
    // 15-unit spacing.
    EXPECT_EQ(dots, (std::vector<eng::Vec2>{{597, 247}, {612, 247}, {627, 247}}));
}

// Every scene change builds a router, most often in the last frame of a
// level that purged the cache when it was built.
TEST_F(RouterTest, TheRoutersPicturesOutliveALevelsPurgeUndecoded) {
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    eng::RefPtr<eng::Scene> first(LoadingScreen::createScene(0, false));
    ASSERT_NE(routerOf(first.get()), nullptr);
    const size_t decodes = cache->getDecodeCount();
    // At least three, since the layer uses three different picture files: the background, the text
    // and the dot.
    EXPECT_GE(decodes, 3u);
    first.reset();
    cache->removeAllTextures();
    cache->removeUnusedTextures();
    ASSERT_NE(routerOf(LoadingScreen::createScene(0, false)), nullptr);
    // An unchanged count means that the second router was built after both purges without decoding
    // a single picture again.
    EXPECT_EQ(cache->getDecodeCount(), decodes);
}

TEST_F(RouterTest, DotsVanishTogetherAndReturnOneByOne) {
    RouterLayer* router = start(LoadingScreen::createScene(0, false));
    ASSERT_NE(router, nullptr);
    std::vector<eng::Node*> dots;
    for (eng::Node* child : router->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getResourceName() == "LoadingTextDot.png") dots.push_back(sprite);
    }
    ASSERT_EQ(dots.size(), 3u);
    // One expected state. The switch points lie 0.2 s apart and a cycle lasts 0.8 s, so 0.9 s
    // falls in the dark part of the second cycle, just as 0.1 s does in the first.
    struct Sample {
        double at;  // seconds since the dots started
        int shown;  // how many dots are visible
    };
    // Sampled mid-way between the switch points, over two cycles.
    const Sample samples[] = {{0.1, 0}, {0.3, 1}, {0.5, 2}, {0.7, 3}, {0.9, 0}, {1.1, 1}, {1.3, 2}, {1.5, 3}};
    double elapsed = 0.0;
    for (const Sample& s : samples) {
        // step() takes a duration, not a point in time, hence the difference. From 0.1 to 0.3 s it
        // runs 12 frames; rounding to whole frames absorbs the floating-point error.
        step(s.at - elapsed);
        elapsed = s.at;
        for (int i = 0; i < 3; ++i) {
            // Dots light up in child order: at 0.5 s two are shown, so dots 0 and 1 have opacity
            // 255 and dot 2 has 0.
            EXPECT_EQ(dots[i]->getOpacity(), i < s.shown ? 255 : 0) << "dot " << i << " at " << s.at;
        }
    }
}

TEST_F(RouterTest, WithoutAdTheLabelShrinksThenTheTableSceneFadesIn) {
    start(LoadingScreen::createScene(20, false));
    eng::Director* director = eng::Director::getInstance();
    // Runs 62 frames, just past the 1 s mark where the label begins to shrink, so its scale must
    // be slightly below 1.
    step(1.0 + 2 * kFrame);
    RouterLayer* router = runningRouter();
    ASSERT_NE(router, nullptr);
    EXPECT_LT(router->getLabel()->getScale(), 1.0f);
    EXPECT_GT(router->getLabel()->getScale(), 0.9f);
    // With the frame run by start() this makes 1 + 62 + 56 = 119 frames, just short of 2 s. The
    // four frames that follow carry the clock to 123, past the switch.
    step(1.0 - 4 * kFrame);
    EXPECT_NE(routerOf(director->getRunningScene()),
              nullptr);  // still loading just before 2 s
    step(4 * kFrame);
    auto* fade = dynamic_cast<eng::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    EXPECT_TRUE(runs(fade->getInScene(), typeid(TargetLayer)));
    // 66 frames outlast the 1 s fade, after which the target scene itself is running rather than
    // the transition.
    step(1.1);
    EXPECT_TRUE(runs(director->getRunningScene(), typeid(TargetLayer)));
    EXPECT_EQ(countCalls("showBannerAd"), 0);
}

TEST_F(RouterTest, InterstitialRouterOfflineShowsNoAdAndAsksForNoBanner) {
    setNetwork(Network::Offline);
    RouterLayer* router = start(LoadingScreen::createScene(20, true));
    EXPECT_EQ(router->getLabel()->getString(), "Resources are");
    // Stops just after the route step at 2 s: without a connection this router keeps the timing of
    // one that was asked for no advertisement.
    step(2.0 + 3 * kFrame);
    EXPECT_EQ(countCalls("ShowFullScreenAd"), 0);
    EXPECT_EQ(countCalls("showBannerAd"), 0);
    EXPECT_EQ(countCalls("requestFullScreenAd"), 0);
    step(1.1);
    EXPECT_TRUE(runs(eng::Director::getInstance()->getRunningScene(), typeid(TargetLayer)));
}

TEST_F(RouterTest, InterstitialRouterOnlineShowsTheAdThenBannerAndPreload) {
    RouterLayer* router = start(LoadingScreen::createScene(20, true));
    step(1.0 + 2 * kFrame);
    // Compared with the absolute game clock, since the router is the first scene run. The
    // tolerance covers the starting frame and rounding to whole frames.
    EXPECT_NEAR(firstCallTime("ShowFullScreenAd"), 1.0, 2.5 * kFrame);
    for (eng::Node* child : router->getChildren()) EXPECT_FALSE(child->isVisible());
    step(0.1);
    EXPECT_EQ(hostCallNames(),
              (std::vector<std::string>{"ShowFullScreenAd", "showBannerAd", "requestFullScreenAd"}));
    // 80 ms is 4.8 frames, so the banner comes on a frame boundary near it; one and a half frames
    // of slack allow for that.
    EXPECT_NEAR(firstCallTime("showBannerAd") - firstCallTime("ShowFullScreenAd"), 0.08, 1.5 * kFrame);
    EXPECT_NE(dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(RouterTest, VideoRouterOnlineRequestsTheVideoAndPopsAfterEightyMilliseconds) {
    eng::UserDefault::getInstance()->setBoolForKey("isVideoCompleted", true);
    eng::Scene* router = LoadingVideo::createScene(21, true);
    eng::Scene* base = pushOverBase(router);
    eng::Director* director = eng::Director::getInstance();
    // The base scene and the push have already used up frames, so the times below are measured
    // from here and not from zero.
    const double started = now();

    step(1.0 + 2 * kFrame);
    EXPECT_NEAR(firstCallTime("ShowRewardedVideo") - started, 1.0, 2.5 * kFrame);
    EXPECT_FALSE(storedBool("isVideoCompleted", true));  // cleared before the video
    for (eng::Node* child : routerOf(router)->getChildren()) EXPECT_FALSE(child->isVisible());
    // The advertisement has been requested but the pop comes 80 ms later, so the router is still
    // on top.
    EXPECT_EQ(director->getRunningScene(), router);

    // Six frames cover the 80 ms wait. The router has been popped by then, so its pointer is not
    // used below.
    step(0.1);
    EXPECT_NEAR(firstCallTime("showBannerAd") - started, 1.08, 3 * kFrame);
    EXPECT_EQ(director->getRunningScene(), base);
    EXPECT_EQ(hostCallNames(),
              (std::vector<std::string>{"ShowRewardedVideo", "showBannerAd", "requestRewardedVideo"}));
    EXPECT_TRUE(eng::getMessageBoxRecords().empty());
}

TEST_F(RouterTest, VideoRouterOfflineWarnsAtOnceAndPopsAtTwoSeconds) {
    setNetwork(Network::Offline);
    eng::UserDefault::getInstance()->setBoolForKey("isVideoCompleted", true);
    eng::Scene* router = LoadingVideo::createScene(21, true);
    // The warning appears during createScene, before the router is run or pushed.
    ASSERT_EQ(eng::getMessageBoxRecords().size(), 1u);
    EXPECT_EQ(eng::getMessageBoxRecords()[0].title, "Whoops!");
    EXPECT_FALSE(storedBool("isVideoCompleted", true));
    eng::Scene* base = pushOverBase(router);
    eng::Director* director = eng::Director::getInstance();

    step(1.5);
    EXPECT_EQ(director->getRunningScene(), router);
    // Shrinking starts at 1 s, so half a second later the label is well below full size.
    EXPECT_LT(routerOf(router)->getLabel()->getScale(), 0.6f);
    step(0.4);
    EXPECT_EQ(director->getRunningScene(), router);
    // 90 and 24 frames have passed, about 1.9 s; these 8 reach 122 and cross the 2 s mark where
    // the pop happens.
    step(0.1 + 2 * kFrame);
    EXPECT_EQ(director->getRunningScene(), base);
    EXPECT_TRUE(host_.getCalls().empty());  // no video, no banner, no preload
}

TEST_F(RouterTest, TrackingFlagIsSetOnceByTheFirstInterstitialRouter) {
    // The video router never touches it.
    start(LoadingVideo::createScene(19, false));
    step(1.1);
    // Tests for the key itself, because reading a default of false could not tell an untouched
    // flag from one written as false.
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey("isTrakingPermissionShown"));
    // A new director is needed because start() runs its router as the first scene.
    eng::Director::reset();
    makeDirector(1024, 768);

    // The start-up router sets it although it shows no advertisement.
    start(LoadingScreen::createScene(0, false));
    step(0.9);
    // Together with the check after the next step this places the write between 0.9 and 1.1 s
    // after the start.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("isTrakingPermissionShown", false));
    step(0.2);
    EXPECT_TRUE(storedBool("isTrakingPermissionShown", false));

    // Later routers find it set and leave the file alone.
    const auto writesBefore = eng::FileUtils::getInstance()->getFilesWritten().size();
    // At about 1.1 s the first router has not reached its route step at 2 s, so it is replaced
    // before it can open anything.
    eng::Director::getInstance()->replaceScene(LoadingScreen::createScene(19, false));
    step(1.2);
    EXPECT_EQ(eng::FileUtils::getInstance()->getFilesWritten().size(), writesBefore);
    EXPECT_TRUE(storedBool("isTrakingPermissionShown", false));
}

struct UnknownCase {
    SceneId id;
    bool withAd;
};

class UnknownSceneTest : public RouterTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownSceneTest, NumberWithoutSceneIsLoggedAndTheRouterStays) {
    const UnknownCase& c = GetParam();
    eng::Scene* scene = LoadingScreen::createScene(c.id, c.withAd);
    start(scene);
    // Long enough for both paths: the route step comes at about 1.08 s after an advertisement and
    // at 2 s without one.
    step(3.0);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(logged("scene number " + std::to_string(c.id) + " opens no scene"));
    // The advertisement hides the router's children and a failed route step does not bring them
    // back, so they stay visible only without one.
    for (eng::Node* child : routerOf(scene)->getChildren()) EXPECT_EQ(child->isVisible(), !c.withAd);
    // After an advertisement the banner and the preload still come.
    EXPECT_EQ(countCalls("showBannerAd"), c.withAd ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Numbers, UnknownSceneTest,
                         ::testing::Values(UnknownCase{19, false}, UnknownCase{99, true},
                                           UnknownCase{-3, false}, UnknownCase{22, false}));

TEST_F(RouterTest, HiddenTableRowBehavesAsAnAbsentNumber) {
    // A row with a null creator must be treated as if the number were not in the table.
    addSceneRoute({5, "nothing", nullptr});
    EXPECT_EQ(findSceneRoute(5), nullptr);
    removeAddedSceneRoute(5);
    EXPECT_EQ(findSceneRoute(kSceneIdPopPushed), nullptr);  // 21 is no scene
    ASSERT_NE(findSceneRoute(20), nullptr);
    EXPECT_STREQ(findSceneRoute(20)->className, "TargetLayer");
}

// The router runs as the only scene, without pushOverBase(), so the pop at 2 s has nothing beneath
// it to return to.
TEST_F(RouterTest, PopWithNothingPushedIsLoggedAndTheRouterStays) {
    eng::Scene* scene = LoadingVideo::createScene(21, false);
    start(scene);
    step(2.2);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(logged("nothing was pushed"));
}

// ---- the scene factory ----

class FailingLayer : public eng::Layer {
public:
    FailingLayer() { ++constructed; }
    ~FailingLayer() override { ++destroyed; }
    // Refusing to initialise sends the factory down its failure path.
    bool init() override { return false; }
    static int constructed;
    static int destroyed;
};
// Nothing resets these counters. The expected counts of 1 hold because a single test makes this
// layer, once; another user would have to compare differences.
int FailingLayer::constructed = 0;
int FailingLayer::destroyed = 0;

TEST_F(RouterTest, FailedLayerIsDeletedAndTheSceneComesBackEmpty) {
    // A non-null marker that is never dereferenced: it shows that the factory itself writes null
    // on failure and does not merely leave the pointer alone.
    FailingLayer* made = reinterpret_cast<FailingLayer*>(1);
    eng::Scene* scene = game::createSceneWithLayer(&made);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(FailingLayer::constructed, 1);
    // The pool has not been drained here, so the failed layer must have been deleted at once and
    // not left for the end of the frame.
    EXPECT_EQ(FailingLayer::destroyed, 1);
    EXPECT_TRUE(logged("failed to initialise"));
}

TEST_F(RouterTest, LayerIsAutoreleasedAndOwnedByTheScene) {
    TargetLayer* made = nullptr;
    eng::Scene* scene = game::createSceneWithLayer(&made);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], made);
    // Owned by the scene alone once the frame's pool is drained.
    scene->retain();
    eng::AutoreleasePool::get().drain();
    // The one reference left is the scene's own. A count of 2 would mean that the factory kept a
    // reference of its own, and the layer would outlive its scene.
    EXPECT_EQ(made->getReferenceCount(), 1u);
    // Balances the retain above; neither the scene nor the layer may be used after this.
    scene->release();
}

}  // namespace
