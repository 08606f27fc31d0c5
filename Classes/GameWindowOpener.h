/// The game's window opener: creates the windows the managers and the game states ask for and adds
/// them to the running scene.
#pragma once

#include "WindowOpener.h"

/// The opener the application and the test harness install.
class GameWindowOpener : public WindowOpener {
public:
    void openNoConnectionWindow() override;
    void openNoLivesWindow() override;
    void openLivesFullWindow() override;
    void openLivesNotFullWindow() override;
    void openRefillConfirmation() override;
    void openPurchaseWindow(bool fromMapHud) override;
    void openPurchaseResult(const std::string& productId, bool granted) override;
    void showPurchaseMask(bool show) override;
    void openShareWindow(int shareType) override;
    void openRewardWindow(const RewardData& reward, const std::string& title) override;
    void openSettlementAfterWin(const LevelResult& result, int water) override;
    void openUpdateWindow() override;

    /// Makes the one process-wide opener the one in use, tutorial layers the tutorials' presentation, and
    /// lets the map's bottom bar ask the update check.
    static void install();
};
