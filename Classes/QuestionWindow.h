/// The question windows: a white panel as wide as the screen with a text and two or three answer
/// buttons, the back key giving one of the answers. A window is described by QuestionWindowOptions, so
/// a new question is a handful of lines. Also home of the pieces these panels are built of
/// (`InGameWindows`) and of the way back from a game to the map.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"

/// The pieces of the white question panels, and the layers' way from a game back to the map.
namespace InGameWindows {

/// Background of the buttons that go on (yes, resume, retry).
inline constexpr engine::Color3B POSITIVE_COLOR{87, 145, 36};
/// Background of the buttons that stop (no, quit).
inline constexpr engine::Color3B NEGATIVE_COLOR{214, 89, 76};
/// Font size of every text and caption on these panels.
inline constexpr float FONT_SIZE = 56;

/// The locale's font at the panels' size.
engine::TTFConfig getFont();
/// Width of every question panel: the screen's.
float getPanelWidth();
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

/// True when the running scene holds the card table, its HUD and the map.
bool hasGameLayers();
/// The card table ends the game, the HUD shows the map bars and the map rises, each when present.
void leaveGameToMap();

}  // namespace InGameWindows

/// One answer of a question window.
struct QuestionButton {
    /// Locale key of the caption.
    std::string textKey{};
    /// Background colour.
    engine::Color3B color = InGameWindows::POSITIVE_COLOR;
    /// Width and height.
    engine::Size size{200, 80};
    /// Centre in the panel.
    engine::Vec2 position{};
    /// When set, the button stands under the text instead: its centre this far below the text's foot,
    /// so it follows the text's height (position.y is then ignored).
    std::optional<float> belowText{};
    /// What the answer does (may be empty).
    std::function<void()> action{};
    /// The game goes on afterwards: automatic hints resume (for windows over a game).
    bool resumesGame = false;
    /// The window closes after the action; false when the action itself decides.
    bool closesWindow = true;
};

/// What a question window shows and does.
struct QuestionWindowOptions {
    /// Where the panel comes in from.
    UIBaseWindow::ENTER_TYPE enterType = UIBaseWindow::ENTER_TYPE_TOP;
    /// Where the panel comes to rest.
    UIBaseWindow::FINAL_POS finalPos = UIBaseWindow::FINAL_POS_CENTER;
    /// Height of the white panel; its width is the screen's.
    float panelHeight = 0;
    /// Locale key of the text, centred and hanging from textTop; empty: no text (the window adds its own).
    std::string textKey;
    /// Distance from the panel's top edge to the text's top.
    float textTop = 50;
    /// Height kept free below the text for the buttons; a longer text is scaled down to leave it.
    float textClearance = 0;
    /// Colour of the text.
    engine::Color3B textColor{0, 0, 0};
    /// The answers; their indices name them in answer() and backButton.
    std::vector<QuestionButton> buttons;
    /// The answer the back key gives; none: the back key passes on to what lies below.
    std::optional<size_t> backButton;
    /// Over a running game: opening stops the game clock and the next automatic hint
    /// (GameAuxiliary::onWindowOpenWhileInGame); an answer with resumesGame lets them run again.
    bool inGame = false;
};

/// Question window; a concrete window builds its options in its own init and passes them on.
class QuestionWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// The answers of getYesNoOptions, by index.
    enum YesNoAnswer : size_t { YES = 0, NO = 1 };

    /// The usual yes/no question: the text from the top margin down, "button_yes" (positive) on the
    /// left and "button_no" (negative) on the right 50 below it; the back key says no.
    static QuestionWindowOptions getYesNoOptions(const std::string& textKey, float panelHeight,
                                                 std::function<void()> yes, std::function<void()> no);
    /// A window of these options, not yet in any scene; null when it cannot be built.
    static engine::RefPtr<QuestionWindow> create(const QuestionWindowOptions& options);
    /// The base window's init stays reachable beside the options one.
    using UIBaseWindow::init;
    /// Builds the panel, its text and its buttons; enables the back key when an answer is given for it.
    bool init(const QuestionWindowOptions& options);

    /// The back key gives the back answer; false (passes on) without one.
    bool go2Parent() override;
    /// Gives an answer as its button does: its action, then the game resumes and the window closes as
    /// the answer says. Nothing once the window is closing or hidden, or for an unknown index.
    void answer(size_t index);

    /// The text (null without a text key, unless the window made its own).
    engine::Label* getTextLabel() const { return textLabel_.get(); }
    /// The button of an answer, or null.
    UIComponentButton* getButton(size_t index) const;
    /// How many answers the window has.
    size_t getButtonCount() const { return buttons_.size(); }
    /// The options the window was built from.
    const QuestionWindowOptions& getOptions() const { return options_; }

protected:
    QuestionWindowOptions options_;
    engine::RefPtr<engine::Label> textLabel_;
    std::vector<engine::RefPtr<UIComponentButton>> buttons_;
};

template <class W>
W* InGameWindows::addToRunningScene(engine::RefPtr<W> window) {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !window) return nullptr;
    scene->addChild(window.get());
    return window.get();
}
