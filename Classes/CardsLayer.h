/// The card table: the play scene's layer that owns the 14 piles, the 52 cards, the game-flow state
/// machine and the move controller; it deals a level, recycles the waste, completes a game
/// automatically and hides itself when a game ends. Other layers find it as the child "CardsLayer".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Card.h"
#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "FSM.h"
#include "HintStep.h"
#include "LevelManager.h"
#include "Move.h"
#include "Pile.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/ParticleBatchNode.h"
#include "engine/scene/Scene.h"

/// The card table layer.
class CardsLayer : public engine::Layer, public UIGo2ParentBase, public CardTable {
public:
    ENGINE_CREATE_FUNC(CardsLayer)
    ~CardsLayer() override;
    /// Sprite sheet, state machine, controller, piles, cards and listeners; the layer starts hidden.
    bool init() override;

    FSM* getFSM() const override { return fsm_.get(); }
    CardsController* getCardsController() const override { return controller_.get(); }
    /// Epoch milliseconds when the running game started.
    int64_t getLevelStartTime() const override { return levelStartTime_; }
    /// True once automatic completion has started.
    bool getAutoComplete() const override { return autoCompleting_; }
    const LevelConfig& getCurrentLevelConfig() const override { return levelConfig_; }
    bool getBalanced() const override { return balanced_; }
    void setBalanced(bool balanced) override { balanced_ = balanced; }
    bool getUsedUndo() const override { return undoUsed_; }
    bool getUsedHint() const override { return hintUsed_; }
    /// The level had no stored result when the game started.
    bool getIsFirstPlay() const override { return firstPlay_; }
    /// The scoring rule fixed for the running game.
    int getScoringRuleForThisRound() const override { return scoringRule_; }
    /// Fixes the scoring rule of the running game (startGame reads it from the settings).
    void setScoringRuleForThisRound(int rule) { scoringRule_ = rule; }
    /// The back key: opens the exit window unless the game is finishing; false when ignored.
    bool go2Parent() override;

    /// Builds the 52 card objects from level 1's deck (once).
    void createCards();
    /// Starts a game of the level; returns whether it is the level's first play.
    bool startGame(int level) override;
    /// Lays the level's cards on the deal pile; false when the level cannot be loaded.
    bool prepareCards() override;
    /// Deals the tableau in the serpentine order and moves the rest to the stock.
    void dealCards() override;
    /// Turns the whole waste back onto the stock as one move.
    void restoreWasteCards() override;
    /// Moves foundations, waste, stock and deal pile (and their cards) to the hand habit's places.
    void layoutByHandHabit(bool animated);
    /// Every pile at its place for the screen's shape, with its cards on it (the game goes on as it was).
    void layoutForScreen();
    /// Puts the cards of every pile whose cards are at rest in their places; tries the others again
    /// shortly.
    void alignRestingPiles();
    /// Undoes the last move (only in the stable state).
    void undo() override;
    /// The four foundations hold all 52 cards.
    bool checkAllCardsCollected() const override;
    /// Waste bottom-to-top then stock top-to-bottom never rises in rank.
    bool checkHandCardsOrdered() const;
    /// Whether the game can be finished automatically now.
    bool checkAutoComplete() const override;
    /// Starts collecting every card onto the foundations.
    void autoComplete() override;
    /// Moves one playable card to a foundation, then goes on or ends in the balance.
    void autoCollectOneCard();
    /// Offers automatic completion (the offer window, or at once while there is none).
    void offerAutoComplete() override;
    /// The burst of a suit shown on a foundation.
    void showAddCardVFX(int suit, int pileId) override;
    /// Ends the game's display: piles emptied, cards faded out, the layer hidden.
    void endGame() override;
    /// Invisible, untouchable copies of cards at the same places, for the hint player.
    CardVector getCardsCopy(const CardVector& cards) override;

    // Hints; HintManager searches, the table shows them.
    /// The useful moves as hint steps; isCycle tells whether they only repeat followed hints.
    HintSteps getHintSteps(bool& isCycle, bool record);
    /// Whether the steps only repeat moves made by following earlier hints; record writes the history.
    bool checkIsCycleHint(HintSteps steps, bool record);
    /// Whether drawing through the stock, this pass or the next, brings up a playable card.
    bool canMoveStockOrWasteCards() const;
    /// After a real move: true, once per game, when no useful move is left.
    bool checkNoUsefulMoves() override;
    /// Opens the no-useful-moves window.
    void openNoUsefulMovesWindow() override;
    /// Whether this game has already offered the no-useful-moves window.
    bool isNoUsefulMovesReported() const override { return noUsefulMovesReported_; }
    /// Asks the table background whether the waste may be turned over now.
    bool checkRecycleAllowed() override;
    /// The hint button.
    void hint() override;
    /// Starts the automatic hint's idle timer again.
    void scheduleAutoHint(bool reset) override;
    /// Stops the automatic hint's idle timer.
    void unscheduleAutoHint() override;
    /// Stops the timer and skips its next start.
    void setSkipAutoHint() override;
    /// The idle timer fired.
    void autoHintScheduler(float dt);

    /// The pile of that identifier, or null.
    Pile* getPile(int pileId) const override;
    /// The card of that code, or null.
    Card* getCard(int code) const;
    const std::map<int, engine::RefPtr<Card>>& getCardsMap() const { return cards_; }
    const MoveVector& getHintHistory() const override { return hintHistory_; }
    MoveVector& getHintHistory() override { return hintHistory_; }
    /// Cards turned from the stock per draw, read from the settings when a game starts (1 when unreadable).
    int getDrawCount() const override { return drawCount_; }
    /// Whether the player plays left-handed (the side flips turn towards), kept in step with the settings.
    bool isLeftHanded() const override { return leftHanded_; }
    /// The draw count stored in the settings (1 when unreadable).
    static int readDrawCount();
    /// The in-game HUD of the running scene, or null.
    static CardTableHUD* getHUD();
    /// The card table of the running scene, or null.
    static CardsLayer* getRunningCardTable();

    /// Card-code positions dealt to deal-pile positions 0..51 (bottom first).
    static const int kDealTable[52];
    /// Destination columns of the 28 tableau deals, in order.
    static const int kDealOrder[28];

    const char* getDescription() const override { return "CardsLayer"; }
    /// Parent of the foundation bursts (null when the card texture is missing).
    engine::ParticleBatchNode* getParticleBatch() const { return particleBatch_.get(); }

private:
    /// A while after the table was hidden, frees the card sheet's device copy if it is still hidden.
    void releaseSheetWhileHidden();
    /// Shows the "no more moves" tip over the table.
    void showNoMoreMovesTip();
    void createPiles();

    LevelConfig levelConfig_;
    std::map<int, engine::RefPtr<Pile>> piles_;
    std::map<int, engine::RefPtr<Card>> cards_;
    engine::RefPtr<FSM> fsm_;
    engine::RefPtr<CardsController> controller_;
    engine::RefPtr<engine::ParticleBatchNode> particleBatch_;  ///< parent of the foundation bursts
    MoveVector hintHistory_;
    engine::RefPtr<engine::EventListenerCustom> habitListener_;
    bool autoCompleting_ = false;
    bool balanced_ = false;
    bool noUsefulMovesReported_ = false;
    bool undoUsed_ = false;
    bool hintUsed_ = false;
    bool firstPlay_ = false;
    int scoringRule_ = 0;
    int64_t levelStartTime_ = 0;
    bool skipNextAutoHint_ = false;
    // Settings asked after every move, read once instead of from the store each time.
    int drawCount_ = 1;
    bool leftHanded_ = false;
};
