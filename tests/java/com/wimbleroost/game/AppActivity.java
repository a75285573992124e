// The host activity as the engine's JVM tests see it: every host method the
// game calls, each noting its call so a test can read back what arrived.
// The build copies this file to the package and class name that the game's
// activity class path is set to, so this class must not name itself.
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

    // A null file name is noted as such, so a test can tell it from "".
    public static void shareImage(String fileName) {
        note("shareImage(" + (fileName == null ? "<null>" : fileName) + ")");
    }

    // A loader for the classes in `dir` only (and, through its parent, the
    // class path), like an application's own class loader.
    public static ClassLoader loaderFor(String dir) throws java.net.MalformedURLException {
        return new java.net.URLClassLoader(new java.net.URL[] {new java.io.File(dir).toURI().toURL()},
                                           AppActivity.class.getClassLoader());
    }

    // A host method that fails, for the exception handling of the caller.
    public static void throwingHostMethod() {
        note("throwingHostMethod");
        throw new IllegalStateException("host method failed on purpose");
    }

    // The game's native entry points, declared as the real activity declares
    // them. They resolve once loadGame has found the game in the process.
    public static native void callSetRewardedVideoCompleted();
    public static native void callBackOnKeyBack();
    public static native void callScaleMyView();

    // A test program that links the game statically marks it with an exported
    // JNI_OnLoad_<name>; loading that name binds the entry points above to
    // the program's own exported functions.
    public static void loadGame(String name) { System.loadLibrary(name); }

    // The calls in order, each a method name, "shareImage(<argument>)" for the share.
    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    private AppActivity() {}
}
