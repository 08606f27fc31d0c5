package com.qel.solitaire.android;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import com.qel.solitaire.GameInput;
import com.qel.solitaire.GameRenderer;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL ES 3 surface the game draws on. Frames are paced by the display (continuous rendering with
 * the buffer swap waiting for it); touches and pause and resume go to the GL thread, which is the
 * game's main thread.
 */
final class GameSurfaceView extends GLSurfaceView {
    private final GameRenderer game;
    private final GameInput input;

    GameSurfaceView(Context context, GameRenderer game) {
        super(context);
        this.game = game;
        this.input = new GameInput(this::queueEvent, GameInput.NATIVE);
        setEGLContextClientVersion(3);
        setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        // Keeping the context avoids uploading every picture again after each pause; a lost context
        // still arrives as a new onSurfaceCreated.
        setPreserveEGLContextOnPause(true);
        setRenderer(new Renderer() {
            @Override public void onSurfaceCreated(GL10 unused, EGLConfig config) { game.surfaceCreated(); }
            @Override public void onSurfaceChanged(GL10 unused, int width, int height) {
                game.surfaceChanged(width, height);
            }
            @Override public void onDrawFrame(GL10 unused) { game.drawFrame(System.nanoTime()); }
        });
        setRenderMode(RENDERMODE_CONTINUOUSLY);
        setFocusableInTouchMode(true);
    }

    GameInput getInput() { return input; }

    @Override
    public boolean onTouchEvent(MotionEvent e) {
        int n = e.getPointerCount();
        int[] ids = new int[n];
        float[] xs = new float[n], ys = new float[n];
        for (int i = 0; i < n; ++i) {
            ids[i] = e.getPointerId(i);
            xs[i] = e.getX(i);
            ys[i] = e.getY(i);
        }
        return input.onTouch(e.getActionMasked(), e.getActionIndex(), ids, xs, ys) || super.onTouchEvent(e);
    }

    @Override
    public void onPause() {
        // Queued events run before the GL thread pauses.
        queueEvent(game::pause);
        super.onPause();
    }

    @Override
    public void onResume() {
        super.onResume();
        queueEvent(game::resume);
    }
}
