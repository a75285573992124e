// The host activity as the game's JVM test sees it: every host method the
// game's bridge calls, each noting its call, and the three native methods the
// real activity calls back into the game. The build copies this file to the
// package and class name of the game's activity class path, so the class must
// not name itself.
package com.wimbleroost.game;

import java.util.ArrayList;
import java.util.List;

public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    private static synchronized void note(String call) {
        calls.add(call);
    }

    public static void showBannerAd() { note("showBannerAd"); }
    public static void hideBannerAd() { note("hideBannerAd"); }
    public static void ShowFullScreenAd() { note("ShowFullScreenAd"); }
    public static void requestFullScreenAd() { note("requestFullScreenAd"); }
    public static void requestRewardedVideo() { note("requestRewardedVideo"); }
    public static void ShowRewardedVideo() { note("ShowRewardedVideo"); }
    public static void moreApps() { note("moreApps"); }
    public static void rateUs() { note("rateUs"); }
    public static void exitGameAdPopup() { note("exitGameAdPopup"); }

    public static void shareImage(String fileName) {
        note("shareImage(" + (fileName == null ? "<null>" : fileName) + ")");
    }

    // The calls in order; the share as "shareImage(<argument>)".
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    // Implemented by the game's native library.
    public static native void callSetRewardedVideoCompleted();
    public static native void callBackOnKeyBack();
    public static native void callScaleMyView();

    // What the real activity does when the player finishes a video, presses
    // back, or the view is resized.
    public static void videoWatched() { callSetRewardedVideoCompleted(); }
    public static void backPressed() { callBackOnKeyBack(); }
    public static void viewResized() { callScaleMyView(); }

    // As the real activity does: the game's library by its name, from the
    // library path, once the class is first used.
    static {
        System.loadLibrary("@WR_GAME_LIBRARY_NAME@");
    }

    private AppActivity() {}
}
