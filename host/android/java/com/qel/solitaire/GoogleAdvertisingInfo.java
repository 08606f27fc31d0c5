package com.qel.solitaire;

import java.util.function.Supplier;

/** The advertising identifier the game reports with its device identity; empty when there is none. */
public final class GoogleAdvertisingInfo {
    private static volatile Supplier<String> source = () -> "";

    private GoogleAdvertisingInfo() {}

    /** Installs where the identifier comes from (null: none). */
    public static void setSource(Supplier<String> s) { source = s == null ? () -> "" : s; }

    public static String getStrAdvertisingInfo() { return source.get(); }
}
