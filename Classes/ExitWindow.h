/// The pause window over a game (the bottom bar's quit button or the back key): resume, or give the
/// game up. Also home of what every in-game window shares: the white panel, its texts and buttons,
/// and the way back from a game to the map.
#pragma once

#include <functional>
#include <string>

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"

/// What the in-game windows share.
namespace InGameWindows {

/// Background of the buttons that go on (yes, resume, retry).
inline constexpr engine::Color3B POSITIVE_COLOR{87, 145, 36};
/// Background of the buttons that stop (no, quit).
inline constexpr engine::Color3B NEGATIVE_COLOR{214, 89, 76};
/// Font size of every text and caption on these panels.
inline constexpr float FONT_SIZE = 56;
/// Space kept between a button's caption and each side of the button.
inline constexpr float CAPTION_MARGIN = 14;

/// The locale's font at the panels' size.
engine::TTFConfig getFont();
/// Sizes a window's panel to the screen's width and `height`, covered by a white sheet.
bool fillPanel(engine::Node* content, float height);
/// A black label of the localised text of `key`, wrapped to `maxWidth`; scaled down when it would be
/// taller than `maxHeight`, so that a long text never runs over the buttons.
engine::RefPtr<engine::Label> createText(const std::string& key, float maxWidth, float maxHeight);
/// A window button with the localised caption of `key`, centred at `position`, running `action`; the
/// caption is scaled down when it would run past the button's sides.
engine::RefPtr<UIComponentButton> createButton(const std::string& key, const engine::Color3B& color,
                                               float width, float height, const engine::Vec2& position,
                                               std::function<void()> action);
/// Adds a window to the running scene; null when there is no running scene or no window.
template <class W>
W* addToRunningScene(engine::RefPtr<W> window);

/// True when the running scene holds the card table, the HUD layer and the map layer.
bool hasGameLayers();
/// The card table ends the game, the HUD shows the map bars and the map rises, each when present.
void leaveGameToMap();
/// Giving the game up: the loss state, then the confirmation when a move was made, otherwise
/// straight back to the map at no cost. Nothing without all three layers.
void quitGame();

}  // namespace InGameWindows

/// Pause window.
class ExitWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 354;

    ENGINE_CREATE_FUNC(ExitWindow)
    /// Creates the window and adds it to the running scene (the quit button and the card table's back key).
    static ExitWindow* show();
    bool init() override;

    /// The back key resumes the game.
    bool go2Parent() override;
    /// Back to the game: automatic hints resume.
    void resumeButtonCallback();
    /// Gives the game up.
    void quitButtonCallback();

    engine::Label* getTextLabel() const { return textLabel_.get(); }
    UIComponentButton* getResumeButton() const { return resumeButton_.get(); }
    UIComponentButton* getQuitButton() const { return quitButton_.get(); }

protected:
    engine::RefPtr<engine::Label> textLabel_;
    engine::RefPtr<UIComponentButton> resumeButton_;
    engine::RefPtr<UIComponentButton> quitButton_;
};

template <class W>
W* InGameWindows::addToRunningScene(engine::RefPtr<W> window) {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !window) return nullptr;
    scene->addChild(window.get());
    return window.get();
}
