/// The speech popup of a tutorial step: a white panel with typed-in text and a button, an arrow, and
/// the mascot in one of five poses (beside the panel, waving from a branch, pointing down, pointing
/// up, or absent).
#pragma once

#include <functional>
#include <string>

#include "TutorialStep.h"
#include "UIComponentButton.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

/// The tutorial popup; `updateContent` dresses it for one step.
class TutorialPopupWindow : public engine::Node {
public:
    /// Seconds the typewriter takes per character (the rate is 30 characters a second).
    static constexpr float CHARACTERS_PER_SECOND = 30;

    ENGINE_CREATE_FUNC(TutorialPopupWindow)
    bool init() override;

    /// Shows the step: its text (a locale key), its button running `callback`, its arrow and mascot.
    /// `point` is where the step places the popup's speaker in the tutorial's space.
    void updateContent(const std::string& textKey, const engine::Vec2& point, std::function<void()> callback,
                       const PopupWindow& popup);
    /// The panel turns away over 1.2 s and the popup goes.
    void removeWindow();

    float getMsgY() const { return height_; }
    float getWidth() const { return width_; }
    /// The localised text of the step.
    const std::string& getText() const { return text_; }
    engine::DrawNode* getBackground() const { return background_.get(); }
    engine::Label* getLabel() const { return label_.get(); }
    UIComponentButton* getButton() const { return button_.get(); }
    /// Null when the picture could not be read.
    engine::Sprite* getMascot() const { return mascot_.get(); }
    engine::Sprite* getEarth() const { return earth_.get(); }
    engine::Sprite* getArrow() const { return arrow_.get(); }
    engine::Node* getFigures() const { return figures_.get(); }
    /// The popup's lower-right corner on a full-width popup: where the mascot stands.
    const engine::Vec2& getMascotPoint() const { return mascotPoint_; }

    const char* getDescription() const override { return "TutorialPopupWindow"; }

private:
    void layOutText(const PopupWindow& popup, float mascotWidth);
    void placeFigures(const PopupWindow& popup);
    void placeBesideMascot(const PopupWindow& popup, float d);
    /// Width the mascot takes beside the panel (0 when it does not stand in the panel).
    float getMascotSpan(const PopupWindow& popup) const;

    std::string text_;
    float width_ = 720;
    float height_ = 200;
    engine::RefPtr<engine::DrawNode> background_;
    engine::RefPtr<engine::Label> label_;
    engine::RefPtr<UIComponentButton> button_;
    engine::RefPtr<engine::Sprite> mascot_;
    engine::RefPtr<engine::Sprite> earth_;
    engine::RefPtr<engine::Sprite> arrow_;
    engine::RefPtr<engine::Node> figures_;
    engine::Vec2 mascotPoint_{720, 0};
};
