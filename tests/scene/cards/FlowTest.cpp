// The game flow: automatic completion, the balance and its bonus, the won and the lost game with their
// results, trees and reports, the hand-order test, the hand habit and the back key.
#include <rapidjson/document.h>

#include <chrono>
#include <thread>

#include "AudioCues.h"
#include "CardTableFixture.h"
#include "FSMStates.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "NetworkManager.h"
#include "SecureMapStorageUtils.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "support/StubHost.h"

namespace cardstest {
namespace {

// Adds what whole games need: a message queue that cannot deliver, a scripted win, and access to
// the outcome kept by the won or lost state. Tests that count saved messages must call
// startQueue() before the game ends.
class FlowTest : public CardTableTest {
protected:
    /// The message queue, ready, sending to a closed loopback port (posts stay saved in the store).
    void startQueue() {
        auto* queue = NetworkManager::getInstance();
        // Starts from a clean queue, then sets the addresses before initialize(), so that no
        // message goes out to another address.
        queue->reset();
        for (auto service :
             {RidazoredIvu::SERVICE::GAME, RidazoredIvu::SERVICE::SIGN_ON, RidazoredIvu::SERVICE::PAYMENT})
            queue->setServiceBaseUrl(service, "http://127.0.0.1:9");
        // A failed assertion in a helper leaves just the helper, not the test that called it.
        ASSERT_TRUE(queue->initialize());
    }
    void TearDown() override {
        // Sends to the closed port fail at once; let them finish before the next test.
        auto* http = engine::HttpClient::getInstance();
        // Waits in real time, because the requests do not follow the simulated clock. 600 rounds
        // of 5 ms give them about three seconds; after that the teardown goes on even if some are
        // still open.
        for (int i = 0; i < 600 && (http->getInFlightCount() > 0 || http->getPendingCount() > 0); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine::Director::getInstance()->mainLoop(1.f / 60);
        }
        // The queue is reset before the base fixture takes down what it set up, and after the wait
        // above, so late answers do not meet the next test's queue.
        NetworkManager::getInstance()->reset();
        CardTableTest::TearDown();
    }
    /// Storage keys of the saved (posted, not yet acknowledged) messages.
    static std::vector<std::string> savedMessages() {
        // The store keeps an index under one key: a JSON object whose string values are the keys
        // of the saved messages. An empty or broken text leaves the document null, so the result
        // is an empty list.
        rapidjson::Document index;
        const std::string text = SecureMapStorageUtils::getInstance()->getItem("key_msg_saved_info");
        index.Parse(text.c_str());
        std::vector<std::string> keys;
        if (!index.IsObject()) return keys;
        for (auto it = index.MemberBegin(); it != index.MemberEnd(); ++it)
            if (it->value.IsString()) keys.emplace_back(it->value.GetString());
        return keys;
    }
    /// Taps the tableau of the automatic deal to the foundations until completion takes over, then
    /// waits for the end of the game.
    void winAutoDeal(int level = 2) {
        // The hundreds give the suit and the rest the rank. Ranks rise within each suit, because a
        // foundation takes its cards in that order. The 10 + 8 + 6 + 4 = 28 codes are the whole
        // tableau; the stock is left to the completion.
        static const int kOrder[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  101, 102, 103, 104,
                                     105, 106, 107, 108, 201, 202, 203, 204, 205, 206, 301, 302, 303, 304};
        (void)level;
        for (int code : kOrder) {
            // Completion may start before the list is through. From then on cards move by
            // themselves and taps are disabled, so the loop must stop.
            if (state() != FSM_STATE_STABLE) break;
            ASSERT_TRUE(card(code)->isFaceUp()) << code;
            tapCard(code);
        }
        // Gives up after 400 x 0.05 = 20 simulated seconds. Callers therefore check the state
        // themselves instead of relying on the win.
        for (int i = 0; i < 400 && state() != FSM_STATE_GAME_WIN; ++i) advance(0.05f);
    }
    // Null unless the game is in the won or the lost state, so tests assert the pointer before
    // reading it.
    const GameOutcome* outcome() const {
        if (auto* win = dynamic_cast<GameWinFSMState*>(table()->getFSM()->getCurrentStateObject()))
            return &win->getOutcome();
        if (auto* lose = dynamic_cast<GameLoseFSMState*>(table()->getFSM()->getCurrentStateObject()))
            return &lose->getOutcome();
        return nullptr;
    }
    // Returns the first value under the key. The marker for an absent key keeps it apart from a
    // key that is present with an empty value.
    static std::string param(const std::vector<std::pair<std::string, std::string>>& params,
                             const std::string& key) {
        for (const auto& [k, v] : params)
            if (k == key) return v;
        return "<missing>";
    }
};

TEST_F(FlowTest, TouchesMoveTheMachineBetweenStableAndMoving) {
    startLevel(1);
    EXPECT_FALSE(hud()->isTiming());
    touchDown(touchPoint(card(8)));
    EXPECT_EQ(state(), FSM_STATE_MOVE_CARDS);
    EXPECT_TRUE(hud()->isTiming()) << "the game timer starts with the first touch";
    touchUp(touchPoint(card(8)));
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    // An unknown state number must leave the machine where it is, not without a current state.
    table()->getFSM()->changeState(42);
    EXPECT_EQ(state(), FSM_STATE_STABLE) << "no such state";
}

TEST_F(FlowTest, HandOrderAndWhenCompletionIsPossible) {
    startLevel(1);
    // Cards are listed from the bottom up. The test reads the waste from its bottom to its top and
    // then the stock from its top down: 13, 9, 4, then 3, 3, 2. Ranks may repeat but must not
    // rise.
    layOut(
        {{PILE_ID_WASTE, {{13}, {109}, {204}}}, {PILE_ID_STOCK, {{302, false}, {103, false}, {203, false}}}});
    EXPECT_TRUE(table()->checkHandCardsOrdered()) << "K, 9, 4 then 3, 3, 2";
    EXPECT_TRUE(table()->checkAutoComplete());
    layOut({{PILE_ID_WASTE, {{204}, {109}}}});
    EXPECT_FALSE(table()->checkHandCardsOrdered()) << "4 then 9";
    // With waste and stock both empty the order holds trivially, so the refusal of the completion
    // can come only from the face-down king.
    layOut({{PILE_ID_TABLEAU_2, {{13, false}, {112}}}});
    EXPECT_TRUE(table()->checkHandCardsOrdered());
    EXPECT_FALSE(table()->checkAutoComplete()) << "a face-down column card, even with the stock empty";
    // An empty table has no unordered and no face-down card either, so it has to be refused
    // separately.
    layOut({});
    EXPECT_FALSE(table()->checkAutoComplete()) << "nothing on the table";
}

TEST_F(FlowTest, CompletionFansTheStockWaitsThenCollectsEveryTenthOfASecond) {
    startLevel(1);
    // Foundations up to the sevens except hearts at two; ten cards in the stock, ranks falling from its top.
    std::map<int, std::vector<Placed>> layout;
    // Hearts get two cards and the other three suits seven each, 23 in all. With the three of
    // hearts in the column and ten cards in the stock, 34 cards are in play.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= (suit == 0 ? 2 : 7); ++rank)
            layout[PILE_ID_FOUNDATION_1 + suit].push_back({suit * 100 + rank});
    layout[PILE_ID_TABLEAU_1] = {{3}};
    layout[PILE_ID_STOCK] = {{308, false}, {208, false}, {108, false}, {7, false},   {6, false},
                             {5, false},   {4, false},   {309, false}, {209, false}, {109, false}};
    // Read from the top, this stock runs 9, 9, 9, 4, 5, 6, 7, 8, 8, 8, so the ranks rise after the
    // 4. The second layout runs 9, 9, 9, 8, 8, 8, 7, 6, 5, 4 and passes.
    layOut(layout);
    ASSERT_FALSE(table()->checkHandCardsOrdered()) << "9s above 4s in the stock";
    layout[PILE_ID_STOCK] = {{4, false},   {5, false},   {6, false},   {7, false},   {108, false},
                             {208, false}, {308, false}, {109, false}, {209, false}, {309, false}};
    layOut(layout);
    ASSERT_TRUE(table()->checkAutoComplete());
    // The checks up to the first advance look at what entering the state does at once: undo is
    // off, touches are off and the stock is already on the waste, before any card is collected.
    table()->getFSM()->changeState(FSM_STATE_AUTO_COMPLETE);
    EXPECT_TRUE(table()->getAutoComplete());
    EXPECT_FALSE(table()->getCardsController()->isUndoEnabled());
    EXPECT_TRUE(pile(PILE_ID_STOCK)->isEmpty());
    EXPECT_EQ(codes(PILE_ID_WASTE), (std::vector<int>{309, 209, 109, 308, 208, 108, 7, 6, 5, 4}))
        << "the stock's top card first, so the waste shows the lowest card";
    for (const auto& [code, c] : table()->getCardsMap()) EXPECT_FALSE(c->isTouchEnabled()) << code;
    EXPECT_FALSE(table()->go2Parent()) << "the back key is ignored while completing";
    advance(0.2f);
    EXPECT_EQ(pile(PILE_ID_TABLEAU_1)->getCardsCount(), 1u) << "nothing collected within the first 0.25 s";
    // Now 0.3 s in: the opening wait is over and one card has gone. The next follows a tenth of a
    // second later, so the count below must be exactly 23 + 1.
    advance(0.1f);
    EXPECT_TRUE(pile(PILE_ID_TABLEAU_1)->isEmpty()) << "the three of hearts, first of all";
    size_t onFoundations = 0;
    for (int f = PILE_ID_FOUNDATION_1; f <= PILE_ID_FOUNDATION_4; ++f)
        onFoundations += pile(f)->getCardsCount();
    EXPECT_EQ(onFoundations, 24u);
    advance(0.1f);
    EXPECT_EQ(pile(PILE_ID_FOUNDATION_1)->getTopCard(), card(4));
    // Nine cards remain after the four of hearts. At one every tenth of a second they need about
    // 0.9 s, which this covers.
    advance(1.2f);
    onFoundations = 0;
    for (int f = PILE_ID_FOUNDATION_1; f <= PILE_ID_FOUNDATION_4; ++f)
        onFoundations += pile(f)->getCardsCount();
    EXPECT_EQ(onFoundations, 34u);
    std::vector<int> combos;
    // Picks the fold cues out of everything that sounded. Eleven cards were folded, the three of
    // hearts and ten from the stock, so the combo climbs to 7 and stays there for the last four.
    for (const auto& [file, volume] : getSounds())
        for (int i = 1; i <= 7; ++i)
            if (file == AudioCues::getFoldCue(i)) combos.push_back(i);
    EXPECT_EQ(combos, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7}));
}

