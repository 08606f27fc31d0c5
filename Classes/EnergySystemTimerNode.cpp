/*
 * Runs the lives regeneration step on a repeating timer that is kept only while lives are not
 * full. init performs one step at once, and every energy-count notification then rebuilds the
 * timer through onEnergyCountChanged.
 */
#include "EnergySystemTimerNode.h"

#include "EnergySystemManager.h"
#include "UserInfoManager.h"
#include "engine/event/NotificationCenter.h"

using namespace engine;

bool EnergySystemTimerNode::init() {
    if (!Node::init()) return false;
    setVisible(false);
    EnergySystemManager::getInstance()->calTimeWhenEnterGame();
    schedule([this](float dt) { calTimeWhenPlaying(dt); }, EnergySystemManager::TICK_INTERVAL, TIMER_KEY);
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref*) { onEnergyCountChanged(); }, UserInfoManager::EVENT_ENERGY_COUNT_CHANGED);
    // Drops the timer scheduled above again when lives are already full.
    onEnergyCountChanged();
    return true;
}

EnergySystemTimerNode::~EnergySystemTimerNode() {
    // The observer's lambda captures this, so it must not outlive the node.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void EnergySystemTimerNode::onEnergyCountChanged() {
    unschedule(TIMER_KEY);
    if (!EnergySystemManager::getInstance()->isFullEnergy())
        schedule([this](float dt) { calTimeWhenPlaying(dt); }, EnergySystemManager::TICK_INTERVAL, TIMER_KEY);
}

void EnergySystemTimerNode::calTimeWhenPlaying(float /*dt*/) {
    EnergySystemManager::getInstance()->calTimeWhenEnterGame();
}
