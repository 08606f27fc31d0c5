/*
 * Applies the rules of lives to values kept in the account: a fractional count, its maximum and
 * the second from which regrowth is counted. Regrowth is worked out from the time elapsed since
 * that second, so time spent outside the game counts as well. Methods that change the count must
 * also decide whether that second restarts, or time gets counted twice or lost. The window methods
 * choose what to open from the same count.
 */
#include "EnergySystemManager.h"

#include <algorithm>
#include <cstdio>

#include "InAppPurchaseManager.h"
#include "UserInfoManager.h"
#include "WindowOpener.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/util/WallClock.h"

using namespace engine;

namespace {

UserInfoManager* account() { return UserInfoManager::getInstance(); }

void postRestTime(int seconds) {
    NotificationCenter::getInstance()->postNotification(EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED,
                                                        NotificationInt::create(seconds).get());
}

}  // namespace

// With 600 s elapsed it changes nothing and posts 1200 s to go. With 2700 s it grows 2700 / 1800 =
// 1.5 lives, so 2.0 of 5 becomes 3.5; the half life stays in the count and the clock restarts from
// now.
void EnergySystemManager::calTimeWhenEnterGame() {
    auto* user = account();
    const int64_t stored = user->getSystemTime();
    int64_t elapsed = 0;
    // A stored second no clock can show (before 1970 or after the year 9999) is damage, not a clock set
    // back: it would freeze the countdown for ever or wrap the subtraction around. The clock restarts.
    if (stored < 0 || stored > LATEST_CLOCK_SECOND ||
        __builtin_sub_overflow(WallClock::nowSeconds(), stored, &elapsed)) {
        engine::log(
            "EnergySystemManager: the stored regrowth time %lld is not a time; the countdown restarts",
            static_cast<long long>(stored));
        user->saveSystemTime();
        return;
    }
    if (elapsed < 1) return;  // also a clock set back: nothing until it passes the stored second again
    if (elapsed < ENERGY_REGENERATION_SECONDS) {
        postRestTime(static_cast<int>(ENERGY_REGENERATION_SECONDS - elapsed));
        return;
    }
    const float grown = static_cast<float>(static_cast<double>(elapsed) / ENERGY_REGENERATION_SECONDS);
    const float lives =
        std::min(user->getEnergyValue() + grown, static_cast<float>(user->getMaxEnergyCount()));
    // The time goes first so that listeners of the new count already see the restarted clock.
    user->saveSystemTime();
    user->setEnergyValue(lives);
    postRestTime(0);
}

// A fraction does not count as a life: 0.9 answers false.
bool EnergySystemManager::canSubtractEnergy() { return account()->getEnergyValue() >= 1; }

bool EnergySystemManager::canAddEnergy() {
    const float lives = account()->getEnergyValue();
    return lives >= 0 && lives < account()->getMaxEnergyCount();
}

bool EnergySystemManager::isFullEnergy() {
    return account()->getEnergyValue() >= account()->getMaxEnergyCount();
}

void EnergySystemManager::addEnergyCount(int n) {
    ENGINE_CHECK(n >= 0, "EnergySystemManager::addEnergyCount");
    auto* user = account();
    const float max = static_cast<float>(user->getMaxEnergyCount());
    // The sum is held between 0 and the maximum: 4.5 + 1 with a maximum of 5 gives 5.
    user->setEnergyValue(std::clamp(user->getEnergyValue() + static_cast<float>(n), 0.f, max));
    user->saveSystemTime();
}

// Taking more than there is stops at zero: 1.5 less 2 gives 0 and still answers true.
bool EnergySystemManager::subtractEnergyCount(int n) {
    auto* user = account();
    const float lives = user->getEnergyValue();
    if (lives < 1) return false;
    ENGINE_CHECK(n >= 0, "EnergySystemManager::subtractEnergyCount");
    // While lives are full the clock is not running; it starts with the first life taken.
    if (lives >= user->getMaxEnergyCount()) user->saveSystemTime();
    user->setEnergyValue(std::max(lives - static_cast<float>(n), 0.f));
    return true;
}

bool EnergySystemManager::judgeEnergyStatus() {
    if (canSubtractEnergy()) return true;
    openNoLivesWindow();
    return false;
}

void EnergySystemManager::openNoLivesWindow() {
    if (auto* opener = WindowOpener::getInstance("EnergySystemManager::openNoLivesWindow"))
        opener->openNoLivesWindow();
}

// A balance equal to the price is enough. The stored second is left alone, since
// subtractEnergyCount() restarts it when a life is next taken from a full count.
void EnergySystemManager::consumeGoldForFullSeed() {
    auto* user = account();
    if (user->getUserGold() < user->getConsumeGoldForFullLife()) {
        InAppPurchaseManager::getInstance()->openPurchaseWindow(false);
        return;
    }
    user->subtractGold(static_cast<unsigned>(user->getConsumeGoldForFullLife()));
    user->setEnergyValue(static_cast<float>(user->getMaxEnergyCount()));
    if (auto* opener = WindowOpener::getInstance("EnergySystemManager::consumeGoldForFullSeed"))
        opener->openRefillConfirmation();
}

void EnergySystemManager::openPurchaseSeedWindow() {
    if (!Director::getInstance()->getRunningScene()) return;
    const float lives = account()->getEnergyValue();
    // Below one whole life, even at 0.5, the no-lives window opens; from 1 up to the maximum it is
    // the not-full window, and at the maximum the full one.
    if (lives < 1)
        openNoLivesWindow();
    else if (auto* opener = WindowOpener::getInstance("EnergySystemManager::openPurchaseSeedWindow"))
        lives >= account()->getMaxEnergyCount() ? opener->openLivesFullWindow()
                                                : opener->openLivesNotFullWindow();
}

std::string EnergySystemManager::formatRestTime(int seconds) {
    seconds = std::max(seconds, 0);
    char text[32];
    // 1800 gives "30:00" and 65 gives "01:05". Minutes do not roll over into hours, so 6000 gives
    // "100:00".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}
