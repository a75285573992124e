// The host bridge on a recording host: every host call by name and
// signature, missing methods, the rewarded-video result, the native entry
// points, the back key and the screenshot share.
#include <cstring>
#include <fstream>

#include "game/SceneTable.h"
#include "game/helpers/BridgeClass.h"
#include "test_router_support.h"

namespace {

using apptest::GameFixture;
using apptest::kFrame;

// One row ties a bridge function without arguments to the host method name and JVM signature it
// must look up. The same rows drive the test with the methods present and the one with them
// missing.
struct BridgeCall {
    void (*operation)();
    const char* method;
    const char* signature;
};

// Names are compared exactly, so the capital S in ShowFullScreenAd and ShowRewardedVideo matters.
// "()V" takes nothing and returns nothing; shareImage alone passes a string.
const BridgeCall kBridgeCalls[] = {
    {&BridgeClass::showBannerAd, "showBannerAd", "()V"},
    {&BridgeClass::hideBannerAd, "hideBannerAd", "()V"},
    {&BridgeClass::showFullScreenAd, "ShowFullScreenAd", "()V"},
    {&BridgeClass::requestFullScreenAd, "requestFullScreenAd", "()V"},
    {&BridgeClass::requestRewardedVideo, "requestRewardedVideo", "()V"},
    {&BridgeClass::showRewardedVideo, "ShowRewardedVideo", "()V"},
    {&BridgeClass::moreApps, "moreApps", "()V"},
    {&BridgeClass::rateUs, "rateUs", "()V"},
    {&BridgeClass::exitGameAdPopup, "exitGameAdPopup", "()V"},
    {&BridgeClass::shareImage, "shareImage", "(Ljava/lang/String;)V"},
};

class BridgeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Only a director and its view are made here, with no scene running, so the design size is
        // set by hand.
        makeDirector(1024, 768);
        eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            1024, 768, eng::ResolutionPolicy::EXACT_FIT);
    }
};

TEST_F(BridgeTest, EachOperationCallsItsHostMethodOnceAndFreesTheClass) {
    for (const BridgeCall& call : kBridgeCalls) {
        // Cleared for every row, so the count of one below belongs to this operation alone.
        host_.clearCalls();
        call.operation();
        const auto calls = host_.getCalls();
        // Stops the test before calls[0] is read from an empty list.
        ASSERT_EQ(calls.size(), 1u) << call.method;
        EXPECT_EQ(calls[0].classPath, AppActivityClassName);
        EXPECT_EQ(calls[0].methodName, call.method);
        EXPECT_EQ(calls[0].signature, call.signature);
        // Zero live references means the class looked up for the call was released again, on this
        // row and on those before it.
        EXPECT_EQ(host_.getLiveClassRefs(), 0) << call.method;
    }
}

TEST_F(BridgeTest, MissingMethodsAreSkipped) {
    for (const apptest::HostMethodRow& row : apptest::kActivityMethods) {
        // Asserting the result catches a row of kActivityMethods that no longer matches what the
        // fixture registered; otherwise a method could stay callable unnoticed.
        ASSERT_TRUE(host_.unregister(AppActivityClassName, row.name, row.signature));
    }
    // A method of the right name but another signature does not count.
    host_.registerStaticVoid(AppActivityClassName, "shareImage", "()V", nullptr);
    for (const BridgeCall& call : kBridgeCalls) call.operation();
    EXPECT_TRUE(host_.getCalls().empty());
    EXPECT_EQ(host_.getLiveClassRefs(), 0);
    // The share still writes its file.
    EXPECT_TRUE(std::filesystem::exists(dataPath("imageNameToSave.png")));
}

// No connection and a missing test method must both read as not connected. The call count is
// checked after the first query, before the later ones can add to the list.
TEST_F(BridgeTest, ConnectivityTestAsksTheConnectivityClass) {
    EXPECT_TRUE(BridgeClass::isConnectedToInternet());
    ASSERT_EQ(host_.getCalls().size(), 1u);
    EXPECT_EQ(host_.getCalls()[0].classPath, ConnectivityClassName);
    EXPECT_EQ(host_.getCalls()[0].signature, "()Z");
    setNetwork(apptest::Network::Offline);
    EXPECT_FALSE(BridgeClass::isConnectedToInternet());
    setNetwork(apptest::Network::NoTestMethod);
    EXPECT_FALSE(BridgeClass::isConnectedToInternet());
    EXPECT_EQ(host_.getLiveClassRefs(), 0);
}

TEST_F(BridgeTest, RewardedVideoResultCrossesInTheStoredSettings) {
    EXPECT_FALSE(BridgeClass::checkRewardedVideoCompleted());  // absent

    // Watched while no video is shown: stored and flushed all the same.
    game::nativeRewardedVideoCompleted();
    // The default is the opposite of the expected value, so a key that was never stored fails the
    // check.
    EXPECT_TRUE(storedBool("isVideoCompleted", false));
    EXPECT_TRUE(BridgeClass::checkRewardedVideoCompleted());

    // Asking for a video clears the result before the host sees the call.
    bool storedWhenCalled = true;
    host_.registerStaticVoid(AppActivityClassName, "ShowRewardedVideo", "()V", [&](const std::string*) {
        // The default is true here, so only a stored false passes. Clearing has to come before the
        // host call: done afterwards, it could wipe a result the host reports during the call.
        storedWhenCalled = storedBool("isVideoCompleted", true);
    });
    BridgeClass::showRewardedVideo();
    EXPECT_FALSE(storedWhenCalled);
    EXPECT_FALSE(BridgeClass::checkRewardedVideoCompleted());
}