TEST_F(FlowTest, AllCardsHomeOnEnteringStableGoesStraightToTheBalance) {
    startLevel(1);
    std::map<int, std::vector<Placed>> layout;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            layout[PILE_ID_FOUNDATION_1 + suit].push_back({suit * 100 + rank});
    // Nothing is touched in this test, so the timer is started by hand; otherwise the check that
    // the balance stops it would pass without proving anything.
    hud()->startTiming();
    // With 52 cards on the foundations the table must pass through the stable state to the balance
    // by itself, with neither a tap nor the automatic completion.
    layOut(layout);
    EXPECT_EQ(state(), FSM_STATE_BALANCE);
    EXPECT_TRUE(table()->checkAllCardsCollected());
    EXPECT_TRUE(table()->getBalanced());
    EXPECT_FALSE(hud()->isTiming()) << "the balance stops the game timer";
    EXPECT_FALSE(table()->go2Parent()) << "the back key is ignored once balanced";
}

TEST_F(FlowTest, AWonLevelStoresItsResultAndReportsIt) {
    // Created before the game is played, because it has to be in place when the analytics events
    // are sent.
    zvtest::StubHost host;
    startQueue();
    startLevel(2);
    // Read before the first move, to be compared with the start time that the level update
    // carries.
    const int64_t start = table()->getLevelStartTime();
    winAutoDeal();
    ASSERT_EQ(state(), FSM_STATE_GAME_WIN);
    EXPECT_EQ(hud()->getMoveCount(), 53) << "52 folds and the stock turned onto the waste";
    // 700000 / 53 is 13207 in whole numbers. It is the last call because the bonus follows the
    // points of the final fold.
    EXPECT_EQ(hud()->getScoreCalls().back(), 700000 / 53) << "the end bonus of the standard rule";
    const GameOutcome* out = outcome();
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->reported);
    EXPECT_EQ(out->result.level, 2);
    EXPECT_EQ(out->result.moves, 53);
    EXPECT_EQ(out->result.stars, 3) << "53 <= 76 x 1.2";
    EXPECT_EQ(out->result.score, hud()->getCurrentScore());
    EXPECT_TRUE(out->firstWin);
    // No earlier result exists, so the gain is the full three trees: 3 - 0.
    EXPECT_EQ(out->treesGained, 3);
    EXPECT_TRUE(out->lifeReturned);

    LevelResult stored;
    // The level is the search key; getLevelResult() fills in the other fields and returns false
    // when nothing is stored.
    stored.level = 2;
    ASSERT_TRUE(LevelManager::getInstance()->getLevelResult(stored));
    EXPECT_EQ(stored.stars, 3);
    EXPECT_EQ(stored.moves, 53);
    EXPECT_TRUE(stored.win);
    EXPECT_EQ(LevelManager::getInstance()->getContinusWinCount(), 1);
    EXPECT_EQ(LevelManager::getInstance()->getPlayedMaxLevel(), 2);

    EXPECT_EQ(out->levelUpdate.GlobalId, 9002u);
    EXPECT_EQ(out->levelUpdate.GlobalRev, 2u);
    EXPECT_EQ(out->levelUpdate.StartTime, start);
    EXPECT_GT(out->levelUpdate.DurationMs, 0);
    EXPECT_EQ(out->levelUpdate.Trees, 3);
    EXPECT_EQ(param(out->levelUpdateEvent, "Moves"), "53");
    EXPECT_EQ(param(out->levelUpdateEvent, "GlobalId"), "9002");
    EXPECT_EQ(out->playReport.Passed, 1);
    // Every recorded move must appear as one operation. The count is taken from the history, not
    // from the HUD, because the HUD leaves some moves out.
    ASSERT_EQ(out->playReport.Operation.size(), table()->getCardsController()->getMoves().size());
    EXPECT_EQ(out->playReport.Operation.front().Card, 1) << "the ace of hearts first";
    EXPECT_EQ(out->playReport.Operation.front().DstPile, PILE_ID_FOUNDATION_1);
    EXPECT_EQ(param(out->playReportEvent, "Passed"), "1");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the operations are sent as JSON text, with the delay as the first member.
    EXPECT_EQ(param(out->playReportEvent, "Operation").rfind("[{\"DelayMs\":", 0), 0u);
    const auto saved = savedMessages();
    EXPECT_EQ(saved.size(), 2u) << "the level update and the play report are posted";
    // The same values reach the host's analytics channel, with the common keys added.
    const auto updates = host.eventsNamed("BLUpdLevel");
    const auto reports = host.eventsNamed("BIRptPlay");
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(updates[0].values.at("Moves"), "53");
    EXPECT_EQ(updates[0].memberCount, 8u + 7u);
    EXPECT_EQ(reports[0].values.at("Passed"), "1");
    EXPECT_EQ(reports[0].values.at("Operation"), param(out->playReportEvent, "Operation"));
    EXPECT_EQ(reports[0].values.at("deviceModel"), "TestPhone");

    EXPECT_EQ(countSound(AudioCues::YOU_WIN), 1);
    // The text needs the locale's font, which comes with the packaged pictures and fonts.
    if (!engine::FileUtils::getInstance()->isFileExist(LocaleManager::getInstance()->getLocaleFontName()))
        return;
    auto* text = engine::Director::getInstance()->getRunningScene()->getChildByName("YouWinText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getDumpText(), "YOU WIN!");
    advance(1.1f);
    EXPECT_FALSE(engine::Director::getInstance()->getRunningScene()->getChildByName("YouWinText"))
        << "the text removes itself after a second";
}

