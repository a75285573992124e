// A class that only a class loader of its own can find: it is compiled
// outside the JVM's class path, as an application class is on Android where
// a natively attached thread sees only the system class loader. Each call
// counts in a system property, which any thread can read.
package com.wimbleroost.loaded;

public final class LoaderOnly {
    public static synchronized void ping() {
        int n = Integer.parseInt(System.getProperty("wr.loaderOnly.pings", "0"));
        System.setProperty("wr.loaderOnly.pings", Integer.toString(n + 1));
    }

    private LoaderOnly() {}
}
