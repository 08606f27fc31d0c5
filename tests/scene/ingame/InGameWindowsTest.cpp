// The windows that interrupt a game, in the whole play scene: giving up with and without moves, the
// lost-game confirmation's three ways out, the auto-complete offer, the back key on each window, and
// the application-exit question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "AppExitConfirmWindow.h"
#include "AutoCompleteWindow.h"
#include "ConfirmExitWindow.h"
#include "ExitWindow.h"
#include "GameConfigManager.h"
#include "InGameFixture.h"
#include "LevelManager.h"
#include "LifeInsufficientWindow.h"
#include "LocaleManager.h"
#include "MapLevelWindow.h"
#include "NoUsefulMovesWindow.h"
#include "ParseDataManager.h"
#include "PromptPopupWindow.h"
#include "TutorialLayer.h"
#include "TutorialManager.h"
#include "engine/app/Director.h"

using namespace ingametest;

namespace {

/// The screen rectangle a node's box covers.
engine::Rect getScreenBox(const engine::Node* node) {
    // Converts two opposite corners and sorts them with min and fabs, so a mirrored node, whose
    // converted corners swap sides, still gives a rectangle of positive size.
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// The half-unit slack on each side absorbs float rounding from the scaled conversions: with an
// outer edge at 100, an inner edge at 100.4 still counts as inside and one at 100.6 does not.
bool isInside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: spans 0 to 50 and
// 50 to 90 fail at 50 < 50.
bool isOverlapping(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Names a part by its text, so that a failure message points to the widget a player would see.
std::string describe(const engine::Node* node) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) return "text \"" + label->getString() + "\"";
    // A button may have no caption; it is then described with empty quotes instead of
    // dereferencing null.
    if (auto* button = dynamic_cast<const UIComponentButton*>(node))
        return "button \"" + (button->getTextLabel() ? button->getTextLabel()->getString() : "") + "\"";
    return node->getDescription();
}

/// What a player would call a broken window: a caption running past its button, a text or button
/// sticking out of the white panel, or two of them on top of each other.
void expectTidyLayout(UIBaseWindow* window) {
    // A failed ASSERT leaves only this helper, not the calling test, so callers that go on using
    // the window need their own null check.
    ASSERT_TRUE(window);
    const engine::Rect panel = getScreenBox(window->getContent());
    // Collects direct children of the panel only. A caption nested in its button is therefore not
    // a part of its own and cannot be reported as overlapping that button; it is checked through
    // the button below.
    std::vector<const engine::Node*> parts;
    for (const auto& child : window->getContent()->getChildren())
        if (dynamic_cast<engine::Label*>(child.get()) || dynamic_cast<UIComponentButton*>(child.get()) ||
            dynamic_cast<engine::Sprite*>(child.get()))
            parts.push_back(child.get());
    // Without a minimum number of parts, an empty panel would run through the loops with nothing
    // compared and pass.
    ASSERT_GE(parts.size(), 3u) << "a text and two buttons at least";
    for (size_t i = 0; i < parts.size(); ++i) {
        const engine::Rect box = getScreenBox(parts[i]);
        EXPECT_TRUE(isInside(box, panel)) << describe(parts[i]) << " leaves the panel";
        if (auto* button = dynamic_cast<const UIComponentButton*>(parts[i]);
            button && button->getTextLabel()) {
            EXPECT_TRUE(isInside(getScreenBox(button->getTextLabel()), box))
                << "the caption of " << describe(button) << " runs past the button";
        }
        // Starting at i + 1 compares each pair once and no part with itself: three parts give
        // (0,1), (0,2) and (1,2).
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(isOverlapping(box, getScreenBox(parts[j])))
                << describe(parts[i]) << " overlaps " << describe(parts[j]);
    }
}

// Shared ground for the window tests: a built play scene with a clock in the top bar, plus card
// layouts that are one or a few moves from being won.
class InGameWindowsTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        // The top bar has its clock only when it is built under a timed rule.
        GameConfigManager::getInstance()->setScoringRule(static_cast<GameConfigManager::ScoringRule>(1));
        buildPlayScene();
        // Several tests below read the clock without a null check. A fatal failure here keeps the
        // test body from running at all.
        ASSERT_TRUE(hud()->getGameUIHUDUp()->getTimingElement());
    }
    // Returns the stored text rather than a number, so a count that was never written reads as ""
    // and not as "0".
    static std::string lostGames() { return GameConfigManager::getInstance()->getItem("lostGameCount"); }
    /// The piles given, with the foundations holding every other card: hearts and diamonds to the
    /// queen, clubs to the king, spades to the jack.
    using Layout = std::map<int, std::vector<Placed>>;
    // Takes the layout by value, fills in the four foundations and hands it back; foundation
    // entries the caller passed would be overwritten. Card numbers are a suit offset plus the
    // rank: hearts 0, clubs 100, diamonds 200, spades 300. The foundations get 12 + 13 + 12 + 11 =
    // 48 cards, so callers must place exactly 13, 213, 312 and 313 to make up a full deck without
    // duplicates.
    static Layout withFoundationsHome(Layout piles) {
        std::vector<Placed> hearts, clubs, diamonds, spades;
        for (int rank = 1; rank <= 12; ++rank) hearts.push_back({rank});
        for (int rank = 1; rank <= 13; ++rank) clubs.push_back({100 + rank});
        for (int rank = 1; rank <= 12; ++rank) diamonds.push_back({200 + rank});
        for (int rank = 1; rank <= 11; ++rank) spades.push_back({300 + rank});
        piles[PILE_ID_FOUNDATION_1] = hearts;
        piles[PILE_ID_FOUNDATION_2] = clubs;
        piles[PILE_ID_FOUNDATION_3] = diamonds;
        piles[PILE_ID_FOUNDATION_4] = spades;
        return piles;
    }
    /// Every card home but the three kings and the queen of spades, all face up: completion is possible.
    void layOutNearlyWon() {
        // Each of the four remaining cards lies alone on its own tableau pile, so none covers
        // another and the order of sending them home is limited only by the spades: 312 before
        // 313.
        layOut(withFoundationsHome({{PILE_ID_TABLEAU_1, {{13}}},
                                    {PILE_ID_TABLEAU_2, {{312}}},
                                    {PILE_ID_TABLEAU_3, {{313}}},
                                    {PILE_ID_TABLEAU_4, {{213}}}}));
        // Proves the layout really allows completion, so a later missing offer cannot be blamed on
        // the cards.
        ASSERT_TRUE(table()->checkAutoComplete());
    }
};

