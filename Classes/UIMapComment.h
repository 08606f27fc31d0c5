/// The map's rate-us entrance: a button on the bottom bar that unfolds the rating dialogue above it
/// and folds it again.
#pragma once

#include "MapCommentWindow.h"
#include "TintButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

/// Rate-us entrance; owns its dialogue.
class UIMapComment : public engine::Node, public UIGo2ParentBase {
public:
    /// The entrance's scale while the dialogue is folded.
    static constexpr float FOLDED_SCALE = 0.7f;

    ENGINE_CREATE_FUNC(UIMapComment)
    bool init() override;
    void onExit() override;

    /// A tap: the tap sound, then the dialogue opens when closed and closes when open.
    void onRateTouched();
    /// Brings the entrance to the front, grows it and unfolds the dialogue.
    void openWindow();
    /// Shrinks the entrance and folds the dialogue.
    void closeWindow();
    /// The back key closes an open dialogue.
    bool go2Parent() override;

    bool isOpen() const { return open_; }
    TintButton* getButton() const { return button_.get(); }
    /// The dialogue, once opened.
    MapCommentWindow* getWindow() const { return window_.get(); }

    const char* getDescription() const override { return "UIMapComment"; }

private:
    engine::RefPtr<engine::Node> container_;
    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<TintButton> button_;
    engine::RefPtr<MapCommentWindow> window_;
    engine::RefPtr<engine::EventListenerCustom> closeListener_;
    bool open_ = false;
};
