/// The rating dialogue that unfolds above the map's rate-us entrance: a question whether the player
/// enjoys the game, then either an invitation to rate the game in the store or one to send feedback
/// by mail. The three pages sit side by side on a strip that slides between them.
#pragma once

#include <map>

#include "UIComponentButton.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

/// Dialogue over the whole screen: a shade and the page strip resting on the map's bottom bar.
class MapCommentWindow : public engine::Node {
public:
    /// Pages: the enjoyment question, the rating invitation, the feedback invitation.
    static constexpr int STAGE_FEEDBACK = 1, STAGE_ENJOY = 2, STAGE_RATING = 3;
    /// The "BIUiAct" id and acts the dialogue reports.
    static constexpr int BI_ID = 6;
    static constexpr int ACT_OPEN = 10, ACT_ENJOY_YES = 20, ACT_RATE = 21, ACT_ENJOY_NO = 30,
                         ACT_FEEDBACK = 31;
    /// The event that asks the entrance to close the dialogue.
    static constexpr const char* EVENT_CLOSE = "close_map_comment_window";
    static constexpr float PAGE_WIDTH = 720, PAGE_HEIGHT = 300;
    /// How far below its place the dialogue starts and ends.
    static constexpr float SLIDE_DISTANCE = 320;

    ENGINE_CREATE_FUNC(MapCommentWindow)
    bool init() override;

    /// Fades the shade in, slides the dialogue up onto the enjoyment question and reports the opening.
    void openWindow();
    /// Fades the dialogue out and slides it down.
    void closeWindow();
    void onRightBtnClick();
    void onLeftBtnClick();

    int getStage() const { return stage_; }
    bool isOpen() const { return open_; }
    /// A page's buttons (null for an unknown stage).
    UIComponentButton* getRightButton(int stage) const;
    UIComponentButton* getLeftButton(int stage) const;
    /// A page's question.
    engine::Label* getQuestion(int stage) const;
    engine::Node* getPage(int stage) const;
    engine::Node* getDialogue() const { return dialogue_.get(); }

    const char* getDescription() const override { return "MapCommentWindow"; }

private:
    struct Page {
        engine::RefPtr<engine::Node> node;
        engine::RefPtr<engine::Label> question;
        engine::RefPtr<UIComponentButton> left, right;
    };
    /// The page's place on the strip.
    static float pageX(int stage);
    /// Slides the strip to a stage's page and then shows that page only.
    void changeStage(int stage);
    /// Shows only the current stage's page.
    void showOnlyCurrentPage();
    /// Asks the entrance to close the dialogue.
    static void requestClose();

    engine::RefPtr<engine::LayerColor> shade_;
    engine::RefPtr<engine::Node> dialogue_;
    engine::RefPtr<engine::Node> strip_;
    std::map<int, Page> pages_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> shadeListener_;
    int stage_ = STAGE_ENJOY;
    bool open_ = false;
};
