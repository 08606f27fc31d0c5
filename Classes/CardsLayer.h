/// The card table: the play scene's layer that owns the 14 piles, the 52 cards, the game-flow state
/// machine and the move controller; it deals a level, recycles the waste, completes a game
/// automatically and hides itself when a game ends. Other layers find it as the child "CardsLayer".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Card.h"
#include "CardsController.h"
#include "FSM.h"
#include "HintStep.h"
#include "LevelManager.h"
#include "Move.h"
#include "Pile.h"
#include "UIGo2ParentBase.h"
#include "engine/scene/Scene.h"

/// What the card table asks of the in-game HUD: the level, move and score displays, the game timer and
/// the lower bar's buttons. The HUD layer ("UILayer") answers it; while the running scene has no HUD
/// layer of this kind every HUD step is skipped.
class CardTableHUD {
public:
    virtual ~CardTableHUD() = default;
    /// A game begins: the displays start over.
    virtual void onGameBegin() = 0;
    /// Shows the in-game bars.
    virtual void showGameUI() = 0;
    /// Shows and hides lower-bar buttons by name ("button_undo", "button_complete", ...).
    virtual void showAndHideButtons(const std::vector<std::string>& show, const std::vector<std::string>& hide) = 0;
    /// Whether a lower-bar button is active.
    virtual bool isButtonActive(const std::string& name) const = 0;
    virtual void setLevel(int level) = 0;
    virtual int getLevel() const = 0;
    /// Raises the move counter.
    virtual void addMove(int count) = 0;
    virtual int getMoveCount() const = 0;
    /// Adds points; the display counts up to them unless `immediately`.
    virtual void addScore(int delta, bool immediately) = 0;
    /// The score including points still being counted up.
    virtual int getCurrentScore() const = 0;
    virtual void startTiming() = 0;
    virtual void stopTiming() = 0;
    virtual int getElapsedSeconds() const = 0;
};

/// The card table layer.
class CardsLayer : public engine::Layer, public UIGo2ParentBase {
public:
    ENGINE_CREATE_FUNC(CardsLayer)
    ~CardsLayer() override;
    /// Sprite sheet, state machine, controller, piles, cards and listeners; the layer starts hidden.
    bool init() override;

    virtual FSM* getFSM() const { return fsm_.get(); }
    virtual CardsController* getCardsController() const { return controller_.get(); }
    /// Epoch milliseconds when the running game started.
    virtual int64_t getLevelStartTime() const { return levelStartTime_; }
    /// True once automatic completion has started.
    virtual bool getAutoComplete() const { return autoCompleting_; }
    virtual const LevelConfig& getCurrentLevelConfig() const { return levelConfig_; }
    virtual bool getBalanced() const { return balanced_; }
    virtual void setBalanced(bool balanced) { balanced_ = balanced; }
    virtual bool getUsedUndo() const { return undoUsed_; }
    virtual bool getUsedHint() const { return hintUsed_; }
    /// The level had no stored result when the game started.
    virtual bool getIsFirstPlay() const { return firstPlay_; }
    /// The scoring rule fixed for the running game.
    virtual int getScoringRuleForThisRound() const { return scoringRule_; }
    /// Fixes the scoring rule of the running game (startGame reads it from the settings).
    void setScoringRuleForThisRound(int rule) { scoringRule_ = rule; }
    /// The back key: opens the exit window unless the game is finishing; false when ignored.
    bool go2Parent() override;

    /// Builds the 52 card objects from level 1's deck (once).
    void createCards();
    /// Starts a game of the level; returns whether it is the level's first play.
    bool startGame(int level);
    /// Lays the level's cards on the deal pile; false when the level cannot be loaded.
    bool prepareCards();
    /// Deals the tableau in the serpentine order and moves the rest to the stock.
    void dealCards();
    /// Turns the whole waste back onto the stock as one move.
    void restoreWasteCards();
    /// Moves foundations, waste, stock and deal pile (and their cards) to the hand habit's places.
    void layoutByHandHabit(bool animated);
    /// Undoes the last move (only in the stable state).
    void undo();
    /// The four foundations hold all 52 cards.
    bool checkAllCardsCollected() const;
    /// Waste bottom-to-top then stock top-to-bottom never rises in rank.
    bool checkHandCardsOrdered() const;
    /// Whether the game can be finished automatically now.
    bool checkAutoComplete() const;
    /// Starts collecting every card onto the foundations.
    void autoComplete();
    /// Moves one playable card to a foundation, then goes on or ends in the balance.
    void autoCollectOneCard();
    /// Offers automatic completion (the offer window, or at once while there is none).
    void offerAutoComplete();
    /// The burst of a suit shown on a foundation.
    void showAddCardVFX(int suit, int pileId);
    /// Ends the game's display: piles emptied, cards faded out, the layer hidden.
    void endGame();
    /// Invisible, untouchable copies of cards at the same places, for the hint player.
    CardVector getCardsCopy(const CardVector& cards);

    // Hints; HintManager carries them out.
    /// The useful moves as hint steps; isCycle tells whether they only repeat followed hints.
    HintSteps getHintSteps(bool& isCycle, bool record);
    /// Whether the steps only repeat moves made by following earlier hints; record writes the history.
    bool checkIsCycleHint(HintSteps steps, bool record);
    /// Whether drawing through the stock, this pass or the next, brings up a playable card.
    bool canMoveStockOrWasteCards() const;
    /// After a real move: true, once per game, when no useful move is left.
    bool checkNoUsefulMoves();
    /// The hint button.
    void hint();
    /// Starts the automatic hint's idle timer again.
    void scheduleAutoHint(bool reset);
    /// Stops the automatic hint's idle timer.
    void unscheduleAutoHint();
    /// Stops the timer and skips its next start.
    void setSkipAutoHint();
    /// The idle timer fired.
    void autoHintScheduler(float dt);

    /// The pile of that identifier, or null.
    Pile* getPile(int pileId) const;
    /// The card of that code, or null.
    Card* getCard(int code) const;
    const std::map<int, engine::RefPtr<Card>>& getCardsMap() const { return cards_; }
    const MoveVector& getHintHistory() const { return hintHistory_; }
    MoveVector& getHintHistory() { return hintHistory_; }
    /// Cards turned from the stock per draw, read from the settings when a game starts (1 when unreadable).
    int getDrawCount() const { return drawCount_; }
    /// Whether the player plays left-handed (the side flips turn towards), kept in step with the settings.
    bool isLeftHanded() const { return leftHanded_; }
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

private:
    friend class HintManager;
    void createPiles();

    LevelConfig levelConfig_;
    std::map<int, engine::RefPtr<Pile>> piles_;
    std::map<int, engine::RefPtr<Card>> cards_;
    engine::RefPtr<FSM> fsm_;
    engine::RefPtr<CardsController> controller_;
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
