/// The window a level button opens: the level number, the draw rule, the best result as a tree (and a
/// glow for three), and the start and back buttons. Start spends a life and deals the level.
#pragma once

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"

/// The level window; opening it lowers the map.
class MapLevelWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Panel size before the screen's scale.
    static constexpr float PANEL_WIDTH = 960;
    static constexpr float PANEL_HEIGHT = 665;

    static engine::RefPtr<MapLevelWindow> create(unsigned level);
    bool init(unsigned level);

    /// Starts the level when a life is left (the lives window opens otherwise).
    void startButtonCallback();
    /// Back to the map.
    void cancelButtonCallback();
    /// The back key: the same as back.
    bool go2Parent() override;

    unsigned getLevel() const { return level_; }
    UIComponentButton* getStartButton() const { return startButton_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }
    const char* getDescription() const override { return "MapLevelWindow"; }

private:
    MapLevelWindow() = default;

    unsigned level_ = 0;
    engine::RefPtr<UIComponentButton> startButton_;
    engine::RefPtr<UIComponentButton> backButton_;
};
