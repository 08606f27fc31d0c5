package com.qel.solitaire;

import static org.junit.jupiter.api.Assertions.*;

import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * Run with a host whose FacebookManager has no shareContent and without GoogleAdvertisingInfo at all:
 * those calls are no-ops with empty texts, everything else works and the game keeps running.
 */
class MissingHostMethodsTest {
    @Test
    void missingMethodsAndClassesAreNoOps() throws Exception {
        Recorder host = new Recorder();
        DeviceInfo.setSource(host);
        BusinessManager.setStore(host);
        BusinessManager.setAnalytics(host);
        GameHarness game = GameHarness.start();
        try {
            host.take();
            game.on(() -> {
                NativeProbe.callServices(new String[] {"to", "s", "b", "https://u.example/", "p", "o", "l", "t", "d",
                                                       "pic", "E", "v"}, 2f);
                return null;
            });
            List<String> calls = host.take();
            assertEquals(List.of("sendEmail to|s|b", "openUrl https://u.example/", "purchase p|o"),
                         calls.subList(0, 3));
            assertTrue(calls.get(3).startsWith("event E {"), calls.toString());
            assertEquals(5, calls.size(), "no share call: " + calls);
            String[] texts = game.on(NativeProbe::deviceTexts);
            assertEquals("vendor", texts[0]);
            assertEquals("", texts[12], "no advertising identifier without its class");
            game.frames(30);
            assertTrue(game.renderer.isRunning());
        } finally {
            game.stop();
        }
    }
}
