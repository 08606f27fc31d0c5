package com.qel.solitaire;

/**
 * The game's life on its thread, as the GL view's renderer sees it: surface created (again after a
 * lost context), surface changed (the first one starts the game), frames, pause, resume, shutdown.
 * Every method runs on the game's thread.
 */
public final class GameRenderer {
    /** What the host does when the game ends or cannot run. */
    public interface Listener {
        void onGameEnded();
        void onGameFailed(String reason);
    }

    private final boolean nullRenderer;
    private final Listener listener;
    private final FrameClock clock = new FrameClock();
    private boolean running, ended;

    public GameRenderer(boolean nullRenderer, Listener listener) {
        this.nullRenderer = nullRenderer;
        this.listener = listener;
    }

    public void surfaceCreated() {
        if (ended) return;
        if (!GameLib.nativeSurfaceCreated(nullRenderer)) fail("no usable GL ES 3 surface");
    }

    public void surfaceChanged(int width, int height) {
        if (ended) return;
        if (GameLib.nativeSurfaceChanged(width, height))
            running = true;
        else
            fail("the game did not start");
    }

    /** One frame drawn at `nanoTime`. */
    public void drawFrame(long nanoTime) {
        if (!running || ended) return;
        if (!GameLib.nativeFrame(clock.next(nanoTime))) {
            shutdown();
            listener.onGameEnded();
        }
    }

    public void pause() {
        if (running && !ended) GameLib.nativePause();
    }

    public void resume() {
        clock.restart();
        if (running && !ended) GameLib.nativeResume();
    }

    public void shutdown() {
        if (ended) return;
        ended = true;
        running = false;
        GameLib.nativeShutdown();
    }

    public boolean isRunning() { return running && !ended; }

    private void fail(String reason) {
        ended = true;
        running = false;
        listener.onGameFailed(reason);
    }
}