TEST_F(FlowTest, WinningAgainWithFewerTreesKeepsTheBestAndCountsTheLossOfTrees) {
    startLevel(2);
    // This first win, under the default optimum of 76 moves, stores the three trees that the later
    // wins are measured against.
    winAutoDeal();
    ASSERT_EQ(state(), FSM_STATE_GAME_WIN);
    writeLevels({{2, getAutoDeal()}}, 40);  // 53 moves: more than 48, at most 60: two trees
    startLevel(2);
    EXPECT_FALSE(table()->getIsFirstPlay());
    winAutoDeal();
    ASSERT_EQ(state(), FSM_STATE_GAME_WIN);
    ASSERT_TRUE(outcome());
    EXPECT_EQ(outcome()->result.stars, 2);
    // Two trees now against a best of three: 2 - 3 = -1. The stored result below still has to show
    // three.
    EXPECT_EQ(outcome()->treesGained, -1) << "while the next desert is locked";
    EXPECT_FALSE(outcome()->firstWin);
    EXPECT_EQ(LevelManager::getInstance()->getContinusWinCount(), 1) << "raised by first wins only";
    LevelResult stored;
    stored.level = 2;
    ASSERT_TRUE(LevelManager::getInstance()->getLevelResult(stored));
    EXPECT_EQ(stored.stars, 3);

    // Replacing the world list opens the next desert. The third win again earns two trees against
    // three, but the loss is now given as 0, so the open desert is the one thing that changes the
    // result.
    WorldManager::getInstance()->parse(R"({"worlds":[{"worldType":1,"water":[3,50,60,70]}]})");
    startLevel(2);
    winAutoDeal();
    ASSERT_TRUE(outcome());
    EXPECT_EQ(outcome()->treesGained, 0) << "the next desert is open";
}

