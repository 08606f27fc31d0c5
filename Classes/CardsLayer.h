/// The card table: the play scene's layer that owns the piles, the game-flow state machine and the
/// move controller. So far it holds what the table background's recycle mark works with (state,
/// piles, the scoring rule of the game, recycling the waste); dealing, cards and play come with the
/// card table itself.
#pragma once

#include <map>

#include "CardsController.h"
#include "Pile.h"
#include "engine/scene/Scene.h"

/// Game-flow states of the card table.
enum FSM_STATES {
    FSM_STATE_INVALID = 0,
    FSM_STATE_GAME_START = 1,
    FSM_STATE_DEAL_CARDS = 2,
    FSM_STATE_STABLE = 3,
    FSM_STATE_MOVE_CARDS = 4,
    FSM_STATE_AUTO_COMPLETE = 5,
    FSM_STATE_BALANCE = 6,
    FSM_STATE_GAME_WIN = 7,
    FSM_STATE_GAME_LOSE = 8,
};

/// The card table's state machine; it starts in state 0. Each state's own enter and exit work comes
/// with the state classes.
class FSM : public engine::Node {
public:
    static engine::RefPtr<FSM> create(CardsLayer* cardTable);
    /// Fails without a card table.
    virtual bool init(CardsLayer* cardTable);
    /// The current state.
    FSM_STATES getCurrentState() const { return state_; }
    /// Enters a state of 0 to 8 (also the current one again); other values do nothing.
    void changeState(int state);
    const char* getDescription() const override { return "FSM"; }

private:
    CardsLayer* cardTable_ = nullptr;
    FSM_STATES state_ = FSM_STATE_INVALID;
};

/// The play scene's card table, found as the running scene's child "CardsLayer".
class CardsLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(CardsLayer)
    /// Creates the state machine, the controller and the fourteen piles, names the layer and hides it.
    bool init() override;

    virtual FSM* getFSM() const { return fsm_.get(); }
    virtual CardsController* getCardsController() const { return controller_.get(); }
    /// The pile of that identifier, or null.
    Pile* getPile(int pileId) const;
    /// The scoring rule fixed for the running game (0 standard, 1 timed, 2 Vegas, 3 cumulative Vegas).
    virtual int getScoringRuleForThisRound() const { return scoringRule_; }
    /// Fixes the scoring rule of the game being started.
    void setScoringRuleForThisRound(int rule) { scoringRule_ = rule; }
    /// Turns the whole waste back onto the stock as one move.
    void restoreWasteCards();

    const char* getDescription() const override { return "CardsLayer"; }

private:
    engine::RefPtr<FSM> fsm_;
    engine::RefPtr<CardsController> controller_;
    std::map<int, engine::RefPtr<Pile>> piles_;
    int scoringRule_ = 0;
};
