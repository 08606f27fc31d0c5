package com.qel.solitaire.android;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.net.Uri;
import android.os.Build;
import android.os.Process;
import android.provider.Settings;
import android.telephony.TelephonyManager;
import android.util.Log;
import com.qel.solitaire.DeviceInfo;
import java.util.Locale;

/**
 * The device answers on Android. Identifiers the platform keeps from ordinary applications (IMEI,
 * ICCID, the phone number) are empty; the vendor id is the per-application Android id.
 */
final class AndroidDevice implements DeviceInfo.Source {
    private final Activity activity;

    AndroidDevice(Activity activity) { this.activity = activity; }

    @Override public String vendorId() {
        String id = Settings.Secure.getString(activity.getContentResolver(), Settings.Secure.ANDROID_ID);
        return id == null ? "" : id;
    }
    @Override public String mcc() { String op = operator(); return op.length() >= 3 ? op.substring(0, 3) : ""; }
    @Override public String mnc() { String op = operator(); return op.length() > 3 ? op.substring(3) : ""; }
    @Override public String local() { return Locale.getDefault().getCountry(); }
    @Override public String language() { return Locale.getDefault().getLanguage(); }
    @Override public String deviceModel() { return Build.MODEL == null ? "" : Build.MODEL; }
    @Override public String osVersion() { return Build.VERSION.RELEASE == null ? "" : Build.VERSION.RELEASE; }
    @Override public String cpuTime() { return Long.toString(Process.getElapsedCpuTime()); }

    /** "0" offline, "1" Wi-Fi or wired, "2" mobile data. */
    @Override public String networkStatus() {
        ConnectivityManager cm = (ConnectivityManager) activity.getSystemService(Context.CONNECTIVITY_SERVICE);
        if (cm == null) return "0";
        Network network = cm.getActiveNetwork();
        NetworkCapabilities caps = network == null ? null : cm.getNetworkCapabilities(network);
        if (caps == null || !caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET)) return "0";
        return caps.hasTransport(NetworkCapabilities.TRANSPORT_CELLULAR) ? "2" : "1";
    }

    @Override public void sendEmail(String to, String subject, String body) {
        Intent mail = new Intent(Intent.ACTION_SENDTO, Uri.parse("mailto:"));
        mail.putExtra(Intent.EXTRA_EMAIL, new String[] {to == null ? "" : to});
        mail.putExtra(Intent.EXTRA_SUBJECT, subject == null ? "" : subject);
        mail.putExtra(Intent.EXTRA_TEXT, body == null ? "" : body);
        start(mail);
    }

    /** Web and store pages only: an address from the network never starts another kind of component. */
    @Override public void openUrl(String url) {
        Uri uri = Uri.parse(url == null ? "" : url);
        String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase(Locale.ROOT);
        if (!scheme.equals("http") && !scheme.equals("https") && !scheme.equals("market")) {
            Log.w(GameActivity.TAG, "not opened (not a web or store page): " + url);
            return;
        }
        start(new Intent(Intent.ACTION_VIEW, uri));
    }

    private String operator() {
        TelephonyManager tm = (TelephonyManager) activity.getSystemService(Context.TELEPHONY_SERVICE);
        String op = tm == null ? null : tm.getNetworkOperator();
        return op == null ? "" : op;
    }

    private void start(Intent intent) {
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(intent);
            } catch (ActivityNotFoundException e) {
                Log.w(GameActivity.TAG, "nothing on this device opens " + intent.getData());
            }
        });
    }
}