TEST_F(FlowTest, EndBonusByScoringRule) {
    struct Case {
        int rule;
        float elapsed;
        int bonus;
    };
    // Rule 1 goes by the time: 700000 / 100 s = 7000. At 20 s the same division would give 35000,
    // yet nothing is paid, so a very short game earns no bonus. Rules 2 and 3 pay nothing at 100
    // s.
    const Case cases[] = {{1, 20, 0}, {1, 100, 7000}, {2, 100, 0}, {3, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule));
        startLevel(4, c.rule);
        static const int kOrder[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  101, 102, 103, 104,
                                     105, 106, 107, 108, 201, 202, 203, 204, 205, 206, 301, 302, 303, 304};
        for (int code : kOrder) {
            if (state() != FSM_STATE_STABLE) break;
            tapCard(code);
        }
        // Goes frame by frame, since the balance is short and a coarser step could jump over it.
        // The elapsed time is set again before each frame, so the balance finds the value of the
        // case however long the taps took.
        for (int i = 0; i < 200 && state() != FSM_STATE_BALANCE && state() != FSM_STATE_GAME_WIN; ++i) {
            hud()->setElapsedSeconds(c.elapsed);
            advance(1.f / 60);
        }
        ASSERT_EQ(state(), FSM_STATE_BALANCE) << "the last fold's points are still being counted";
        // The bonus belongs to the balance state object, so it must be read before the game moves
        // on to the won state.
        const auto* balance = dynamic_cast<BalanceFSMState*>(table()->getFSM()->getCurrentStateObject());
        ASSERT_TRUE(balance);
        EXPECT_EQ(balance->getBonus(), c.bonus);
        // Matters most for the cases without a bonus: the HUD ends the game when its display
        // catches up, so the last fold's points must still be pending when the table is balanced.
        settle(1.0f);
        EXPECT_EQ(state(), FSM_STATE_GAME_WIN) << "the count-up of the last fold ends the game";
    }
}

