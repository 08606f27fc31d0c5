/// The windows that the managers and the game states open. They include no window: the UI side
/// registers an opener at start (`GameWindowOpener::install`), and without one every such window is
/// skipped with an assertion record.
#pragma once

#include <string>

struct LevelResult;
struct RewardData;

/// Opens windows on the running scene for the game's lower parts.
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    /// The network is unreachable.
    virtual void openNoConnectionWindow() = 0;
    /// No whole life is left.
    virtual void openNoLivesWindow() = 0;
    /// The lives button while lives are full.
    virtual void openLivesFullWindow() = 0;
    /// The lives button while lives are neither full nor empty.
    virtual void openLivesNotFullWindow() = 0;
    /// Lives were refilled for gold.
    virtual void openRefillConfirmation() = 0;
    /// The gold shop; `fromMapHud` when the map bar's gold button opened it.
    virtual void openPurchaseWindow(bool fromMapHud) = 0;
    /// A gold purchase went through, or did not, for the pack of a product id.
    virtual void openPurchaseResult(const std::string& productId, bool granted) = 0;
    /// The input-blocking wait overlay of a purchase, shown or removed.
    virtual void showPurchaseMask(bool show) = 0;
    /// The share offer of a share type (types without a window of their own open nothing).
    virtual void openShareWindow(int shareType) = 0;
    /// What a share reward brought, under a title.
    virtual void openRewardWindow(const RewardData& reward, const std::string& title) = 0;
    /// A level was won: the settlement (or what comes before it).
    virtual void openSettlementAfterWin(const LevelResult& result, int water) = 0;
    /// A newer version of the application is out.
    virtual void openUpdateWindow() = 0;

    /// Makes `opener` the one in use (null: none); the caller keeps it alive.
    static void setInstance(WindowOpener* opener);
    /// The opener in use, or null (an assertion record names `operation` then).
    static WindowOpener* getInstance(const char* operation);
};
