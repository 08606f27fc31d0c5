/// Observers by name, with an optional object: the game's lightweight broadcast.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

/// Process-wide notification centre (main thread only).
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;
    static NotificationCenter* getInstance();

    /// Calls fn when `name` is posted (with any object when `sender` is null, else only that one).
    void addObserver(void* target, Callback fn, const std::string& name, Ref* sender = nullptr);
    void removeObserver(void* target, const std::string& name);
    /// Removes every observer of the target; returns how many.
    int removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    int getObserverCount(const std::string& name) const;
    /// Drops all observers (tests).
    void clear() { observers_.clear(); }

private:
    struct Observer {
        void* target;
        Callback fn;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
    void compact();
};

}  // namespace engine
