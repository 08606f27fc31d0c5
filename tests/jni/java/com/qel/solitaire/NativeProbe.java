package com.qel.solitaire;

/** The probe build's test-only native functions (tests/jni/native/BridgeProbe.cpp). */
final class NativeProbe {
    private NativeProbe() {}

    static native String[] deviceTexts();
    /** args: to, subject, body, url, product, order, link, title, description, picture, event, value. */
    static native void callServices(String[] args, float price);
    static native void watchCallbacks();
    static native String[] takeCallbacks();
    static native int callManyAndCountLive(int n);
    static native long[] timeCalls(int kind, int n);
}
