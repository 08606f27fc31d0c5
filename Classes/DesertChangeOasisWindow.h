/// The window after the last missing level of a desert is won: a congratulation with a share button.
/// Leaving it greens the desert on the map and, when it was opened on the way to the next level, goes on
/// to that level (or tells why it cannot).
#pragma once

#include "QuestionWindow.h"

/// Desert-greened window.
class DesertChangeOasisWindow : public QuestionWindow {
public:
    /// Height of the panel.
    static constexpr float PANEL_HEIGHT = 670;
    /// Custom event of the sharing service's answer; its user data is a ValueMap with an integer "type".
    static constexpr const char* EVENT_SHARE_RESULT = "event_share_fb_result";
    /// The share "type" that means the share went through.
    static constexpr int SHARE_DONE = 4;
    /// The answers, by index.
    enum Answer : size_t { SHARE = 0, BACK = 1 };

    /// `level` was just won; `goOn` when the settlement was left towards the next level.
    static engine::RefPtr<DesertChangeOasisWindow> create(int level, bool goOn);
    using QuestionWindow::init;
    bool init(int level, bool goOn);

    /// Share button: shares the green desert; the window waits for the share's answer.
    void fbButtonCallback();
    /// Back button: greens the desert, then goes on as the window was opened.
    void okButtonCallback();
    /// The back key greens the desert and closes the window.
    bool go2Parent() override;
    /// A share reward was taken: as the back key.
    void gameRewardCallback(engine::EventCustom* event);
    /// The sharing service answered: a finished share greens and closes; an answer without "type" is ignored.
    void sharedFacebookCallback(engine::EventCustom* event);

    int getLevel() const { return level_; }
    bool isContinue() const { return continue_; }
    /// The desert of the level.
    int getDesert() const;
    /// The text under the title.
    engine::Label* getCompletedLabel() const { return completedLabel_.get(); }

    const char* getDescription() const override { return "DesertChangeOasisWindow"; }

private:
    /// Greens the desert and closes the window (once).
    void greenAndClose();

    int level_ = 0;
    bool continue_ = false;
    bool leaving_ = false;
    engine::RefPtr<engine::Label> completedLabel_;
};
