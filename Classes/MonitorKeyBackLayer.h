/// Turns the device's back key into the game's go-to-parent event ("event_go2parent").
#pragma once

#include "engine/event/Event.h"
#include "engine/scene/Scene.h"

/// Invisible top layer of the play scene that listens to the keyboard.
class MonitorKeyBackLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(MonitorKeyBackLayer)
    /// Enables keyboard input.
    bool init() override;
    /// Raises "event_go2parent" for the back key (code 6) only.
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);
    const char* getDescription() const override { return "MonitorKeyBackLayer"; }
};
