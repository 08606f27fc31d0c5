/// Runs every node's actions once a frame; paused with its node.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Action;
class Node;

/// Owns running actions by target node.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    /// Starts an action on a node; a paused target keeps it waiting until resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Steps every action of every unpaused target by dt.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool removed = false;
    };
    Element* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    Element* current_ = nullptr;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
