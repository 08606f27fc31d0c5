package com.qel.solitaire;

/**
 * The store and the analytics channel. The native side calls {@link #purchaseProduct},
 * {@link #sendInAppEvent} and {@link #sendInAppPurchaseEvent}; the store's answers go back through
 * the native methods, on any thread (the native side copies them and runs them on the game's thread).
 */
public final class BusinessManager {
    /** The only payment method the game uses: the platform's store. */
    public static final int PAY_METHOD_STORE = 1;

    /** The billing service. It answers each purchase once through the given {@link Purchase}. */
    public interface Store {
        void purchase(Purchase purchase);
    }

    /** Where analytics events go. */
    public interface Analytics {
        void event(String name, String json);
        void purchaseEvent(float price, String json);
    }

    /** Where the store's answers go: the game, unless a test installs its own. */
    public interface Results {
        void succeeded(String productId, String orderId, String receipt);
        void failed(String productId);
        void step(int step, String orderId, int status, String message);
    }

    /** The game's own entry points. */
    public static final Results NATIVE = new Results() {
        @Override public void succeeded(String productId, String orderId, String receipt) {
            purchaseSuccess(productId, orderId, receipt);
        }
        @Override public void failed(String productId) { purchaseFail(productId); }
        @Override public void step(int step, String orderId, int status, String message) {
            sendPurchaseStepBI(step, orderId, status, message);
        }
    };

    private static volatile Store store;
    private static volatile Analytics analytics;
    private static volatile Results results = NATIVE;

    private BusinessManager() {}

    /** Installs the billing service (null: none, every purchase fails at once). */
    public static void setStore(Store s) { store = s; }
    /** Installs the analytics channel (null: events are dropped). */
    public static void setAnalytics(Analytics a) { analytics = a; }
    /** Where answers go (null: the game). */
    public static void setResults(Results r) { results = r == null ? NATIVE : r; }

    /** Starts a purchase; a method other than the store, or no store, fails it at once. */
    public static void purchaseProduct(int payMethod, String productId, String orderId) {
        Purchase purchase = new Purchase(productId, orderId, results);
        Store s = store;
        if (payMethod != PAY_METHOD_STORE || s == null) {
            purchase.fail();
            return;
        }
        try {
            s.purchase(purchase);
        } catch (RuntimeException e) {
            // A store that cannot even start still ends the purchase the game waits for.
            purchase.fail();
        }
    }

    public static void sendInAppEvent(String name, String json) {
        Analytics a = analytics;
        if (a != null) a.event(name, json);
    }

    public static void sendInAppPurchaseEvent(float price, String json) {
        Analytics a = analytics;
        if (a != null) a.purchaseEvent(price, json);
    }

    public static native void purchaseSuccess(String productId, String orderId, String receipt);
    public static native void purchaseFail(String productId);
    public static native void sendPurchaseStepBI(int step, String orderId, int status, String message);
}
