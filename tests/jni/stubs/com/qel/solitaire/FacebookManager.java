package com.qel.solitaire;

/** A host built without sharing: the class is there, its shareContent is not. */
public final class FacebookManager {
    private FacebookManager() {}

    public static native void facebookSharedSuccess();
    public static native void facebookSharedFail(int code);
}
