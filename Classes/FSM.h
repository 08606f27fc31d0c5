/// The game-flow state machine of the card table: laying out, dealing, waiting for the player, moving
/// cards, finishing automatically, counting the end bonus, and the win or loss that ends a game.
#pragma once

#include "engine/scene/Node.h"

class CardTable;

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

/// Base of the nine state classes; each does its work on entering and leaving.
class BaseFSMState : public engine::Node {
public:
    /// The state class of a value 0..8; nothing for other values or without a card table.
    static engine::RefPtr<BaseFSMState> create(int state, CardTable* cardTable);

    virtual FSM_STATES getState() const { return state_; }
    virtual void onEnterState() = 0;
    virtual void onExitState() = 0;
    /// Fails without a card table.
    virtual bool init(FSM_STATES state, CardTable* cardTable);

    CardTable* getCardTable() const { return cardTable_; }
    const char* getDescription() const override { return "FSMState"; }

protected:
    FSM_STATES state_ = FSM_STATE_INVALID;
    CardTable* cardTable_ = nullptr;
};

/// The machine: it holds its current state object, replaced on every change.
class FSM : public engine::Node {
public:
    static engine::RefPtr<FSM> create(CardTable* cardTable);
    /// Fails without a card table or when the first state cannot be made; starts in state 0.
    virtual bool init(CardTable* cardTable);

    /// The current state (0 when there is none).
    FSM_STATES getCurrentState() const { return current_ ? current_->getState() : FSM_STATE_INVALID; }
    /// The current state object.
    BaseFSMState* getCurrentStateObject() const { return current_.get(); }
    /// Exits the current state and enters `state` (0..8; also the current one again); other values do nothing.
    void changeState(int state);
    const char* getDescription() const override { return "FSM"; }

private:
    CardTable* cardTable_ = nullptr;
    engine::RefPtr<BaseFSMState> current_;
};
