// The solver against hand-made positions and against an exhaustive shortest-path search over
// the game's own board, which knows nothing of the solver's shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <random>
#include <unordered_map>

#include "Board.h"
#include "DealUtils.h"
#include "SolutionText.h"
#include "Solver.h"

using namespace klondike;

namespace {

// Replays a solution on the board; returns the counted moves, or -1 if it is illegal or does not win.
int replay(const Position& p, const std::vector<GameMove>& moves) {
    Board b;
    b.setUpPosition(p);
    for (const GameMove& m : moves)
        if (!b.applyMove(m)) return -1;
    return b.isWon() ? b.getMoveCount() : -1;
}

// True when every card ranked below the given one is home, so nothing could ever be laid on it.
bool isUseless(const Board& b, int code) {
    int home = 0;
    for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f)
        home += static_cast<int>(std::min<size_t>(b.getPile(f).size(), getRank(code) - 1));
    return home == 4 * (getRank(code) - 1);
}

// The board's key with columns and foundations in sorted order: which column or foundation
// holds what does not matter for how many moves are left.
std::string canonicalKey(const Board& b) {
    auto pileText = [&](int id) {
        std::string t;
        for (const PileCard& c : b.getPile(id))
            t += static_cast<char>(getIndex(c.code) + (c.faceUp ? 64 : 1));
        return t;
    };
    std::string columns[7];
    std::string foundations[4];
    for (int i = 0; i < 7; ++i) columns[i] = pileText(PILE_FIRST_COLUMN + i);
    for (int i = 0; i < 4; ++i) foundations[i] = pileText(PILE_FIRST_FOUNDATION + i);
    std::sort(columns, columns + 7);
    std::sort(foundations, foundations + 4);
    std::string key = pileText(PILE_WASTE) + '|' + pileText(PILE_STOCK);
    for (const auto& c : columns) key += '|' + c;
    for (const auto& f : foundations) key += '|' + f;
    return key;
}

// Uniform-cost search over every legal move of the board except the automatic completion (and
// except taking a card off a foundation when every lower card is home, which can serve nothing).
// Returns the fewest counted moves to win, -1 when impossible, -2 when too large to finish.
int referenceShortest(const Position& p, size_t limit) {
    Board start;
    start.setUpPosition(p);
    using Item = std::pair<int, std::string>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    std::unordered_map<std::string, std::pair<int, Board>> seen;
    seen.emplace(canonicalKey(start), std::make_pair(0, start));
    queue.push({0, canonicalKey(start)});
    std::vector<GameMove> moves;
    while (!queue.empty()) {
        const auto [cost, key] = queue.top();
        queue.pop();
        const auto it = seen.find(key);
        if (it->second.first < cost) continue;
        const Board board = it->second.second;
        if (board.isWon()) return cost;
        if (seen.size() > limit) return -2;
        board.listLegalMoves(moves);
        for (const GameMove& m : moves) {
            if (m.isAutoComplete) continue;
            if (isFoundationPile(m.from) && isColumnPile(m.to) &&
                isUseless(board, board.getPile(m.from).back().code))
                continue;
            Board next = board;
            const int step = next.isCounted(m) ? 1 : 0;
            next.applyMove(m);
            const std::string k = canonicalKey(next);
            auto [pos, inserted] = seen.try_emplace(k, cost + step, next);
            if (!inserted && pos->second.first <= cost + step) continue;
            pos->second.first = cost + step;
            queue.push({cost + step, k});
        }
    }
    return -1;
}