// The pause window and the no-useful-moves notice give a game up the same way.
class QuitTest : public InGameWindowsTest, public ::testing::WithParamInterface<int> {
protected:
    // Parameter 0 opens the pause window and 1 the notice. The name generator of the suite below
    // uses the same mapping and has to change together with this one.
    UIComponentButton* openAndGetQuit() {
        if (GetParam() == 0) return showReady<ExitWindow>()->getQuitButton();
        return showReady<NoUsefulMovesWindow>()->getQuitButton();
    }
};

TEST_P(QuitTest, BeforeTheFirstMoveReturnsToTheMapWithoutConfirmationOrCost) {
    // The level is started from its level window, which takes the life.
    MapLevelWindow* levelWindow = InGameWindows::addToRunningScene(MapLevelWindow::create(1));
    ASSERT_TRUE(levelWindow);
    advance(kWindowReady);
    // The three seconds cover the closing of the window and the deal; the state must be stable
    // again before a quit window is opened.
    press(levelWindow->getStartButton(), 3.0f);
    ASSERT_EQ(state(), FSM_STATE_STABLE);
    // One life of five is gone now. Without this check, the five lives expected at the end would
    // also fit a start that never charged one.
    ASSERT_EQ(getLives(), 4);
    ASSERT_EQ(hud()->getMoveCount(), 0);
    press(openAndGetQuit(), 1.0f);

    EXPECT_EQ(state(), FSM_STATE_GAME_LOSE);
    EXPECT_TRUE(windowsOf<ConfirmExitWindow>().empty());
    // The same body runs for both parameters, so both window types are checked whichever one was
    // opened.
    EXPECT_TRUE(windowsOf<ExitWindow>().empty() && windowsOf<NoUsefulMovesWindow>().empty());
    EXPECT_FALSE(table()->isVisible());
    EXPECT_TRUE(map()->getOpenMap());
    EXPECT_EQ(getLives(), 5) << "the life comes back";
    EXPECT_EQ(lostGames(), "") << "a game left before any move is not counted as lost";
}

