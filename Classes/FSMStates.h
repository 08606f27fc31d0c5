/// The nine states of the card table's game flow and what each does when entered and left, with the
/// end bonus, the win and loss procedures and the play report they send.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FSM.h"
#include "LevelManager.h"
#include "Move.h"
#include "RidazoredIvuRecords.h"

/// Before any game.
class InvalidFSMState : public BaseFSMState {
public:
    void onEnterState() override {}
    void onExitState() override {}
};

/// The level's cards are laid out on the deal pile.
class GameStartFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override {}
};

/// The deal runs.
class DealCardsFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override {}
};

/// Waiting for the player; goes on to the balance when every card is on a foundation.
class StableFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override;
};

/// A touch, a recycle or an undo moves cards; the in-game timer starts with the first of them.
class MoveCardsFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override {}
};

/// The cards are collected automatically.
class AutoCompleteFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override {}
};

/// All cards are on the foundations: the end bonus is counted.
class BalanceFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override {}

    /// The end bonus of a scoring rule: 700000 / moves (rule 0), 700000 / seconds after at least 25 s
    /// (rule 1), nothing under the Vegas rules.
    static int getEndBonus(int rule, int moves, int elapsedSeconds);
    /// The bonus added on entering (0 when there was no HUD).
    int getBonus() const { return bonus_; }

private:
    int bonus_ = 0;
};

/// What an ended game reports: the level result, the server records and the analytics parameters.
struct GameOutcome {
    /// The HUD and the card table were there, so the game was scored and reported.
    bool reported = false;
    LevelResult result;
    /// Trees gained for the desert's pool (0 once the next desert is open).
    int treesGained = 0;
    /// The level had no stored result before this game.
    bool firstWin = false;
    /// The spent life is given back.
    bool lifeReturned = false;
    RidazoredIvu::PlayResult levelUpdate;
    RidazoredIvu::PlayReport playReport;
    std::vector<std::pair<std::string, std::string>> levelUpdateEvent;
    std::vector<std::pair<std::string, std::string>> playReportEvent;
};

/// The level is won: results, trees, reports, "YOU WIN!" and the settlement.
class GameWinFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override {}

    /// Trees gained: the new trees minus the stored ones (all of them on a first win), kept only while
    /// the next desert is locked.
    static int getTreesGained(bool hadResult, int storedStars, int newStars, bool nextDesertLocked);
    const GameOutcome& getOutcome() const { return outcome_; }

private:
    void showWinText();

    GameOutcome outcome_;
};

/// The level is abandoned or lost.
class GameLoseFSMState : public BaseFSMState {
public:
    void onEnterState() override;
    void onExitState() override {}
    const GameOutcome& getOutcome() const { return outcome_; }

private:
    GameOutcome outcome_;
};

/// The play report's moves: one operation per recorded move with its delay since the one before (the
/// first since the start), its first card as suit x 16 + rank and its destination.
std::vector<RidazoredIvu::PlayOperation> buildPlayOperations(const MoveVector& moves, int64_t startTime);
/// The operations as the compact JSON array of the analytics event.
std::string getPlayOperationsJson(const std::vector<RidazoredIvu::PlayOperation>& operations);
