/// The back-key protocol: the frontmost enabled listener of "event_go2parent" answers the back key,
/// and one that handles it ends the event there.
#pragma once

#include "engine/event/Event.h"

namespace engine {
class Node;
}

/// Mixin of windows and scene layers that answer the back key.
class UIGo2ParentBase {
public:
    /// Name of the event the back-key monitor raises when the back key is released.
    static constexpr const char* EVENT_GO2PARENT = "event_go2parent";

    /// Enables the listener, creating it bound to `node` (front-to-back order of the scene) the first time.
    virtual void enableResponseGo2Parent(engine::Node* node);
    /// Disables the listener, if there is one.
    virtual void disableResponseGo2Parent();
    /// The back-key action; true means handled, which stops the event.
    virtual bool go2Parent() = 0;
    virtual ~UIGo2ParentBase();
    virtual void onEventGo2Parent(engine::EventCustom* event);

    /// The listener, or null before the first enable.
    engine::EventListenerCustom* getGo2ParentListener() const { return go2ParentListener_.get(); }

protected:
    engine::RefPtr<engine::EventListenerCustom> go2ParentListener_;
};
