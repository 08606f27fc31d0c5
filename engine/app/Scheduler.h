/// Per-target timers: callbacks with interval, repeat and delay, per-frame updates, pause and resume.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Drives every timer of the game from the Director's frame clock.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    /// Calls fn every `interval` s (0: each frame) repeat+1 times, first after `delay`; replaces a timer
    /// of the same key and target (keeping its elapsed time reset).
    void schedule(const Callback& fn, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(const Callback& fn, void* target, float interval, bool paused, const std::string& key) {
        schedule(fn, target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    /// Removes every timer and the per-frame update of the target.
    void unscheduleAllForTarget(void* target);
    /// Per-frame update of a target; lower priority values run first.
    void scheduleUpdate(const Callback& fn, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    /// Scales every dt handed out (1 is real speed).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    /// Advances every timer by dt seconds.
    void update(float dt);
    /// Number of live timers (for tests).
    size_t getTimerCount() const;

private:
    struct Timer {
        void* target;
        std::string key;
        Callback fn;
        float interval, delay;
        double elapsed = 0;  // double: a minute of 1/60 s frames must add up to a minute
        unsigned repeat, timesExecuted = 0;
        bool useDelay;
        bool removed = false;
        uint64_t id;
    };
    struct Update {
        void* target;
        Callback fn;
        int priority;
        bool removed = false;
    };
    bool paused(void* target) const { return pausedTargets_.count(target) != 0; }
    void compact();

    std::vector<Timer> timers_;
    std::vector<Timer> addedTimers_;
    std::vector<Update> updates_;
    std::vector<Update> addedUpdates_;
    std::unordered_map<void*, int> pausedTargets_;
    bool updating_ = false;
    bool needsCompact_ = false;
    uint64_t nextId_ = 1;
    float timeScale_ = 1;
};

}  // namespace engine
