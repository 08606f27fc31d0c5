package com.qel.solitaire;

/**
 * The device questions the game asks and the device services it uses (mail, web pages). The static
 * methods are what the native side calls; they ask the installed {@link Source}, which the Activity
 * sets to the Android one and tests to their own.
 */
public final class DeviceInfo {
    /** Answers about the device; every text may be empty. */
    public interface Source {
        default String vendorId() { return ""; }
        default String imei() { return ""; }
        default String mcc() { return ""; }
        default String mnc() { return ""; }
        default String iccid() { return ""; }
        default String tel() { return ""; }
        default String local() { return ""; }
        default String language() { return ""; }
        default String deviceModel() { return ""; }
        default String osVersion() { return ""; }
        /** Decimal text; "0" means offline. */
        default String networkStatus() { return "0"; }
        /** The process's CPU time in milliseconds, as decimal text. */
        default String cpuTime() { return "0"; }
        default void sendEmail(String to, String subject, String body) {}
        default void openUrl(String url) {}
    }

    private static final Source NONE = new Source() {};
    private static volatile Source source = NONE;

    private DeviceInfo() {}

    /** Installs the answers (null: none, every text empty and offline). */
    public static void setSource(Source s) { source = s == null ? NONE : s; }

    public static String getVendorID() { return source.vendorId(); }
    public static String getIMEI() { return source.imei(); }
    public static String getMCC() { return source.mcc(); }
    public static String getMNC() { return source.mnc(); }
    public static String getICCID() { return source.iccid(); }
    public static String getTel() { return source.tel(); }
    public static String getLocal() { return source.local(); }
    public static String getLanguage() { return source.language(); }
    public static String getDeviceModel() { return source.deviceModel(); }
    public static String getOSVersion() { return source.osVersion(); }
    public static String getNetworkStatus() { return source.networkStatus(); }
    public static String getCpuTime() { return source.cpuTime(); }
    public static void sendEmail(String to, String subject, String body) { source.sendEmail(to, subject, body); }
    public static void openUrl(String url) { source.openUrl(url); }
}