TEST_P(QuitTest, AfterAMoveEndsTheGameAndAsksForConfirmation) {
    startLevel();
    // This single draw is the whole difference from the test above: with a move count of 0 the
    // quit button leads straight to the map, with 1 it leads to the confirmation.
    drawFromStock();
    ASSERT_EQ(hud()->getMoveCount(), 1);
    press(openAndGetQuit());

    EXPECT_EQ(state(), FSM_STATE_GAME_LOSE);
    ConfirmExitWindow* confirm = onlyWindow<ConfirmExitWindow>();
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(table()->isVisible()) << "the game ends as soon as the confirmation exists";
    EXPECT_FALSE(map()->getOpenMap()) << "the map waits for the player's choice";
    EXPECT_EQ(confirm->getTitleLabel()->getString(), "Level 1");
    EXPECT_EQ(confirm->getLivesLabel()->getString(), "-1");
    // The label announces the cost, but opening the confirmation does not itself take a life from
    // the count.
    EXPECT_EQ(getLives(), 5);
    EXPECT_EQ(lostGames(), "1");
}

// The generator turns the bare parameter into a readable suffix, so a failing run names the window
// instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(ExitAndNoUsefulMoves, QuitTest, ::testing::Values(0, 1), [](const auto& info) {
    return info.param == 0 ? "ExitWindow" : "NoUsefulMovesWindow";
});

TEST_F(InGameWindowsTest, ConfirmationCountsEveryLostGame) {
    // The stored count is compared as text and must rise by one per round, which also shows that
    // it survives the start of a new level.
    for (const char* expected : {"1", "2", "3"}) {
        startLevel();
        drawFromStock();
        press(showReady<ExitWindow>()->getQuitButton());
        ConfirmExitWindow* confirm = onlyWindow<ConfirmExitWindow>();
        ASSERT_TRUE(confirm);
        // Read before any button of the confirmation is pressed: the loss is counted when the game
        // ends, not when the player chooses a way out.
        EXPECT_EQ(lostGames(), expected);
        advance(kWindowReady);
        // Leaves the confirmation so that the next round starts without one and onlyWindow finds
        // just the new one.
        press(confirm->getQuitButton());
    }
}

TEST_F(InGameWindowsTest, TheFirstTwoLostGamesEachExplainWhatTheyCost) {
    // Only the two lost-game tutorials are still to be shown.
    auto* config = GameConfigManager::getInstance();
    // An absent key means the tutorial is still due; once shown, the key holds "NO", as the end of
    // this test checks.
    config->removeItem(TutorialManager::KEY_ENERGY_DEDUCTION);
    config->removeItem(TutorialManager::KEY_TRY_NEXT_LEVEL);
    // Searches the direct children of the window and yields null when no tutorial is attached,
    // which is the expected result in the third round.
    auto tutorialIn = [](ConfirmExitWindow* window) {
        TutorialLayer* found = nullptr;
        for (const auto& child : window->getChildren())
            if (auto* layer = dynamic_cast<TutorialLayer*>(child.get())) found = layer;
        return found;
    };
    // One entry per lost game in a row: the first explains the energy deduction, the second trying
    // the next level, and 0 stands for no tutorial at all. The order matters, since each round
    // relies on the tutorials used up before it.
    for (int expected :
         {TutorialManager::ACTION_ENERGY_DEDUCTION, TutorialManager::ACTION_TRY_NEXT_LEVEL, 0}) {
        startLevel();
        drawFromStock();
        press(showReady<ExitWindow>()->getQuitButton());
        ConfirmExitWindow* confirm = onlyWindow<ConfirmExitWindow>();
        ASSERT_TRUE(confirm);
        // Waiting 0.7 s passes the 0.6 s delay. In the third round the same wait makes the missing
        // tutorial meaningful, because it would have appeared by now.
        advance(0.7f);  // the tutorial follows 0.6 s after the window's entrance
        TutorialLayer* tutorial = tutorialIn(confirm);
        if (expected == 0) {
            EXPECT_FALSE(tutorial) << "from the third lost game on, nothing more is explained";
            break;
        }
        ASSERT_TRUE(tutorial) << expected;
        EXPECT_EQ(tutorial->getActionID(), expected);
        // The tutorial lies over the window's buttons: the window is closed from below it.
        tutorial->removeFromParent();
        // Calls the handler directly rather than tapping, then lets the window finish closing so
        // the next round finds a single confirmation.
        confirm->quitButtonCallback();
        advance(kWindowReady);
    }
    // The tutorials were removed by hand and not played through, yet both are marked as done:
    // having been shown is enough.
    EXPECT_EQ(config->getItem(TutorialManager::KEY_ENERGY_DEDUCTION), "NO");
    EXPECT_EQ(config->getItem(TutorialManager::KEY_TRY_NEXT_LEVEL), "NO");
}

