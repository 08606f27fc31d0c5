package com.qel.solitaire;

import java.util.concurrent.atomic.AtomicBoolean;

/**
 * One purchase the game started: its product and order, and its single answer. The store may answer
 * from any thread; a second answer (a late failure after a success, a repeated callback) is ignored,
 * so the game hears exactly one result per order.
 */
public final class Purchase {
    private final String productId;
    private final String orderId;
    private final BusinessManager.Results results;
    private final AtomicBoolean answered = new AtomicBoolean();

    Purchase(String productId, String orderId, BusinessManager.Results results) {
        this.productId = productId;
        this.orderId = orderId;
        this.results = results;
    }

    public String getProductId() { return productId; }
    public String getOrderId() { return orderId; }
    public boolean isAnswered() { return answered.get(); }

    /** The store took the payment; false when the purchase was already answered. */
    public boolean succeed(String receipt) {
        if (!answered.compareAndSet(false, true)) return false;
        results.succeeded(productId, orderId, receipt);
        return true;
    }

    /** The purchase failed or was cancelled; false when it was already answered. */
    public boolean fail() {
        if (!answered.compareAndSet(false, true)) return false;
        results.failed(productId);
        return true;
    }

    /** A progress report of the store for this order (any number, before or after the answer). */
    public void reportStep(int step, int status, String message) {
        results.step(step, orderId, status, message);
    }
}
