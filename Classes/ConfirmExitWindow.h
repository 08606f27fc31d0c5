/// The window after a game was given up with at least one move made: the game has already ended, and
/// the player retries the level for a life, goes on to the next level, or returns to the map.
#pragma once

#include "ExitWindow.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

/// Confirmation of a lost game.
class ConfirmExitWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 730;
    /// Tutorial counter of the windows built, one per game given up.
    static constexpr const char* LOST_GAME_COUNT_KEY = "lostGameCount";
    /// Background of the next-level button.
    static constexpr engine::Color3B NEXT_COLOR{0, 153, 197};

    ENGINE_CREATE_FUNC(ConfirmExitWindow)
    /// Creates the window and adds it to the running scene.
    static ConfirmExitWindow* show();
    /// Counts the lost game, builds the panel and ends the game on the table.
    bool init() override;

    /// The back key returns to the map.
    bool go2Parent() override;
    /// The same level again for one life; without a life the window stays and the lives window tells why.
    void retryButtonCallback();
    /// On to the level window of the next level (or the next desert, or the reason why not).
    void nextButtonCallback();
    /// Back to the map.
    void quitButtonCallback();

    /// The level that was given up.
    int getLevel() const { return level_; }
    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    /// The lives picture marked -1 (null when the picture could not be read).
    engine::Sprite* getLivesSprite() const { return livesSprite_.get(); }
    engine::Label* getLivesLabel() const { return livesLabel_.get(); }
    engine::Label* getTextLabel() const { return textLabel_.get(); }
    UIComponentButton* getRetryButton() const { return retryButton_.get(); }
    UIComponentButton* getNextButton() const { return nextButton_.get(); }
    UIComponentButton* getQuitButton() const { return quitButton_.get(); }

protected:
    /// The window's way out after "next": whatever it started runs on, then it removes itself.
    void removeAfter(float seconds, std::function<void()> then);
    /// True once a button has been answered, so a second tap during the exit does nothing.
    bool answered_ = false;

    int level_ = 0;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Sprite> livesSprite_;
    engine::RefPtr<engine::Label> livesLabel_;
    engine::RefPtr<engine::Label> textLabel_;
    engine::RefPtr<UIComponentButton> retryButton_;
    engine::RefPtr<UIComponentButton> nextButton_;
    engine::RefPtr<UIComponentButton> quitButton_;
};
