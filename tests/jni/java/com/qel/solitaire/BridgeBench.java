package com.qel.solitaire;

import java.util.Arrays;

/** Times native → host calls with cached ids inside the running game (run_jni_tests.sh --bench). */
final class BridgeBench {
    public static void main(String[] args) throws Exception {
        Recorder host = new Recorder();
        host.install();
        GameHarness game = GameHarness.start();
        String[] names = {"DeviceInfo.getVendorID (a text back)", "DeviceInfo.openUrl (a text out)"};
        for (int kind = 0; kind < 2; ++kind) {
            final int k = kind;
            game.on(() -> NativeProbe.timeCalls(k, 20_000));  // warm the JIT
            long[] t = game.on(() -> NativeProbe.timeCalls(k, 100_000));
            Arrays.sort(t);
            System.out.printf("%-40s median %5d ns  p90 %5d ns  p99 %6d ns  (100,000 calls)%n", names[kind],
                              t[t.length / 2], t[t.length * 9 / 10], t[t.length * 99 / 100]);
            LeakProbe.clear();
        }
        game.stop();
    }
}
