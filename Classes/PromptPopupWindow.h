/// A one-button message window dropping from the top to a rest point given as fractions of the
/// screen; its OK button runs the action its opener gives (the game's openers leave the game for the
/// map) and closes it. It does not answer the back key.
#pragma once

#include <functional>
#include <string>

#include "UIBaseWindow.h"
#include "UIComponentButton.h"

/// Message window with an OK button.
class PromptPopupWindow : public UIBaseWindow {
public:
    /// `text` is shown as given (already localised); the panel's centre rests at (W * x, H * y); `onOk`
    /// runs when OK is pressed, before the window closes.
    static engine::RefPtr<PromptPopupWindow> create(const std::string& text,
                                                    const engine::Vec2& restFractions,
                                                    std::function<void()> onOk = {});
    bool init(const std::string& text, const engine::Vec2& restFractions, std::function<void()> onOk);

    /// Runs the opener's action and closes the window.
    void okButtonCallback();

    const engine::Vec2& getRestFractions() const { return restFractions_; }
    engine::Label* getTextLabel() const { return textLabel_.get(); }
    UIComponentButton* getOkButton() const { return okButton_.get(); }

protected:
    engine::Vec2 getRestPosition() const override;

    engine::Vec2 restFractions_{0.5f, 0.5f};
    engine::RefPtr<engine::Label> textLabel_;
    engine::RefPtr<UIComponentButton> okButton_;
    std::function<void()> onOk_;
};
