// The bridge against a JVM host without any of the game's host methods and
// without a connectivity class: every call is skipped, no Java exception is
// left pending, and the game carries on.
#include "game/helpers/BridgeClass.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "test_bridge_jvm_support.h"

namespace {

using jvmtest::JvmFixture;

void (*const kOperations[])() = {
    &BridgeClass::showBannerAd,
    &BridgeClass::hideBannerAd,
    &BridgeClass::showFullScreenAd,
    &BridgeClass::requestFullScreenAd,
    &BridgeClass::requestRewardedVideo,
    &BridgeClass::showRewardedVideo,
    &BridgeClass::moreApps,
    &BridgeClass::rateUs,
    &BridgeClass::exitGameAdPopup,
    &BridgeClass::shareImage,
};

TEST_F(JvmFixture, MissingMethodsAreSkippedWithoutPendingExceptions) {
    for (auto operation : kOperations) {
        operation();
        EXPECT_FALSE(jvm().pendingException());
    }
    EXPECT_FALSE(BridgeClass::isConnectedToInternet());
    EXPECT_FALSE(jvm().pendingException());
    // The show still cleared the stored result although no video came.
    EXPECT_FALSE(storedBool("isVideoCompleted", true));
}

TEST_F(JvmFixture, WithoutConnectivityClassTheVideoRouterWarns) {
    LoadingVideo::createScene(21, true);
    EXPECT_FALSE(jvm().pendingException());
    ASSERT_EQ(eng::getMessageBoxRecords().size(), 1u);
    EXPECT_EQ(eng::getMessageBoxRecords()[0].title, "Whoops!");
}

TEST_F(JvmFixture, NativeEntryPointStillReachesTheGame) {
    jvm().callActivity("videoWatched");
    EXPECT_TRUE(storedBool("isVideoCompleted", false));
}

}  // namespace
