package com.qel.solitaire.android;

import android.app.Activity;
import android.content.pm.PackageInfo;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import com.qel.solitaire.BusinessManager;
import com.qel.solitaire.DeviceInfo;
import com.qel.solitaire.FacebookManager;
import com.qel.solitaire.GameLib;
import com.qel.solitaire.GameRenderer;
import com.qel.solitaire.ResourceInstaller;
import java.io.File;
import java.io.IOException;

/** The game's one Activity: installs the device services, unpacks the resources and shows the GL view. */
public final class GameActivity extends Activity implements GameRenderer.Listener {
    static final String TAG = "Zovavezad";
    private GameSurfaceView view;
    private GameRenderer game;
    private AndroidSharer sharer;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        GameLib.load();
        DeviceInfo.setSource(new AndroidDevice(this));
        sharer = new AndroidSharer(this);
        FacebookManager.setSharer(sharer);
        // No billing library ships with this host: every purchase fails at once (BusinessManager).
        BusinessManager.setStore(null);
        BusinessManager.setAnalytics(new BusinessManager.Analytics() {
            @Override public void event(String name, String json) { Log.i(TAG, "event " + name + " " + json); }
            @Override public void purchaseEvent(float price, String json) {
                Log.i(TAG, "purchase event " + price + " " + json);
            }
        });
        File resources;
        try {
            resources = ResourceInstaller.install(getAssets()::open, new File(getFilesDir(), "resources"),
                                                  versionText());
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the game's resources", e);
            finish();
            return;
        }
        GameLib.nativeSetPaths(new File(getFilesDir(), "data").getPath() + "/", resources.getPath());
        game = new GameRenderer(false, this);
        view = new GameSurfaceView(this, game);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        if (view != null) view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (view != null) view.onResume();
        sharer.onHostResumed();
    }

    @Override
    protected void onDestroy() {
        if (isFinishing() && view != null) view.queueEvent(game::shutdown);
        sharer.close();
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return (view != null && view.getInput().onKey(keyCode, true)) || super.onKeyDown(keyCode, event);
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        return (view != null && view.getInput().onKey(keyCode, false)) || super.onKeyUp(keyCode, event);
    }

    @Override
    public void onGameEnded() { runOnUiThread(this::finish); }

    @Override
    public void onGameFailed(String reason) {
        Log.e(TAG, "the game cannot run: " + reason);
        runOnUiThread(this::finish);
    }

    private String versionText() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return "v" + info.getLongVersionCode() + "-" + info.lastUpdateTime;
        } catch (Exception e) {
            return "v0";
        }
    }
}
