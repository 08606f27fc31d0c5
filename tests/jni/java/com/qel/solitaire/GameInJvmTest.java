package com.qel.solitaire;

import static org.junit.jupiter.api.Assertions.*;

import java.util.List;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;

/** The shipped library in a JVM: the game's whole life as the Java host runs it, with hostile callbacks. */
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class GameInJvmTest {
    static final Recorder host = new Recorder();
    static GameHarness game;

    @Test @Order(1)
    void callbacksBeforeTheGameStartsDoNoHarm() throws Exception {
        host.install();
        GameLib.load();
        BusinessManager.purchaseFail("early_product");
        FacebookManager.facebookSharedFail(7);
        game = GameHarness.start();
        game.frames(5);
        assertTrue(game.renderer.isRunning());
    }

    @Test @Order(2)
    void launchReportsTheWakeEventWithItsJson() throws Exception {
        List<String> wake = host.events("BIAppWake");
        assertEquals(1, wake.size(), "one wake event at launch: " + host.take());
        String json = wake.get(0);
        assertTrue(json.startsWith("{\"") && json.endsWith("\"}"), json);
        assertTrue(json.matches(".*\"Time\":\"\\d+\".*"), json);
        assertTrue(json.contains("\"deviceModel\":\"model\""), json);
        assertTrue(json.contains("\"osVer\":\"os\""), json);
    }

    @Test @Order(3)
    void pauseAndResumeReachTheGame() throws Exception {
        host.take();
        game.on(() -> { game.renderer.pause(); return null; });
        game.frames(3);
        assertEquals(1, host.events("BIAppSleep").size(), host.take().toString());
        host.take();
        game.on(() -> { game.renderer.resume(); return null; });
        game.frames(3);
        assertEquals(1, host.events("BIAppWake").size());
    }

    @Test @Order(4)
    void hostileCallbacksFromAJavaThreadLeaveTheGameRunning() throws Exception {
        String bigReceipt = "r".repeat(4 * 1024 * 1024);
        Thread store = new Thread(() -> {
            BusinessManager.purchaseSuccess(null, null, null);
            BusinessManager.purchaseSuccess("gold", "", bigReceipt);
            BusinessManager.purchaseSuccess("gold", "12", bigReceipt);
            BusinessManager.purchaseSuccess("\uD800", "\uDFFF\uD83C\uDF35", "\u0000");
            BusinessManager.purchaseFail(null);
            BusinessManager.purchaseFail("");
            BusinessManager.sendPurchaseStepBI(-1, null, Integer.MIN_VALUE, null);
            FacebookManager.facebookSharedFail(100);
            FacebookManager.facebookSharedSuccess();
        }, "store-callbacks");
        store.start();
        store.join();
        game.frames(5);
        assertTrue(game.renderer.isRunning());
    }

    @Test @Order(5)
    void touchesAndTheBackKeyReachTheGame() throws Exception {
        GameInput input = new GameInput(game.thread::execute, GameInput.NATIVE);
        assertTrue(input.onTouch(GameInput.ACTION_DOWN, 0, new int[] {0}, new float[] {360}, new float[] {640}));
        assertTrue(input.onTouch(GameInput.ACTION_MOVE, 0, new int[] {0}, new float[] {370}, new float[] {650}));
        assertTrue(input.onTouch(GameInput.ACTION_UP, 0, new int[] {0}, new float[] {370}, new float[] {650}));
        assertTrue(input.onKey(GameInput.KEYCODE_BACK, true));
        assertTrue(input.onKey(GameInput.KEYCODE_BACK, false));
        game.frames(30);
        assertTrue(game.renderer.isRunning());
    }

    @Test @Order(6)
    void storeAndShareAnswersReachTheirFlows() throws Exception {
        host.take();
        // An order the game never made: no gold, but its receipt goes on to the payment service.
        BusinessManager.purchaseSuccess("com.qel.gold_0.99", "4242", "receipt-4242");
        // A share answer with no share of the game's in flight is dropped.
        FacebookManager.facebookSharedSuccess();
        game.frames(3);
        List<String> paid = host.events("ACPaid");
        assertEquals(1, paid.size(), host.take().toString());
        assertTrue(paid.get(0).contains("\"OrderId\":\"4242\"") && paid.get(0).contains("\"Receipt\":\"receipt-4242\""),
                   paid.get(0));
        assertTrue(host.events("BIPay").isEmpty(), "no gold granted");
        assertTrue(host.events("BIShare").isEmpty(), "no share reward");
    }

    @Test @Order(7)
    void entryPointsOffTheGameThreadAreRefused() throws Exception {
        // This is the test runner's thread, not "game-main": a frame here must not run.
        assertFalse(GameLib.nativeFrame(0.016f));
        game.frames(2);
        assertTrue(game.renderer.isRunning());
    }

    @Test @Order(8)
    void afterShutdownCallbacksAreDroppedAndTheGameDoesNotRestart() throws Exception {
        game.stop();
        BusinessManager.purchaseSuccess("gold", "13", "receipt");
        FacebookManager.facebookSharedSuccess();
        assertFalse(GameLib.nativeSurfaceCreated(true));
        assertFalse(GameLib.nativeFrame(0.016f));
    }
}
