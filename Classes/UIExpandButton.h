/// An icon that unfolds a caption on a backdrop when tapped and folds it again on the next tap.
#pragma once

#include <functional>
#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

/// Fold-out icon button (60 x 93); the caption is given already localised.
class UIExpandButton : public engine::Node {
public:
    /// Backdrop shown behind the icon while open.
    static constexpr const char* BACKDROP_FILE = "res/ui/setting/bg_tpt.png";

    static engine::RefPtr<UIExpandButton> create(const std::string& iconFile, const std::string& text,
                                                 std::function<void()> openCallback,
                                                 std::function<void()> closeCallback);
    bool init() override { return true; }
    bool init(const std::string& iconFile, const std::string& text, std::function<void()> openCallback,
              std::function<void()> closeCallback);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void setNormalState();
    void setSelectedState();
    /// Unfolds: the container grows to full size, icon and backdrop rise, then the open callback runs.
    void setOpenState();
    /// Folds back, then the close callback runs.
    void setCloseState();
    bool isPressed() const { return pressed_; }
    bool isOpen() const { return open_; }

    engine::Node* getContainer() const { return container_.get(); }
    engine::Sprite* getIcon() const { return icon_.get(); }
    engine::Sprite* getBackdrop() const { return backdrop_.get(); }
    engine::Label* getTextLabel() const { return label_.get(); }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

protected:
    bool isInside(engine::Touch* touch) const;
    void scaleIconTo(float scale);
    void fold(bool open);

    engine::RefPtr<engine::Node> container_;
    engine::RefPtr<engine::Sprite> icon_;
    engine::RefPtr<engine::Sprite> backdrop_;
    engine::Vec2 restPoint_{0, 90};
    std::function<void()> openCallback_;
    std::function<void()> closeCallback_;
    bool pressed_ = false;
    bool open_ = false;
    engine::RefPtr<engine::Label> label_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