TEST_F(InGameWindowsTest, RetryWithoutLivesKeepsTheConfirmationAndStartsNothing) {
    startLevel();
    drawFromStock();
    press(showReady<ExitWindow>()->getQuitButton(), kWindowReady);
    ConfirmExitWindow* confirm = onlyWindow<ConfirmExitWindow>();
    ASSERT_TRUE(confirm);

    // Lives are emptied only after the confirmation is open, so the retry button is the first
    // thing to meet the empty store.
    storeLives(0);
    press(confirm->getRetryButton(), kWindowReady);
    // Comparing the pointer shows that the same window stayed, not that a new one replaced it; the
    // check on closing rules out one that is merely still fading away.
    EXPECT_EQ(onlyWindow<ConfirmExitWindow>(), confirm);
    EXPECT_FALSE(confirm->isClosing());
    EXPECT_EQ(state(), FSM_STATE_GAME_LOSE);
    EXPECT_FALSE(table()->isVisible());
    EXPECT_EQ(getLives(), 0);
    LifeInsufficientWindow* noLives = onlyWindow<LifeInsufficientWindow>();
    ASSERT_TRUE(noLives) << "the lives system tells the player why";

    // Once the player has a life again, the same window still answers: the level starts anew.
    press(noLives->getBackButton());
    // Two lives rather than one, so that the retry leaves 2 - 1 = 1 and the charge shows in a
    // count that is neither empty nor unchanged.
    storeLives(2);
    // The longer wait covers the closing of the confirmation and the new deal, after which the
    // table is stable with no moves made.
    press(confirm->getRetryButton(), 3.0f);
    EXPECT_TRUE(windowsOf<ConfirmExitWindow>().empty());
    EXPECT_EQ(getLives(), 1);
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    EXPECT_TRUE(table()->isVisible());
    EXPECT_EQ(table()->getCurrentLevelConfig().level, 1);
    EXPECT_EQ(hud()->getMoveCount(), 0);
}

TEST_F(InGameWindowsTest, ConfirmationQuitRaisesTheMap) {
    startLevel();
    drawFromStock();
    // Waits until the confirmation is ready for touches, since its own quit button is pressed
    // next.
    press(showReady<ExitWindow>()->getQuitButton(), kWindowReady);
    ConfirmExitWindow* confirm = onlyWindow<ConfirmExitWindow>();
    ASSERT_TRUE(confirm);
    press(confirm->getQuitButton());
    EXPECT_TRUE(windowsOf<ConfirmExitWindow>().empty());
    // The map stayed down while the confirmation was open; choosing to quit is what raises it.
    EXPECT_TRUE(map()->getOpenMap());
    EXPECT_EQ(getLives(), 5);
}

