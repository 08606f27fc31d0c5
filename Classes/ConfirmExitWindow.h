/// The window after a game was given up with at least one move made: the game has already ended, and
/// the player retries the level for a life, goes on to the next level, or returns to the map.
#pragma once

#include <functional>

#include "QuestionWindow.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

/// Confirmation of a lost game.
class ConfirmExitWindow : public QuestionWindow {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 730;
    /// Background of the next-level button.
    static constexpr engine::Color3B NEXT_COLOR{0, 153, 197};
    /// The answers, by index.
    enum Answer : size_t { RETRY = 0, NEXT = 1, QUIT = 2 };

    ENGINE_CREATE_FUNC(ConfirmExitWindow)
    /// Creates the window and adds it to the running scene.
    static ConfirmExitWindow* show();
    /// Counts the lost game, builds the panel and ends the game on the table; the back key returns to
    /// the map.
    bool init() override;
    /// The entrance; after the first and the second lost game a tutorial follows 0.6 s later.
    void onEnter() override;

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
    UIComponentButton* getRetryButton() const { return getButton(RETRY); }
    UIComponentButton* getNextButton() const { return getButton(NEXT); }
    UIComponentButton* getQuitButton() const { return getButton(QUIT); }

protected:
    /// The title, the lives picture marked -1 and the warning above the buttons.
    bool addLostGamePanel(float width, float height);
    /// Starts the lost-game (action 7) or try-next-level (action 8) tutorial at the lives picture.
    bool startLostGameTutorial(const char* key, int action);
    /// The window's way out after "next": whatever it started runs on, then it removes itself.
    void removeAfter(float seconds, std::function<void()> then);
    /// True once a button has been answered, so a second tap during the exit does nothing.
    bool answered_ = false;

    int level_ = 0;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Sprite> livesSprite_;
    engine::RefPtr<engine::Label> livesLabel_;
};