// The top one to three cards of each suit in play (so only a few foundation cards can ever be
// worth bringing back), spread over columns (face down with a face-up top) and the hand.
Position randomSmallPosition(std::mt19937& rng, int drawCount) {
    Position p;
    p.drawCount = drawCount;
    std::vector<int> cards;
    for (int s = 0; s < 4; ++s) {
        const int inPlay = 1 + static_cast<int>(rng() % 3);
        p.foundation[s] = 13 - inPlay;
        for (int r = 14 - inPlay; r <= 13; ++r) cards.push_back(makeCode(s, r));
    }
    std::shuffle(cards.begin(), cards.end(), rng);
    std::array<std::vector<int>, 7> columns;
    for (int code : cards) {
        if (rng() % 2)
            p.talon.push_back(code);
        else
            columns[rng() % 3].push_back(code);
    }
    for (int c = 0; c < 7; ++c) {
        if (columns[c].empty()) continue;
        p.faceUp[c] = {columns[c].back()};
        columns[c].pop_back();
        p.faceDown[c] = columns[c];
    }
    p.wasteCount = p.talon.empty() ? 0 : static_cast<int>(rng() % (p.talon.size() + 1));
    if (rng() % 3 == 0) {
        // Rising ranks all in the waste: the lowest cards lie deepest, so recycling pays.
        std::sort(p.talon.begin(), p.talon.end(), [](int a, int b) { return getRank(a) < getRank(b); });
        p.wasteCount = static_cast<int>(p.talon.size());
    }
    return p;
}

Position allHomeBut(std::array<int, 4> foundation) {
    Position p;
    p.foundation = foundation;
    return p;
}

}  // namespace

TEST(Solver, ASolvedPositionNeedsNoMove) {
    const SolverResult r = solvePosition(allHomeBut({13, 13, 13, 13}));
    EXPECT_EQ(r.status, SOLVE_STATUS::MINIMAL);
    EXPECT_EQ(r.moveCount, 0);
    EXPECT_TRUE(r.moves.empty());
}

TEST(Solver, DrawsCountAndRecyclingIsFree) {
    // The queen of hearts tops the waste over the jack and the ten: recycle (free), then draw and
    // play the ten, the jack and the queen: three draws, then seven cards home.
    Position p = allHomeBut({9, 12, 12, 12});
    p.faceUp[0] = {13};
    p.faceUp[1] = {113};
    p.faceUp[2] = {213};
    p.faceUp[3] = {313};
    p.talon = {10, 11, 12};
    p.wasteCount = 3;
    ASSERT_EQ(p.validate(), "");
    const SolverResult r = solvePosition(p);
    ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << r.error;
    EXPECT_EQ(r.moveCount, 10);
    EXPECT_EQ(referenceShortest(p, 2'000'000), 10);
    EXPECT_EQ(replay(p, r.moves), 10);
    EXPECT_NE(std::find(r.moves.begin(), r.moves.end(), GameMove{PILE_WASTE, PILE_STOCK, 1, false}),
              r.moves.end());
}

TEST(Solver, ReportsAnImpossiblePosition) {
    // The queen of spades covers the jack it waits for, and both red kings lie beneath.
    Position p = allHomeBut({12, 13, 12, 10});
    p.faceDown[0] = {13, 213, 311};
    p.faceUp[0] = {312};
    p.talon = {313};
    ASSERT_EQ(p.validate(), "");
    for (int threads : {1, 2}) {
        SolverOptions options;
        options.threads = threads;
        const SolverResult r = solvePosition(p, options);
        EXPECT_EQ(r.status, SOLVE_STATUS::IMPOSSIBLE) << threads << " threads";
        EXPECT_EQ(r.moveCount, -1);
    }
    EXPECT_EQ(referenceShortest(p, 2'000'000), -1);
}

TEST(Solver, BringsAFoundationCardBackWhenThatIsTheOnlyWay) {
    // The queen of hearts covers the jack it waits for, the king of clubs lies beneath; only the
    // king of spades, brought down from its foundation into an empty column, can take the queen.
    Position p = allHomeBut({10, 12, 12, 13});
    p.faceDown[0] = {13, 113, 11};
    p.faceUp[0] = {12};
    p.faceUp[1] = {213};
    ASSERT_EQ(p.validate(), "");
    const SolverResult r = solvePosition(p);
    ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << r.error;
    EXPECT_EQ(r.moveCount, 8);
    EXPECT_EQ(referenceShortest(p, 2'000'000), 8);
    EXPECT_EQ(replay(p, r.moves), 8);
    bool usesFoundation = false;
    for (const GameMove& m : r.moves)
        usesFoundation = usesFoundation || (isFoundationPile(m.from) && isColumnPile(m.to));
    EXPECT_TRUE(usesFoundation);
}

