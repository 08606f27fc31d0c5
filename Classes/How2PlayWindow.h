/// The rules page: a full-screen picture of how the game is played, scrolled with the finger, over a
/// white bar holding the back button. The back button and the back key close it.
#pragma once

#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/event/Event.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

/// The rules page.
class How2PlayWindow : public engine::Layer, public UIGo2ParentBase {
public:
    static constexpr const char* PICTURE_FILE = "res/ui/how_to_play.png";
    /// Fractions of the screen's height: the scrolled picture's view and the bar below it.
    static constexpr float VIEW_HEIGHT_FRACTION = 0.916f;
    static constexpr float BAR_HEIGHT_FRACTION = 0.084f;
    /// Seconds the page takes to fade in and out.
    static constexpr float FADE_SECONDS = 0.2f;
    /// Seconds of stillness after which the scroll bar hides.
    static constexpr float SCROLL_BAR_IDLE_SECONDS = 0.5f;

    ENGINE_CREATE_FUNC(How2PlayWindow)
    ~How2PlayWindow() override;
    bool init() override;
    /// Fades in.
    void onEnter() override;

    void backButtonCallback();
    /// The back key: closes the page.
    bool go2Parent() override;
    /// Fades out and removes itself.
    void closeWithAnimation();

    /// Scrolls the picture by `dy` (positive: the picture moves up), kept within its ends.
    void scrollBy(float dy);
    /// How far the picture has been scrolled from its top (0) to its end (getMaxScroll()).
    float getScrollOffset() const;
    float getMaxScroll() const;
    bool isClosing() const { return closing_; }
    UIComponentButton* getBackButton() const { return backButton_.get(); }
    engine::Node* getContainer() const { return container_.get(); }
    /// Null when the picture could not be read.
    engine::Sprite* getPicture() const { return picture_.get(); }
    engine::Node* getScrollBar() const { return scrollBar_.get(); }
    const char* getDescription() const override { return "How2PlayWindow"; }

private:
    void update(float dt) override;
    void showScrollBar();
    void placeScrollBar();

    engine::RefPtr<engine::ClippingNode> view_;
    engine::RefPtr<engine::Node> container_;
    engine::RefPtr<engine::Sprite> picture_;
    engine::RefPtr<engine::DrawNode> scrollBar_;
    engine::RefPtr<engine::LayerColor> bar_;
    engine::RefPtr<UIComponentButton> backButton_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    float viewHeight_ = 0;
    float velocity_ = 0;
    float lastY_ = 0;
    float idle_ = 0;
    bool dragging_ = false;
    bool closing_ = false;
};
