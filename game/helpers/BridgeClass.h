// Everything the game asks of the host activity. Each call looks up a static
// method of the host class by name and JNI signature and calls it when it is
// there; a missing method is skipped and the game goes on as if it had been
// called. The rewarded-video result crosses over in the stored settings.
#pragma once

class BridgeClass {
public:
    BridgeClass() = delete;

    static void showBannerAd();
    static void hideBannerAd();
    static void showFullScreenAd();
    static void requestFullScreenAd();
    static void requestRewardedVideo();
    // Clears the stored "isVideoCompleted" (and flushes) before asking for the
    // video, so a stale result never unlocks anything.
    static void showRewardedVideo();
    static void moreApps();
    static void rateUs();
    static void exitGameAdPopup();

    // Renders the running scene at layer scale 1 into a picture of the design
    // size, saves it as "imageNameToSave.png" in the writable directory and
    // hands the bare file name to the host's "shareImage". The file is written
    // even when the host has no such method.
    static void shareImage();

    // The stored "isVideoCompleted" (false when absent).
    static bool checkRewardedVideoCompleted();
    // Stores "isVideoCompleted" = true and flushes: the host saw the video end.
    static void setRewardedVideoCompleted();

    // There is no tracking prompt on this platform: does nothing.
    static void requestTrakingPermission();

    // The host's connectivity test. A missing method counts as no connection.
    static bool isConnectedToInternet();

    // The file name shareImage writes and passes on.
    static constexpr const char* kShareFileName = "imageNameToSave.png";
};
