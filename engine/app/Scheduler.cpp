/*
 * Timers and per-frame updates live in two vectors that update() walks once a frame, updates first
 * and timers after. While it walks, nothing is inserted or erased: new entries wait in the added
 * vectors, and removed ones are only flagged and skipped. When the walk ends the waiting entries
 * are merged in and the flagged ones are swept out, so callbacks may schedule and unschedule
 * freely. Pausing is kept per target, apart from the entries, and covers its timers and its update
 * alike.
 */
#include "engine/app/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(const Callback& fn, void* target, float interval, unsigned repeat, float delay,
                         bool isPaused, const std::string& key) {
    // A null callback or target is refused before the old timer is touched, so a timer already
    // running under this key stays.
    if (!fn || !target) return;
    unschedule(key, target);
    Timer t{target,    key,   fn,       std::max(0.f, interval), std::max(0.f, delay), 0, repeat, 0,
            delay > 0, false, nextId_++};
    // This pauses the whole target, its other timers included. Passing false does not wake a
    // target that is already paused.
    if (isPaused) pausedTargets_.emplace(target, 0);
    if (updating_)
        addedTimers_.push_back(std::move(t));
    else
        timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto kill = [&](std::vector<Timer>& v) {
        for (auto& t : v)
            if (!t.removed && t.target == target && t.key == key) {
                // Flagging takes effect at once, even for a timer that the running update() has
                // not reached yet.
                t.removed = true;
                needsCompact_ = true;
            }
    };
    kill(timers_);
    kill(addedTimers_);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    auto has = [&](const std::vector<Timer>& v) {
        return std::any_of(v.begin(), v.end(),
                           [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
    };
    return has(timers_) || has(addedTimers_);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto* v : {&timers_, &addedTimers_})
        for (auto& t : *v)
            if (t.target == target) t.removed = true;
    unscheduleUpdate(target);
    // Targets are plain addresses, so a pause left behind would also hold a later object created
    // at the same address.
    pausedTargets_.erase(target);
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::scheduleUpdate(const Callback& fn, void* target, int priority, bool isPaused) {
    if (!fn || !target) return;
    unscheduleUpdate(target);
    if (isPaused) pausedTargets_.emplace(target, 0);
    Update u{target, fn, priority, false};
    if (updating_)
        addedUpdates_.push_back(std::move(u));
    else {
        // upper_bound places the entry after those of equal priority, so equals run in the order
        // they were scheduled.
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                    [](int p, const Update& e) { return p < e.priority; });
        updates_.insert(pos, std::move(u));
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto* v : {&updates_, &addedUpdates_})
        for (auto& u : *v)
            if (u.target == target) {
                u.removed = true;
                needsCompact_ = true;
            }
    if (!updating_) compact();
}

void Scheduler::pauseTarget(void* target) {
    if (target) pausedTargets_.emplace(target, 0);
}
void Scheduler::resumeTarget(void* target) { pausedTargets_.erase(target); }
bool Scheduler::isTargetPaused(void* target) const { return paused(target); }

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (auto* v : {&timers_, &addedTimers_})
        for (auto& t : *v) n += t.removed ? 0 : 1;
    return n;
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    auto dead = [](const auto& e) { return e.removed; };
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
    addedTimers_.erase(std::remove_if(addedTimers_.begin(), addedTimers_.end(), dead), addedTimers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
    addedUpdates_.erase(std::remove_if(addedUpdates_.begin(), addedUpdates_.end(), dead),
                        addedUpdates_.end());
    needsCompact_ = false;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || paused(updates_[i].target)) continue;
        auto fn = updates_[i].fn;  // the callback may unschedule itself
        fn(dt);
    }
    // Index loop: callbacks may add timers (they go to addedTimers_) or remove any timer.
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = &timers_[i];
        if (t->removed || paused(t->target)) continue;
        t->elapsed += dt;
        bool fire = false;
        double given = 0;
        // Summed frame times can land a hair under the interval; without the slack the timer would
        // fire a frame late. The slack can also make the remainder negative, hence the clamp to 0
        // below.
        constexpr double kSlack = 1e-6;
        if (t->useDelay) {
            if (t->elapsed + kSlack >= t->delay) {
                given = t->elapsed;
                // The delay replaces the first interval, and its overrun counts towards the next.
                // With delay 1 and interval 0.5, reaching 1.1 fires and keeps 0.1, so the next
                // call is due 0.4 s later.
                t->elapsed = std::max(0.0, t->elapsed - t->delay);
                t->useDelay = false;
                fire = true;
            }
        } else if (t->elapsed + kSlack >= t->interval) {
            given = t->elapsed;
            // A timer fires at most once per update(), however long the frame was; what exceeds
            // one interval is carried over.
            t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0;
            fire = true;
        }
        if (!fire) continue;
        uint64_t id = t->id;
        // timesExecuted still excludes this call: with repeat 2 it reads 0, 1, 2, and the third
        // call is the last.
        bool last = t->repeat != REPEAT_FOREVER && t->timesExecuted >= t->repeat;
        ++t->timesExecuted;
        auto fn = t->fn;
        if (last) {
            // Flagged before the call, so isScheduled() is already false inside the last callback,
            // which may schedule the same key anew.
            t->removed = true;
            needsCompact_ = true;
        }
        fn(t->interval > 0 || t->delay > 0 ? static_cast<float>(given) : dt);
        (void)id;
    }
    // Entries added during the walk get their first call in the next update().
    for (auto& u : addedUpdates_) {
        if (u.removed) continue;
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), u.priority,
                                    [](int p, const Update& e) { return p < e.priority; });
        updates_.insert(pos, std::move(u));
    }
    addedUpdates_.clear();
    for (auto& t : addedTimers_)
        if (!t.removed) timers_.push_back(std::move(t));
    addedTimers_.clear();
    updating_ = false;
    // Only now does no loop hold an index or pointer into the vectors, so erasing is possible.
    compact();
}

}  // namespace engine