TEST(Solver, MovesPartOfAFaceUpRunTheColumnStartedWith) {
    // The jack of diamonds must leave the queen of spades for the queen of clubs before the ten
    // beneath can go home; the queen of spades itself has nowhere to go (both red kings lie buried
    // under the queen of diamonds, which waits for the jack), so only part of the run can move.
    Position p = allHomeBut({12, 11, 9, 11});
    p.faceDown[0] = {210};
    p.faceUp[0] = {312, 211};
    p.faceUp[1] = {112};
    p.faceDown[2] = {313, 113, 13, 213};
    p.faceUp[2] = {212};
    ASSERT_EQ(p.validate(), "");
    for (int threads : {1, 2}) {
        SolverOptions options;
        options.threads = threads;
        const SolverResult r = solvePosition(p, options);
        ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << threads << " threads " << r.error;
        EXPECT_EQ(r.moveCount, 10);
        EXPECT_EQ(replay(p, r.moves), 10);
    }
    EXPECT_EQ(referenceShortest(p, 2'000'000), 10);
}

// Hand layouts where cards of one suit block each other: a waste card above a lower one of its
// suit must leave the waste itself (the lower one cannot go first), and of a card, a higher one
// drawn after it and a lower one drawn last, the first or the second must make way. The solver
// counts these in its bound; the exhaustive search checks that it never counts one too many.
TEST(Solver, CardsOfOneSuitThatBlockEachOtherInTheHand) {
    struct Case {
        const char* name;
        std::array<int, 4> foundation;
        std::vector<int> talon;
        int wasteCount;
        std::vector<std::vector<int>> columns;  // face up, bottom first
        int drawCount;
    };
    const Case cases[] = {
        {"ten under the queen and the jack in the waste",
         {9, 12, 13, 11},
         {10, 12, 11, 13},
         3,
         {{313}, {113}, {312}},
         1},
        {"ten under the queen, the jack and the king still to draw",
         {9, 11, 13, 11},
         {10, 12, 11, 13},
         2,
         {{113}, {313}, {112}, {312}},
         1},
        {"ten, queen, nine drawn in that order",
         {8, 12, 13, 11},
         {10, 12, 9, 11},
         0,
         {{313}, {113}, {312}, {13}},
         1},
        {"the same with three per draw", {8, 12, 13, 11}, {10, 12, 9, 11}, 0, {{313}, {113}, {312}, {13}}, 3},
    };
    for (const Case& c : cases) {
        Position p = allHomeBut(c.foundation);
        p.drawCount = c.drawCount;
        p.talon = c.talon;
        p.wasteCount = c.wasteCount;
        for (size_t i = 0; i < c.columns.size(); ++i) p.faceUp[i] = c.columns[i];
        ASSERT_EQ(p.validate(), "") << c.name;
        const int expected = referenceShortest(p, 2'000'000);
        ASSERT_GT(expected, 0) << c.name;
        const SolverResult r = solvePosition(p);
        ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << c.name << " " << r.error;
        EXPECT_EQ(r.moveCount, expected) << c.name << ": " << formatMoves(r.moves);
        EXPECT_EQ(replay(p, r.moves), expected) << c.name;
    }
}

