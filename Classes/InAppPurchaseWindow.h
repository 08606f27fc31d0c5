/// The gold shop: the five packs from the largest at the top to the smallest at the bottom, the gold held
/// on a bar of its own, and a way back. It closes when a purchase ends or the network is gone.
#pragma once

#include <vector>

#include "MapUIHUDUp.h"
#include "PurchaseProductWindowItem.h"
#include "UIBaseWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Label.h"

/// The shop window.
class InAppPurchaseWindow : public UIBaseWindow, public UIGo2ParentBase {
public:
    /// Opacity the background darkens to.
    static constexpr uint8_t SHOP_MASK_OPACITY = 180;
    /// Height of the stack of title, rows and back button; shorter screens scale it down to fit.
    static constexpr float STACK_HEIGHT = 1200;
    /// Distance between the centres of two rows.
    static constexpr float ROW_PITCH = 172;

    /// `fromMapHud`: the map bar hides its lives button while the shop is open.
    static engine::RefPtr<InAppPurchaseWindow> create(bool fromMapHud);
    using UIBaseWindow::init;
    bool init(bool fromMapHud);
    ~InAppPurchaseWindow() override;

    void onEnter() override;
    /// The panel has arrived: the price and back buttons pop in.
    void onEnterStage() override;
    void onCloseWindow() override;
    /// The back key closes the shop.
    bool go2Parent() override;

    bool isFromMapHud() const { return fromMapHud_; }
    /// The rows, top to bottom.
    const std::vector<engine::RefPtr<PurchaseProductWindowItem>>& getItems() const { return items_; }
    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    UIComponentButton* getBackButton() const { return backButton_.get(); }
    MapUIHUDUp* getGoldBar() const { return goldBar_.get(); }
    const char* getDescription() const override { return "InAppPurchaseWindow"; }

private:
    void postShowSeed(bool show);

    bool fromMapHud_ = false;
    bool hidesLives_ = false;
    std::vector<engine::RefPtr<PurchaseProductWindowItem>> items_;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<UIComponentButton> backButton_;
    engine::RefPtr<MapUIHUDUp> goldBar_;
};