TEST_F(InGameWindowsTest, NextLevelOpensTheNextLevelWindowOrSaysWhyNot) {
    // Each row gives the level lost and what the next button should lead to: either a level window
    // or a prompt, never both. Level 1 leads to 2. Level 25 leads to 26 only when the next desert
    // is open and otherwise to a prompt, and level 100 has no successor.
    struct Case {
        int level;
        bool unlockNextDesert;
        unsigned levelWindow;  // 0: none
        const char* prompt;    // null: none
        engine::Vec2 promptRest;
    } cases[] = {
        {1, false, 2, nullptr, {}},
        {25, false, 0, "label_unlock_not_condition", {0.5f, 0.25f}},
        {100, false, 0, "label_last_page", {0.5f, 0.5f}},
        {25, true, 26, nullptr, {}},  // last: the stored results stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << (c.unlockNextDesert ? ", next desert open" : ""));
        if (c.unlockNextDesert) {
            // Wins levels 1 to 25 with two stars each, written straight into the level manager.
            // The check after the loop confirms that this opens desert 2.
            for (int level = 1; level <= 25; ++level) {
                LevelResult won;
                won.level = level;
                won.stars = 2;
                won.win = true;
                LevelManager::getInstance()->setLevelResult(won);
            }
            ASSERT_FALSE(LevelManager::getInstance()->isLock(2));
        }
        startLevel(c.level);
        // A move is needed in each round, because quitting without one would skip the confirmation
        // and its next button.
        drawFromStock();
        press(showReady<ExitWindow>()->getQuitButton(), kWindowReady);
        ConfirmExitWindow* confirm = onlyWindow<ConfirmExitWindow>();
        ASSERT_TRUE(confirm);
        press(confirm->getNextButton(), 3.0f);  // the unlock of the next desert takes 2.5 s

        EXPECT_TRUE(windowsOf<ConfirmExitWindow>().empty());
        auto levelWindows = windowsOf<MapLevelWindow>();
        if (c.levelWindow) {
            ASSERT_EQ(levelWindows.size(), 1u);
            EXPECT_EQ(levelWindows.front()->getLevel(), c.levelWindow);
        } else {
            EXPECT_TRUE(levelWindows.empty());
        }
        auto prompts = windowsOf<PromptPopupWindow>();
        // A prompt is told apart by its text and by its resting place: the locked desert rests at
        // a quarter of the height, the last page at half.
        if (c.prompt) {
            ASSERT_EQ(prompts.size(), 1u);
            EXPECT_EQ(prompts.front()->getTextLabel()->getString(),
                      LocaleManager::getInstance()->getText(c.prompt));
            EXPECT_EQ(prompts.front()->getRestFractions(), c.promptRest);
            EXPECT_TRUE(map()->getOpenMap());
        } else {
            EXPECT_TRUE(prompts.empty());
        }
        // Removes what this round opened, so the window counts of the next round start from zero.
        for (auto* w : levelWindows) w->removeFromParent();
        for (auto* w : prompts) w->removeFromParent();
    }
}

TEST_F(InGameWindowsTest, DecliningAutoCompleteSwapsUndoForTheButtonAndIsNotOfferedAgain) {
    startLevel(1, 1);
    layOutNearlyWon();
    // Both buttons are checked before the offer, so the swap seen afterwards must come from
    // declining it.
    ASSERT_TRUE(hud()->isButtonActive("button_undo"));
    ASSERT_FALSE(hud()->isButtonActive("button_complete"));
    // Stops the clock by hand, because a clock that was still running would hide whether declining
    // starts it again.
    hud()->stopTiming();

    AutoCompleteWindow* offer = showReady<AutoCompleteWindow>();
    press(offer->getNoButton());
    EXPECT_TRUE(windowsOf<AutoCompleteWindow>().empty());
    EXPECT_TRUE(hud()->isButtonActive("button_complete"));
    EXPECT_FALSE(hud()->isButtonActive("button_undo"));
    EXPECT_TRUE(hud()->getGameUIHUDUp()->getTimingElement()->isTiming());

    // A move that leaves completion possible makes no new offer while the button shows.
    tapCard(312);
    ASSERT_EQ(table()->getPile(PILE_ID_FOUNDATION_4)->getTopCard(), table()->getCard(312));
    // Completion must still be possible here; otherwise the missing offer would prove nothing
    // about the button holding it back.
    ASSERT_TRUE(table()->checkAutoComplete());
    advance(0.5f);
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    EXPECT_TRUE(windowsOf<AutoCompleteWindow>().empty());
}