// Whole deals whose shortest line a pruning once lost (the solver then called a longer line
// minimal); each solution is replayed on the board as well.
TEST(Solver, KeepsTheShortestLinesOfDealsThatPruningsOnceLost) {
    struct Case {
        const char* name;
        Deal deal;
        int moves;
    };
    const Case cases[] = {
        // The shortest line moves a card off a face-down card and, once that card is turned up,
        // straight back onto it: never letting a card just laid move on at once (laying it at its
        // second place directly looked one move shorter) called 117 minimal.
        {"a card moved off to turn up the card beneath comes straight back",
         {303, 309, 2,   102, 105, 4,   1,   13,  206, 104, 313, 301, 3,   212, 113, 7,   11, 207,
          8,   109, 304, 213, 110, 101, 107, 305, 103, 202, 111, 311, 106, 209, 205, 112, 10, 302,
          306, 5,   204, 6,   310, 201, 208, 308, 108, 12,  312, 9,   210, 307, 211, 203},
         116},
        // Level 726: the same layout is reached with the waste ending in different places, and one
        // is needless only when it was reached in fewer moves than the draws from the other make
        // up; counting those draws as nothing dropped the layout the shortest line goes through.
        {"a layout with the waste ending elsewhere is needless only when the draws are made up",
         {12,  109, 6,   213, 209, 112, 1,   102, 202, 111, 110, 303, 307, 310, 312, 8,   107, 2,
          308, 105, 9,   108, 203, 13,  313, 208, 11,  305, 103, 301, 302, 207, 306, 101, 210, 309,
          5,   10,  311, 206, 201, 211, 104, 106, 205, 212, 304, 113, 204, 7,   4,   3},
         110},
    };
    for (const Case& c : cases) {
        SolverOptions options;
        options.threads = 2;
        const SolverResult r = solveDeal(c.deal, 1, options);
        ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << c.name << " " << r.error;
        EXPECT_EQ(r.moveCount, c.moves) << c.name << ": " << formatMoves(r.moves);
        EXPECT_EQ(replay(Position::createFromDeal(c.deal, 1), r.moves), c.moves) << c.name;
    }
}

// Looking for any solution, a card laid from the hand must be covered by the very next move;
// here a card from the hand has to hold a card that comes from a column, from the hand or from a
// foundation before the face-down cards can go home, so a search that lost any of these covers
// would call the position impossible.
TEST(Solver, ACardLaidFromTheHandTakesACardFromAColumnTheHandOrAFoundation) {
    struct Case {
        const char* name;
        std::array<int, 4> foundation;
        std::vector<int> faceDown, faceUp, column2, talon;
    };
    const std::vector<Case> cases = {
        // The queen of diamonds, laid on the king of clubs, takes the jack of spades off the queen
        // of hearts, the ten of spades and the jack of diamonds the queen waits for.
        {"column", {11, 12, 10, 9}, {211, 310, 12}, {311}, {113}, {212, 13, 213, 312, 313}},
        // The king of spades goes into an empty column, the queen of diamonds from the hand onto
        // him and the jack of spades onto her, off the queen of hearts, the ten of spades, the jack
        // of diamonds the queen waits for and the king of clubs.
        {"hand", {11, 12, 10, 9}, {113, 211, 310, 12}, {311}, {}, {313, 212, 13, 213, 312}},
        // As before, but the queen of diamonds comes back from her foundation onto the king.
        {"foundation", {11, 12, 12, 9}, {113, 310, 12}, {311}, {}, {313, 13, 213, 312}},
    };
    for (const Case& c : cases) {
        Position p = allHomeBut(c.foundation);
        p.faceDown[0] = c.faceDown;
        p.faceUp[0] = c.faceUp;
        p.faceUp[1] = c.column2;
        p.talon = c.talon;
        ASSERT_EQ(p.validate(), "") << c.name;
        const int expected = referenceShortest(p, 2'000'000);
        ASSERT_GT(expected, 0) << c.name;
        // One thread: the search for any solution runs first, and its running out would be final.
        const SolverResult r = solvePosition(p);
        ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << c.name << " " << r.error;
        EXPECT_EQ(r.moveCount, expected) << c.name;
        EXPECT_EQ(replay(p, r.moves), expected) << c.name;
    }
}

