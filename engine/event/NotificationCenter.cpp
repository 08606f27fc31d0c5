#include "engine/event/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* c = new NotificationCenter();
    return c;
}

void NotificationCenter::addObserver(void* target, Callback fn, const std::string& name, Ref* sender) {
    if (!target || !fn || name.empty()) return;
    // Registering the same target, name and sender again keeps the first callback and drops the
    // new one.
    for (auto& o : observers_)
        if (!o.removed && o.target == target && o.name == name && o.sender == sender) return;
    observers_.push_back({target, std::move(fn), name, sender});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (auto& o : observers_)
        if (o.target == target && o.name == name) o.removed = true;
    if (!posting_) compact();
}

int NotificationCenter::removeAllObservers(void* target) {
    int n = 0;
    for (auto& o : observers_)
        if (o.target == target && !o.removed) {
            o.removed = true;
            ++n;
        }
    if (!posting_) compact();
    return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Observers added by a callback land beyond this count, so this post skips them.
    size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (observers_[i].removed || observers_[i].name != name) continue;
        if (observers_[i].sender && observers_[i].sender != object) continue;
        // The copy keeps the callable alive while it runs: a callback that adds an observer can
        // reallocate the vector.
        auto fn = observers_[i].fn;
        fn(object);
    }
    --posting_;
    if (!posting_) compact();
}

int NotificationCenter::getObserverCount(const std::string& name) const {
    return static_cast<int>(std::count_if(observers_.begin(), observers_.end(),
                                          [&](const Observer& o) { return !o.removed && o.name == name; }));
}

void NotificationCenter::compact() {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.removed; }),
        observers_.end());
}

}  // namespace engine