TEST_F(InGameWindowsTest, TheMoveThatMakesCompletionPossibleBringsTheOfferOnlyWhileUndoShows) {
    startLevel();
    // The queen of spades covers the king of spades, the last face-down card: sending her home turns
    // the king up and every card can then go home.
    layOut(withFoundationsHome({{PILE_ID_TABLEAU_1, {{13}}},
                                {PILE_ID_TABLEAU_2, {{313, false}, {312}}},
                                {PILE_ID_TABLEAU_3, {{213}}}}));
    // The king of spades, 313, is still face down under the queen, which is what blocks
    // completion.
    ASSERT_FALSE(table()->checkAutoComplete());
    EXPECT_TRUE(windowsOf<AutoCompleteWindow>().empty()) << "laying out is no move";

    // Sends the queen to the spade foundation, which uncovers and turns the king. The offer must
    // then appear by itself, as no window is opened by hand here.
    tapCard(312);
    ASSERT_TRUE(table()->checkAutoComplete());
    AutoCompleteWindow* offer = onlyWindow<AutoCompleteWindow>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(state(), FSM_STATE_STABLE) << "nothing starts before the player answers";
    EXPECT_FALSE(hud()->getGameUIHUDUp()->getTimingElement()->isTiming()) << "the offer stops the clock";

    advance(kWindowReady);
    press(offer->getNoButton());
    EXPECT_TRUE(windowsOf<AutoCompleteWindow>().empty());
    EXPECT_TRUE(hud()->isButtonActive("button_complete"));
    EXPECT_FALSE(hud()->isButtonActive("button_undo"));

    // Completion is still possible after the next move, but the button stands for the offer now.
    tapCard(13);
    ASSERT_EQ(table()->getPile(PILE_ID_FOUNDATION_1)->getTopCard(), table()->getCard(13));
    ASSERT_TRUE(table()->checkAutoComplete());
    advance(0.5f);
    EXPECT_TRUE(windowsOf<AutoCompleteWindow>().empty());
    EXPECT_EQ(state(), FSM_STATE_STABLE);
}

// The back key may interrupt a game only while it can still be played: once the table is balanced
// or completing by itself, no exit window may open.
TEST_F(InGameWindowsTest, BackKeyOnTheTableOpensTheExitWindowUnlessTheGameIsFinishing) {
    struct Case {
        const char* name;
        bool autoCompleting, balanced, exitWindow;
    } cases[] = {
        {"in play", false, false, true},
        {"balanced", false, true, false},
        {"completing by itself", true, false, false},  // last: the won game ends in its settlement
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel();
        if (c.autoCompleting) {
            layOutNearlyWon();
            // Forces the state directly, without the offer, and the check that follows confirms
            // that completion has really begun before the key is pressed.
            table()->getFSM()->changeState(FSM_STATE_AUTO_COMPLETE);
            ASSERT_TRUE(table()->getAutoComplete());
        }
        if (c.balanced) table()->setBalanced(true);
        backKey(kWindowReady);
        EXPECT_EQ(windowsOf<ExitWindow>().size(), c.exitWindow ? 1u : 0u);
        EXPECT_TRUE(windowsOf<AppExitConfirmWindow>().empty()) << "the lowered map does not answer";
        // Only the first row has a window to close; in the other two the pointer is null and the
        // press is skipped.
        if (ExitWindow* exit = onlyWindow<ExitWindow>()) press(exit->getResumeButton());
        EXPECT_TRUE(windowsOf<ExitWindow>().empty());
        // Clears the flag set for the balanced row, which would otherwise carry over and also
        // suppress the window in the next row.
        table()->setBalanced(false);
    }
}

TEST_F(InGameWindowsTest, AcceptingAutoCompleteStartsItOnlyWhileItIsStillPossible) {
    startLevel(1, 1);
    layOutNearlyWon();
    hud()->stopTiming();
    // With no wait after the press, the state is read before the automatic moves can run on to the
    // end of the game.
    press(showReady<AutoCompleteWindow>()->getYesButton(), 0);
    EXPECT_EQ(state(), FSM_STATE_AUTO_COMPLETE);
    EXPECT_TRUE(hud()->getGameUIHUDUp()->getTimingElement()->isTiming());

    startLevel(1, 1);  // a fresh deal: face-down cards, no completion possible
    ASSERT_FALSE(table()->checkAutoComplete());
    // The window can be opened by hand even when completion is impossible, so pressing yes here
    // tests the check made at the moment of acceptance.
    press(showReady<AutoCompleteWindow>()->getYesButton());
    EXPECT_EQ(state(), FSM_STATE_STABLE);
}

