package com.qel.solitaire;

import java.util.concurrent.Executor;

/**
 * Touches and the back key, from the UI thread to the game's thread. The values are those of
 * Android's MotionEvent and KeyEvent; they are copied before they cross, since the framework reuses
 * its event objects.
 */
public final class GameInput {
    public static final int ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2, ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5, ACTION_POINTER_UP = 6;
    public static final int KEYCODE_BACK = 4;

    /** What the game receives (GameLib's entry points on a device). */
    public interface Sink {
        void touch(int phase, int pointerId, float x, float y);
        void backKey();
    }

    /** The game's entry points. */
    public static final Sink NATIVE = new Sink() {
        @Override public void touch(int phase, int pointerId, float x, float y) {
            GameLib.nativeTouch(phase, pointerId, x, y);
        }
        @Override public void backKey() { GameLib.nativeBackKey(); }
    };

    private final Executor gameThread;
    private final Sink sink;

    /** Events run through `gameThread` (the GL view's queue on a device). */
    public GameInput(Executor gameThread, Sink sink) {
        this.gameThread = gameThread;
        this.sink = sink;
    }

    /**
     * One motion event: its masked action, the index of the pointer the action is about, and every
     * pointer's id and position. Down and up concern that pointer, a move every pointer, a cancel all.
     * False for actions the game does not use.
     */
    public boolean onTouch(int actionMasked, int actionIndex, int[] ids, float[] xs, float[] ys) {
        int count = Math.min(ids.length, Math.min(xs.length, ys.length));
        switch (actionMasked) {
            case ACTION_DOWN:
            case ACTION_POINTER_DOWN:
                return one(GameLib.TOUCH_BEGAN, actionIndex, count, ids, xs, ys);
            case ACTION_UP:
            case ACTION_POINTER_UP:
                return one(GameLib.TOUCH_ENDED, actionIndex, count, ids, xs, ys);
            case ACTION_MOVE:
                return all(GameLib.TOUCH_MOVED, count, ids, xs, ys);
            case ACTION_CANCEL:
                return all(GameLib.TOUCH_CANCELLED, count, ids, xs, ys);
            default:
                return false;
        }
    }

    /** A key: the back key reaches the game when it is released; true when the game took the key. */
    public boolean onKey(int keyCode, boolean down) {
        if (keyCode != KEYCODE_BACK) return false;
        if (!down) gameThread.execute(sink::backKey);
        return true;
    }

    private boolean one(int phase, int index, int count, int[] ids, float[] xs, float[] ys) {
        if (index < 0 || index >= count) return false;
        int id = ids[index];
        float x = xs[index], y = ys[index];
        gameThread.execute(() -> sink.touch(phase, id, x, y));
        return true;
    }

    private boolean all(int phase, int count, int[] ids, float[] xs, float[] ys) {
        if (count == 0) return false;
        int[] i2 = java.util.Arrays.copyOf(ids, count);
        float[] x2 = java.util.Arrays.copyOf(xs, count), y2 = java.util.Arrays.copyOf(ys, count);
        gameThread.execute(() -> {
            for (int i = 0; i < i2.length; ++i) sink.touch(phase, i2[i], x2[i], y2[i]);
        });
        return true;
    }
}