TEST(Solver, RejectsAnUnsoundPosition) {
    Position p = allHomeBut({13, 13, 13, 12});
    p.faceUp[0] = {313, 313};
    const SolverResult r = solvePosition(p);
    EXPECT_EQ(r.status, SOLVE_STATUS::INVALID);
    EXPECT_FALSE(r.error.empty());
    Deal d = createRandomDeal(5, 0);
    d[3] = d[4];
    EXPECT_EQ(solveDeal(d, 1).status, SOLVE_STATUS::INVALID);
}

// The decisive check: on many small random positions the solver's length equals the exhaustive
// search's, and every solution replays on the board with exactly that many counted moves.
TEST(Solver, MatchesExhaustiveSearchOnSmallPositions) {
    int recycled = 0;
    for (int draw : {1, 3}) {
        std::mt19937 rng(20240 + draw);
        int compared = 0;
        for (int i = 0; i < 200 && compared < 60; ++i) {
            const Position p = randomSmallPosition(rng, draw);
            ASSERT_EQ(p.validate(), "");
            const int expected = referenceShortest(p, 20'000);
            if (expected == -2) continue;
            ++compared;
            // Every other position with the two searches side by side on two threads.
            SolverOptions options;
            options.threads = 1 + i % 2;
            const SolverResult r = solvePosition(p, options);
            if (expected < 0) {
                EXPECT_EQ(r.status, SOLVE_STATUS::IMPOSSIBLE) << "draw " << draw << " case " << i;
                continue;
            }
            ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << "draw " << draw << " case " << i << " " << r.error;
            EXPECT_EQ(r.moveCount, expected)
                << "draw " << draw << " case " << i << ": " << formatMoves(r.moves);
            EXPECT_EQ(replay(p, r.moves), r.moveCount) << "draw " << draw << " case " << i;
            recycled +=
                std::count(r.moves.begin(), r.moves.end(), GameMove{PILE_WASTE, PILE_STOCK, 1, false}) > 0;
        }
        EXPECT_GE(compared, 50);
    }
    // The sample must include solutions that turn the waste over.
    EXPECT_GT(recycled, 0);
}

TEST(Solver, SolvesARandomDealAndTheSolutionReplays) {
    const Deal deal = createRandomDeal(1, 17);
    SolverOptions options;
    options.threads = 2;
    const SolverResult r = solveDeal(deal, 1, options);
    ASSERT_EQ(r.status, SOLVE_STATUS::MINIMAL) << r.error;
    EXPECT_EQ(r.moveCount, 104);
    Board b;
    b.setUpDeal(deal, 1);
    for (const GameMove& m : r.moves) ASSERT_TRUE(b.applyMove(m));
    EXPECT_TRUE(b.isWon());
    EXPECT_EQ(b.getMoveCount(), r.moveCount);
    std::vector<GameMove> parsed;
    ASSERT_TRUE(parseMoves(formatMoves(r.moves), parsed));
    EXPECT_EQ(parsed, r.moves);
}

TEST(Solver, ABudgetTooSmallLeavesTheDealUndecided) {
    for (int threads : {1, 2}) {
        SolverOptions options;
        options.maxStates = 2000;  // with two threads, shared by both searches
        options.threads = threads;
        const SolverResult r = solveDeal(createRandomDeal(1, 17), 1, options);
        EXPECT_TRUE(r.status == SOLVE_STATUS::UNDECIDED || r.status == SOLVE_STATUS::FOUND)
            << threads << " threads";
        EXPECT_GT(r.lowerBound, 52);
        EXPECT_LT(r.statesStored, 4000u);
        if (r.status == SOLVE_STATUS::FOUND) {
            EXPECT_GE(r.moveCount, r.lowerBound);
        }
    }
}
