package com.qel.solitaire;

/**
 * The game's native library and the entry points the host runs it through. Every call but
 * {@link #nativeSetPaths} belongs on the game's thread (the GL thread on a device). The library is
 * "zovavezad" unless the system property "com.qel.solitaire.library" names another.
 */
public final class GameLib {
    /** Touch phases as the native side numbers them. */
    public static final int TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3;

    private static boolean loaded;

    private GameLib() {}

    /** Loads the library once; the host classes' methods are looked up as it loads. */
    public static synchronized void load() {
        if (loaded) return;
        System.loadLibrary(System.getProperty("com.qel.solitaire.library", "zovavezad"));
        loaded = true;
    }

    /** Where player data goes and the folder that holds "res/". */
    public static native void nativeSetPaths(String writablePath, String resourceRoot);
    /** A GL surface exists (or none is needed); again after a lost context. False when unusable. */
    public static native boolean nativeSurfaceCreated(boolean nullRenderer);
    /** The surface's size in pixels; the first call starts the game. False when it did not start. */
    public static native boolean nativeSurfaceChanged(int width, int height);
    /** One frame of the given seconds; false once the game asked to end. */
    public static native boolean nativeFrame(float seconds);
    /** A touch at surface pixels, origin top left. */
    public static native void nativeTouch(int phase, int pointerId, float x, float y);
    /** The back key was pressed and released. */
    public static native void nativeBackKey();
    /** The host went to the background. */
    public static native void nativePause();
    /** The host came back. */
    public static native void nativeResume();
    /** The game ends; host callbacks are dropped from now on. */
    public static native void nativeShutdown();
}
