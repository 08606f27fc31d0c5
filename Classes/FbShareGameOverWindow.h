/// The share offers after a won level (level 100 and every hundredth level, 7000, 6000 and 5000 points,
/// five wins in a row): a picture, the milestone, the score, a share button and a way back. Both lead on
/// to the settlement of the level just won.
#pragma once

#include <string>
#include <vector>

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// What one offer window shows.
struct FbShareGameOverLook {
    /// Share type the window offers.
    int shareType = 0;
    /// Background and light pictures.
    const char* background = "";
    const char* light = "";
    /// Locale key of the big text on the picture.
    const char* headlineKey = "";
    /// Locale keys of the lines below the picture.
    std::vector<const char*> lineKeys;
};

/// Base of the five offer windows.
class FbShareGameOverWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    static constexpr float MAX_PANEL_HEIGHT = 842;
    /// Colour of the share button.
    static constexpr engine::Color3B SHARE_COLOR{59, 89, 151};

    using UIBaseWindow::init;
    bool initWithLook(const FbShareGameOverLook& look);

    /// Shares the offer, then leaves as the back button does.
    void shareButtonCallback();
    /// Closes the window and shows the settlement of the level just won.
    void backButtonCallback();
    /// The back key: the back button.
    bool go2Parent() override;

    int getShareType() const { return look_.shareType; }
    engine::Label* getScoreLabel() const { return scoreLabel_.get(); }
    UIComponentButton* getShareButton() const { return shareButton_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }

protected:
    FbShareGameOverLook look_;
    engine::RefPtr<engine::Label> scoreLabel_;
    engine::RefPtr<UIComponentButton> shareButton_;
    engine::RefPtr<UIComponentButton> backButton_;
};

/// Level 100, or a later hundredth level, won.
class FbShareMultipleLevels : public FbShareGameOverWindow {
public:
    /// The window of share type 1 or 8.
    static engine::RefPtr<FbShareMultipleLevels> create(int shareType);
    bool init(int shareType);
    const char* getDescription() const override { return "FbShareMultipleLevels"; }
};

/// 7000 points or more.
class FbShareExtraordinaryAbility : public FbShareGameOverWindow {
public:
    ENGINE_CREATE_FUNC(FbShareExtraordinaryAbility)
    bool init() override;
    const char* getDescription() const override { return "FbShareExtraordinaryAbility"; }
};

/// Every fifth first win in a row.
class FbShareSucFive : public FbShareGameOverWindow {
public:
    ENGINE_CREATE_FUNC(FbShareSucFive)
    bool init() override;
    const char* getDescription() const override { return "FbShareSucFive"; }
};

/// 6000 points or more.
class FbShareExcellentGrade : public FbShareGameOverWindow {
public:
    ENGINE_CREATE_FUNC(FbShareExcellentGrade)
    bool init() override;
    const char* getDescription() const override { return "FbShareExcellentGrade"; }
};

/// 5000 points or more.
class FbShareShowOne : public FbShareGameOverWindow {
public:
    ENGINE_CREATE_FUNC(FbShareShowOne)
    bool init() override;
    const char* getDescription() const override { return "FbShareShowOne"; }
};
