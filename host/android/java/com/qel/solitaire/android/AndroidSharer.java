package com.qel.solitaire.android;

import android.app.Activity;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.content.IntentFilter;
import com.qel.solitaire.FacebookManager;

/**
 * Shares through the system's share sheet: a target picked counts as shared (100), returning without
 * picking one as cancelled (code 0).
 */
final class AndroidSharer implements FacebookManager.Sharer {
    static final int CANCELLED = 0;
    private static final String CHOSEN = "com.qel.solitaire.SHARE_TARGET_CHOSEN";

    private final Activity activity;
    private FacebookManager.Share pending;
    private boolean chooserShown;

    private final BroadcastReceiver chosen = new BroadcastReceiver() {
        @Override public void onReceive(Context context, Intent intent) { answer(true); }
    };

    AndroidSharer(Activity activity) {
        this.activity = activity;
        IntentFilter filter = new IntentFilter(CHOSEN);
        if (android.os.Build.VERSION.SDK_INT >= 33)
            activity.registerReceiver(chosen, filter, Context.RECEIVER_NOT_EXPORTED);
        else
            activity.registerReceiver(chosen, filter);
    }

    @Override
    public void share(FacebookManager.Share share) {
        activity.runOnUiThread(() -> {
            synchronized (this) {
                if (pending != null) pending.fail(CANCELLED);
                pending = share;
                chooserShown = false;
            }
            Intent send = new Intent(Intent.ACTION_SEND);
            send.setType("text/plain");
            send.putExtra(Intent.EXTRA_SUBJECT, share.title == null ? "" : share.title);
            String text = (share.description == null ? "" : share.description) + "\n" + (share.link == null ? "" : share.link);
            send.putExtra(Intent.EXTRA_TEXT, text);
            Intent back = new Intent(CHOSEN).setPackage(activity.getPackageName());
            PendingIntent callback = PendingIntent.getBroadcast(
                    activity, 0, back, PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_MUTABLE);
            try {
                activity.startActivity(Intent.createChooser(send, share.title, callback.getIntentSender()));
                synchronized (this) { chooserShown = true; }
            } catch (RuntimeException e) {
                answer(false);
            }
        });
    }

    /** Back from the share sheet without a target picked: cancelled. */
    void onHostResumed() {
        synchronized (this) {
            if (!chooserShown) return;
        }
        // The chosen-target broadcast arrives before the Activity is back in front; post behind it.
        activity.getWindow().getDecorView().post(() -> answer(false));
    }

    void close() {
        activity.unregisterReceiver(chosen);
        answer(false);
    }

    private void answer(boolean shared) {
        FacebookManager.Share share;
        synchronized (this) {
            share = pending;
            pending = null;
            chooserShown = false;
        }
        if (share == null) return;
        if (shared) share.succeed(); else share.fail(CANCELLED);
    }
}
