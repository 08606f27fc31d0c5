#include "FSM.h"

#include "FSMStates.h"

engine::RefPtr<BaseFSMState> BaseFSMState::create(int state, CardTable* cardTable) {
    const auto s = static_cast<FSM_STATES>(state);
    switch (state) {
        case FSM_STATE_INVALID:
            return engine::createRef<InvalidFSMState>(s, cardTable);
        case FSM_STATE_GAME_START:
            return engine::createRef<GameStartFSMState>(s, cardTable);
        case FSM_STATE_DEAL_CARDS:
            return engine::createRef<DealCardsFSMState>(s, cardTable);
        case FSM_STATE_STABLE:
            return engine::createRef<StableFSMState>(s, cardTable);
        case FSM_STATE_MOVE_CARDS:
            return engine::createRef<MoveCardsFSMState>(s, cardTable);
        case FSM_STATE_AUTO_COMPLETE:
            return engine::createRef<AutoCompleteFSMState>(s, cardTable);
        case FSM_STATE_BALANCE:
            return engine::createRef<BalanceFSMState>(s, cardTable);
        case FSM_STATE_GAME_WIN:
            return engine::createRef<GameWinFSMState>(s, cardTable);
        case FSM_STATE_GAME_LOSE:
            return engine::createRef<GameLoseFSMState>(s, cardTable);
        default:
            return nullptr;
    }
}

bool BaseFSMState::init(FSM_STATES state, CardTable* cardTable) {
    if (!cardTable || !Node::init()) return false;
    state_ = state;
    cardTable_ = cardTable;
    return true;
}

engine::RefPtr<FSM> FSM::create(CardTable* cardTable) { return engine::createRef<FSM>(cardTable); }

bool FSM::init(CardTable* cardTable) {
    if (!cardTable || !Node::init()) return false;
    cardTable_ = cardTable;
    setName("FSM");
    current_ = BaseFSMState::create(FSM_STATE_INVALID, cardTable);
    if (!current_) return false;
    current_->onEnterState();
    return true;
}

void FSM::changeState(int state) {
    engine::RefPtr<BaseFSMState> next = BaseFSMState::create(state, cardTable_);
    if (!next) return;
    // The state object is held, not parented: states change on every touch, and changing the scene
    // graph that often would make every touch re-sort the touch listeners.
    if (current_) {
        engine::RefPtr<BaseFSMState> old = current_;
        old->onExitState();
    }
    current_ = next;
    // Entering may change the state again (the stable state goes on to the balance at once).
    next->onEnterState();
}