TEST_F(FlowTest, LosingBeforeAnyMoveGivesTheLifeBackAndClearsTheStreak) {
    startQueue();
    // Raises the streak first, so that the zero checked after the loss shows it was cleared.
    LevelManager::getInstance()->addContinusWinCount();
    startLevel(1);
    // The loss is forced through the machine; no position on the table has to lead to it.
    table()->getFSM()->changeState(FSM_STATE_GAME_LOSE);
    ASSERT_TRUE(outcome());
    EXPECT_TRUE(outcome()->lifeReturned);
    EXPECT_EQ(outcome()->playReport.Passed, 0);
    EXPECT_TRUE(outcome()->playReport.Operation.empty());
    EXPECT_EQ(param(outcome()->playReportEvent, "Operation"), "[]");
    EXPECT_EQ(param(outcome()->playReportEvent, "Passed"), "0");
    EXPECT_EQ(LevelManager::getInstance()->getContinusWinCount(), 0);
    EXPECT_EQ(savedMessages().size(), 1u) << "the play report alone";

    startLevel(1);
    // One recorded move is enough to lose the claim to the life, and it appears as the single
    // operation of the report.
    tapCard(1);
    table()->getFSM()->changeState(FSM_STATE_GAME_LOSE);
    ASSERT_TRUE(outcome());
    EXPECT_FALSE(outcome()->lifeReturned) << "a move was made";
    EXPECT_EQ(outcome()->playReport.Operation.size(), 1u);
    // A lost game must not leave a result behind, so the lookup has to fail.
    LevelResult none;
    none.level = 1;
    EXPECT_FALSE(LevelManager::getInstance()->getLevelResult(none));
}

