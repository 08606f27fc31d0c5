/// The game-centre entrance: an expandable HUD button for a game-centre service. No such service
/// exists on this platform, so it unfolds and folds and opens nothing.
#pragma once

#include "UIExpandButton.h"

/// Game-centre fold-out button.
class UIGameCenterEntrance : public UIExpandButton {
public:
    /// The event that folds the entrance.
    static constexpr const char* EVENT_CLOSE = "close_game_center";

    ENGINE_CREATE_FUNC(UIGameCenterEntrance)
    /// The icon and the caption; listens for the fold event.
    bool init() override;
    void onExit() override;

    /// Nothing to open on this platform.
    void openGameCenter() {}
    /// Folds the entrance when it is open.
    void closeGameCenter();

    const char* getDescription() const override { return "UIGameCenterEntrance"; }

private:
    engine::RefPtr<engine::EventListenerCustom> closeListener_;
};
