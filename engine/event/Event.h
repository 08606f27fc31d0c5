/// Events and listeners: touches, keys and named custom events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

/// One finger (or the mouse) in design coordinates, origin at the bottom left.
class Touch : public Ref {
public:
    // The first call sets start and previous to the given location, so the delta begins at zero.
    // Later calls must save location_ as previous_ before overwriting it: (10, 10) followed by
    // (15, 12) gives a delta of (5, 2) and a start still at (10, 10).
    void setTouchInfo(int id, const Vec2& location) {
        id_ = id;
        previous_ = started_ ? location_ : location;
        if (!started_) start_ = location;
        location_ = location;
        started_ = true;
    }
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 location_, previous_, start_;
};

/// Base of dispatched events; a handler may stop its propagation.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // Only sets a flag, which the dispatcher reads after each callback, so the current handler
    // still finishes. Nothing here clears it, so an event object sent again would stop after its
    // first listener.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    /// The node of the listener being called (scene-graph listeners), or null.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// Carries only the phase; the Touch itself is passed to the callbacks beside it.
class EventTouch : public Event {
public:
    enum class Code { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(Code c) : Event(Type::TOUCH), code_(c) {}
    Code getEventCode() const { return code_; }

private:
    Code code_;
};

/// Key codes the game uses; the back key is 6.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_ESCAPE = 6,
    KEY_MENU = 15,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
    KEY_OTHER = 100
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode k, bool pressed) : Event(Type::KEYBOARD), key_(k), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }
    // The pointer is stored but not owned, so the data must stay valid for the whole dispatch and
    // is not freed here.
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_ = nullptr;
};

/// Base of listeners; registered with the EventDispatcher.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    explicit EventListener(Type t) : type_(t) {}
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    // True from registration until removal; the dispatcher refuses to add a listener while it is
    // set.
    bool registered_ = false;
    // Marks an entry that is out of use but still sits in the dispatcher's list until it is
    // compacted.
    bool removed_ = false;
    // Counts only together with node_; fixed-priority listeners ignore it.
    bool paused_ = false;
    // Not retained, and null for fixed-priority listeners. The node must have its listeners
    // removed before it is destroyed, because removal and dispatch call into it.
    Node* node_ = nullptr;
    // Zero means scene-graph order; negative priorities run before those listeners and positive
    // ones after.
    int fixedPriority_ = 0;
    uint64_t serial_ = 0;
};

/// Claims one touch at a time; onTouchBegan returning true claims it (and swallows it if set).
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool init() { return true; }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    // Without this callback no touch is ever claimed, so the other three are not called either.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    // Touches from an accepted begin until their end or cancel, matched by address, so each phase
    // must be dispatched with the same Touch object. The pointers do not keep the touch alive.
    std::vector<Touch*> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    bool init() { return true; }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(const std::string& name, std::function<void(EventCustom*)> fn);
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    bool init(const std::string& name, std::function<void(EventCustom*)> fn) {
        name_ = name;
        callback = std::move(fn);
        return true;
    }
    const std::string& getEventName() const { return name_; }
    std::function<void(EventCustom*)> callback;

private:
    std::string name_;
};

}  // namespace engine
