#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return createRef<EventListenerTouchOneByOne>();
}
RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() { return createRef<EventListenerKeyboard>(); }
RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& name,
                                                        std::function<void(EventCustom*)> fn) {
    return createRef<EventListenerCustom>(name, std::move(fn));
}

void EventDispatcher::addListener(EventListener* l) {
    ++listenerVersion_;
    l->registered_ = true;
    l->paused_ = false;
    l->removed_ = false;
    l->serial_ = ++serial_;
    listeners_.emplace_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!ENGINE_CHECK(listener && node, "EventDispatcher::addEventListenerWithSceneGraphPriority")) return;
    if (!ENGINE_CHECK(!listener->registered_, "EventDispatcher::addEventListenerWithSceneGraphPriority"))
        return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    addListener(listener);
    node->addListenersBelow(1);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!ENGINE_CHECK(listener, "EventDispatcher::addEventListenerWithFixedPriority")) return;
    if (!ENGINE_CHECK(!listener->registered_ && priority != 0,
                      "EventDispatcher::addEventListenerWithFixedPriority"))
        return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> fn) {
    auto l = EventListenerCustom::create(name, std::move(fn));
    addEventListenerWithFixedPriority(l.get(), 1);
    // After the return the list holds the owning handle, so the pointer is good until the listener
    // is removed and compacted away.
    return l.get();
}

// Leaves the entry in place because callers are iterating over listeners_. Callers must skip
// entries already marked, or the node's listener count would drop twice for one listener.
void EventDispatcher::markRemoved(EventListener* l) {
    l->removed_ = true;
    l->registered_ = false;
    needsCompact_ = true;
    if (l->node_) l->node_->addListenersBelow(-1);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    for (auto& l : listeners_)
        if (l.get() == listener && !l->removed_) markRemoved(l.get());
    if (!dispatching_) compact();
}

static bool isDescendantOrSelf(const Node* n, const Node* root) {
    for (; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto& l : listeners_) {
        if (l->removed_ || !l->node_) continue;
        if (l->node_ == node || (recursive && isDescendantOrSelf(l->node_, node))) markRemoved(l.get());
    }
    if (!dispatching_) compact();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto& l : listeners_)
        if (l->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == name && !l->removed_)
            markRemoved(l.get());
    if (!dispatching_) compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_)
        if (!l->removed_) markRemoved(l.get());
    needsCompact_ = true;
    if (!dispatching_) compact();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto& l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isDescendantOrSelf(l->node_, node))))
            l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto& l : listeners_)
        if (l->node_ && (l->node_ == node || (recursive && isDescendantOrSelf(l->node_, node))))
            l->paused_ = false;
}

size_t EventDispatcher::getListenerCount() const {
    return std::count_if(listeners_.begin(), listeners_.end(),
                         [](const RefPtr<EventListener>& l) { return !l->removed_; });
}

bool EventDispatcher::hasListenersForTarget(Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [node](const RefPtr<EventListener>& l) { return !l->removed_ && l->node_ == node; });
}

void EventDispatcher::dispatchTextInput(const std::string& text) {
    if (!textInputActive_ || text.empty()) return;
    std::string copy = text;  // a listener may change what the caller's text refers to
    dispatchCustomEvent(EVENT_TEXT_INPUT, &copy);
}

void EventDispatcher::dispatchTextDeleteBackward() {
    if (textInputActive_) dispatchCustomEvent(EVENT_TEXT_DELETE);
}

void EventDispatcher::setTextInputActive(bool active) {
    if (textInputActive_ == active) return;
    textInputActive_ = active;
    if (textInputHook_) textInputHook_(active);
}

bool EventDispatcher::isPausedListener(const EventListener* l) const {
    // Tested before node_ is touched, because a removed listener's node may already be gone.
    if (!l->enabled_ || l->removed_) return true;
    if (!l->node_) return false;
    return l->paused_ || !l->node_->isRunning();
}

