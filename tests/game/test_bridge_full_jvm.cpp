// The bridge against a JVM host that offers every method: each operation
// reaches Java by name and signature, and Java's calls of the native entry
// points reach the game.
#include "game/app/BridgeClass.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "test_bridge_jvm_support.h"

namespace {

using jvmtest::JvmFixture;

struct JavaCall {
    void (*operation)();
    const char* noted;
};

const JavaCall kJavaCalls[] = {
    {&BridgeClass::showBannerAd, "showBannerAd"},
    {&BridgeClass::hideBannerAd, "hideBannerAd"},
    {&BridgeClass::showFullScreenAd, "ShowFullScreenAd"},
    {&BridgeClass::requestFullScreenAd, "requestFullScreenAd"},
    {&BridgeClass::requestRewardedVideo, "requestRewardedVideo"},
    {&BridgeClass::showRewardedVideo, "ShowRewardedVideo"},
    {&BridgeClass::moreApps, "moreApps"},
    {&BridgeClass::rateUs, "rateUs"},
    {&BridgeClass::exitGameAdPopup, "exitGameAdPopup"},
    {&BridgeClass::shareImage, "shareImage(imageNameToSave.png)"},
};

TEST_F(JvmFixture, EveryBridgeOperationReachesJava) {
    for (const JavaCall& call : kJavaCalls) {
        call.operation();
        EXPECT_FALSE(jvm().pendingException()) << call.noted;
        EXPECT_EQ(jvm().takeCalls(), std::vector<std::string>{call.noted});
    }
}

TEST_F(JvmFixture, ConnectivityTestAsksJava) {
    jclass c = jvm().env()->FindClass(ConnectivityClassName);
    ASSERT_NE(c, nullptr);
    jmethodID set = jvm().env()->GetStaticMethodID(c, "setConnected", "(Z)V");
    jmethodID asked = jvm().env()->GetStaticMethodID(c, "questionsAsked", "()I");
    const jint before = jvm().env()->CallStaticIntMethod(c, asked);

    jvm().env()->CallStaticVoidMethod(c, set, JNI_TRUE);
    EXPECT_TRUE(BridgeClass::isConnectedToInternet());
    jvm().env()->CallStaticVoidMethod(c, set, JNI_FALSE);
    EXPECT_FALSE(BridgeClass::isConnectedToInternet());
    // Offline, the video router warns and clears the result.
    LoadingVideo::createScene(21, true);
    EXPECT_EQ(eng::getMessageBoxRecords().size(), 1u);
    jvm().env()->CallStaticVoidMethod(c, set, JNI_TRUE);

    EXPECT_EQ(jvm().env()->CallStaticIntMethod(c, asked) - before, 3);
    EXPECT_FALSE(jvm().pendingException());
    jvm().env()->DeleteLocalRef(c);
}

TEST_F(JvmFixture, JavaCallsTheNativeEntryPoints) {
    // The rewarded video was watched.
    EXPECT_FALSE(storedBool("isVideoCompleted", false));
    jvm().callActivity("videoWatched");
    EXPECT_TRUE(storedBool("isVideoCompleted", false));

    // A resize changes nothing.
    const auto globals = game::reportGlobals();
    jvm().callActivity("viewResized");
    EXPECT_EQ(game::reportGlobals(), globals);
    EXPECT_TRUE(jvm().takeCalls().empty());

    // The back key on the main screen ends the director.
    keyBackPopupAction = -1;
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    jvm().callActivity("backPressed");
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

}  // namespace
