/// The windows that end a purchase: gold granted, purchase cancelled or failed, and lives refilled for
/// gold. One popup shape (title, picture, amount with its tick or cross, text, continue) filled from
/// UIPurchaseResultParas; continue and the back key let the waiting windows know and close it.
#pragma once

#include <string>

#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

/// What a result window shows.
struct UIPurchaseResultParas {
    bool success = false;
    std::string title;
    std::string picture;
    std::string amount;
    std::string content;
};

/// The result popup; subclasses fill it and say what continue announces.
class UIPurchaseResultBaseWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    static constexpr float PANEL_WIDTH = 720;
    static constexpr float PANEL_HEIGHT = 640;
    /// Colour of the amount on success and on failure.
    static constexpr engine::Color3B SUCCESS_COLOR{87, 145, 36};
    static constexpr engine::Color3B FAILURE_COLOR{239, 80, 119};

    using UIBaseWindow::init;
    /// The empty panel and its continue button.
    bool init() override;
    /// Fills title, picture, amount (with the tick or the cross) and text.
    void updateWindow(const UIPurchaseResultParas& paras);
    /// Announces the result and closes the window (once).
    void continueButtonCallback();
    /// The back key continues.
    bool go2Parent() override;

    const UIPurchaseResultParas& getParas() const { return paras_; }
    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    engine::Sprite* getPicture() const { return picture_.get(); }
    engine::Sprite* getTipPicture() const { return tip_.get(); }
    engine::Label* getAmountLabel() const { return amountLabel_.get(); }
    engine::Label* getContentLabel() const { return contentLabel_.get(); }
    UIComponentButton* getContinueButton() const { return continueButton_.get(); }

protected:
    /// What continue announces before the window closes.
    virtual void onContinue() = 0;

    UIPurchaseResultParas paras_;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<engine::Sprite> picture_;
    engine::RefPtr<engine::Sprite> tip_;
    engine::RefPtr<engine::Label> amountLabel_;
    engine::RefPtr<engine::Label> contentLabel_;
    engine::RefPtr<UIComponentButton> continueButton_;
};

/// Gold granted for a pack; continue posts "event_purchase_gold_finish" with true.
class UIPurchaseGoldOkWindow : public UIPurchaseResultBaseWindow {
public:
    /// Null for an unknown product id.
    static engine::RefPtr<UIPurchaseGoldOkWindow> create(const std::string& productId);
    using UIPurchaseResultBaseWindow::init;
    bool init(const std::string& productId);
    const char* getDescription() const override { return "UIPurchaseGoldOkWindow"; }

protected:
    void onContinue() override;
};

/// The purchase of a pack did not go through; continue posts "event_purchase_gold_finish" with false.
class UIPurchaseGoldCancelWindow : public UIPurchaseResultBaseWindow {
public:
    static engine::RefPtr<UIPurchaseGoldCancelWindow> create(const std::string& productId);
    using UIPurchaseResultBaseWindow::init;
    bool init(const std::string& productId);
    const char* getDescription() const override { return "UIPurchaseGoldCancelWindow"; }

protected:
    void onContinue() override;
};

/// Lives were refilled for gold; continue posts "event_purchase_seed_suc_finish".
class UIPurchaseSeedSucWindow : public UIPurchaseResultBaseWindow {
public:
    ENGINE_CREATE_FUNC(UIPurchaseSeedSucWindow)
    bool init() override;
    const char* getDescription() const override { return "UIPurchaseSeedSucWindow"; }

protected:
    void onContinue() override;
};
