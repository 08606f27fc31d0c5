package com.qel.solitaire;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * The game running headless inside this JVM on one Java thread, "game-main", as the GL thread runs
 * it on a device: GameRenderer's calls with the null renderer, frames stepped on demand.
 */
final class GameHarness {
    final ExecutorService thread = Executors.newSingleThreadExecutor(r -> new Thread(r, "game-main"));
    final AtomicBoolean ended = new AtomicBoolean();
    final GameRenderer renderer = new GameRenderer(true, new GameRenderer.Listener() {
        @Override public void onGameEnded() { ended.set(true); }
        @Override public void onGameFailed(String reason) { throw new AssertionError("game failed: " + reason); }
    });
    private long clock = 1_000_000_000L;

    /** Loads the library, points the game at a fresh data folder and the source tree's resources. */
    static GameHarness start() throws Exception {
        GameLib.load();
        GameHarness h = new GameHarness();
        Path data = Files.createTempDirectory("zv-jni-");
        GameLib.nativeSetPaths(data.toString(), System.getProperty("zv.resources"));
        h.on(() -> {
            h.renderer.surfaceCreated();
            h.renderer.surfaceChanged(720, 1280);
            return null;
        });
        h.frames(10);
        return h;
    }

    /** Runs `work` on the game's thread and waits for it. */
    <T> T on(Callable<T> work) throws Exception {
        return thread.submit(work).get(30, TimeUnit.SECONDS);
    }

    /** `n` frames of 1/60 s. */
    void frames(int n) throws Exception {
        on(() -> {
            for (int i = 0; i < n; ++i) {
                clock += 16_666_667L;
                renderer.drawFrame(clock);
            }
            return null;
        });
    }

    void stop() throws Exception {
        on(() -> {
            renderer.shutdown();
            return null;
        });
        thread.shutdown();
    }
}
