/*
 * Carries out the card table's flow states and turns a finished game into records, events and
 * windows. Laying out, dealing and automatic finishing are handed straight to the card table,
 * while the waiting state moves on to the balance once all cards are collected. The balance takes
 * the end bonus from the HUD's counters, and a win or loss copies table and HUD data into a
 * GameOutcome that feeds both the queue messages and the analytics events. A win compares with the
 * stored result before replacing it, then leads on to the share offer or settlement.
 */
#include "FSMStates.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "AudioCues.h"
#include "AudioManager.h"
#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "EnergySystemManager.h"
#include "FSM.h"
#include "FacebookShareManager.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "InAppEventManager.h"
#include "LocaleManager.h"
#include "NetworkManager.h"
#include "Pile.h"
#include "RidazoredIvu.h"
#include "WindowOpener.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace {

using EventParams = std::vector<std::pair<std::string, std::string>>;

// The sign is extended to 64 bits, so an id of -1 goes out as 18446744073709551615 and not as
// 4294967295.
uint64_t asWireId(int32_t id) { return static_cast<uint64_t>(static_cast<int64_t>(id)); }

// Table and HUD must both be present, which the callers establish through findTableAndHUD. The end
// time is passed in so that a win can use one clock reading for both of its records.
RidazoredIvu::PlayReport buildPlayReport(const CardTable* table, const CardTableHUD* hud, bool passed,
                                         int64_t now) {
    RidazoredIvu::PlayReport report;
    const LevelConfig& config = table->getCurrentLevelConfig();
    report.Level = static_cast<uint32_t>(hud->getLevel());
    report.GlobalId = asWireId(config.gid);
    report.GlobalRev = asWireId(config.rev);
    report.StartTime = table->getLevelStartTime();
    report.EndTime = now;
    report.Passed = passed ? 1 : 0;
    // The delays count from the same start time that the report carries, so adding them up from
    // StartTime gives back the time stamp of each move.
    report.Operation =
        buildPlayOperations(table->getCardsController()->getMoves(), table->getLevelStartTime());
    return report;
}

// The nested moves travel as one JSON string, because an event parameter is a plain string.
EventParams getPlayReportEvent(const RidazoredIvu::PlayReport& report) {
    return {{"Level", std::to_string(report.Level)},
            {"GlobalId", std::to_string(report.GlobalId)},
            {"GlobalRev", std::to_string(report.GlobalRev)},
            {"StartTime", std::to_string(report.StartTime)},
            {"EndTime", std::to_string(report.EndTime)},
            {"Passed", report.Passed ? "1" : "0"},
            {"Operation", getPlayOperationsJson(report.Operation)}};
}

void sendEvent(const char* name, const EventParams& params) {
    InAppEventManager::sendInAppEvent(name, InAppEventManager::EventMap(params.begin(), params.end()));
}

// Each report goes to the message queue and, with the same values, to the host's analytics channel.
void postLevelUpdate(const GameOutcome& outcome) {
    auto* queue = NetworkManager::getInstance();
    // Without a ready queue no message is posted and nothing here tries again, but the analytics
    // event below still goes out.
    if (queue && queue->isReady())
        queue->postMessage<RidazoredIvu::BLUpdLevel>(outcome.levelUpdate, NetworkManager::PRIORITY_HIGH);
    sendEvent("BLUpdLevel", outcome.levelUpdateEvent);
}

void postPlayReport(const GameOutcome& outcome) {
    auto* queue = NetworkManager::getInstance();
    if (queue && queue->isReady())
        queue->postMessage<RidazoredIvu::BIRptPlay>(outcome.playReport, NetworkManager::PRIORITY_NORMAL);
    sendEvent("BIRptPlay", outcome.playReportEvent);
}

void giveLifeBack() { EnergySystemManager::getInstance()->addEnergyCount(1); }

// After the win text: the share offer, or the settlement window with the result and the trees gained
// followed by the map opening its tile map. Those windows and the map come with their own layers.
void runWinFollowUp(const GameOutcome& outcome) {
    auto* shares = FacebookShareManager::getInstance();
    // This check also sets the share manager's current type and level, which openShareWindow
    // reads, so it has to come first. With an offer the method returns early, and the settlement
    // opens later from the saved result.
    if (shares->canShareWhenGameOver(outcome.result.level, outcome.result.score)) {
        // The offer's window leads on to the settlement with the same result and water.
        shares->saveSettlementWindowParametes(outcome.result, outcome.treesGained);
        shares->openShareWindow();
        return;
    }
    if (auto* opener = WindowOpener::getInstance("FSMStates::runWinFollowUp"))
        opener->openSettlementAfterWin(outcome.result, outcome.treesGained);
}

// Both pointers are written even on failure, so one may be set while the other is null. Use them
// only after a true result.
bool findTableAndHUD(CardTable*& table, CardTableHUD*& hud) {
    table = CardTable::getRunning();
    hud = CardTableHUD::getRunning();
    return table && hud;
}

}  // namespace

