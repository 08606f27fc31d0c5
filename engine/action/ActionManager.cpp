/*
 * Steps the running actions of many nodes once per frame and drops them when they finish or are
 * removed. Each node with actions has one heap-allocated element, owned by `elements_` and found
 * through `index_`. Removal only empties slots or flags elements, because a step or stop may call
 * back into the manager while update is walking the lists. compact() later erases what was
 * emptied, at once outside update and otherwise at the end of the frame.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

// Null means the node has no live element. A null node ends here too, as for an action that was
// never started.
ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// `paused` counts only when this call creates the element; a node that already has one keeps its
// current state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!ENGINE_CHECK(action && target, "ActionManager::addAction")) return;
    Element* e = find(target);
    if (!e || e->removed) {
        if (e) index_.erase(target);
        elements_.push_back(std::make_unique<Element>());
        e = elements_.back().get();
        e->target = target;
        e->paused = paused;
        index_[target] = e;
    }
    e->actions.emplace_back(action);
    // Started after it is stored, so a callback from startWithTarget already finds the action in
    // the list.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (auto& a : e->actions)
        if (a.get() == action) {
            // The extra reference keeps the action alive through stop(). The slot is emptied
            // first, so a nested call does not find the action again.
            RefPtr<Action> keep = a;
            a = nullptr;
            keep->stop();
            needsCompact_ = true;
            break;
        }
    // During update, erasing would shift the positions its loops are using, so the clean-up waits.
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // The list is moved out and the element unindexed before any stop() runs. A stop that adds an
    // action to the same node therefore gets a fresh element.
    auto actions = std::move(e->actions);
    e->actions.clear();
    e->removed = true;
    index_.erase(target);
    needsCompact_ = true;
    for (auto& a : actions)
        if (a) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            // Returns straight after this call, since it may compact the very list being walked.
            removeAction(a.get());
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Matches are gathered first because removeAction may shrink the list.
    std::vector<Action*> hit;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) hit.push_back(a.get());
    for (auto* a : hit) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Slots emptied during the current frame are null and not counted.
    return std::count_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return a; });
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : elements_)
        if (!e->removed)
            n += std::count_if(e->actions.begin(), e->actions.end(),
                               [](const RefPtr<Action>& a) { return a; });
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // The flag lives in the element, so pausing a node without actions has no effect on actions
    // added later.
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

// First closes the gaps in each list, then frees elements that are empty or flagged. Flagged ones
// skip the index erase: their entry is already gone, and the node may have a newer element there.
void ActionManager::compact() {
    if (!needsCompact_) return;
    for (auto& e : elements_)
        if (!e->removed) {
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
            if (e->actions.empty()) {
                e->removed = true;
                index_.erase(e->target);
            }
        }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->removed; }),
                    elements_.end());
    needsCompact_ = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements added during the frame are appended; they start stepping next frame.
    size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        // Stays valid if a step adds elements, because growing the vector moves the pointers and
        // not the elements.
        Element* e = elements_[i].get();
        if (e->removed || e->paused) continue;
        // Fixed before stepping, so actions added to this node meanwhile wait for the next frame.
        size_t n = e->actions.size();
        for (size_t k = 0; k < n && !e->removed; ++k) {
            // A counted copy, since the step may remove this action or make the list reallocate.
            RefPtr<Action> a = e->actions[k];
            if (!a) continue;
            a->step(dt);
            if (e->removed) break;
            // If the step removed its own action, the slot no longer matches and stop() has
            // already run; this test prevents a second call.
            if (k < e->actions.size() && e->actions[k] == a && a->isDone()) {
                e->actions[k] = nullptr;
                needsCompact_ = true;
                a->stop();
            }
        }
    }
    updating_ = false;
    compact();
}

}  // namespace engine