TEST_F(InGameWindowsTest, BackKeyOnEachWindowTakesItsStayOrLeaveWay) {
    startLevel();
    // Back on the offer declines it.
    showReady<AutoCompleteWindow>();
    backKey();
    EXPECT_TRUE(windowsOf<AutoCompleteWindow>().empty());
    EXPECT_TRUE(hud()->isButtonActive("button_complete"));
    // Back on the pause window and the notice resumes the game.
    showReady<ExitWindow>();
    backKey();
    showReady<NoUsefulMovesWindow>();
    backKey();
    EXPECT_TRUE(windowsOf<ExitWindow>().empty());
    EXPECT_TRUE(windowsOf<NoUsefulMovesWindow>().empty());
    EXPECT_EQ(state(), FSM_STATE_STABLE);
    EXPECT_TRUE(table()->isVisible());
    // Back on the confirmation quits to the map.
    drawFromStock();
    press(showReady<ExitWindow>()->getQuitButton(), kWindowReady);
    ASSERT_TRUE(onlyWindow<ConfirmExitWindow>());
    backKey();
    EXPECT_TRUE(windowsOf<ConfirmExitWindow>().empty());
    EXPECT_TRUE(map()->getOpenMap());
    // Back on the application-exit question declines it.
    showReady<AppExitConfirmWindow>();
    backKey();
    EXPECT_TRUE(windowsOf<AppExitConfirmWindow>().empty());
    // Had the back key been taken as a yes, the director would have ended by now.
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(InGameWindowsTest, ApplicationExitYesEndsTheMainLoopAndIsNeverOpenTwice) {
    // Uses show directly instead of showReady, because the returned pointer is compared with that
    // of a second call.
    AppExitConfirmWindow* window = AppExitConfirmWindow::show();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getName(), "name_appexitconfirmwindow_instance");
    EXPECT_EQ(AppExitConfirmWindow::show(), window);
    EXPECT_EQ(windowsOf<AppExitConfirmWindow>().size(), 1u);
    advance(kWindowReady);
    // The loop must still be running once the window is ready, so that ending can only come from
    // the yes button.
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    press(window->getYesButton());
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(InGameWindowsTest, TextsAndCaptionsStayInsideTheirBoxesEvenWhenDownloadedTextsAreLonger) {
    // A downloaded text table may carry longer words than the packaged one.
    const char* longer = R"({"game_text": {
        "button_yes": "Yes, please", "button_no": "No, thanks", "button_resume": "Keep playing",
        "button_quit": "Give up now", "button_retry": "Try this level again", "button_next": "Next level",
        "instruction_exit": "Do you really want to leave this game and go back to the map of the deserts?",
        "instruction_autocomplete": "Every card can go home now. Shall the cards fly home by themselves?",
        "tip_no_more_moves": "No useful move is left on the table. Give the game up or look again?",
        "instruction_confirm_exit": "If you leave now, this game counts as lost, the life is gone and the streak ends.",
        "app_quit_confirm_window_quit_tip": "Do you really want to close the game? Your lives keep growing.",
        "label_level_format": "Level %d"}})";
    // Each window is wrapped in a function so that it opens only when its turn comes. The
    // lost-game confirmation stands last because its mere existence ends the game, and the others
    // should open over a running one.
    const std::pair<const char*, std::function<UIBaseWindow*()>> windows[] = {
        {"exit", [] { return ExitWindow::show(); }},
        {"no useful moves", [] { return NoUsefulMovesWindow::show(); }},
        {"auto-complete offer", [] { return AutoCompleteWindow::show(); }},
        {"application exit", [] { return AppExitConfirmWindow::show(); }},
        {"lost-game confirmation", [] { return ConfirmExitWindow::show(); }},
    };
    // The packaged texts go first: parsing changes the shared locale manager and nothing here puts
    // the old texts back.
    for (bool downloaded : {false, true}) {
        if (downloaded) {
            auto table = ParseDataManager::file2DictByContent(std::string(longer));
            // The table is tested before it is dereferenced, so unreadable content fails the
            // assertion instead of crashing.
            ASSERT_TRUE(table && LocaleManager::getInstance()->parse(&*table));
        }
        // A new game per pass, because the confirmation at the end of the first pass has finished
        // the previous one.
        startLevel();
        drawFromStock();
        for (const auto& [name, open] : windows) {
            SCOPED_TRACE(std::string(name) + (downloaded ? ", downloaded texts" : ", packaged texts"));
            UIBaseWindow* window = open();
            advance(kWindowReady);
            expectTidyLayout(window);
            // A window that failed to open was already reported by the layout check, which
            // returned only from itself. Removing the others keeps them from lying over the next
            // one.
            if (window) window->removeFromParent();
        }
    }
}

}  // namespace