TEST_F(FlowTest, WithoutAHudTheGameStillEndsButStoresNothing) {
    engine::Director::getInstance()->getRunningScene()->removeChildByName("UILayer");
    // The removed layer may be destroyed, so the fixture's pointer is cleared with it. The level
    // is then started directly on the table, with a fixed wait that outlasts the deal.
    hud_ = nullptr;
    table()->startGame(2);
    settle(2.0f);
    static const int kOrder[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  101, 102, 103, 104,
                                 105, 106, 107, 108, 201, 202, 203, 204, 205, 206, 301, 302, 303, 304};
    for (int code : kOrder) {
        if (state() != FSM_STATE_STABLE) break;
        tapCard(code);
    }
    // The score display that normally ends a balanced game is gone, so the table has to reach the
    // won state without it.
    for (int i = 0; i < 400 && state() != FSM_STATE_GAME_WIN; ++i) advance(0.05f);
    EXPECT_EQ(state(), FSM_STATE_GAME_WIN);
    ASSERT_TRUE(outcome());
    EXPECT_FALSE(outcome()->reported);
    LevelResult none;
    none.level = 2;
    EXPECT_FALSE(LevelManager::getInstance()->getLevelResult(none));
    EXPECT_EQ(countSound(AudioCues::YOU_WIN), 1);
}

TEST_F(FlowTest, HandHabitMovesTheTopRowAndItsCardsAtOnce) {
    startLevel(1);
    // Puts a card on a foundation and one on the waste, so the change of habit has cards to carry
    // along and not just empty piles.
    tapCard(1);
    tapStock();
    auto* config = GameConfigManager::getInstance();
    const engine::Vec2 columnBefore = pile(PILE_ID_TABLEAU_3)->getPosition();
    config->setHandHabit("left");
    // Only x changes for the stock. From the left the row now reads stock at 54, waste at 202 and
    // first foundation at 360, while the columns stay where they were.
    EXPECT_EQ(pile(PILE_ID_STOCK)->getPosition(), engine::Vec2(54, config->getPilePosition(PILE_ID_STOCK).y));
    EXPECT_EQ(pile(PILE_ID_WASTE)->getPosition().x, 202);
    EXPECT_EQ(pile(PILE_ID_FOUNDATION_1)->getPosition().x, 360);
    EXPECT_EQ(pile(PILE_ID_DEAL)->getPosition(), pile(PILE_ID_STOCK)->getPosition());
    EXPECT_EQ(pile(PILE_ID_TABLEAU_3)->getPosition(), columnBefore);
    // Checked without advancing time: foundation and stock cards must move in the same call as
    // their piles.
    EXPECT_EQ(card(1)->getPosition(), pile(PILE_ID_FOUNDATION_1)->getPosition());
    EXPECT_EQ(pile(PILE_ID_STOCK)->getTopCard()->getPosition(), pile(PILE_ID_STOCK)->getPosition());
    // The waste card is compared after half a second. It is the single card drawn, so it belongs
    // in slot 0.
    settle(0.5f);
    EXPECT_EQ(pile(PILE_ID_WASTE)->getTopCard()->getPosition(),
              static_cast<WastePile*>(pile(PILE_ID_WASTE))->getSlotPosition(0));
}

TEST_F(FlowTest, BackKeyIsAnsweredDuringPlay) {
    startLevel(1);
    // The counterpart of the refusals during completion and balance: in the stable state the table
    // accepts the key.
    EXPECT_TRUE(table()->go2Parent());
}

}  // namespace
}  // namespace cardstest