std::vector<RidazoredIvu::PlayOperation> buildPlayOperations(const MoveVector& moves, int64_t startTime) {
    std::vector<RidazoredIvu::PlayOperation> operations;
    operations.reserve(moves.size());
    // With a start of 1000 and moves stamped 1500 and 1800, the delays are 500 and 300.
    int64_t previous = startTime;
    for (const auto& move : moves) {
        RidazoredIvu::PlayOperation op;
        op.DelayMs = move->getTimeStamp() - previous;
        previous = move->getTimeStamp();
        // A move without cards is reported as card 0, since reading the front of an empty list is
        // undefined.
        op.Card = move->getCards().empty() ? 0 : CardCode::toReportByte(move->getCards().front()->getCode());
        op.DstPile = static_cast<uint8_t>(move->getToPile());
        operations.push_back(op);
    }
    return operations;
}

// One operation of 500 ms, card 18 and pile 3 becomes [{"DelayMs":500,"Card":18,"DstPile":3}], and
// an empty list becomes [].
std::string getPlayOperationsJson(const std::vector<RidazoredIvu::PlayOperation>& operations) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartArray();
    for (const auto& op : operations) {
        w.StartObject();
        w.Key("DelayMs");
        w.Int64(op.DelayMs);
        w.Key("Card");
        w.Uint(op.Card);
        w.Key("DstPile");
        w.Uint(op.DstPile);
        w.EndObject();
    }
    w.EndArray();
    return buffer.GetString();
}

void GameStartFSMState::onEnterState() { cardTable_->prepareCards(); }

void DealCardsFSMState::onEnterState() { cardTable_->dealCards(); }

void StableFSMState::onEnterState() {
    // The hint is scheduled before the check because a change to the balance leaves this state,
    // and onExitState then cancels it. In the other order a hint would be scheduled after the
    // state was left. The change stays last because the machine replaces this state object.
    cardTable_->scheduleAutoHint(false);
    if (cardTable_->checkAllCardsCollected()) cardTable_->getFSM()->changeState(FSM_STATE_BALANCE);
}

void StableFSMState::onExitState() { cardTable_->unscheduleAutoHint(); }

void MoveCardsFSMState::onEnterState() {
    // This runs on each entry, so the HUD gets the call for later moves too. Without a HUD nothing
    // is timed.
    if (CardTableHUD* hud = CardTableHUD::getRunning()) hud->startTiming();
}

void AutoCompleteFSMState::onEnterState() { cardTable_->autoComplete(); }

// Integer division drops the remainder: 120 moves give 5833 under the standard rule. Under the
// timed rule 25 seconds give 28000 and 24 give 0. Both limits also keep zero from becoming a
// divisor.
int BalanceFSMState::getEndBonus(int rule, int moves, int elapsedSeconds) {
    if (rule == GameConfigManager::SCORING_RULE_STANDARD) return moves > 0 ? 700000 / moves : 0;
    if (rule == GameConfigManager::SCORING_RULE_STANDARD_TIMED)
        return elapsedSeconds >= 25 ? 700000 / elapsedSeconds : 0;
    return 0;
}

void BalanceFSMState::onEnterState() {
    cardTable_->setBalanced(true);
    CardTableHUD* hud = CardTableHUD::getRunning();
    if (!hud) {
        // Nothing counts a score up to wait for, so the win follows at once.
        cardTable_->getFSM()->changeState(FSM_STATE_GAME_WIN);
        // Returning here keeps the null HUD out of the code below and leaves the bonus at 0.
        return;
    }
    // Timing stops before the seconds are read for the bonus. With a HUD this method makes no
    // change of state itself.
    hud->stopTiming();
    bonus_ =
        getEndBonus(cardTable_->getScoringRuleForThisRound(), hud->getMoveCount(), hud->getElapsedSeconds());
    if (bonus_ != 0) hud->addScore(bonus_, false);
}

// With 1 stored and 3 new trees the gain is 2, and a first win with 3 gains 3. If the next desert
// is already open, both cases give 0.
int GameWinFSMState::getTreesGained(bool hadResult, int storedStars, int newStars, bool nextDesertLocked) {
    if (!nextDesertLocked) return 0;
    return hadResult ? newStars - storedStars : newStars;
}

