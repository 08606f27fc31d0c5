package com.qel.solitaire;

import static org.junit.jupiter.api.Assertions.*;

import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The probe build: each native → host call with its arguments, and each host → native callback. */
class BridgeCallsTest {
    static final Recorder host = new Recorder();
    static GameHarness game;

    @BeforeAll
    static void startGame() throws Exception {
        host.install();
        game = GameHarness.start();
        game.on(() -> { NativeProbe.watchCallbacks(); return null; });
        host.take();
    }

    @AfterAll
    static void stopGame() throws Exception { game.stop(); }

    @BeforeEach
    void forgetEarlierCalls() throws Exception {
        host.take();
        game.on(NativeProbe::takeCallbacks);
    }

    @Test
    void deviceTextsArriveWholeIncludingNonBmpAndNull() throws Exception {
        host.texts = new String[] {"v\uD83D\uDE00id", "", null, "02", "ic", "+49 \u00e9", "DE", "de", "Pixel \u2603",
                                   "14", "0", "123456"};
        try {
            String[] got = game.on(NativeProbe::deviceTexts);
            assertArrayEquals(new String[] {"v\uD83D\uDE00id", "", "", "02", "ic", "+49 \u00e9", "DE", "de",
                                            "Pixel \u2603", "14", "0", "123456", ""},
                              got);
        } finally {
            host.texts = new Recorder().texts;
        }
    }

    @Test
    void servicesArriveWithTheirArguments() throws Exception {
        String[] args = {"help@zovavezad.example", "Feedback \uD83C\uDF35", "line 1\nline 2\u0000end",
                         "https://store.zovavezad.example/app?id=1", "gold_pack_3", "900123", "https://share.example/p",
                         "Title", "I won %d levels!", "https://pictures.example/a.jpg", "BIShare", "\uD83D\uDE00"};
        game.on(() -> { NativeProbe.callServices(args, 4.99f); return null; });
        List<String> calls = host.take();
        assertEquals(List.of("sendEmail help@zovavezad.example|Feedback \uD83C\uDF35|line 1\nline 2\u0000end",
                             "openUrl https://store.zovavezad.example/app?id=1", "purchase gold_pack_3|900123",
                             "share https://share.example/p|Title|I won %d levels!|https://pictures.example/a.jpg|true"),
                     calls.subList(0, 4));
        assertEquals(6, calls.size(), calls.toString());
        String event = calls.get(4);
        assertTrue(event.startsWith("event BIShare {"), event);
        assertTrue(event.contains("\"Plant\":\"\uD83C\uDF35\""), event);
        assertTrue(event.contains("\"Value\":\"\uD83D\uDE00\""), event);
        assertTrue(calls.get(5).startsWith("purchaseEvent 4.99 {"), calls.get(5));
        synchronized (host) {
            Purchase p = host.purchases.get(host.purchases.size() - 1);
            assertEquals("gold_pack_3", p.getProductId());
            assertEquals("900123", p.getOrderId());
        }
    }

    @Test
    void callbacksFromAJavaThreadRunOnTheGameThread() throws Exception {
        Thread store = new Thread(() -> {
            BusinessManager.purchaseSuccess("gold_1", "1234", "receipt-\uD83D\uDE00");
            BusinessManager.purchaseFail("gold_2");
            BusinessManager.sendPurchaseStepBI(5, "1234", 7, "billing ok");
            FacebookManager.facebookSharedSuccess();
            FacebookManager.facebookSharedFail(3);
            BusinessManager.purchaseSuccess(null, "55", "x");
            BusinessManager.purchaseSuccess("gold_3", "56", "r".repeat(3 * 1024 * 1024));
            FacebookManager.facebookSharedFail(100);
        }, "store-callbacks");
        store.start();
        store.join();
        assertEquals(0, game.on(NativeProbe::takeCallbacks).length, "nothing runs before the next frame");
        game.frames(1);
        assertEquals(List.of("purchase SUCCEEDED gold_1|1234|receipt-\uD83D\uDE00 @game",
                             "purchase FAILED gold_2|| @game", "step 5|1234|7|billing ok @game", "share 100 @game",
                             "share 3 @game", "purchase FAILED |55| @game",
                             "purchase SUCCEEDED gold_3|56|3145728 bytes @game", "share -1 @game"),
                     Arrays.asList(game.on(NativeProbe::takeCallbacks)));
    }

    @Test
    void purchaseAndShareAnswersRouteThroughTheHostClasses() throws Exception {
        game.on(() -> {
            NativeProbe.callServices(new String[] {"", "", "", "", "gold_9", "77", "l", "t", "d", "p", "E", "v"}, 1f);
            return null;
        });
        Purchase p;
        FacebookManager.Share s;
        synchronized (host) {
            p = host.purchases.get(host.purchases.size() - 1);
            s = host.shares.get(host.shares.size() - 1);
        }
        Thread billing = new Thread(() -> {
            p.reportStep(4, 0, "shown");
            assertTrue(p.succeed("rcpt"));
            assertFalse(p.fail(), "one answer per order");
            assertTrue(s.fail(2));
            assertFalse(s.succeed(), "one answer per share");
        });
        billing.start();
        billing.join();
        game.frames(1);
        assertEquals(List.of("step 4|77|0|shown @game", "purchase SUCCEEDED gold_9|77|rcpt @game", "share 2 @game"),
                     Arrays.asList(game.on(NativeProbe::takeCallbacks)));
    }

    @Test
    void aThrowingHostMethodGivesAnEmptyTextAndTheGameGoesOn() throws Exception {
        host.vendorThrows = new IllegalStateException("no id yet");
        try {
            assertEquals("", game.on(NativeProbe::deviceTexts)[0]);
        } finally {
            host.vendorThrows = null;
        }
        assertEquals("vendor", game.on(NativeProbe::deviceTexts)[0]);
        game.frames(2);
        assertTrue(game.renderer.isRunning());
    }

    @Test
    void tenThousandCallsLeaveNoLocalReferenceBehind() throws Exception {
        LeakProbe.clear();
        int live = game.on(() -> NativeProbe.callManyAndCountLive(10_000));
        LeakProbe.clear();
        // 20,000 strings crossed (answers and arguments); a leaked local reference would pin each one.
        assertTrue(live >= 0 && live < 100, "strings still held inside one native frame: " + live);
    }
}
