package com.qel.solitaire;

import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Sharing a link. The native side calls {@link #shareContent}; the result goes back through the
 * native methods, exactly once per share, from any thread.
 */
public final class FacebookManager {
    /** The failure code when no sharing service is installed or it could not start. */
    public static final int SHARE_UNAVAILABLE = -1;

    /** The sharing service; it answers through the given {@link Share}. */
    public interface Sharer {
        void share(Share share);
    }

    /** Where results go: the game, unless a test installs its own. */
    public interface Results {
        void succeeded();
        void failed(int code);
    }

    public static final Results NATIVE = new Results() {
        @Override public void succeeded() { facebookSharedSuccess(); }
        @Override public void failed(int code) { facebookSharedFail(code); }
    };

    /** One share and its single result. */
    public static final class Share {
        public final String link, title, description, picture;
        public final boolean flag;
        private final Results results;
        private final AtomicBoolean answered = new AtomicBoolean();

        Share(String link, String title, String description, String picture, boolean flag, Results results) {
            this.link = link;
            this.title = title;
            this.description = description;
            this.picture = picture;
            this.flag = flag;
            this.results = results;
        }

        /** False when this share was already answered. */
        public boolean succeed() {
            if (!answered.compareAndSet(false, true)) return false;
            results.succeeded();
            return true;
        }

        /** False when this share was already answered. */
        public boolean fail(int code) {
            if (!answered.compareAndSet(false, true)) return false;
            results.failed(code);
            return true;
        }
    }

    private static volatile Sharer sharer;
    private static volatile Results results = NATIVE;

    private FacebookManager() {}

    /** Installs the sharing service (null: none, every share fails at once). */
    public static void setSharer(Sharer s) { sharer = s; }
    /** Where results go (null: the game). */
    public static void setResults(Results r) { results = r == null ? NATIVE : r; }

    public static void shareContent(String link, String title, String description, String picture, boolean flag) {
        Share share = new Share(link, title, description, picture, flag, results);
        Sharer s = sharer;
        if (s == null) {
            share.fail(SHARE_UNAVAILABLE);
            return;
        }
        try {
            s.share(share);
        } catch (RuntimeException e) {
            share.fail(SHARE_UNAVAILABLE);
        }
    }

    public static native void facebookSharedSuccess();
    public static native void facebookSharedFail(int code);
}
