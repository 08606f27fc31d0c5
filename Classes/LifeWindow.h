/// The base of the lives windows: a white panel 960 wide scaled for the screen's shape, a title, the
/// seedling with the whole lives count, the map bar's buttons hidden while the window is open, and the
/// back key closing it; plus the pieces the windows share (their buttons, the countdown to the next life).
#pragma once

#include <functional>
#include <string>

#include "MapUIHUDUp.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// What a lives window shows above its own pieces.
struct LifeWindowOptions {
    /// Height of the panel (before the screen's scale).
    float panelHeight = 0;
    /// Locale key of the title, hanging from titleTop.
    std::string titleKey{};
    /// Height of the title's top edge in the panel.
    float titleTop = 0;
    /// Height of the seedling's centre in the panel.
    float seedY = 0;
    /// Whether the seedling carries the whole lives count.
    bool showsCount = true;
    /// Map-bar event posted with false when the window enters and with true when it closes; null: none.
    const char* hudEvent = nullptr;
    /// A top bar of its own at the top centre that shows only the gold (the map's bar hides its lives).
    bool showsGoldBar = false;
};

/// Lives window base; a concrete window calls initLifeWindow from its init, then adds its own pieces.
class LifeWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Width of the panel before the screen's scale.
    static constexpr float PANEL_WIDTH = 960;
    /// Background of the buttons that go on (continue, refill).
    static constexpr engine::Color3B POSITIVE_COLOR{87, 145, 36};
    /// Background of the buttons that go back.
    static constexpr engine::Color3B NEGATIVE_COLOR{214, 89, 76};
    /// Colour of the countdown and its tip.
    static constexpr engine::Color3B ALERT_COLOR{239, 80, 119};
    /// Font size of the countdown and its tip.
    static constexpr float SMALL_FONT_SIZE = 38;

    /// The gold-only bar keeps to the top edge; then the panel as every window's.
    void layoutForScreen() override;

    ~LifeWindow() override;
    /// Hides the map bar's buttons named by the options, then runs the entrance.
    void onEnter() override;
    /// Shows the map bar's buttons again and slides the window out.
    void onCloseWindow() override;
    /// The back key closes the window, as its closing button does.
    bool go2Parent() override;

    /// The title.
    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    /// The lives count on the seedling (null when the options leave it out).
    engine::Label* getCountLabel() const { return countLabel_.get(); }
    /// The countdown to the next life (null in windows without one).
    engine::Label* getCountdownLabel() const { return countdownLabel_.get(); }
    /// The window's own gold-only top bar (null unless the options ask for it).
    MapUIHUDUp* getGoldBar() const { return goldBar_.get(); }

protected:
    /// Builds the panel, the title and the seedling. False when a piece cannot be made.
    bool initLifeWindow(const LifeWindowOptions& options);
    /// The locale's font at a size.
    static engine::TTFConfig getFont(float size);
    /// A button with the localised caption of `key`, centred at (480, y) on the panel, running `action`.
    engine::RefPtr<UIComponentButton> addButton(const std::string& key, const engine::Color3B& color,
                                                float width, float y, std::function<void()> action);
    /// The tip "life_insufficient_window_time_tip" with the countdown "00:00" to its right, centred
    /// together at height y, added to `parent` at `zOrder`; the tip, or null when it cannot be made.
    engine::RefPtr<engine::Label> addCountdownRow(engine::Node* parent, float y, int zOrder);
    /// Follows "event_energy_rest_time_updated": the countdown shows the seconds, then onLivesChanged.
    void observeRestTime();
    /// The lives refill's end closes the window: lives bought, a gold purchase that did not succeed, or
    /// no network.
    void closeWhenRefillEnds();
    /// The lives may have changed: the count follows.
    virtual void onLivesChanged();

    LifeWindowOptions options_;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Label> countLabel_;
    engine::RefPtr<engine::Label> countdownLabel_;
    engine::RefPtr<MapUIHUDUp> goldBar_;

private:
    void postHudButtonsShown(bool show);
    bool hidesHudButtons_ = false;
};
