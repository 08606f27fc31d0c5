/// What the tutorial manager and the places that start tutorials ask of a tutorial's presentation.
/// The UI registers the factory that makes one (`TutorialLayer::install`), so the manager includes
/// no layer; without a factory no tutorial can start.
#pragma once

#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class Node;
}

/// A tutorial layer as its starters see it.
class TutorialScreen {
public:
    virtual ~TutorialScreen() = default;
    /// The node to add to the starting node.
    virtual engine::Node* getScreenNode() = 0;
    /// The number reported with every step shown.
    virtual void setActionID(int id) = 0;
    virtual int getActionID() const = 0;
    /// Starts the map music once the script has run out.
    virtual void setPlayMapAudio(bool play) = 0;
    virtual bool getPlayMapAudio() const = 0;
    /// Shows the next step of the manager's script (the first one when just made).
    virtual void nextStepHandler() = 0;

    /// Makes a new presentation, or null when it cannot be made.
    using Factory = std::function<engine::RefPtr<engine::Ref>()>;
    /// Makes `factory` the one in use (empty: none).
    static void setFactory(Factory factory);
    /// The factory in use; empty when the UI installed none.
    static const Factory& getFactory();
};
