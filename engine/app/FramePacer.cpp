#include "engine/app/FramePacer.h"

namespace engine {

namespace {
// Two frames further apart than this were not drawn back to back (the screen rested in between).
constexpr double kRestGap = 0.25;
}  // namespace

FramePacer::FramePacer(double refreshInterval) { setRefreshInterval(refreshInterval); }

void FramePacer::setRefreshInterval(double seconds) { interval_ = seconds > 0 ? seconds : 1.0 / 60; }

void FramePacer::onSwapped(double when) {
    double gap = lastSwap_ < 0 ? -1 : when - lastSwap_;
    lastSwap_ = when;
    if (gap < 0 || gap > kRestGap) return;
    swapInterval_ = swapInterval_ == 0 ? gap : swapInterval_ * 0.9 + gap * 0.1;
}

}  // namespace engine
