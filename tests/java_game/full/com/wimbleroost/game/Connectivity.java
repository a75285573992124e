// The host's connectivity test; the test sets the answer. The build copies
// this file to the configured package and class name, so the class must not
// name itself.
package com.wimbleroost.game;

public final class Connectivity {
    private static volatile boolean connected = true;
    private static volatile int questions = 0;

    public static boolean isConnectedToInternet() {
        questions++;
        return connected;
    }

    public static void setConnected(boolean value) { connected = value; }

    public static int questionsAsked() { return questions; }

    private Connectivity() {}
}
