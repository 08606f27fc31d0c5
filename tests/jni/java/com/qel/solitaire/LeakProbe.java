package com.qel.solitaire;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** Keeps weak references to strings crossing the bridge and counts those still alive after a GC. */
final class LeakProbe {
    private static final List<WeakReference<String>> tracked = new ArrayList<>();

    private LeakProbe() {}

    static synchronized String track(String s) {
        tracked.add(new WeakReference<>(s));
        return s;
    }

    static synchronized void clear() { tracked.clear(); }

    /** Strings still reachable after collections (only a JNI local reference can hold them). */
    static synchronized int liveCount() {
        int live = tracked.size();
        for (int round = 0; round < 5 && live > 0; ++round) {
            System.gc();
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            live = 0;
            for (WeakReference<String> r : tracked)
                if (r.get() != null) ++live;
        }
        return live;
    }
}
