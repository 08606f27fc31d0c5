/// Delivers touches, keys and custom events to listeners in priority order.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Node.h"

namespace engine {

/// Scene-graph listeners run front to back by draw order (paused while their node is not running);
/// fixed-priority listeners run before them when negative and after them otherwise, lowest first.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Adds a listener for a named event at fixed priority 1 and returns it.
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> fn);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    /// Delivers a touch phase (the Director turns input into these calls).
    void dispatchTouch(EventTouch::Code code, Touch* touch);
    size_t getListenerCount() const;
    /// True if this node has any listener registered.
    bool hasListenersForTarget(Node* node) const;

    /// Custom event of typed text; its user data is the `const std::string*` of the UTF-8 text.
    static constexpr const char* EVENT_TEXT_INPUT = "engine_text_input";
    /// Custom event of the delete key while a text field has the keyboard (no user data).
    static constexpr const char* EVENT_TEXT_DELETE = "engine_text_delete";
    /// Text typed on the keyboard; delivered only while a text field has the keyboard.
    void dispatchTextInput(const std::string& text);
    /// The delete key; delivered only while a text field has the keyboard.
    void dispatchTextDeleteBackward();
    /// A text field takes (true) or gives up the keyboard; the host's keyboard hook follows.
    void setTextInputActive(bool active);
    /// True while a text field has the keyboard: the desktop host then sends its delete key as text
    /// deletion instead of the back key.
    bool isTextInputActive() const { return textInputActive_; }
    /// The host's soft keyboard, shown (true) and hidden as text fields take and give up the keyboard.
    void setTextInputHook(std::function<void(bool shown)> hook) { textInputHook_ = std::move(hook); }

    /// Used by the ordering walk: a node's place in draw order during walk number `walk`.
    static void setRank(Node* node, uint32_t rank, uint64_t walk) {
        node->listenerRank_ = rank;
        node->listenerRankWalk_ = walk;
    }

private:
    void addListener(EventListener* l);
    /// Marks a registered listener removed (compacted later) and takes it off its node's count.
    void markRemoved(EventListener* l);
    /// Listeners of a type in dispatch order, cached until listeners or the scene graph change.
    const std::vector<EventListener*>& orderedListeners(EventListener::Type type);
    void dispatchKeyboard(EventKeyboard* e);
    void dispatchCustom(EventCustom* e);
    bool isPausedListener(const EventListener* l) const;
    void compact();

    std::vector<RefPtr<EventListener>> listeners_;
    struct OrderCache {
        std::vector<EventListener*> listeners;
        uint64_t graphVersion = ~0ull, listenerVersion = ~0ull;
    };
    OrderCache caches_[3];
    uint64_t listenerVersion_ = 0;
    bool enabled_ = true;
    int dispatching_ = 0;
    bool needsCompact_ = false;
    uint64_t serial_ = 0;
    uint64_t rankWalk_ = 0;
    bool textInputActive_ = false;
    std::function<void(bool)> textInputHook_;
};

}  // namespace engine
