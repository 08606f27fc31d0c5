package com.qel.solitaire;

import static org.junit.jupiter.api.Assertions.*;

import java.io.ByteArrayInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;

/** The host classes' own logic, without the native library. */
class HostLogicTest {
    static final class Results implements BusinessManager.Results, FacebookManager.Results {
        final List<String> seen = new ArrayList<>();
        @Override public void succeeded(String p, String o, String r) { seen.add("ok " + p + "|" + o + "|" + r); }
        @Override public void failed(String p) { seen.add("fail " + p); }
        @Override public void step(int s, String o, int st, String m) { seen.add("step " + s + "|" + o + "|" + st + "|" + m); }
        @Override public void succeeded() { seen.add("shared"); }
        @Override public void failed(int code) { seen.add("share failed " + code); }
    }

    @Test
    void purchasesFailAtOnceWithoutAStoreOrWithAnotherMethodAndWhenTheStoreThrows() {
        Results r = new Results();
        BusinessManager.setResults(r);
        try {
            BusinessManager.setStore(null);
            BusinessManager.purchaseProduct(1, "a", "1");
            List<Purchase> kept = new ArrayList<>();
            BusinessManager.setStore(kept::add);
            BusinessManager.purchaseProduct(2, "b", "2");
            BusinessManager.setStore(p -> { throw new IllegalStateException("billing down"); });
            BusinessManager.purchaseProduct(1, "c", "3");
            BusinessManager.setStore(kept::add);
            BusinessManager.purchaseProduct(1, "d", "4");
            assertEquals(List.of("fail a", "fail b", "fail c"), r.seen);
            assertEquals(1, kept.size());
            assertTrue(kept.get(0).succeed("R"));
            assertFalse(kept.get(0).succeed("R2"));
            assertFalse(kept.get(0).fail());
            assertEquals("ok d|4|R", r.seen.get(3));
            assertEquals(4, r.seen.size());
        } finally {
            BusinessManager.setResults(null);
            BusinessManager.setStore(null);
        }
    }

    @Test
    void sharesFailWithoutASharerAndAnswerOnce() {
        Results r = new Results();
        FacebookManager.setResults(r);
        try {
            FacebookManager.setSharer(null);
            FacebookManager.shareContent("l", "t", "d", "p", false);
            FacebookManager.setSharer(s -> { throw new RuntimeException("no sheet"); });
            FacebookManager.shareContent("l", "t", "d", "p", false);
            List<FacebookManager.Share> kept = new ArrayList<>();
            FacebookManager.setSharer(kept::add);
            FacebookManager.shareContent("l", "t", "d", "p", true);
            assertTrue(kept.get(0).flag);
            assertTrue(kept.get(0).succeed());
            assertFalse(kept.get(0).fail(4));
            assertEquals(List.of("share failed -1", "share failed -1", "shared"), r.seen);
        } finally {
            FacebookManager.setResults(null);
            FacebookManager.setSharer(null);
        }
    }

    @Test
    void touchesAreForwardedPerPointerAndCopiedBeforeTheyCross() {
        List<Runnable> queue = new ArrayList<>();
        List<String> got = new ArrayList<>();
        GameInput input = new GameInput(queue::add, new GameInput.Sink() {
            @Override public void touch(int phase, int id, float x, float y) { got.add(phase + ":" + id + "@" + x + "," + y); }
            @Override public void backKey() { got.add("back"); }
        });
        int[] ids = {3, 7};
        float[] xs = {10, 20}, ys = {30, 40};
        assertTrue(input.onTouch(GameInput.ACTION_POINTER_DOWN, 1, ids, xs, ys));
        assertTrue(input.onTouch(GameInput.ACTION_MOVE, 0, ids, xs, ys));
        xs[0] = 99;  // the framework reuses its event objects
        assertTrue(input.onTouch(GameInput.ACTION_POINTER_UP, 0, ids, xs, ys));
        assertTrue(input.onTouch(GameInput.ACTION_CANCEL, 0, new int[] {7}, new float[] {1}, new float[] {2}));
        assertFalse(input.onTouch(GameInput.ACTION_DOWN, 5, ids, xs, ys), "no such pointer");
        assertFalse(input.onTouch(8, 0, ids, xs, ys), "scroll is not a touch");
        assertTrue(input.onKey(GameInput.KEYCODE_BACK, true));
        assertTrue(input.onKey(GameInput.KEYCODE_BACK, false));
        assertFalse(input.onKey(24, false), "volume keys stay with the system");
        queue.forEach(Runnable::run);
        assertEquals(List.of("0:7@20.0,40.0", "1:3@10.0,30.0", "1:7@20.0,40.0", "2:3@99.0,30.0", "3:7@1.0,2.0", "back"),
                     got);
    }

    @Test
    void frameStepsStartAtOneFrameAndNeverExceedAQuarterSecond() {
        FrameClock c = new FrameClock();
        assertEquals(FrameClock.FRAME, c.next(5_000_000_000L));
        assertEquals(0.02f, c.next(5_020_000_000L), 1e-6);
        assertEquals(0.25f, c.next(9_000_000_000L));
        assertEquals(0f, c.next(8_000_000_000L), "a clock going back gives no step");
        c.restart();
        assertEquals(FrameClock.FRAME, c.next(20_000_000_000L));
    }

    @Test
    void resourcesInstallOncePerVersionAndPathsStayInside() throws IOException {
        Path root = Files.createTempDirectory("zv-res-");
        Map<String, String> packaged = Map.of(ResourceInstaller.INDEX, "res/a.txt\nres/sub/b.txt\n", "res/a.txt", "A",
                                              "res/sub/b.txt", "B");
        int[] opened = {0};
        ResourceInstaller.Opener opener = path -> {
            ++opened[0];
            String text = packaged.get(path);
            if (text == null) throw new FileNotFoundException(path);
            return new ByteArrayInputStream(text.getBytes(StandardCharsets.UTF_8));
        };
        Path dir = ResourceInstaller.install(opener, root.toFile(), "v1").toPath();
        assertEquals("B", Files.readString(dir.resolve("res/sub/b.txt")));
        assertEquals(3, opened[0]);
        ResourceInstaller.install(opener, root.toFile(), "v1");
        assertEquals(3, opened[0], "an installed version is not copied again");
        ResourceInstaller.Opener escaping = path -> new ByteArrayInputStream(
                (path.equals(ResourceInstaller.INDEX) ? "../../evil.txt" : "x").getBytes(StandardCharsets.UTF_8));
        assertThrows(IOException.class, () -> ResourceInstaller.install(escaping, root.toFile(), "v2"));
        assertFalse(Files.exists(root.getParent().resolve("evil.txt")));
    }
}
