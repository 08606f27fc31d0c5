/// Paces a host's frames to the display: at most one drawn frame per refresh, whether or not the buffer
/// swap waits for the display. A frame may start no sooner than a refresh after the last one did; a swap
/// that waits for the display has used that time already, one that returns at once (a driver that accepts
/// a swap interval and ignores it, software GL) leaves the rest to sleep.
#pragma once

namespace engine {

/// Times are seconds on any steady clock; one pacer per window.
class FramePacer {
public:
    /// `refreshInterval` is the display's (1/60 s when the display does not say).
    explicit FramePacer(double refreshInterval = 1.0 / 60);
    /// Sets the display's refresh interval; zero or less keeps 1/60 s.
    void setRefreshInterval(double seconds);
    double getRefreshInterval() const { return interval_; }
    /// When the frame after one that started at `frameStart` may start.
    double getNextFrameTime(double frameStart) const { return frameStart + interval_; }
    /// Records the return of a swap; consecutive swaps give the real swap interval.
    void onSwapped(double when);
    /// Moving average of the time between two swaps of consecutive drawn frames (0 until two were seen).
    double getSwapInterval() const { return swapInterval_; }
    /// True when swaps have been seen to come a refresh apart or more, the display's own pace.
    bool isPacedByDisplay() const { return swapInterval_ >= interval_ * 0.9; }

private:
    double interval_ = 1.0 / 60;
    double lastSwap_ = -1, swapInterval_ = 0;
};

}  // namespace engine
