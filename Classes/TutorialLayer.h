/// A tutorial on screen: a dark overlay with the step's holes cut out, the step's speech popup and
/// pointing hand; it moves on when the player presses the popup's button, taps a touchable hole (the
/// tap also reaches what lies below) or, for some steps, taps anywhere.
#pragma once

#include <functional>
#include <vector>

#include "TutorialPopupWindow.h"
#include "TutorialScreen.h"
#include "TutorialStep.h"
#include "engine/event/Event.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

/// The tutorial layer; it plays the script loaded in the tutorial manager.
class TutorialLayer : public engine::Layer, public TutorialScreen {
public:
    /// Opacity of the overlay (60 % black).
    static constexpr uint8_t OVERLAY_OPACITY = 153;
    /// Name of the layer in its parent.
    static constexpr const char* NAME = "TutorialLayer";
    /// Raised by a popup whose button leads to the next level.
    static constexpr const char* EVENT_NEXT_LEVEL = "EventNextLevel";

    ENGINE_CREATE_FUNC(TutorialLayer)
    ~TutorialLayer() override;
    bool init() override;
    /// Lines the layer's space up with the screen's, whatever node it was added to.
    void onEnter() override;

    /// Makes tutorial layers the presentation the tutorial manager creates.
    static void install();

    // TutorialScreen
    engine::Node* getScreenNode() override { return this; }
    bool getPlayMapAudio() const override { return playMapAudio_; }
    void setPlayMapAudio(bool play) override { playMapAudio_ = play; }
    int getActionID() const override { return actionId_; }
    void setActionID(int id) override { actionId_ = id; }
    /// Fades out (at once for the first step) and goes on to the next step.
    void nextStepHandler() override;

    /// Rectangles (in the screen's space) whose touches pass through and advance the tutorial.
    const std::vector<engine::Rect>& getTouchableArea() const { return touchable_; }
    const TutorialStep& getCurrentStep() const { return step_; }
    /// The number of the step to be reported next (1 before the first).
    int getCurTutorialStep() const { return stepCounter_; }

    /// Takes the next step from the manager and shows it after its delay, or ends the tutorial.
    void nextStepPreHandler();
    /// Shows the current step: report, holes, overlay, popup, hand.
    void nextStepPostHandler();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Raises "EventNextLevel" and removes the layer.
    void nextLev();
    /// Removes the layer.
    void onSkipBtnPressed();
    /// True once the tutorial has ended (the layer is on its way out).
    bool isEnding() const { return ending_; }
    /// Ends the tutorial at the first frame `condition` holds (the screen it explains has gone).
    void setEndCondition(std::function<bool()> condition) { endCondition_ = std::move(condition); }

    /// True while a tap anywhere advances.
    bool isTapAnywhere() const { return tapAnywhere_; }
    TutorialPopupWindow* getPopupWindow() const { return popup_.get(); }
    engine::ClippingNode* getOverlay() const { return overlay_.get(); }
    /// The node whose children cut the overlay's holes.
    engine::Node* getHoles() const { return holes_.get(); }
    engine::Sprite* getHand() const { return hand_.get(); }
    const char* getDescription() const override { return "TutorialLayer"; }

private:
    void alignToScreen();
    void addHoles(const engine::Vec2& base);
    void placePopup(const engine::Vec2& base);
    void showHand(const engine::Vec2& base);
    void update(float dt) override;
    /// Hides the layer at once and removes it.
    void endTutorial();

    TutorialStep step_;
    std::vector<engine::Rect> touchable_;
    engine::RefPtr<TutorialPopupWindow> popup_;
    engine::RefPtr<engine::ClippingNode> overlay_;
    engine::RefPtr<engine::Node> holes_;
    engine::RefPtr<engine::LayerColor> shade_;
    engine::RefPtr<engine::Sprite> hand_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    std::function<bool()> endCondition_;
    bool firstStep_ = true;
    bool tapAnywhere_ = false;
    bool ending_ = false;
    int actionId_ = 0;
    int stepCounter_ = 1;
    bool playMapAudio_ = false;
};
