/// The base of every modal window: a dimming mask over the whole screen that blocks every touch, and
/// a content panel that springs in from an edge and slides out below the screen when it closes.
#pragma once

#include <cstdint>
#include <vector>

#include "UIComponentProtocol.h"
#include "engine/event/Event.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

/// Window base; subclasses size `content_` and fill it in their own init after calling this init.
class UIBaseWindow : public engine::Layer, public UIComponentProtocol {
public:
    /// Where the panel starts (W x H: the window, which is the visible screen).
    enum ENTER_TYPE : int32_t {
        /// (-W/2, H/2), off the left edge.
        ENTER_TYPE_LEFT = 0,
        /// (1.5W, H/2), off the right edge.
        ENTER_TYPE_RIGHT = 1,
        /// (W/2, -H/2), below the bottom edge.
        ENTER_TYPE_BOTTOM = 2,
        /// (W/2, 1.5H), above the top edge.
        ENTER_TYPE_TOP = 3,
        /// Any other value: the panel starts where it is.
        ENTER_TYPE_NONE = 4,
    };
    /// Where the panel comes to rest.
    enum FINAL_POS : int32_t {
        /// The panel's centre at the screen's centre.
        FINAL_POS_CENTER = 0,
        /// The panel sitting on the bottom edge.
        FINAL_POS_BOTTOM = 1,
    };

    /// Opacity of the mask once the window is in.
    static constexpr uint8_t MASK_OPACITY = 128;
    /// Seconds from the start of the entrance to onEnterStage.
    static constexpr float STAGE_DELAY = 0.2f;
    /// Seconds the exit takes before the window removes itself.
    static constexpr float EXIT_DURATION = 0.25f;

    /// Slides the panel out and removes the window afterwards.
    virtual void onCloseWindow();
    /// Slides the panel out and keeps the window (reused later); sets the hidden flag.
    virtual void onHideWindow();
    /// Builds mask and panel, places the panel at its start and turns on touch swallowing.
    virtual bool init(ENTER_TYPE enterType, FINAL_POS finalPos);
    /// The panel has arrived: tells every component of the panel.
    void onEnterStage() override;
    /// Runs the entrance; the panels of the windows below step aside until this one leaves.
    void onEnter() override;
    /// Gives the windows below their panels back.
    void onExit() override;
    /// The screen changed shape: the panel rests (or keeps coming in) at its place on the new screen.
    /// Windows whose panel is made for the screen's shape lay it out again first, then call this.
    virtual void layoutForScreen();
    /// Accepts every touch, so nothing below the window can be touched while it is in the scene.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    bool isHidden() const { return hidden_; }
    /// True from onCloseWindow until the window is gone.
    bool isClosing() const { return closing_; }
    FINAL_POS getFinalPos() const { return finalPos_; }
    engine::LayerColor* getMask() const { return mask_.get(); }
    engine::Node* getContent() const { return content_.get(); }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }

protected:
    bool init() override { return engine::Layer::init(); }
    /// Scales a panel made for the 16:9 screen by the screen's shape ((H / W) / (16 / 9)), but never
    /// taller than the screen; from now on the panel is scaled again whenever the shape changes.
    void scaleContentForScreen();
    /// Sizes a dimming sheet to the whole visible plane.
    static void coverVisibleArea(engine::LayerColor* sheet);
    /// Where the entrance brings the panel's centre.
    virtual engine::Vec2 getRestPosition() const;
    /// Pauses or resumes the listeners of everything on the panel.
    void setContentTouchable(bool touchable);
    void runExit();
    /// The panel's spring to its rest point, with onEnterStage once it is nearly there.
    void runEntrance();
    void coverWindowsBelow();
    void uncoverWindowsBelow();

    engine::RefPtr<engine::LayerColor> mask_;
    engine::RefPtr<engine::Node> content_;
    bool hidden_ = false;
    FINAL_POS finalPos_ = FINAL_POS_CENTER;
    bool closing_ = false;
    /// The entrance has reached onEnterStage.
    bool arrived_ = false;
    /// The panel's scale follows the screen's shape.
    bool scalesWithScreen_ = false;
    /// Windows below whose panels this one hides while it is open.
    std::vector<engine::RefPtr<UIBaseWindow>> covered_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};
