// A host activity that offers none of the game's host methods (an older or
// stripped host), and no connectivity class beside it: every call of the
// game's bridge must be skipped without leaving a Java exception behind.
// The build copies this file to the game's activity class path.
package com.wimbleroost.game;

public final class AppActivity {
    // Same name as a host method, wrong signature: a lookup must not match it.
    public static void shareImage() {}

    public static native void callSetRewardedVideoCompleted();

    public static void videoWatched() { callSetRewardedVideoCompleted(); }

    // As the real activity does: the game's library by its name, from the
    // library path, once the class is first used.
    static {
        System.loadLibrary("@WR_GAME_LIBRARY_NAME@");
    }

    private AppActivity() {}
}
