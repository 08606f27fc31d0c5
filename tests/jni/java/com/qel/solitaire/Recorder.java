package com.qel.solitaire;

import java.util.ArrayList;
import java.util.List;

/** Host services that write down every call the game makes, as one line each. */
final class Recorder implements DeviceInfo.Source, BusinessManager.Store, BusinessManager.Analytics,
                                FacebookManager.Sharer {
    private final List<String> calls = new ArrayList<>();
    /** What each device text answers; getVendorID answers a fresh string each time. */
    volatile String[] texts = {"vendor", "imei", "mcc", "mnc", "iccid", "tel", "local", "lang", "model", "os",
                               "1", "42"};
    volatile RuntimeException vendorThrows;
    /** Purchases and shares are kept for the test to answer. */
    final List<Purchase> purchases = new ArrayList<>();
    final List<FacebookManager.Share> shares = new ArrayList<>();

    synchronized void add(String line) { calls.add(line); }

    synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    synchronized List<String> events(String name) {
        List<String> out = new ArrayList<>();
        for (String c : calls)
            if (c.startsWith("event " + name + " ")) out.add(c.substring(("event " + name + " ").length()));
        return out;
    }

    void install() {
        DeviceInfo.setSource(this);
        BusinessManager.setStore(this);
        BusinessManager.setAnalytics(this);
        FacebookManager.setSharer(this);
    }

    @Override public String vendorId() {
        RuntimeException e = vendorThrows;
        if (e != null) throw e;
        return LeakProbe.track(new String(texts[0]));
    }
    @Override public String imei() { return texts[1]; }
    @Override public String mcc() { return texts[2]; }
    @Override public String mnc() { return texts[3]; }
    @Override public String iccid() { return texts[4]; }
    @Override public String tel() { return texts[5]; }
    @Override public String local() { return texts[6]; }
    @Override public String language() { return texts[7]; }
    @Override public String deviceModel() { return texts[8]; }
    @Override public String osVersion() { return texts[9]; }
    @Override public String networkStatus() { return texts[10]; }
    @Override public String cpuTime() { return texts[11]; }

    @Override public void sendEmail(String to, String subject, String body) {
        add("sendEmail " + to + "|" + subject + "|" + body);
    }
    @Override public void openUrl(String url) {
        // The leak test opens many pages; only other addresses are written down.
        LeakProbe.track(url);
        if (!url.startsWith("https://example.org/")) add("openUrl " + url);
    }
    @Override public synchronized void purchase(Purchase p) {
        purchases.add(p);
        add("purchase " + p.getProductId() + "|" + p.getOrderId());
    }
    @Override public void event(String name, String json) { add("event " + name + " " + json); }
    @Override public void purchaseEvent(float price, String json) { add("purchaseEvent " + price + " " + json); }
    @Override public synchronized void share(FacebookManager.Share s) {
        shares.add(s);
        add("share " + s.link + "|" + s.title + "|" + s.description + "|" + s.picture + "|" + s.flag);
    }
}