TEST_F(BridgeTest, ScaleMyViewChangesNothing) {
    const auto globalsBefore = game::reportGlobals();
    // Only the number of settings is compared, so this notices an added or removed key but not a
    // changed value.
    const auto settingsBefore = eng::UserDefault::getInstance()->entries().size();
    game::nativeScaleMyView();
    EXPECT_EQ(game::reportGlobals(), globalsBefore);
    EXPECT_EQ(eng::UserDefault::getInstance()->entries().size(), settingsBefore);
    EXPECT_TRUE(host_.getCalls().empty());
    EXPECT_TRUE(eng::FileUtils::getInstance()->getFilesWritten().empty());
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(BridgeTest, TrackingPermissionDoesNothing) {
    BridgeClass::requestTrakingPermission();
    EXPECT_TRUE(host_.getCalls().empty());
    EXPECT_TRUE(eng::FileUtils::getInstance()->getFilesWritten().empty());
}

// ---- the back key ----

struct BackKeyCase {
    // The mode goes into keyBackPopupAction before the key is sent. When ends is true the test
    // returns early, so target and withAd are not read and their values in that row mean nothing.
    int mode;
    bool ends;
    SceneId target;
    bool withAd;
};

class BackKeyTest : public GameFixture, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, ActsByTheBackKeyMode) {
    const BackKeyCase& c = GetParam();
    launch(1024, 768);
    step(0.5);
    eng::Director* director = eng::Director::getInstance();
    // Kept only to compare addresses later, to show that the fade brings in a different scene.
    eng::Scene* before = director->getRunningScene();
    keyBackPopupAction = c.mode;
    game::nativeBackKey();
    EXPECT_EQ(director->isEnded(), c.ends);
    EXPECT_TRUE(eng::getMessageBoxRecords().empty());
    EXPECT_EQ(countCalls("exitGameAdPopup"),
              0);  // the exit pop-up is the main screen's own
    // One frame lets the director put the new transition on the stage. The fade lasts a second, so
    // it is still the running scene when it is inspected below.
    step(kFrame);
    if (c.ends) return;
    auto* fade = dynamic_cast<eng::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(fade->getInScene(), before);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    RouterLayer* router = routerOf(fade);
    ASSERT_NE(dynamic_cast<LoadingScreen*>(router), nullptr);
    // The incoming scene is a loading screen, not the target itself; its router carries the
    // target's id and whether an ad goes with it. The test checks that request and does not wait
    // for the target to appear.
    EXPECT_EQ(router->getSceneId(), c.target);
    EXPECT_EQ(router->isWithAd(), c.withAd);
}

// Mode -1 ends the game and 0 goes to the main screen without an ad. Modes 10 and 7 are both
// expected to reach the level map with one.
INSTANTIATE_TEST_SUITE_P(Modes, BackKeyTest,
                         ::testing::Values(BackKeyCase{-1, true, 0, false},
                                           BackKeyCase{0, false, kSceneIdMainScreen, false},
                                           BackKeyCase{10, false, kSceneIdLevelMap, true},
                                           BackKeyCase{7, false, kSceneIdLevelMap, true}));

// ---- the screenshot share ----

struct PngSize {
    bool valid = false;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Reads just the first 24 bytes: the 8 byte signature, the chunk length, "IHDR", then width at 16
// and height at 20. A missing or shorter file fails the read and gives valid = false with zero
// sizes. The picture data itself is not checked.
PngSize readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    PngSize size;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return size;
    auto be32 = [&](int at) {
        // PNG stores numbers high byte first: 00 00 04 00 is 4 << 8 = 1024. The casts come before
        // the shifts so that a high byte is not shifted into the sign of an int.
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    size.valid = true;
    size.width = be32(16);
    size.height = be32(20);
    return size;
}

// The window's size goes in and the expected picture size comes out; the two differ because the
// picture follows the design size.
struct ShareCase {
    float windowW, windowH;
    uint32_t pictureW, pictureH;
};

class ShareTest : public GameFixture, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareTest, SavesADesignSizedPngAndPassesTheBareName) {
    const ShareCase& c = GetParam();
    launch(c.windowW, c.windowH);
    step(0.2);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // An unusual scale makes the restore visible: a share that left the scene at 1, or at a scale
    // of its own, would fail the check below.
    scene->setScaleY(0.6f);

    BridgeClass::shareImage();

    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.6f);  // put back after drawing
    const std::string path = dataPath("imageNameToSave.png");
    const PngSize png = readPngSize(path);
    ASSERT_TRUE(png.valid) << path;
    EXPECT_EQ(png.width, c.pictureW);
    EXPECT_EQ(png.height, c.pictureH);
    const auto calls = host_.getCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].methodName, "shareImage");
    // The argument is optional, so it is checked before it is dereferenced. It must be the file
    // name alone, although the file lies in the data directory.
    ASSERT_TRUE(calls[0].argument.has_value());
    EXPECT_EQ(*calls[0].argument, "imageNameToSave.png");
}

// A landscape and a portrait window, each 16:9, must give a 4:3 picture turned the same way, so
// neither the window's size nor its shape leaks into the file.
INSTANTIATE_TEST_SUITE_P(Designs, ShareTest,
                         ::testing::Values(ShareCase{1920, 1080, 1024, 768},
                                           ShareCase{1080, 1920, 768, 1024}));

}  // namespace
