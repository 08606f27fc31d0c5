package com.qel.solitaire;

/**
 * The seconds each frame covers, from the display-paced frame times: the first frame after a start
 * or a resume covers one frame interval, and a stall never counts for more than a quarter second.
 */
public final class FrameClock {
    public static final float FRAME = 1f / 60, MAX_STEP = 0.25f;
    private long last = -1;

    /** The step of a frame drawn at `nanoTime`. */
    public float next(long nanoTime) {
        float step = last < 0 ? FRAME : (nanoTime - last) / 1e9f;
        last = nanoTime;
        return Math.max(0f, Math.min(step, MAX_STEP));
    }

    /** The next frame starts afresh (after a pause). */
    public void restart() { last = -1; }
}