// The life is returned before the table and HUD are looked up, so it comes back even when there is
// nothing to score. With both present, the records are sent first and the stored result is updated
// last. Sound and text follow either way.
void GameWinFSMState::onEnterState() {
    // The life spent on the level comes back with a win.
    giveLifeBack();
    outcome_.lifeReturned = true;
    CardTable* table = nullptr;
    CardTableHUD* hud = nullptr;
    if (findTableAndHUD(table, hud)) {
        // One clock reading serves both records, so the duration in the level update equals
        // EndTime minus StartTime in the play report.
        const int64_t now = GameAuxiliary::getTimeInMilliseconds();
        const LevelConfig& config = table->getCurrentLevelConfig();
        LevelResult& result = outcome_.result;
        result.level = hud->getLevel();
        result.moves = hud->getMoveCount();
        result.score = hud->getCurrentScore();
        result.stars = LevelManager::getStarsForMoves(config, result.moves);
        result.win = true;

        auto& update = outcome_.levelUpdate;
        update.Level = result.level;
        update.GlobalId = asWireId(config.gid);
        update.GlobalRev = asWireId(config.rev);
        update.StartTime = table->getLevelStartTime();
        update.DurationMs = now - table->getLevelStartTime();
        // The casts keep the low 16 bits of moves and score and the low 8 bits of trees, so the
        // record can hold values up to 65535 and 255.
        update.Moves = static_cast<uint16_t>(result.moves);
        update.Trees = static_cast<uint8_t>(result.stars);
        update.Score = static_cast<uint16_t>(result.score);
        outcome_.levelUpdateEvent = {{"Level", std::to_string(update.Level)},
                                     {"GlobalId", std::to_string(update.GlobalId)},
                                     {"GlobalRev", std::to_string(update.GlobalRev)},
                                     {"StartTime", std::to_string(update.StartTime)},
                                     {"DurationMs", std::to_string(update.DurationMs)},
                                     {"Moves", std::to_string(result.moves)},
                                     {"Trees", std::to_string(result.stars)},
                                     {"Score", std::to_string(result.score)}};
        postLevelUpdate(outcome_);

        outcome_.playReport = buildPlayReport(table, hud, true, now);
        outcome_.playReportEvent = getPlayReportEvent(outcome_.playReport);
        postPlayReport(outcome_);

        auto* levels = LevelManager::getInstance();
        LevelResult stored;
        stored.level = result.level;
        // The old result must be read before setLevelResult below, or the new trees would be
        // compared with themselves and no win would count as the first.
        const bool hadResult = levels->getLevelResult(stored);
        // The division groups levels by desert, and adding 2 gives the one-based number of the
        // desert after this one: level 1 asks about desert 2.
        const bool nextLocked = levels->isLock((result.level - 1) / LevelManager::LEVELS_PER_DESERT + 2);
        outcome_.treesGained = getTreesGained(hadResult, stored.stars, result.stars, nextLocked);
        outcome_.firstWin = !hadResult;
        // Winning a level again does not lengthen the streak. The count is raised before the win
        // text, because the share check that follows reads it.
        if (!hadResult) levels->addContinusWinCount();
        levels->setLevelResult(result);
        outcome_.reported = true;
    }
    AudioManager::getInstance()->playAudioEffect(AudioCues::YOU_WIN, 1.0f);
    showWinText();
}

// Without a running scene or a label there is no animation to wait for, so the follow-up runs at
// once and the player still gets the next window.
void GameWinFSMState::showWinText() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        runWinFollowUp(outcome_);
        return;
    }
    auto label =
        engine::Label::createWithTTF("YOU WIN!", LocaleManager::getInstance()->getLocaleFontName(), 56);
    if (!label) {
        runWinFollowUp(outcome_);
        return;
    }
    label->enableOutline(engine::Color4B(125, 125, 125, 255), 2);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    label->setPosition(win.width / 2, win.height / 2);
    label->setName("YouWinText");
    scene->addChild(label.get(), 1000);
    // The callback gets its own copy, because this state object may have been replaced by the time
    // the animation ends.
    GameOutcome outcome = outcome_;
    // Both branches last 1.0 second: the text grows to four times its size while it waits 0.6
    // seconds and then fades for 0.4.
    auto grow = engine::Spawn::create(
        engine::ScaleTo::create(1.0f, 4.0f),
        engine::Sequence::create(engine::DelayTime::create(0.6f), engine::FadeOut::create(0.4f)));
    // The follow-up runs after that second, and the label is removed after it.
    label->runAction(
        engine::Sequence::create(grow, engine::CallFunc::create([outcome] { runWinFollowUp(outcome); }),
                                 engine::RemoveSelf::create())
            .get());
}

// A loss sends a play report marked as not passed, but no level update, and it stores no level
// result.
void GameLoseFSMState::onEnterState() {
    CardTable* table = nullptr;
    CardTableHUD* hud = nullptr;
    if (findTableAndHUD(table, hud)) {
        // Leaving before any move costs no life.
        outcome_.lifeReturned = hud->getMoveCount() == 0;
        if (outcome_.lifeReturned) giveLifeBack();
        outcome_.playReport = buildPlayReport(table, hud, false, GameAuxiliary::getTimeInMilliseconds());
        outcome_.playReportEvent = getPlayReportEvent(outcome_.playReport);
        postPlayReport(outcome_);
        outcome_.reported = true;
    }
    // The streak ends on each entry, even if no move was made or the table and HUD were missing.
    LevelManager::getInstance()->clearContinusWinCount();
}