void EventDispatcher::compact() {
    if (!needsCompact_) return;
    // The caches hold raw pointers, so they must go stale whenever entries are erased, as erasing
    // may destroy the listener.
    ++listenerVersion_;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return l->removed_; }),
                     listeners_.end());
    needsCompact_ = false;
}

namespace {
// Visit order of the nodes that carry listeners: higher means drawn later, so nearer the front.
// Gives every node on the way to a listener its place in draw order; subtrees without listeners are
// passed over.
void rankDrawOrder(Node* node, uint32_t& counter, uint64_t walk) {
    // Children must be in z order here, since the first loop stops at the first child that is not
    // negative. Those children rank below their parent and the rest above it: with childless
    // children at z -1, 0 and 2, all carrying listeners, and counter at 1, the ranks are 1 for -1,
    // 2 for the parent, 3 for 0 and 4 for 2.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (children[i]->getListenersBelow() > 0) rankDrawOrder(children[i].get(), counter, walk);
    // The walk number is kept with the rank so that ranks left from earlier walks can be told
    // apart without resetting them.
    EventDispatcher::setRank(node, counter++, walk);
    for (; i < children.size(); ++i)
        if (children[i]->getListenersBelow() > 0) rankDrawOrder(children[i].get(), counter, walk);
}
}  // namespace

const std::vector<EventListener*>& EventDispatcher::orderedListeners(EventListener::Type type) {
    OrderCache& cache = caches_[static_cast<int>(type)];
    if (cache.graphVersion == Node::getSceneGraphVersion() && cache.listenerVersion == listenerVersion_)
        return cache.listeners;
    std::vector<EventListener*> negative, graph, positive;
    for (auto& l : listeners_) {
        if (l->getType() != type || l->removed_) continue;
        if (l->node_)
            graph.push_back(l.get());
        else if (l->fixedPriority_ < 0)
            negative.push_back(l.get());
        else
            positive.push_back(l.get());
    }
    auto byPriority = [](EventListener* a, EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->serial_ < b->serial_;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    if (!graph.empty()) {
        const uint64_t walk = ++rankWalk_;
        uint32_t counter = 1;
        if (Scene* scene = Director::getInstance()->getRunningScene()) rankDrawOrder(scene, counter, walk);
        // Front first; nodes off stage sort as rank 0 at global z 0 and are skipped at dispatch as not
        // running. Serials are unique, so the order is total.
        auto key = [walk](const EventListener* l) {
            const Node* n = l->node_;
            return n->listenerRankWalk_ == walk
                       ? std::pair<float, uint32_t>(n->getGlobalZOrder(), n->listenerRank_)
                       : std::pair<float, uint32_t>(0.f, 0u);
        };
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            auto ka = key(a), kb = key(b);
            if (ka.first != kb.first) return ka.first > kb.first;
            if (ka.second != kb.second) return ka.second > kb.second;
            return a->serial_ > b->serial_;
        });
    }
    cache.listeners.clear();
    cache.listeners.insert(cache.listeners.end(), negative.begin(), negative.end());
    cache.listeners.insert(cache.listeners.end(), graph.begin(), graph.end());
    cache.listeners.insert(cache.listeners.end(), positive.begin(), positive.end());
    // Sorting may have sorted children, which bumps nothing, but the walk itself must not be repeated.
    cache.graphVersion = Node::getSceneGraphVersion();
    cache.listenerVersion = listenerVersion_;
    return cache.listeners;
}

