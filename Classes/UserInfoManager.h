/// The player's account values: the server account number, the gold balance and the lives with the
/// time of their last update. They live in the protected store and are read from it every time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

/// A plain value carried as the object of a notification (a flag, a number of seconds).
template <class T>
class NotificationValue : public engine::Ref {
public:
    /// A new payload holding the value.
    static engine::RefPtr<NotificationValue> create(T value) {
        return engine::createRef<NotificationValue>(value);
    }
    bool init(T value) {
        value_ = value;
        return true;
    }
    T getValue() const { return value_; }
    /// The value of a notification's object, or the fallback when the object is not this kind of payload.
    static T getValueOf(engine::Ref* object, T fallback) {
        auto* payload = dynamic_cast<NotificationValue*>(object);
        return payload ? payload->value_ : fallback;
    }

private:
    T value_{};
};

/// Flag payload ("event_mapuihudup_showseed", "event_purchase_gold_finish", ...).
using NotificationBool = NotificationValue<bool>;
/// Number payload ("event_energy_rest_time_updated").
using NotificationInt = NotificationValue<int>;

/// Process-wide owner of the account values; main thread only. Holds nothing but its existence.
class UserInfoManager : public engine::Ref {
public:
    /// Server account number, decimal text; "0" until the device has signed on.
    static constexpr const char* KEY_USER_ID = "user_id";
    /// Gold balance, decimal text of an unsigned 32-bit number.
    static constexpr const char* KEY_HARD_CURRENCY = "user_hard_currency";
    /// Lives including the fraction grown so far, as a stream prints a float.
    static constexpr const char* KEY_ENERGY = "user_energy";
    /// Wall-clock second of the last lives update.
    static constexpr const char* KEY_ENERGY_TIME = "energy_generation_system_time";
    /// Announced after every change of the balance.
    static constexpr const char* EVENT_GOLD_NUMBER_CHANGED = "event_gold_number_changed";
    /// Announced after every change of the lives value.
    static constexpr const char* EVENT_ENERGY_COUNT_CHANGED = "event_energy_count_changed";

    /// The instance, made on the first call and never released.
    static UserInfoManager* getInstance();

    /// Writes the first-start account when there is no account number yet; always true.
    bool initialize();
    /// Account "0", no gold, full lives, lives time now.
    void generateDefaultUserInfo();

    /// Stores a value of this manager's keys; "user_id" is also copied to the settings store.
    void setItem(const std::string& key, const std::string& value);
    /// The stored text, or def when it is absent or empty.
    std::string getItem(const std::string& key, const std::string& def = {});
    /// Deletes a value (and the settings-store copy of "user_id").
    void removeItem(const std::string& key);

    /// The stored balance; 0 when absent or unreadable.
    int getUserGold();
    /// Adds gold: stores, announces, plays the coin sound and reports the new balance.
    void addUserGold(unsigned n);
    /// Spends gold the same way; more than the balance is refused (assertion record, nothing changes).
    void subtractGold(unsigned n);
    /// Replaces the balance with the server's copy: stores and announces, without sound or report.
    void restoreCurUserGold(unsigned n);
    /// A balance as the server sent it (64 bits on the wire): one that reads as negative gives 0, one
    /// beyond the largest balance gives the largest.
    static uint32_t clampRestoredGold(uint64_t wireBalance);
    /// Reports the balance now to the game server and to analytics.
    void sendGoldChangedBI();

    /// The stored lives value; 0 when absent or unreadable.
    float getEnergyValue();
    /// Whole lives (the value rounded down).
    int getCurrEnergyCount();
    /// Stores min(v, 10) and announces it; a negative (or not-a-number) v changes nothing.
    void setEnergyValue(float v);
    /// The stored lives time in epoch seconds; 0 when absent.
    int64_t getSystemTime();
    /// Stores the wall clock's current second as the lives time.
    void saveSystemTime();

    /// Most lives a player can hold.
    static int getMaxEnergyCount() { return 10; }
    /// Gold a full refill of lives costs.
    static int getConsumeGoldForFullLife() { return 19; }

private:
    UserInfoManager() = default;
    /// The balance as stored; 0 when absent or outside the unsigned 32-bit range.
    uint32_t getStoredGold();
    /// Writes the balance, then announces it (listeners read the new value).
    void storeGold(uint32_t balance);
    /// Builds the "BLUpdGold" record and hands it to the message queue at high priority.
    void postGoldChanged(uint32_t balance, int64_t timeMs);
};
