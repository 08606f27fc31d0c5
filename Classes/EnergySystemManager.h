/// The rules of lives: what a level costs, how lives regrow over real time, the refill for gold, and
/// which lives window the player sees. The values themselves are the account values' lives pair.
#pragma once

#include <cstdint>
#include <string>

#include "SingletonTemplate.h"
#include "engine/core/Ref.h"

/// Process-wide lives rules; holds no state. Main thread only.
class EnergySystemManager : public SingletonTemplate<EnergySystemManager>, public engine::Ref {
    friend class SingletonTemplate<EnergySystemManager>;

public:
    /// Seconds one life takes to regrow.
    static constexpr int ENERGY_REGENERATION_SECONDS = 1800;
    /// The last second a stored regrowth time may name (31 December 9999, 23:59:59 UTC).
    static constexpr int64_t LATEST_CLOCK_SECOND = 253402300799;
    /// Seconds between regeneration steps while lives are not full.
    static constexpr float TICK_INTERVAL = 0.5f;
    /// Announced by every regeneration step with the seconds to the next one (NotificationInt).
    static constexpr const char* EVENT_ENERGY_REST_TIME_UPDATED = "event_energy_rest_time_updated";
    /// Shows (true) or hides (false) the map bar's lives button (NotificationBool).
    static constexpr const char* EVENT_MAPUIHUDUP_SHOWSEED = "event_mapuihudup_showseed";
    /// Shows or hides the map bar's lives and gold buttons together (NotificationBool).
    static constexpr const char* EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD = "event_mapuihudup_showseedandgold";
    /// Posted when the refill confirmation is dismissed.
    static constexpr const char* EVENT_PURCHASE_SEED_SUC_FINISH = "event_purchase_seed_suc_finish";
    /// Posted when a gold purchase ends (NotificationBool: granted or not).
    static constexpr const char* EVENT_PURCHASE_GOLD_FINISH = "event_purchase_gold_finish";

    /// The regeneration step: applies the time passed since the last lives update.
    void calTimeWhenEnterGame();
    /// At least one whole life.
    bool canSubtractEnergy();
    /// Lives are below the maximum (and not negative).
    bool canAddEnergy();
    /// Lives are at the maximum.
    bool isFullEnergy();
    /// Gives n lives back (capped at the maximum) and restarts the regrowth clock.
    void addEnergyCount(int n);
    /// Takes n lives (not below 0); false, changing nothing, without a whole life. The regrowth clock
    /// starts at the first life taken from full lives.
    bool subtractEnergyCount(int n);
    /// True with at least one whole life; otherwise opens the no-lives window and answers false.
    bool judgeEnergyStatus();
    /// Refills lives for gold, or opens the gold shop when the balance is short.
    void consumeGoldForFullSeed();
    /// The lives window matching the lives now (the map bar's lives button).
    void openPurchaseSeedWindow();

    /// "mm:ss" of a number of seconds (negatives read as 0).
    static std::string formatRestTime(int seconds);

private:
    EnergySystemManager() = default;
    /// Adds the no-lives window to the running scene.
    void openNoLivesWindow();
};