void EventDispatcher::dispatchTouch(EventTouch::Code code, Touch* touch) {
    if (!enabled_ || !touch) return;
    // Keeps the touch alive if a handler drops its last other handle. A touch passed in with no
    // owner is deleted when this returns.
    RefPtr<Touch> keepTouch(touch);
    ++dispatching_;
    EventTouch event(code);
    // Copied: handlers may add or remove listeners. Ended and moved go only to the touch's claimers.
    std::vector<RefPtr<EventListener>> ordered;
    if (code == EventTouch::Code::BEGAN) {
        const auto& all = orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
        ordered.reserve(all.size());
        for (EventListener* l : all)
            if (!isPausedListener(l)) ordered.emplace_back(l);
    } else {
        // Paused listeners are kept here, so a claimer still gets its end or cancel.
        for (EventListener* l : orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE)) {
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->claimed_;
            if (std::find(claimed.begin(), claimed.end(), touch) != claimed.end()) ordered.emplace_back(l);
        }
    }
    for (auto& held : ordered) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(held.get());
        if (l->removed_) continue;
        event.setCurrentTarget(l->node_);
        bool claimedNow = false;
        if (code == EventTouch::Code::BEGAN) {
            // Checked again because an earlier handler may have paused or disabled this listener
            // or taken its node off stage.
            if (l->onTouchBegan && !isPausedListener(l)) {
                claimedNow = l->onTouchBegan(touch, &event);
                // A handler that removed its own listener gets no claim, but its true result still
                // counts for swallowing below.
                if (claimedNow && l->registered_) l->claimed_.push_back(touch);
            }
        } else {
            auto it = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
            if (it == l->claimed_.end()) continue;
            claimedNow = true;
            if (code == EventTouch::Code::MOVED) {
                if (l->onTouchMoved && !isPausedListener(l)) l->onTouchMoved(touch, &event);
            } else {
                // Dropped before the callback, so a nested dispatch of the same touch cannot reach
                // this listener a second time.
                l->claimed_.erase(std::find(l->claimed_.begin(), l->claimed_.end(), touch));
                auto& fn = code == EventTouch::Code::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                if (fn) fn(touch, &event);
            }
        }
        if (event.isStopped()) break;
        // Listeners further back miss the begin too, so they hold no claim and get no later phase
        // of this touch.
        if (claimedNow && l->swallow_) break;
    }
    --dispatching_;
    if (!dispatching_) compact();
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* e) {
    std::vector<RefPtr<EventListener>> ordered;
    for (EventListener* l : orderedListeners(EventListener::Type::KEYBOARD))
        if (!isPausedListener(l)) ordered.emplace_back(l);
    for (auto& held : ordered) {
        auto* l = static_cast<EventListenerKeyboard*>(held.get());
        // The copy was made before any handler ran, so the state is tested again right before each
        // call.
        if (l->removed_ || isPausedListener(l)) continue;
        e->setCurrentTarget(l->node_);
        auto& fn = e->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (fn) fn(e->getKeyCode(), e);
        if (e->isStopped()) break;
    }
}

void EventDispatcher::dispatchCustom(EventCustom* e) {
    std::vector<RefPtr<EventListener>> ordered;
    for (EventListener* l : orderedListeners(EventListener::Type::CUSTOM))
        if (static_cast<EventListenerCustom*>(l)->getEventName() == e->getEventName() && !isPausedListener(l))
            ordered.emplace_back(l);
    for (auto& held : ordered) {
        auto* l = static_cast<EventListenerCustom*>(held.get());
        // A listener's init() can rename it, so the name is compared again too.
        if (l->removed_ || isPausedListener(l) || l->getEventName() != e->getEventName()) continue;
        e->setCurrentTarget(l->node_);
        if (l->callback) l->callback(e);
        if (e->isStopped()) break;
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    ++dispatching_;
    switch (event->getType()) {
        case Event::Type::KEYBOARD:
            dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
        case Event::Type::TOUCH:
            ENGINE_ASSERT_LOG("EventDispatcher::dispatchEvent", "use dispatchTouch");
            break;
    }
    --dispatching_;
    if (!dispatching_) compact();
}

// Delivery is finished when this returns, so the event can live on the stack and userData need
// only last for the call.
void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom e(name);
    e.setUserData(userData);
    dispatchEvent(&e);
}

}  // namespace engine
