#include "Solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "DealUtils.h"

namespace klondike {
namespace {

// Cards inside the search are dense indices: suit * 13 + rank - 1.
constexpr int TARGET_EMPTY = 52;  // a king onto an empty column
constexpr int TARGET_HOME = 53;   // onto its foundation
constexpr int NO_BOUND = 1 << 20;
constexpr int DEAD_END = NO_BOUND;  // the bound of a position that cannot be won

struct CardTables {
    uint8_t rank[64];
    uint8_t suit[64];
    uint64_t fitting[64];  // the cards that sit on a card (one rank lower, the other colour)
    uint64_t kings;
    constexpr CardTables() : rank(), suit(), fitting(), kings() {
        for (int c = 0; c < 64; ++c) {
            rank[c] = static_cast<uint8_t>(c < 52 ? c % 13 + 1 : 0);
            suit[c] = static_cast<uint8_t>(c < 52 ? c / 13 : 0);
        }
        for (int c = 0; c < 52; ++c) {
            if (rank[c] == 13) kings |= 1ull << c;
            if (rank[c] < 2) continue;
            for (int t = 1; t <= 3; t += 2) fitting[c] |= 1ull << (((suit[c] + t) & 3) * 13 + rank[c] - 2);
        }
    }
};
constexpr CardTables CARD_TABLES;

inline int rankOf(int c) { return CARD_TABLES.rank[c]; }
inline int suitOf(int c) { return CARD_TABLES.suit[c]; }
inline bool blackOf(int c) { return CARD_TABLES.suit[c] & 1; }
inline int cardOf(int suit, int rank) { return suit * 13 + rank - 1; }
// A card sits on another when it is one rank lower and of the other colour.
inline bool fitsOn(int card, int onto) {
    return rankOf(card) + 1 == rankOf(onto) && blackOf(card) != blackOf(onto);
}

struct Column {
    uint8_t fd;    // face-down cards left: the first `fd` cards dealt to column `orig`
    uint8_t orig;  // the column the face-down cards were dealt to
    uint8_t len;   // face-up cards
    uint8_t up[13];
    // Kept up to date by refreshColumn: the column's share of the lower bound.
    uint8_t blockers;  // cards that must leave for a lower card of their suit beneath
    uint8_t home;      // the starting column whose original cards lie here (255: none)
    uint8_t depth;     // how many of them are still in place
    uint32_t code;     // the packed form of the column
};

struct State {
    uint8_t found[4];  // top rank per suit
    uint8_t ptr;       // hand cards with an index below ptr lie in the waste, the others in the stock
    uint8_t
        cover;  // looking for any solution: a card just laid from the hand that the next move must cover (card + 1; 0: none)
    uint32_t hand;  // bit i: the i-th card of the hand (in draw order) is still there
    Column cols[7];
};

struct Key {
    uint64_t w[4];
    bool operator==(const Key& o) const {
        return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2] && w[3] == o.w[3];
    }
};

// Partial expansion stores the children due in the layer being expanded and, while the state
// budget is far from spent, those due in the next layer too: they would be stored at the next
// expansion of the same position anyway (every layer below the shortest length is expanded in
// full), and generating the children again costs more than holding them early. Near the end of
// the budget the states are worth more than the time, and only the layer's own are stored.
constexpr int LOOKAHEAD = 1;
constexpr size_t LOOKAHEAD_SHARE = 3;  // looks ahead while under this part of the state budget

// With two threads on the shortest search: the entries in one batch for the other thread, and in
// one of the batches this thread expands while it waits.
constexpr size_t THEIR_BATCH = 64;
constexpr size_t MY_BATCH = 8;

// A search move: what moved and where to. Draws, recycles and the safe moves that follow are
// not stored; they are worked out again when the solution is written down.
enum MOVE_KIND : uint16_t { KIND_ROOT = 0, KIND_HOME = 1, KIND_RUN = 2, KIND_HAND = 3, KIND_DOWN = 4 };

inline uint16_t makeMove(int kind, int card, int target) {
    return static_cast<uint16_t>(kind | (card << 3) | (target << 9));
}
inline int moveKind(uint16_t m) { return m & 7; }
inline int moveCard(uint16_t m) { return (m >> 3) & 63; }
inline int moveTarget(uint16_t m) { return (m >> 9) & 63; }
// Marks a move after which no card went home by itself.
constexpr uint16_t MOVE_QUIET = 1u << 15;

// Storage for the node store and the table: both are read at random all over, so on Linux they
// ask for huge pages, which spare most of the address-translation misses.
template <typename T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <typename U>
    BigAllocator(const BigAllocator<U>&) {}
    static constexpr size_t HUGE_PAGE = static_cast<size_t>(2) << 20;
    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < HUGE_PAGE) return static_cast<T*>(::operator new(bytes));
        const size_t rounded = (bytes + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        void* p = std::aligned_alloc(HUGE_PAGE, rounded);
        if (!p) throw std::bad_alloc();
#ifdef __linux__
        madvise(p, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < HUGE_PAGE)
            ::operator delete(p);
        else
            std::free(p);
    }
    template <typename U>
    bool operator==(const BigAllocator<U>&) const {
        return true;
    }
};

struct Node {
    Key key;
    uint32_t parent;
    uint16_t g;  // moves from the start; DOMINATED added when another position made it needless
    uint16_t move;
};
constexpr uint16_t DOMINATED = 0x8000;

struct OpenEntry {
    uint32_t node;
    uint16_t g;
    int16_t lowF;  // children with an estimate up to this were already stored (-1: none yet)
};

// A child as the search sees it: children are made one at a time in a scratch state, and only
// those the caller means to store are packed (`generateChildren`).
struct Child {
    Key key;
    int g;
    int f;
    uint16_t move;
};

inline uint64_t mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Where the waste ends is packed in these bits of the key's first word.
constexpr uint64_t BOUNDARY_BITS = 31ull << 40;

inline uint64_t hashKey(const Key& k, uint64_t firstMask = ~0ull) {
    uint64_t h = mix64((k.w[0] & firstMask) + 0x9E3779B97F4A7C15ull);
    h = mix64(h ^ k.w[1]);
    h = mix64(h ^ k.w[2]);
    return mix64(h ^ k.w[3]);
}

inline int highestBitBelow(uint32_t bits, int limit) {
    const uint32_t below = limit >= 32 ? bits : bits & ((1u << limit) - 1u);
    return below ? 31 - __builtin_clz(below) : -1;
}

inline int popCount(uint32_t v) {
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return static_cast<int>((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// With one card per draw, the draws that take the waste's end from one boundary to another
// (drawing out the stock and recycling when it lies below).
inline int drawsBetween(uint32_t hand, int from, int to) {
    const uint32_t below = (1u << to) - 1u;
    const uint32_t stock = hand & ~((1u << from) - 1u);
    return to >= from ? popCount(stock & below) : popCount(stock) + popCount(hand & below);
}

// True when nothing that could ever be laid on the card is still in play, so playing it home
// never costs a solution anything: both other-colour foundations reach rank - 1 and the other
// foundation of its colour reaches rank - 2. Aces and twos always qualify (only an ace fits on a
// two, and an ace is better off at home).
inline bool isSafeHome(const uint8_t found[4], int suit, int rank) {
    if (rank <= 2) return true;
    return found[suit ^ 1] >= rank - 1 && found[suit ^ 3] >= rank - 1 && found[suit ^ 2] >= rank - 2;
}

// Looking for any solution (moves are free): a card due home whose suit's card beneath it is
// safe. It may still be needed on the tableau, but sending it home loses nothing: the cards
// beneath it never need to come back (they are safe, and so are the cards their safety rests
// on), nothing of its suit can go home on top of it unless it is safe itself, and it can come
// back from its foundation to wherever it would have held a card, right before that card goes
// onto it (so a card brought back for that must be covered by the very next move, and that
// move's own auto-moves leave it where it is).
inline bool isDueAndFree(const uint8_t found[4], int card) {
    const int suit = CARD_TABLES.suit[card];
    const int rank = CARD_TABLES.rank[card];
    return found[suit] + 1 == rank && (isSafeHome(found, suit, rank) || isSafeHome(found, suit, rank - 1));
}

// What the two searches of one deal share when they run side by side.
struct SharedSearch {
    std::atomic<bool> stop{false};     // the other search has decided the deal
    std::atomic<int> upper{NO_BOUND};  // the shortest solution known so far
    std::atomic<long long> states{0};  // states stored by both, against the common budget
};

// A batch of open entries for expansion, and what it gave.
struct ExpandJob {
    Key key;
    uint32_t node;
    uint16_t g;
    int16_t lowF;
    uint16_t move;  // the move that led to it
};
struct ExpandOut {
    Key key;
    uint64_t hash;
    uint32_t parent;
    uint16_t g;
    int16_t f;
    uint16_t move;
};
struct ExpandBatch {
    std::vector<ExpandJob> jobs;
    int layer = 0;
    int due = 0;  // children with an estimate up to this are stored
    int upper = NO_BOUND;
    std::vector<ExpandOut> outs;  // children due in the layer
    std::vector<int> later;       // per job: the next estimate among its children left out
    int terminal = -1;            // a job that is a finished position
    int remaining = 0;            // its moves still to make
    bool local = false;           // expanded by the search that stores it (its table may be touched)
};

// Hands batches from the shortest search to the other thread and back, in the order given.
// Up to DEPTH batches are under way at once, so the other thread finds the next one ready when
// it is done with one, while this thread stores what the last one gave.
struct ExpandPipe {
    static constexpr unsigned DEPTH = 2;
    static constexpr unsigned QUIT = 1u << 31;  // in `submitted`: no more batches will come
    ExpandBatch* slots[DEPTH] = {};
    std::atomic<unsigned> submitted{0};  // batches handed over (and QUIT)
    std::atomic<unsigned> finished{0};   // batches the other thread has worked out
    std::atomic<bool> serving{false};    // the other thread takes batches
    unsigned taken = 0;                  // batches taken back (this thread's count)

    unsigned underWay() const { return (submitted.load(std::memory_order_relaxed) & ~QUIT) - taken; }
    void submit(ExpandBatch* b) {
        const unsigned n = submitted.load(std::memory_order_relaxed);
        slots[n % DEPTH] = b;
        submitted.store(n + 1, std::memory_order_release);
        submitted.notify_one();
    }
    // The oldest batch under way once it is worked out, else null.
    ExpandBatch* poll() {
        if (underWay() == 0 || finished.load(std::memory_order_acquire) == taken) return nullptr;
        return slots[taken++ % DEPTH];
    }
    // Waits for the oldest batch under way (there must be one).
    ExpandBatch* take() {
        for (int spin = 0; finished.load(std::memory_order_acquire) == taken; ++spin)
            if (spin > 64) std::this_thread::yield();
        return slots[taken++ % DEPTH];
    }
    void drain() {
        while (underWay() > 0) take();
    }
    void quit() {
        submitted.fetch_or(QUIT, std::memory_order_release);
        submitted.notify_one();
    }
};

class Search {
public:
    Search(const Position& position, const SolverOptions& options) : options_(options), position_(position) {}
    SolverResult run();

private:
    struct FdInfo {
        uint8_t blockers;
        uint8_t minRank[4];
    };
    struct HandChoice {
        int index;
        int cost;
    };

    void setUp();
    void setUpHandConflicts();
    void setUpUntangle();
    int getUntangle(const State& s, unsigned mask = 0) const;
    unsigned getUnpaidPairs(uint32_t hand, int ptr, const int suitMask[4]) const;
    State createRoot() const;
    uint32_t columnCode(const Column& c) const;
    void unpackColumn(uint32_t code, Column& c) const;
    Key pack(const State& s) const;
    void unpack(const Key& k, State& s) const;
    void turnUp(Column& c) const;
    void refreshColumn(Column& c) const;
    void removeFromHand(State& s, int index) const;
    int applyAutoMoves(State& s, unsigned columns = 0x7F, bool waste = true) const;
    int heuristic(const State& s) const;
    bool isTerminal(const State& s, int& remaining) const;
    void listHand(const State& s, HandChoice* out, int& n) const;
    void finishChild(State& child, Child& c, unsigned columns, bool waste) const;
    void generateChildren(const State& s, int g, uint16_t lastMove, std::vector<Child>& out,
                          int due = NO_BOUND, int* later = nullptr, int keepFrom = 0,
                          int keepTo = NO_BOUND - 1) const;

    void clearTable();
    // Positions that differ only in where the waste ends hash alike (with one card per draw), so
    // the shortest search finds them side by side in the table.
    uint64_t keyHash(const Key& key) const { return hashKey(key, draw_ == 1 ? ~BOUNDARY_BITS : ~0ull); }
    bool insert(const Key& key, uint32_t& index) { return insert(key, keyHash(key), index); }
    bool insert(const Key& key, uint64_t hash, uint32_t& index);
    bool place(const Key& key, uint64_t hash, int g, uint32_t& index);
    // Brings the table slot of a hash into the cache ahead of its insert.
    void prefetchSlot(uint64_t hash) const { __builtin_prefetch(&table_[(hash >> 32) >> (32 - tableBits_)]); }
    // Once the slot is in the cache: brings in the node whose tag matches, since a state reached
    // again is told apart by its stored key.
    void prefetchNode(uint64_t hash) const {
        const uint64_t tag = hash >> 32;
        const uint64_t mask = table_.size() - 1;
        for (uint64_t i = tag >> (32 - tableBits_);; i = (i + 1) & mask) {
            const uint64_t e = table_[i];
            if (e == 0) return;
            if ((e >> 32) == tag) {
                const char* node = reinterpret_cast<const char*>(&nodes_[static_cast<uint32_t>(e) - 1]);
                __builtin_prefetch(node);
                __builtin_prefetch(node + sizeof(Node) - 1);
                return;
            }
        }
    }
    void growTable();

    enum OUTCOME { SOLVED, EXHAUSTED, BOUND_REACHED, OUT_OF_BUDGET, SHARE_SPENT, REPLAY_FAILED };
    bool isOutOfBudget(double deadline, int phase, int lowerBound);
    OUTCOME runFirstPass(double deadline, SolverResult& result);
    OUTCOME runShortest(double deadline, int upper, SolverResult& result);
    int reconstruct(const std::vector<uint16_t>& path, std::vector<GameMove>& out) const;
    double elapsed() const;

    SolverOptions options_;
    Position position_;
    int draw_ = 1;
    bool anyCost_ = false;  // looking for any solution: with one card per draw the boundary is dropped
    uint8_t fdCards_[7][8] = {};
    uint8_t handCards_[STOCK_CARDS] = {};
    int handSize_ = 0;
    FdInfo fdInfo_[7][8] = {};
    // Hand cards of each suit in draw order; for each subset of them still in the hand and each
    // waste/stock split, how many of them cannot all be played home in one pass.
    int suitCount_[4] = {};
    uint8_t suitPos_[STOCK_CARDS] = {};
    uint8_t suitBefore_[4][STOCK_CARDS + 1] = {};
    std::vector<uint8_t> conflicts_[4];
    // The cards each column started with (face-down ones first), and for every combination of how
    // many of them are still in place, the fewest of them that must move to another column
    // before everything can go home, when all other cards are free to go home whenever due.
    int origFd_[7] = {};
    int origLen_[7] = {};
    uint8_t origCards_[7][20] = {};
    uint8_t bottomOwner_[DECK_SIZE] = {};
    int8_t cardCol_[DECK_SIZE] = {};
    int8_t cardPos_[DECK_SIZE] = {};
    uint32_t stride_[7] = {};
    std::vector<uint8_t> untangle_;  // by index, then by mask of pairs still to pay for
    static constexpr int MAX_PAIRS = 6;
    int pairCount_ = 0;
    uint8_t pairTargets_[MAX_PAIRS][2] = {};  // the two cards a followed pair goes onto
    int8_t pairOf_[DECK_SIZE] = {};           // the followed pair of a card (-1: none)
    int8_t handIndex_[DECK_SIZE] = {};        // where a card lies in the starting hand (-1: not there)
    // The hand's part of the bound depends on the hand and its boundary only; kept per key.
    mutable std::vector<uint64_t> handCache_;
    mutable uint64_t lastHand_ = 0;
    // The hand's share of the bound, and in `pairs` the followed pairs still to pay for.
    int getHandTerm(uint32_t hand, int ptr, unsigned* pairs = nullptr) const;

    SharedSearch* shared_ = nullptr;
    size_t extraStates_ = 0;  // stored and expanded by the search on the other thread
    size_t extraExpanded_ = 0;
    long long published_ = 0;  // this search's share of `shared_->states`
    void releaseTable();
    OUTCOME runSideBySide(int& upper, SolverResult& known, SolverResult& result);
    void expandBatch(ExpandBatch& b);
    void serveExpansions(ExpandPipe& pipe);
    ExpandPipe* pipe_ = nullptr;  // set while the other thread can expand for this search
    std::vector<Child> children_;

    std::vector<Node, BigAllocator<Node>> nodes_;
    std::vector<uint64_t, BigAllocator<uint64_t>> table_;  // (hash tag << 32) | (node index + 1); 0 = free
    int tableBits_ = 0;
    size_t expanded_ = 0;
    double lastReport_ = 0;
    std::chrono::steady_clock::time_point start_;
};

double Search::elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Search::setUp() {
    draw_ = position_.drawCount;
    for (int col = 0; col < 7; ++col) {
        const auto& fd = position_.faceDown[col];
        for (size_t i = 0; i < fd.size(); ++i) fdCards_[col][i] = static_cast<uint8_t>(getIndex(fd[i]));
        // Blockers among the face-down cards: a card above a lower card of its own suit must
        // leave the column (to another column) before that card can go home.
        uint8_t minRank[4] = {14, 14, 14, 14};
        int blockers = 0;
        for (int n = 0; n <= 7; ++n) {
            fdInfo_[col][n].blockers = static_cast<uint8_t>(blockers);
            std::memcpy(fdInfo_[col][n].minRank, minRank, 4);
            if (n >= static_cast<int>(fd.size())) continue;
            const int c = fdCards_[col][n];
            if (minRank[suitOf(c)] < rankOf(c)) ++blockers;
            minRank[suitOf(c)] = static_cast<uint8_t>(std::min<int>(minRank[suitOf(c)], rankOf(c)));
        }
    }
    handSize_ = std::min<int>(static_cast<int>(position_.talon.size()), STOCK_CARDS);
    std::memset(handIndex_, -1, sizeof handIndex_);
    for (int i = 0; i < handSize_; ++i) {
        handCards_[i] = static_cast<uint8_t>(getIndex(position_.talon[i]));
        handIndex_[handCards_[i]] = static_cast<int8_t>(i);
    }
    setUpHandConflicts();
    setUpUntangle();
    handCache_.assign(1u << 15, 0);
}

// Relaxed problem: each column's original cards form a stack, a card goes home when it is on
// top and due, and moving a card still in place elsewhere (with every original card above it)
// costs one. Any real solution moves original cards off their column at least that often. A
// card can only be moved onto a face-up card one rank higher of the other colour, a king only
// into an empty column. When the card it goes onto did not start on the table (a hand card, or
// one that started at home), that card must first be laid on the table: one more move, a hand
// card's or a foundation card's, paid once per pair of such cards. A few of these pairs are
// followed (each bit of the mask: none of the pair's cards from off the table lies on it yet).
// Lowering any depth lowers the mixed-radix index, and paying a pair clears its bit, so one pass
// in index order (each index over every mask) fills the table.
void Search::setUpUntangle() {
    uint64_t total = 1;
    std::memset(cardCol_, -1, sizeof cardCol_);
    for (int k = 0; k < 7; ++k) {
        origFd_[k] = static_cast<int>(position_.faceDown[k].size());
        origLen_[k] = origFd_[k] + static_cast<int>(position_.faceUp[k].size());
        for (int i = 0; i < origLen_[k]; ++i) {
            const int code = i < origFd_[k] ? position_.faceDown[k][i] : position_.faceUp[k][i - origFd_[k]];
            origCards_[k][i] = static_cast<uint8_t>(getIndex(code));
            cardCol_[origCards_[k][i]] = static_cast<int8_t>(k);
            cardPos_[origCards_[k][i]] = static_cast<int8_t>(i);
        }
        if (origLen_[k] > 0) bottomOwner_[origCards_[k][0]] = static_cast<uint8_t>(k + 1);
        stride_[k] = static_cast<uint32_t>(total);
        total *= static_cast<uint64_t>(origLen_[k] + 1);
    }
    untangle_.clear();
    pairCount_ = 0;
    std::memset(pairOf_, -1, sizeof pairOf_);
    if (total > (1u << 22)) return;  // an unusual hand-made position: go without
    // The pairs to follow: cards that could go onto a card from off the table, those with both
    // cards to go onto from off the table first, as many as the table's size allows.
    for (int both = 1; both >= 0; --both) {
        for (int rank = 2; rank <= 12; ++rank) {
            for (int colour = 0; colour < 2; ++colour) {
                const int t0 = cardOf(colour ^ 1, rank + 1);
                const int t1 = cardOf((colour ^ 1) + 2, rank + 1);
                const int offTable = (cardCol_[t0] < 0) + (cardCol_[t1] < 0);
                const bool onTable =
                    cardCol_[cardOf(colour, rank)] >= 0 || cardCol_[cardOf(colour + 2, rank)] >= 0;
                if (!onTable || offTable == 0 || (offTable == 2) != (both == 1)) continue;
                if (pairCount_ >= MAX_PAIRS || (total << (pairCount_ + 1)) > (1u << 22)) continue;
                pairTargets_[pairCount_][0] = static_cast<uint8_t>(t0);
                pairTargets_[pairCount_][1] = static_cast<uint8_t>(t1);
                pairOf_[cardOf(colour, rank)] = pairOf_[cardOf(colour + 2, rank)] =
                    static_cast<int8_t>(pairCount_);
                ++pairCount_;
            }
        }
    }
    const int masks = 1 << pairCount_;
    untangle_.assign(total << pairCount_, 0);
    uint8_t found[4];
    bool inStack[DECK_SIZE];
    for (uint64_t index = 1; index < total; ++index) {
        int depth[7];
        uint64_t rest = index;
        for (int k = 0; k < 7; ++k) {
            depth[k] = static_cast<int>(rest % (origLen_[k] + 1));
            rest /= origLen_[k] + 1;
        }
        std::memset(inStack, 0, sizeof inStack);
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < depth[k]; ++i) inStack[origCards_[k][i]] = true;
        for (int suit = 0; suit < 4; ++suit) {
            int r = 0;
            while (r < 13 && !inStack[cardOf(suit, r + 1)]) ++r;
            found[suit] = static_cast<uint8_t>(r);
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (int k = 0; k < 7; ++k) {
                while (depth[k] > 0) {
                    const int t = origCards_[k][depth[k] - 1];
                    if (found[suitOf(t)] + 1 != rankOf(t)) break;
                    inStack[t] = false;
                    --depth[k];
                    int r = found[suitOf(t)];
                    while (r < 13 && !inStack[cardOf(suitOf(t), r + 1)]) ++r;
                    found[suitOf(t)] = static_cast<uint8_t>(r);
                    changed = true;
                }
            }
        }
        uint64_t settled = 0;
        for (int k = 0; k < 7; ++k) settled += static_cast<uint64_t>(depth[k]) * stride_[k];
        uint8_t* row = &untangle_[index << pairCount_];
        if (settled != index) {
            std::memcpy(row, &untangle_[settled << pairCount_], masks);
            continue;
        }
        // The moves: the cards above the moved one go with it (and are free from then on).
        struct Move {
            uint64_t to;  // the index after the move
            int8_t pair;  // the pair to pay for when only a card from off the table can take it
        };
        Move moves[7 * 20];
        int n = 0;
        bool emptyColumn[7];
        int emptyCount = 0;
        for (int k = 0; k < 7; ++k) emptyCount += (emptyColumn[k] = depth[k] == 0);
        for (int k = 0; k < 7; ++k) {
            if (depth[k] == 0) continue;
            // A face-down card can only move once it is the top one; a face-up run from any card.
            const int lowest = depth[k] > origFd_[k] ? origFd_[k] : depth[k] - 1;
            for (int p = depth[k] - 1; p >= lowest; --p) {
                const int base = origCards_[k][p];
                bool free = false;
                bool offTable = false;
                if (rankOf(base) == 13) {
                    free = emptyCount > (emptyColumn[k] ? 1 : 0);
                } else {
                    for (int t = 0; t < 2; ++t) {
                        const int target = cardOf((suitOf(base) + 1 + 2 * t) & 3, rankOf(base) + 1);
                        const int col = cardCol_[target];
                        if (col < 0)
                            offTable = true;
                        else if (cardPos_[target] + 1 >= depth[col])
                            free = true;
                    }
                }
                const uint64_t to = index - static_cast<uint64_t>(depth[k] - p) * stride_[k];
                if (free || (offTable && pairOf_[base] < 0))
                    moves[n++] = {to, -1};
                else if (offTable)
                    moves[n++] = {to, pairOf_[base]};
            }
        }
        for (int mask = 0; mask < masks; ++mask) {
            int best = 254;
            for (int i = 0; i < n; ++i) {
                const Move& m = moves[i];
                if (m.pair < 0 || !(mask >> m.pair & 1))
                    best = std::min<int>(best, untangle_[(m.to << pairCount_) | mask]);
                else
                    best = std::min<int>(best, untangle_[(m.to << pairCount_) | (mask & ~(1 << m.pair))] + 1);
            }
            row[mask] = static_cast<uint8_t>(std::min(best + 1, 255));
        }
    }
}

// How many of each column's original cards are still in place, read off the columns; `mask`
// names the followed pairs still to pay for.
int Search::getUntangle(const State& s, unsigned mask) const {
    if (untangle_.empty()) return 0;
    uint64_t index = 0;
    for (const Column& c : s.cols)
        if (c.home != 255) index += static_cast<uint64_t>(c.depth) * stride_[c.home];
    return untangle_[(index << pairCount_) | mask];
}

// The followed pairs whose cards from off the table are all still in the hand (one at home is
// taken as on the table, which only weakens the bound). Laying a hand card on the table takes it
// out of the pass, and the hand's share already counts the fewest cards of each suit that must
// leave the pass: a pair is taken only when its hand cards, with those of the pairs taken before,
// could all leave the pass without lowering that count, so the two shares never count one move
// twice. `suitMask` holds the hand cards of each suit (by position among the suit's hand cards).
unsigned Search::getUnpaidPairs(uint32_t hand, int ptr, const int suitMask[4]) const {
    int removed[4] = {};
    auto conflictsOf = [&](int suit, int mask) {
        const size_t masks = static_cast<size_t>(1) << suitCount_[suit];
        return static_cast<int>(conflicts_[suit][suitBefore_[suit][ptr] * masks + mask]);
    };
    unsigned unpaid = 0;
    for (int g = 0; g < pairCount_; ++g) {
        bool open = true;
        int add[4] = {};
        for (int t = 0; t < 2 && open; ++t) {
            const int card = pairTargets_[g][t];
            if (cardCol_[card] >= 0) continue;
            const int h = handIndex_[card];
            if (h >= 0 && (hand >> h & 1))
                add[suitOf(card)] |= 1 << suitPos_[h];
            else
                open = false;
        }
        for (int suit = 0; suit < 4 && open; ++suit) {
            if (!add[suit]) continue;
            const int full = suitMask[suit];
            open = conflictsOf(suit, full & ~(removed[suit] | add[suit])) == conflictsOf(suit, full);
        }
        if (!open) continue;
        for (int suit = 0; suit < 4; ++suit) removed[suit] |= add[suit];
        unpaid |= 1u << g;
    }
    return unpaid;
}

// One pass through the stock treats the waste as a stack: a card that waits for a lower card of
// its suit blocks everything beneath it. Within one suit, two waste cards with the lower one
// underneath, or a waiting card followed by a higher and then a lower one (the 2-3-1 pattern),
// cannot all go home in that pass; each card that has to make way costs at least one more move
// (onto the tableau, or a draw in a later pass). Making way takes the card off the top of the
// waste, so in the first pattern it is the upper card that has to, in the second the first or
// the second card (the lower one coming last frees neither). The table holds a lower bound on
// the fewest such cards: for every pattern, one of its cards plus what the rest still needs.
void Search::setUpHandConflicts() {
    int ranks[4][STOCK_CARDS];
    for (int i = 0; i < handSize_; ++i) {
        const int suit = suitOf(handCards_[i]);
        suitPos_[i] = static_cast<uint8_t>(suitCount_[suit]);
        ranks[suit][suitCount_[suit]++] = rankOf(handCards_[i]);
    }
    for (int suit = 0; suit < 4; ++suit) {
        int before = 0;
        for (int p = 0; p <= handSize_; ++p) {
            suitBefore_[suit][p] = static_cast<uint8_t>(before);
            if (p < handSize_ && suitOf(handCards_[p]) == suit) ++before;
        }
        const int k = suitCount_[suit];
        const int masks = 1 << k;
        const int* r = ranks[suit];
        conflicts_[suit].assign(static_cast<size_t>(masks) * (k + 1), 0);
        for (int b = 0; b <= k; ++b) {
            uint8_t* table = conflicts_[suit].data() + static_cast<size_t>(b) * masks;
            for (int mask = 1; mask < masks; ++mask) {
                int pos[13];
                int n = 0;
                for (int i = 0; i < k; ++i)
                    if (mask >> i & 1) pos[n++] = i;
                // Each pattern that cannot pass names the cards one of which must make way, and any way
                // through makes way for one of them: one more move, and the rest must pass without it.
                int best = 0;
                auto need = [&](int a, int b2) {
                    int v = table[mask & ~(1 << a)];
                    if (b2 >= 0) v = std::min<int>(v, table[mask & ~(1 << b2)]);
                    best = std::max(best, v + 1);
                };
                // A waste card above a lower one of its suit: the lower one cannot leave first, so the
                // upper one cannot go home in this pass and must make way itself.
                for (int y = 0; y < n; ++y) {
                    if (pos[y] >= b) break;
                    for (int x = y + 1; x < n && pos[x] < b; ++x)
                        if (r[pos[x]] > r[pos[y]]) need(pos[x], -1);
                }
                // A card, a higher one drawn after it, then a lower one: the higher one lies on the first
                // when the lower one comes, so the first has to leave before the higher one is drawn, or
                // the higher one has to make way.
                for (int x = 0; x < n; ++x)
                    for (int y = x + 1; y < n; ++y) {
                        if (r[pos[y]] <= r[pos[x]]) continue;
                        for (int z = y + 1; z < n; ++z)
                            if (r[pos[z]] < r[pos[x]]) {
                                need(pos[x], pos[y]);
                                break;
                            }
                    }
                table[mask] = static_cast<uint8_t>(best);
            }
        }
    }
}

State Search::createRoot() const {
    State root{};
    for (int i = 0; i < 4; ++i) root.found[i] = static_cast<uint8_t>(position_.foundation[i]);
    root.hand = (1u << handSize_) - 1u;
    root.ptr = static_cast<uint8_t>(highestBitBelow(root.hand, position_.wasteCount) + 1);
    for (int col = 0; col < 7; ++col) {
        Column& c = root.cols[col];
        c.fd = static_cast<uint8_t>(position_.faceDown[col].size());
        c.orig = static_cast<uint8_t>(col);
        c.len = static_cast<uint8_t>(position_.faceUp[col].size());
        for (int i = 0; i < c.len; ++i) c.up[i] = static_cast<uint8_t>(getIndex(position_.faceUp[col][i]));
        refreshColumn(c);
    }
    return root;
}

uint32_t Search::columnCode(const Column& c) const {
    if (c.len == 0) return 0;
    uint32_t suits = 0;
    for (int i = 1; i < c.len; ++i) suits |= static_cast<uint32_t>(suitOf(c.up[i]) >> 1) << (i - 1);
    const uint32_t orig = c.fd ? c.orig : 0;
    return (static_cast<uint32_t>(c.fd) << 25) | (orig << 22) | (static_cast<uint32_t>(c.len) << 18) |
           (static_cast<uint32_t>(c.up[0]) << 12) | suits;
}

void Search::unpackColumn(uint32_t code, Column& c) const {
    c.len = static_cast<uint8_t>((code >> 18) & 15);
    c.fd = static_cast<uint8_t>((code >> 25) & 7);
    c.orig = static_cast<uint8_t>((code >> 22) & 7);
    if (c.len == 0) return;
    const int base = (code >> 12) & 63;
    c.up[0] = static_cast<uint8_t>(base);
    const int baseRank = rankOf(base);
    const int baseColour = blackOf(base) ? 1 : 0;
    for (int i = 1; i < c.len; ++i) {
        const int colour = baseColour ^ (i & 1);
        const int suit = colour + 2 * ((code >> (i - 1)) & 1);
        c.up[i] = static_cast<uint8_t>(cardOf(suit, baseRank - i));
    }
}

Key Search::pack(const State& s) const {
    uint32_t codes[7];
    for (int i = 0; i < 7; ++i) codes[i] = s.cols[i].code;
    // Columns are interchangeable: sorting their codes merges positions that differ only in order.
    for (int i = 1; i < 7; ++i) {
        const uint32_t v = codes[i];
        int j = i - 1;
        while (j >= 0 && codes[j] > v) {
            codes[j + 1] = codes[j];
            --j;
        }
        codes[j + 1] = v;
    }
    Key k;
    k.w[0] = static_cast<uint64_t>(s.found[0]) | static_cast<uint64_t>(s.found[1]) << 4 |
             static_cast<uint64_t>(s.found[2]) << 8 | static_cast<uint64_t>(s.found[3]) << 12 |
             static_cast<uint64_t>(s.hand) << 16 | static_cast<uint64_t>(s.ptr) << 40 |
             static_cast<uint64_t>(codes[6] >> 24) << 45 | static_cast<uint64_t>(s.cover) << 49;
    k.w[1] = codes[0] | static_cast<uint64_t>(codes[1]) << 28 | static_cast<uint64_t>(codes[6] & 0xFF) << 56;
    k.w[2] = codes[2] | static_cast<uint64_t>(codes[3]) << 28 |
             static_cast<uint64_t>((codes[6] >> 8) & 0xFF) << 56;
    k.w[3] = codes[4] | static_cast<uint64_t>(codes[5]) << 28 |
             static_cast<uint64_t>((codes[6] >> 16) & 0xFF) << 56;
    return k;
}

void Search::unpack(const Key& k, State& s) const {
    for (int i = 0; i < 4; ++i) s.found[i] = static_cast<uint8_t>((k.w[0] >> (4 * i)) & 15);
    s.hand = static_cast<uint32_t>((k.w[0] >> 16) & 0xFFFFFF);
    s.ptr = static_cast<uint8_t>((k.w[0] >> 40) & 31);
    s.cover = static_cast<uint8_t>((k.w[0] >> 49) & 63);
    const uint32_t c6 = static_cast<uint32_t>((k.w[0] >> 45) & 15) << 24 |
                        static_cast<uint32_t>(k.w[1] >> 56) | static_cast<uint32_t>(k.w[2] >> 56) << 8 |
                        static_cast<uint32_t>(k.w[3] >> 56) << 16;
    const uint32_t mask28 = (1u << 28) - 1;
    unpackColumn(static_cast<uint32_t>(k.w[1]) & mask28, s.cols[0]);
    unpackColumn(static_cast<uint32_t>(k.w[1] >> 28) & mask28, s.cols[1]);
    unpackColumn(static_cast<uint32_t>(k.w[2]) & mask28, s.cols[2]);
    unpackColumn(static_cast<uint32_t>(k.w[2] >> 28) & mask28, s.cols[3]);
    unpackColumn(static_cast<uint32_t>(k.w[3]) & mask28, s.cols[4]);
    unpackColumn(static_cast<uint32_t>(k.w[3] >> 28) & mask28, s.cols[5]);
    unpackColumn(c6, s.cols[6]);
    for (Column& c : s.cols) refreshColumn(c);
}

void Search::turnUp(Column& c) const {
    if (c.len == 0 && c.fd > 0) {
        --c.fd;
        c.up[0] = fdCards_[c.orig][c.fd];
        c.len = 1;
    }
}

void Search::refreshColumn(Column& c) const {
    const FdInfo& fi = fdInfo_[c.orig][c.fd];
    int blockers = c.fd ? fi.blockers : 0;
    // Face-up cards above a lower card of their suit must move first; one run move can carry them all.
    if (c.fd) {
        for (int i = 0; i < c.len; ++i) {
            if (fi.minRank[suitOf(c.up[i])] < rankOf(c.up[i])) {
                ++blockers;
                break;
            }
        }
    }
    c.blockers = static_cast<uint8_t>(blockers);
    c.code = columnCode(c);
    c.home = 255;
    c.depth = 0;
    if (c.len == 0) return;
    int k;
    int depth;
    if (c.fd > 0) {
        k = c.orig;
        depth = c.fd + 1;
    } else {
        k = bottomOwner_[c.up[0]] - 1;
        if (k < 0) return;
        depth = 1;
    }
    if (c.fd == origFd_[k]) {
        // Still the run the column started with, as far as it matches.
        depth = c.fd;
        while (depth < origLen_[k] && depth - c.fd < c.len && c.up[depth - c.fd] == origCards_[k][depth])
            ++depth;
    }
    c.home = static_cast<uint8_t>(k);
    c.depth = static_cast<uint8_t>(depth);
}

void Search::removeFromHand(State& s, int index) const {
    s.hand &= ~(1u << index);
    // The waste now holds the cards below the one taken; its boundary is kept canonical. When
    // only winning matters, drawing one card at a time reaches any hand card: the boundary is moot.
    s.ptr = anyCost_ ? 0 : static_cast<uint8_t>(highestBitBelow(s.hand, index) + 1);
}

// Plays every safe card home. A state fresh from the search has none, so after a move only the
// columns it touched (and the waste, when the hand changed) need a look, unless a card went home.
// Looking for any solution with one card per draw, a card due home also goes there from the hand,
// or from a column where it lies on a face-up card, when the card of its suit beneath it is safe
// (`isDueAndFree`).
int Search::applyAutoMoves(State& s, unsigned columns, bool waste) const {
    int moves = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 0; k < 7; ++k) {
            if (!(columns >> k & 1)) continue;
            Column& c = s.cols[k];
            bool moved = false;
            while (c.len > 0) {
                const int t = c.up[c.len - 1];
                const int suit = suitOf(t);
                const int rank = rankOf(t);
                if (s.found[suit] + 1 != rank) break;
                if (!isSafeHome(s.found, suit, rank) &&
                    !(anyCost_ && c.len >= 2 && t + 1 != s.cover && isDueAndFree(s.found, t)))
                    break;
                s.found[suit] = static_cast<uint8_t>(rank);
                --c.len;
                turnUp(c);
                ++moves;
                moved = changed = true;
            }
            if (moved) refreshColumn(c);
        }
        // With one card per draw the waste's top can go home just as safely; with three, taking it
        // would change which cards later draws turn up, so it stays a choice of the search.
        if (anyCost_ && waste) {
            // Any hand card can be reached, so every safe one goes home, and every one due and free.
            for (uint32_t bits = s.hand; bits; bits &= bits - 1) {
                const int i = __builtin_ctz(bits);
                const int t = handCards_[i];
                if (s.found[suitOf(t)] + 1 != rankOf(t) || !isDueAndFree(s.found, t)) continue;
                s.found[suitOf(t)] = static_cast<uint8_t>(rankOf(t));
                removeFromHand(s, i);
                ++moves;
                changed = true;
            }
        } else if (draw_ == 1 && waste) {
            for (;;) {
                const int w = highestBitBelow(s.hand, s.ptr);
                if (w < 0) break;
                const int t = handCards_[w];
                const int suit = suitOf(t);
                const int rank = rankOf(t);
                if (s.found[suit] + 1 != rank || !isSafeHome(s.found, suit, rank)) break;
                s.found[suit] = static_cast<uint8_t>(rank);
                removeFromHand(s, w);
                ++moves;
                changed = true;
            }
        }
        if (changed) {
            columns = 0x7F;
            waste = true;
        }
    }
    return moves;
}

int Search::heuristic(const State& s) const {
    int blockers = 0;
    for (const Column& c : s.cols) blockers += c.blockers;
    unsigned pairs = 0;
    const int hand = getHandTerm(s.hand, s.ptr, &pairs);
    const int untangle = getUntangle(s, pairs);
    if (untangle == 255) return DEAD_END;  // even the relaxed problem cannot be won from here
    int h = DECK_SIZE - s.found[0] - s.found[1] - s.found[2] - s.found[3] + std::max(blockers, untangle);
    return h + hand;
}

int Search::getHandTerm(uint32_t hand, int ptr, unsigned* pairs) const {
    if (pairs) *pairs = 0;
    if (!hand) return 0;
    const uint64_t key = static_cast<uint64_t>(hand) | static_cast<uint64_t>(ptr) << 24;
    // Most children keep their parent's hand: the last answer is checked first.
    if ((lastHand_ >> 32) == key + 1) {
        if (pairs) *pairs = static_cast<unsigned>(lastHand_ >> 16) & 0xFF;
        return static_cast<int>(lastHand_ & 0xFFFF);
    }
    uint64_t& slot = handCache_[mix64(key) & (handCache_.size() - 1)];
    if ((slot >> 32) == key + 1) {
        lastHand_ = slot;
        if (pairs) *pairs = static_cast<unsigned>(slot >> 16) & 0xFF;
        return static_cast<int>(slot & 0xFFFF);
    }
    // Every stock card must be drawn, and every hand card in conflict costs one more move.
    const int stock = popCount(hand & ~((1u << ptr) - 1u));
    int mask[4] = {};
    for (uint32_t bits = hand; bits; bits &= bits - 1) {
        const int i = __builtin_ctz(bits);
        mask[suitOf(handCards_[i])] |= 1 << suitPos_[i];
    }
    int conflicts = 0;
    for (int suit = 0; suit < 4; ++suit) {
        if (!mask[suit]) continue;
        const size_t masks = static_cast<size_t>(1) << suitCount_[suit];
        conflicts += conflicts_[suit][suitBefore_[suit][ptr] * masks + mask[suit]];
    }
    // With three cards per draw, a draw (or a redraw) may serve three cards.
    const int term = draw_ == 1 ? stock + conflicts : (stock + 2) / 3 + (conflicts + 2) / 3;
    const unsigned unpaid = pairCount_ ? getUnpaidPairs(hand, ptr, mask) : 0;
    slot = (key + 1) << 32 | static_cast<uint64_t>(unpaid) << 16 | static_cast<uint32_t>(term);
    lastHand_ = slot;
    if (pairs) *pairs = unpaid;
    return term;
}

bool Search::isTerminal(const State& s, int& remaining) const {
    const int notHome = DECK_SIZE - s.found[0] - s.found[1] - s.found[2] - s.found[3];
    for (const Column& c : s.cols)
        if (c.fd) return false;
    int last = 14;
    for (uint32_t bits = s.hand; bits; bits &= bits - 1) {
        const int r = rankOf(handCards_[__builtin_ctz(bits)]);
        if (r > last) return false;
        last = r;
    }
    // Every card face up and the hand in falling order: drawing out the stock and playing the
    // lowest card home again and again finishes, and nothing can do better.
    const int stock = popCount(s.hand & ~((1u << s.ptr) - 1u));
    remaining = notHome + (draw_ == 1 ? stock : (stock + 2) / 3);
    return true;
}

void Search::listHand(const State& s, HandChoice* out, int& n) const {
    n = 0;
    if (!s.hand) return;
    bool listed[STOCK_CARDS] = {};
    auto add = [&](int index, int cost) {
        if (!listed[index]) {
            listed[index] = true;
            out[n++] = {index, cost};
        }
    };
    if (anyCost_) {
        for (uint32_t bits = s.hand; bits; bits &= bits - 1) add(__builtin_ctz(bits), 0);
        return;
    }
    const int top = highestBitBelow(s.hand, s.ptr);
    if (top >= 0) add(top, 0);
    int stock[STOCK_CARDS];
    int m = 0;
    int all[STOCK_CARDS];
    int total = 0;
    for (uint32_t bits = s.hand; bits; bits &= bits - 1) {
        const int i = __builtin_ctz(bits);
        all[total++] = i;
        if (i >= s.ptr) stock[m++] = i;
    }
    if (draw_ == 1) {
        for (int k = 0; k < m; ++k) add(stock[k], k + 1);
        // Cards deeper in the waste: draw out the stock, recycle (free), draw again.
        for (int k = 0; k < total; ++k) add(all[k], m + k + 1);
        return;
    }
    const int passDraws = (m + draw_ - 1) / draw_;
    for (int k = 1; k <= passDraws; ++k) add(stock[std::min(k * draw_, m) - 1], k);
    const int fullDraws = (total + draw_ - 1) / draw_;
    for (int k = 1; k <= fullDraws; ++k) add(all[std::min(k * draw_, total) - 1], passDraws + k);
}

// Finishes a child: safe cards home, then the estimate.
void Search::finishChild(State& child, Child& c, unsigned columns, bool waste) const {
    const int autoMoves = applyAutoMoves(child, columns, waste);
    c.g += autoMoves;
    if (autoMoves == 0) c.move |= MOVE_QUIET;
    const int h = heuristic(child);
    c.f = h >= DEAD_END ? NO_BOUND : c.g + h;
}

// Children whose estimate is sure to exceed `due` may be left out, the least such estimate
// going to `later` (partial expansion asks for the others when their turn comes). Only children
// with an estimate from `keepFrom` to `keepTo` get their key packed.
// A card just laid on the tableau (from a column, the hand or a foundation) is not moved on at
// once when nothing went home after it and its move turned no card up: laying it where it goes
// next straight away costs one move less and ends in the same position, and that move was open
// before (the first move changed neither the column it goes to nor the foundations). When cards
// went home in between, they may have uncovered the new place, and a card turned up by the first
// move is a new place for it (moving a card off and back turns the card under it), so the move
// stays.
void Search::generateChildren(const State& s, int g, uint16_t lastMove, std::vector<Child>& out, int due,
                              int* later, int keepFrom, int keepTo) const {
    const int kind = moveKind(lastMove);
    const bool laid =
        (kind == KIND_RUN || kind == KIND_HAND || kind == KIND_DOWN) && moveTarget(lastMove) != TARGET_HOME;
    const int justLaid = laid && (lastMove & MOVE_QUIET) ? moveCard(lastMove) : -1;
    out.clear();
    const bool filter = due < NO_BOUND && later != nullptr;
    int notHome = 0;
    int tableau = 0;
    if (filter) {
        notHome = DECK_SIZE - s.found[0] - s.found[1] - s.found[2] - s.found[3];
        int blockers = 0;
        for (const Column& c : s.cols) blockers += c.blockers;
        tableau = std::max(blockers, getUntangle(s));
    }
    auto skip = [&](int estimate) {
        if (!filter || estimate <= due) return false;
        *later = std::min(*later, estimate);
        return true;
    };
    auto goesHomeAtOnce = [&](int card) {
        return s.found[suitOf(card)] + 1 == rankOf(card) && isSafeHome(s.found, suitOf(card), rankOf(card));
    };
    if (out.capacity() < 512) out.reserve(512);  // more children than any position can have
    // The child being made: a copy of the position, changed by the move, then finished.
    State made;
    auto begin = [&](int cost, uint16_t move) -> State& {
        made = s;
        made.cover = 0;
        out.push_back({{}, cost, 0, move});
        return made;
    };
    auto addChild = [&](std::vector<Child>& list, unsigned columns, bool waste) {
        Child& c = list.back();
        finishChild(made, c, columns, waste);
        if (c.f >= keepFrom && c.f <= keepTo) c.key = pack(made);
    };
    // Looking for any solution, a card laid from the hand must be covered by the very next move:
    // laying it is of use only to take a card, and laying it just before that card comes is as good
    // (nothing in between could touch it or the card under it, the hand can give any card at any
    // time, and the card under it cannot become safe to play home while it is out of its foundation).
    const int mustCover = s.cover ? s.cover - 1 : -1;
    // Whether some card could go onto `card` straight away: one rank lower of the other colour,
    // from the hand, a foundation or a column's face-up cards.
    auto coverable = [&](int card) {
        const int rank = rankOf(card) - 1;
        if (rank < 2) return false;  // only an ace fits on a two, and aces go home
        for (int t = 1; t <= 3; t += 2) {
            const int y = cardOf((suitOf(card) + t) & 3, rank);
            const int h = handIndex_[y];
            if (h >= 0 && (s.hand >> h & 1)) return true;
            if (s.found[suitOf(y)] == rank && !isSafeHome(s.found, suitOf(y), rank)) return true;
            for (const Column& c : s.cols) {
                if (!c.len) continue;
                const int i = rankOf(c.up[0]) - rank;
                if (i >= 0 && i < c.len && c.up[i] == y) return true;
            }
        }
        return false;
    };
    // Cards from the tableau to their foundation.
    for (int a = 0; a < 7 && mustCover < 0; ++a) {
        const Column& col = s.cols[a];
        if (!col.len) continue;
        const int t = col.up[col.len - 1];
        if (s.found[suitOf(t)] + 1 != rankOf(t)) continue;
        State& child = begin(g + 1, makeMove(KIND_HOME, t, TARGET_HOME));
        child.found[suitOf(t)]++;
        child.cols[a].len--;
        turnUp(child.cols[a]);
        refreshColumn(child.cols[a]);
        addChild(out, 0x7F, true);
    }
    // Where each card could go: the columns topped by the two cards one rank higher of the
    // other colour, or the first empty column for a king.
    int8_t topColumn[DECK_SIZE];
    std::memset(topColumn, -1, sizeof topColumn);
    int emptyColumn = -1;
    uint64_t placeable = 0;  // the cards that have somewhere to go
    for (int b = 0; b < 7; ++b) {
        if (s.cols[b].len) {
            const int top = s.cols[b].up[s.cols[b].len - 1];
            topColumn[top] = static_cast<int8_t>(b);
            placeable |= CARD_TABLES.fitting[top];
        } else if (emptyColumn < 0) {
            emptyColumn = b;
            placeable |= CARD_TABLES.kings;
        }
    }
    auto destinations = [&](int card, int* cols, int* targets) {
        int n = 0;
        if (!(placeable >> card & 1)) return n;
        if (rankOf(card) == 13) {
            if (emptyColumn >= 0) {
                cols[n] = emptyColumn;
                targets[n++] = TARGET_EMPTY;
            }
            return n;
        }
        for (int t = 1; t <= 3; t += 2) {
            const int target = cardOf((suitOf(card) + t) & 3, rankOf(card) + 1);
            if (topColumn[target] >= 0) {
                cols[n] = topColumn[target];
                targets[n++] = target;
            }
        }
        return n;
    };
    int cols[2];
    int targets[2];
    // Runs from column to column.
    for (int a = 0; a < 7; ++a) {
        const Column& col = s.cols[a];
        for (int i = 0; i < col.len; ++i) {
            const int c = col.up[i];
            // A king that already heads a column with nothing beneath it has nowhere better to be.
            if (i == 0 && col.fd == 0 && rankOf(c) == 13) continue;
            if (c == justLaid) continue;
            const int n = destinations(c, cols, targets);
            for (int d = 0; d < n; ++d) {
                const int b = cols[d];
                if (b == a || (mustCover >= 0 && targets[d] != mustCover)) continue;
                State& child = begin(g + 1, makeMove(KIND_RUN, c, targets[d]));
                Column& from = child.cols[a];
                Column& to = child.cols[b];
                const int k = col.len - i;
                std::memcpy(to.up + to.len, col.up + i, k);
                to.len = static_cast<uint8_t>(to.len + k);
                from.len = static_cast<uint8_t>(i);
                turnUp(from);
                const bool turned = from.fd != col.fd;
                refreshColumn(from);
                refreshColumn(to);
                // The run's top card was on top before, so only the column it left can have a card to send
                // home, unless (looking for any solution) a card due home now lies on a face-up card.
                addChild(out, (1u << a) | (anyCost_ ? 1u << b : 0u), false);
                // A card moved off a face-down card to turn it up may come straight back onto it: that pair
                // of moves has no shorter form, so the card is free to move on at once.
                if (turned) out.back().move &= static_cast<uint16_t>(~MOVE_QUIET);
            }
        }
    }
    // Cards of the hand (waste and stock), each reached by as many draws as it takes.
    HandChoice choices[STOCK_CARDS];
    int n = 0;
    listHand(s, choices, n);
    for (int k = 0; k < n; ++k) {
        const int index = choices[k].index;
        const int c = handCards_[index];
        const int cost = g + choices[k].cost + 1;
        if (s.found[suitOf(c)] + 1 == rankOf(c) && mustCover < 0) {
            State& child = begin(cost, makeMove(KIND_HAND, c, TARGET_HOME));
            removeFromHand(child, index);
            child.found[suitOf(c)]++;
            addChild(out, 0x7F, true);
        }
        int m = destinations(c, cols, targets);
        if (mustCover >= 0) {
            int kept = 0;
            for (int d = 0; d < m; ++d)
                if (targets[d] == mustCover) {
                    cols[kept] = cols[d];
                    targets[kept++] = targets[d];
                }
            m = kept;
        }
        if (anyCost_ && m > 0 && !coverable(c)) continue;
        if (m > 0 && filter && !goesHomeAtOnce(c)) {
            // Placing the card on the tableau changes nothing else unless the waste's new top goes home.
            State rest;
            rest.hand = s.hand;
            removeFromHand(rest, index);
            const int top = draw_ == 1 && !anyCost_ ? highestBitBelow(rest.hand, rest.ptr) : -1;
            if ((top < 0 || !goesHomeAtOnce(handCards_[top])) &&
                skip(cost + notHome + tableau + getHandTerm(rest.hand, rest.ptr)))
                continue;
        }
        for (int d = 0; d < m; ++d) {
            State& child = begin(cost, makeMove(KIND_HAND, c, targets[d]));
            Column& to = child.cols[cols[d]];
            removeFromHand(child, index);
            to.up[to.len++] = static_cast<uint8_t>(c);
            refreshColumn(to);
            if (anyCost_) child.cover = static_cast<uint8_t>(c + 1);
            addChild(out, 1u << cols[d], true);
        }
    }
    // Foundation cards back onto the tableau, unless nothing could ever need them there.
    for (int suit = 0; suit < 4; ++suit) {
        const int rank = s.found[suit];
        if (rank == 0 || isSafeHome(s.found, suit, rank)) continue;
        const int c = cardOf(suit, rank);
        const int m = destinations(c, cols, targets);
        // One more card away from home and one move spent: the estimate rises by two at least.
        if (m > 0 && skip(g + 2 + notHome + tableau + getHandTerm(s.hand, s.ptr))) continue;
        // Looking for any solution, a card that would go straight home again from a face-up card
        // comes back only to be covered by the very next move.
        uint8_t below[4];
        std::memcpy(below, s.found, 4);
        --below[suit];
        const bool mustBeCovered = anyCost_ && isDueAndFree(below, c);
        if (mustBeCovered && !coverable(c)) continue;
        for (int d = 0; d < m; ++d) {
            if (mustCover >= 0 && targets[d] != mustCover) continue;
            State& child = begin(g + 1, makeMove(KIND_DOWN, c, targets[d]));
            Column& to = child.cols[cols[d]];
            child.found[suit]--;
            to.up[to.len++] = static_cast<uint8_t>(c);
            refreshColumn(to);
            if (mustBeCovered && targets[d] != TARGET_EMPTY) child.cover = static_cast<uint8_t>(c + 1);
            addChild(out, 1u << cols[d], false);
        }
    }
}

void Search::clearTable() {
    nodes_.clear();
    // Room for the whole budget is set aside at once (its pages are only taken as they are
    // written), so the store never moves to a larger block and never holds two copies.
    constexpr size_t MOST_RESERVED = static_cast<size_t>(1) << 26;
    try {
        nodes_.reserve(std::min(options_.maxStates, MOST_RESERVED) + 4096);
    } catch (const std::bad_alloc&) {
        // The store grows as it goes instead.
    }
    tableBits_ = 16;
    table_.assign(static_cast<size_t>(1) << tableBits_, 0);
}

// Open addressing on the high bits of the hash, so growing never touches the nodes.
bool Search::insert(const Key& key, uint64_t hash, uint32_t& index) {
    if ((nodes_.size() + 1) * 2 > table_.size()) growTable();
    const uint64_t tag = hash >> 32;
    const uint64_t mask = table_.size() - 1;
    uint64_t i = tag >> (32 - tableBits_);
    for (;;) {
        const uint64_t e = table_[i];
        if (e == 0) break;
        if ((e >> 32) == tag) {
            const uint32_t idx = static_cast<uint32_t>(e) - 1;
            if (nodes_[idx].key == key) {
                index = idx;
                return false;
            }
        }
        i = (i + 1) & mask;
    }
    index = static_cast<uint32_t>(nodes_.size());
    table_[i] = (tag << 32) | (static_cast<uint64_t>(index) + 1);
    nodes_.push_back({key, 0, 0, 0});
    return true;
}

// The shortest search's insert: true when the position is new or reached more cheaply than
// before (`index` names its node, whose `g` the caller sets). With one card per draw, a position
// is left out when the same one with the waste ending elsewhere was reached in fewer moves than
// drawing from there to here would make up: the real game from that one can draw to this very
// layout, so nothing is lost. Positions that the new one makes needless in the same way are
// marked, and their open entries are passed over.
bool Search::place(const Key& key, uint64_t hash, int g, uint32_t& index) {
    if ((nodes_.size() + 1) * 2 > table_.size()) growTable();
    const bool boundaries = draw_ == 1 && !anyCost_;
    const uint64_t tag = hash >> 32;
    const uint64_t mask = table_.size() - 1;
    const uint32_t hand = static_cast<uint32_t>(key.w[0] >> 16) & 0xFFFFFF;
    const int here = static_cast<int>((key.w[0] & BOUNDARY_BITS) >> 40);
    int64_t same = -1;
    constexpr int MOST_BEATEN = 8;
    uint32_t beaten[MOST_BEATEN];
    int beatenCount = 0;
    uint64_t i = tag >> (32 - tableBits_);
    for (;; i = (i + 1) & mask) {
        const uint64_t e = table_[i];
        if (e == 0) break;
        if ((e >> 32) != tag) continue;
        const uint32_t idx = static_cast<uint32_t>(e) - 1;
        const Node& n = nodes_[idx];
        if (n.key == key) {
            same = idx;
            if (!boundaries) break;
            continue;
        }
        if (!boundaries || ((n.key.w[0] ^ key.w[0]) & ~BOUNDARY_BITS) != 0 || n.key.w[1] != key.w[1] ||
            n.key.w[2] != key.w[2] || n.key.w[3] != key.w[3])
            continue;
        const int there = static_cast<int>((n.key.w[0] & BOUNDARY_BITS) >> 40);
        const int gThere = n.g & ~DOMINATED;
        if (gThere + drawsBetween(hand, there, here) <= g) return false;
        if (!(n.g & DOMINATED) && g + drawsBetween(hand, here, there) <= gThere && beatenCount < MOST_BEATEN)
            beaten[beatenCount++] = idx;
    }
    if (same >= 0) {
        if ((nodes_[same].g & ~DOMINATED) <= g) return false;
        index = static_cast<uint32_t>(same);
    } else {
        index = static_cast<uint32_t>(nodes_.size());
        table_[i] = (tag << 32) | (static_cast<uint64_t>(index) + 1);
        nodes_.push_back({key, 0, 0, 0});
    }
    for (int b = 0; b < beatenCount; ++b) nodes_[beaten[b]].g |= DOMINATED;
    return true;
}

void Search::growTable() {
    decltype(table_) old;
    old.swap(table_);
    ++tableBits_;
    table_.assign(static_cast<size_t>(1) << tableBits_, 0);
    const uint64_t mask = table_.size() - 1;
    for (uint64_t e : old) {
        if (!e) continue;
        uint64_t i = (e >> 32) >> (32 - tableBits_);
        while (table_[i]) i = (i + 1) & mask;
        table_[i] = e;
    }
}

void Search::releaseTable() {
    decltype(nodes_)().swap(nodes_);
    decltype(table_)().swap(table_);
    if (shared_) shared_->states.fetch_sub(published_);
    published_ = 0;
}

bool Search::isOutOfBudget(double deadline, int phase, int lowerBound) {
    if ((++expanded_ & 255) != 0) return false;
    const double t = elapsed();
    size_t stored = nodes_.size();
    if (shared_) {
        if (shared_->stop.load(std::memory_order_relaxed)) return true;
        const long long now = static_cast<long long>(nodes_.size());
        stored = static_cast<size_t>(shared_->states.fetch_add(now - published_) + now - published_);
        published_ = now;
    }
    if (t > deadline || stored >= options_.maxStates) return true;
    if (options_.onProgress && t - lastReport_ >= options_.progressInterval) {
        lastReport_ = t;
        options_.onProgress({nodes_.size(), lowerBound, t, phase});
    }
    return false;
}

// Greedy best-first search for any solution: states in order of g + 3h, each stored and
// expanded once. It finds a first solution fast, and running out of states proves the deal
// impossible (every reachable state was seen).
Search::OUTCOME Search::runFirstPass(double deadline, SolverResult& result) {
    clearTable();
    anyCost_ = draw_ == 1;
    struct Restore {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{anyCost_};
    constexpr int WEIGHT = 3;
    const auto firstPassStates =
        static_cast<size_t>(static_cast<double>(options_.maxStates) * options_.firstPassStateShare);
    std::vector<std::vector<uint32_t>> open;
    auto push = [&open](int key, uint32_t node) {
        if (open.size() <= static_cast<size_t>(key)) open.resize(key + 1);
        open[key].push_back(node);
    };
    State root = createRoot();
    if (anyCost_) root.ptr = 0;
    const int g0 = applyAutoMoves(root);
    uint32_t index;
    insert(pack(root), index);
    nodes_[index] = {nodes_[index].key, 0, static_cast<uint16_t>(g0), makeMove(KIND_ROOT, 0, 0)};
    if (heuristic(root) >= DEAD_END) return EXHAUSTED;
    push(g0 + WEIGHT * heuristic(root), index);
    std::vector<Child> children;
    State s;
    for (size_t key = 0; key < open.size(); ++key) {
        while (!open[key].empty()) {
            if (isOutOfBudget(deadline, 0, 0)) return OUT_OF_BUDGET;
            if (shared_ && nodes_.size() > firstPassStates) return SHARE_SPENT;
            const uint32_t node = open[key].back();
            open[key].pop_back();
            unpack(nodes_[node].key, s);
            const int g = nodes_[node].g;
            int remaining = 0;
            if (isTerminal(s, remaining)) {
                std::vector<uint16_t> path;
                for (uint32_t i = node; moveKind(nodes_[i].move) != KIND_ROOT; i = nodes_[i].parent)
                    path.push_back(nodes_[i].move);
                std::reverse(path.begin(), path.end());
                // Costs were not kept exactly here: the board counts the moves of the solution.
                (void)remaining;
                result.moveCount = reconstruct(path, result.moves);
                return result.moveCount >= 0 ? SOLVED : REPLAY_FAILED;
            }
            generateChildren(s, g, nodes_[node].move, children);
            for (const Child& c : children) {
                if (c.f >= NO_BOUND || !insert(c.key, index)) continue;
                nodes_[index].g = static_cast<uint16_t>(c.g);
                nodes_[index].parent = node;
                nodes_[index].move = c.move;
                const int k = c.g + WEIGHT * (c.f - c.g);
                push(std::max<int>(k, static_cast<int>(key)), index);
            }
        }
    }
    return EXHAUSTED;
}

// Partial-expansion A*: a state is expanded once per estimate among its children, storing only
// the children whose estimate is due, so children that are never needed are never stored.
// Layers are taken in order of g + h; the first finished position popped is a shortest solution.
Search::OUTCOME Search::runShortest(double deadline, int upper, SolverResult& result) {
    clearTable();
    // Layers by estimate; within a layer, the entries furthest along (largest g) come first, so
    // the search dives towards a finish instead of widening the front of the last layer.
    struct Layer {
        std::vector<std::vector<OpenEntry>> byG;
        int top = -1;
    };
    std::vector<Layer> open;
    auto push = [&open](int f, const OpenEntry& e) {
        if (open.size() <= static_cast<size_t>(f)) open.resize(f + 1);
        Layer& layer = open[f];
        if (layer.byG.size() <= e.g) layer.byG.resize(e.g + 1);
        layer.byG[e.g].push_back(e);
        layer.top = std::max<int>(layer.top, e.g);
    };
    auto pop = [&open](size_t f, OpenEntry& e) {
        Layer& layer = open[f];
        while (layer.top >= 0 && layer.byG[layer.top].empty()) --layer.top;
        if (layer.top < 0) return false;
        e = layer.byG[layer.top].back();
        layer.byG[layer.top].pop_back();
        return true;
    };
    State root = createRoot();
    const int g0 = applyAutoMoves(root);
    uint32_t index;
    const Key rootKey = pack(root);
    place(rootKey, keyHash(rootKey), g0, index);
    nodes_[index] = {nodes_[index].key, 0, static_cast<uint16_t>(g0), makeMove(KIND_ROOT, 0, 0)};
    if (heuristic(root) >= DEAD_END) return EXHAUSTED;
#ifdef KLONDIKE_TRACE
    {
        int bl = 0;
        for (const Column& c : root.cols) bl += c.blockers;
        unsigned pairs = 0;
        const int hand = getHandTerm(root.hand, root.ptr, &pairs);
        std::fprintf(stderr, "root g0 %d h %d pairs %d unpaid %x untangle %d/%d/%d blockers %d hand %d\n", g0,
                     heuristic(root), pairCount_, pairs, getUntangle(root, 0), getUntangle(root, pairs),
                     getUntangle(root, (1u << pairCount_) - 1), bl, hand);
    }
#endif
    push(g0 + heuristic(root), {index, static_cast<uint16_t>(g0), -1});

    // Entries are taken from the layer in small batches. When the other thread is free (its search
    // for any solution has ended), it works out the children of the batches handed to it while this
    // thread stores those of the ones it gave back, and expands small batches of its own whenever
    // none is back yet: each thread's share follows from who would otherwise wait for whom.
    ExpandBatch batches[ExpandPipe::DEPTH + 1];  // the other thread's in turn, and this thread's
    ExpandBatch& mine = batches[ExpandPipe::DEPTH];
    mine.local = true;
    unsigned next = 0;  // the other thread's batch to fill next
    struct Drain {
        ExpandPipe* pipe;
        ~Drain() {
            if (pipe) pipe->drain();
        }
    } drain{pipe_};
    // Stores the children of an expanded batch; true (with `outcome`) when it reached a finished position.
    OUTCOME outcome = EXHAUSTED;
    auto settle = [&](ExpandBatch& b) {
        if (b.terminal >= 0) {
            const ExpandJob& job = b.jobs[b.terminal];
            std::vector<uint16_t> path;
            for (uint32_t i = job.node; moveKind(nodes_[i].move) != KIND_ROOT; i = nodes_[i].parent)
                path.push_back(nodes_[i].move);
            std::reverse(path.begin(), path.end());
            result.moveCount = job.g + b.remaining;
            result.lowerBound = result.moveCount;
            outcome = reconstruct(path, result.moves) == result.moveCount ? SOLVED : REPLAY_FAILED;
#ifdef KLONDIKE_TRACE
            {
                std::vector<uint32_t> chain;
                for (uint32_t i = job.node;; i = nodes_[i].parent) {
                    chain.push_back(i);
                    if (moveKind(nodes_[i].move) == KIND_ROOT) break;
                }
                std::reverse(chain.begin(), chain.end());
                State t;
                for (uint32_t i : chain) {
                    unpack(nodes_[i].key, t);
                    int bl = 0;
                    for (const Column& c : t.cols) bl += c.blockers;
                    unsigned pairs = 0;
                    const int hand = getHandTerm(t.hand, t.ptr, &pairs);
                    std::fprintf(
                        stderr,
                        "path g %d h %d f %d move %d/%d/%d notHome %d blockers %d untangle %d/%d hand %d "
                        "stock %d\n",
                        nodes_[i].g, heuristic(t), nodes_[i].g + heuristic(t), moveKind(nodes_[i].move),
                        moveCard(nodes_[i].move), moveTarget(nodes_[i].move),
                        DECK_SIZE - t.found[0] - t.found[1] - t.found[2] - t.found[3], bl, getUntangle(t, 0),
                        getUntangle(t, pairs), hand, popCount(t.hand & ~((1u << t.ptr) - 1u)));
                    std::string text;
                    for (int h = 0; h < handSize_; ++h)
                        if (t.hand >> h & 1)
                            text += (h == t.ptr ? std::string("| ") : std::string()) +
                                    getCardName(getCodeOfIndex(handCards_[h])) + " ";
                    std::fprintf(stderr, "   hand %s found %d %d %d %d\n", text.c_str(), t.found[0],
                                 t.found[1], t.found[2], t.found[3]);
                }
            }
#endif
            return true;
        }
        const size_t n = b.outs.size();
        // Two steps ahead: the table slots some children on, the nodes they name half as far.
        constexpr size_t AHEAD = 32;
        for (size_t i = 0; i < n && i < AHEAD; ++i) prefetchSlot(b.outs[i].hash);
        for (size_t i = 0; i < n && i < AHEAD / 2; ++i) prefetchNode(b.outs[i].hash);
        for (size_t i = 0; i < n; ++i) {
            const ExpandOut& c = b.outs[i];
            if (i + AHEAD < n) prefetchSlot(b.outs[i + AHEAD].hash);
            if (i + AHEAD / 2 < n) prefetchNode(b.outs[i + AHEAD / 2].hash);
            if (!place(c.key, c.hash, c.g, index)) continue;
            nodes_[index].g = c.g;
            nodes_[index].parent = c.parent;
            nodes_[index].move = c.move;
            push(std::max<int>(c.f, b.layer), {index, c.g, -1});
        }
        for (size_t j = 0; j < b.jobs.size(); ++j)
            if (b.later[j] < upper)
                push(b.later[j], {b.jobs[j].node, b.jobs[j].g, static_cast<int16_t>(b.due)});
        return false;
    };
    OpenEntry e;
    bool outOfBudget = false;
    // Pushing may grow the list of layers, so the current layer is looked up afresh each time.
    auto fill = [&](ExpandBatch& b, size_t f, size_t size) {
        b.jobs.clear();
        b.layer = static_cast<int>(f);
        if (shared_) upper = std::min(upper, shared_->upper.load(std::memory_order_relaxed));
        b.upper = upper;
        const size_t stored =
            shared_
                ? static_cast<size_t>(std::max<long long>(shared_->states.load(std::memory_order_relaxed), 0))
                : nodes_.size();
        b.due = b.layer + (stored < options_.maxStates / LOOKAHEAD_SHARE ? LOOKAHEAD : 0);
        while (b.jobs.size() < size && pop(f, e)) {
            if (isOutOfBudget(deadline, 1, static_cast<int>(f))) {
                outOfBudget = true;
                return;
            }
            if (nodes_[e.node].g != e.g) continue;  // reached again more cheaply since, or made needless
            b.jobs.push_back({nodes_[e.node].key, e.node, e.g, e.lowF, nodes_[e.node].move});
        }
    };
    for (size_t f = 0;; ++f) {
        if (f >= open.size()) return EXHAUSTED;  // every line was followed to its end
        result.lowerBound = static_cast<int>(f);
        if (shared_) upper = std::min(upper, shared_->upper.load(std::memory_order_relaxed));
#ifdef KLONDIKE_TRACE
        if (open[f].top >= 0)
            std::fprintf(stderr, "layer %zu stored %zu expanded %zu t %.3f\n", f, nodes_.size(), expanded_,
                         elapsed());
#endif
        if (static_cast<int>(f) >= upper) return BOUND_REACHED;  // nothing shorter than the bound
        for (;;) {
            if (!pipe_ || !pipe_->serving.load(std::memory_order_acquire)) {
                fill(mine, f, 1);
                if (outOfBudget) return OUT_OF_BUDGET;
                if (mine.jobs.empty()) break;  // the layer is done
                expandBatch(mine);
                if (settle(mine)) return outcome;
                continue;
            }
            // The other thread is kept DEPTH batches ahead; this one stores what they gave, and
            // expands a few entries itself while the oldest is not ready.
            bool layerEmpty = false;
            while (pipe_->underWay() < ExpandPipe::DEPTH) {
                ExpandBatch& theirs = batches[next];
                fill(theirs, f, THEIR_BATCH);
                if (outOfBudget) return OUT_OF_BUDGET;
                if (theirs.jobs.empty()) {
                    layerEmpty = true;
                    break;
                }
                pipe_->submit(&theirs);
                next = (next + 1) % ExpandPipe::DEPTH;
            }
            if (ExpandBatch* done = pipe_->poll()) {
                if (settle(*done)) return outcome;
                continue;
            }
            if (!layerEmpty) {
                fill(mine, f, MY_BATCH);
                if (outOfBudget) return OUT_OF_BUDGET;
                if (!mine.jobs.empty()) {
                    expandBatch(mine);
                    if (settle(mine)) return outcome;
                    continue;
                }
            }
            if (pipe_->underWay() == 0) break;  // the layer is done
            // Nothing left to take from the layer until the batches under way are stored.
            if (settle(*pipe_->take())) return outcome;
        }
    }
}

// Works out the children of a batch of entries: those due in the batch's layer to be stored,
// and for each entry the next estimate among the others (when it is to be expanded again).
void Search::expandBatch(ExpandBatch& b) {
    b.outs.clear();
    b.later.assign(b.jobs.size(), NO_BOUND);
    b.terminal = -1;
    State s;
    for (size_t j = 0; j < b.jobs.size(); ++j) {
        const ExpandJob& e = b.jobs[j];
        unpack(e.key, s);
        int remaining = 0;
        if (e.lowF < 0 && isTerminal(s, remaining)) {
            b.terminal = static_cast<int>(j);
            b.remaining = remaining;
            return;
        }
        int nextF = NO_BOUND;
        const int due = b.due;
        generateChildren(s, e.g, e.move, children_, due, &nextF, e.lowF + 1, std::min(due, b.upper - 1));
        for (const Child& c : children_) {
            if (c.f <= e.lowF || c.f >= NO_BOUND) continue;
            if (c.f > due) {
                nextF = std::min(nextF, c.f);
                continue;
            }
            if (c.f >= b.upper) continue;
            const uint64_t hash = keyHash(c.key);
            if (b.local) prefetchSlot(hash);
            b.outs.push_back(
                {c.key, hash, e.node, static_cast<uint16_t>(c.g), static_cast<int16_t>(c.f), c.move});
        }
        b.later[j] = nextF;
    }
}

// The other thread's part once its own search is over: batches of entries to expand, until told
// to stop. It spins a little while waiting for the next batch, then sleeps.
void Search::serveExpansions(ExpandPipe& pipe) {
    pipe.serving.store(true, std::memory_order_release);
    for (unsigned done = 0;; ++done) {
        unsigned n;
        for (int spin = 0; ((n = pipe.submitted.load(std::memory_order_acquire)) & ~ExpandPipe::QUIT) == done;
             ++spin) {
            if (n & ExpandPipe::QUIT) return;
            if (spin < 64) continue;
            if (spin < 256)
                std::this_thread::yield();
            else
                pipe.submitted.wait(n, std::memory_order_acquire);
        }
        expandBatch(*pipe.slots[done % ExpandPipe::DEPTH]);
        pipe.finished.store(done + 1, std::memory_order_release);
    }
}

// Turns search moves into game moves by replaying them on the game's own board: draws and
// recycles are added where a hand card is reached, and the safe moves after each move are
// played out in the same way the search applied them.
int Search::reconstruct(const std::vector<uint16_t>& path, std::vector<GameMove>& out) const {
    Board board;
    board.setUpPosition(position_);
    out.clear();
    auto play = [&](const GameMove& m) {
        out.push_back(m);
        return board.applyMove(m);
    };
    auto foundationFor = [&](int code) -> int {
        for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f) {
            const auto& p = board.getPile(f);
            if (!p.empty() && getSuit(p.back().code) == getSuit(code)) return f;
        }
        for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f)
            if (board.getPile(f).empty()) return f;
        return PILE_NONE;
    };
    auto destinationFor = [&](int code, int target) -> int {
        if (target == TARGET_HOME) return foundationFor(code);
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) {
            const auto& pile = board.getPile(p);
            if (target == TARGET_EMPTY ? pile.empty()
                                       : (!pile.empty() && getIndex(pile.back().code) == target))
                return p;
        }
        return PILE_NONE;
    };
    auto foundationRanks = [&](uint8_t found[4]) {
        std::memset(found, 0, 4);
        for (int f = PILE_FIRST_FOUNDATION; f <= PILE_LAST_FOUNDATION; ++f) {
            const auto& p = board.getPile(f);
            if (!p.empty()) found[getSuit(p.back().code)] = static_cast<uint8_t>(getRank(p.back().code));
        }
    };
    auto homeIfFits = [&](int pileId, bool safeOnly) {
        const auto& pile = board.getPile(pileId);
        if (pile.empty()) return false;
        uint8_t found[4];
        foundationRanks(found);
        const int code = pile.back().code;
        if (found[getSuit(code)] + 1 != getRank(code)) return false;
        if (safeOnly && !isSafeHome(found, getSuit(code), getRank(code))) return false;
        return play({pileId, foundationFor(code), 1, false});
    };
    int broughtBack = -1;  // a card just brought back from its foundation, which stays
    // Looking for any solution, a card due and free that lies on a face-up card goes home too.
    auto columnHome = [&](int pileId) {
        const auto& pile = board.getPile(pileId);
        if (anyCost_ && pile.size() >= 2 && pile[pile.size() - 2].faceUp && pile.back().code != broughtBack) {
            uint8_t found[4];
            foundationRanks(found);
            if (isDueAndFree(found, getIndex(pile.back().code)))
                return play({pileId, foundationFor(pile.back().code), 1, false});
        }
        return homeIfFits(pileId, true);
    };
    auto drawTo = [&](int code) {
        bool ok = true;
        for (int guard = 0; ok && guard < 2 * STOCK_CARDS + 2; ++guard) {
            const auto& waste = board.getPile(PILE_WASTE);
            if (!waste.empty() && waste.back().code == code) break;
            ok = board.getPile(PILE_STOCK).empty() ? play({PILE_WASTE, PILE_STOCK, 1, false})
                                                   : play({PILE_STOCK, PILE_WASTE, 1, false});
        }
        return ok;
    };
    auto autoMoves = [&]() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN; ++p) changed = columnHome(p) || changed;
            if (draw_ == 1 && !anyCost_) changed = homeIfFits(PILE_WASTE, true) || changed;
            if (anyCost_) {
                // The first pass sends every safe hand card home, and every one due and free, wherever it
                // lies in the hand.
                uint8_t found[4];
                foundationRanks(found);
                std::vector<int> hand;
                for (const PileCard& c : board.getPile(PILE_WASTE)) hand.push_back(c.code);
                for (const PileCard& c : board.getPile(PILE_STOCK)) hand.push_back(c.code);
                for (int code : hand) {
                    if (!isDueAndFree(found, getIndex(code))) continue;
                    if (drawTo(code) && homeIfFits(PILE_WASTE, false)) changed = true;
                    break;
                }
            }
        }
    };
    auto findCard = [&](int code, int first, int last, int& count) {
        for (int p = first; p <= last; ++p) {
            const auto& pile = board.getPile(p);
            for (size_t i = 0; i < pile.size(); ++i)
                if (pile[i].code == code) {
                    count = static_cast<int>(pile.size() - i);
                    return p;
                }
        }
        return static_cast<int>(PILE_NONE);
    };

    bool ok = true;
    autoMoves();
    for (uint16_t m : path) {
        const int code = getCodeOfIndex(moveCard(m));
        const int target = moveTarget(m);
        int count = 1;
        switch (moveKind(m)) {
            case KIND_HOME:
            case KIND_RUN: {
                const int from = findCard(code, PILE_FIRST_COLUMN, PILE_LAST_COLUMN, count);
                ok = play({from, destinationFor(code, target), count, false});
                break;
            }
            case KIND_HAND: {
                ok = drawTo(code) && play({PILE_WASTE, destinationFor(code, target), 1, false});
                break;
            }
            case KIND_DOWN: {
                const int from = findCard(code, PILE_FIRST_FOUNDATION, PILE_LAST_FOUNDATION, count);
                ok = play({from, destinationFor(code, target), 1, false});
                break;
            }
            default:
                ok = false;
        }
        if (!ok) break;
        broughtBack = moveKind(m) == KIND_DOWN ? code : -1;
        autoMoves();
    }
    // The finish: draw out the stock, then keep playing the lowest card home.
    while (ok && !board.getPile(PILE_STOCK).empty()) ok = play({PILE_STOCK, PILE_WASTE, 1, false});
    while (ok && !board.isWon()) {
        bool moved = false;
        for (int p = PILE_FIRST_COLUMN; p <= PILE_LAST_COLUMN + 1 && !moved; ++p)
            moved = homeIfFits(p > PILE_LAST_COLUMN ? PILE_WASTE : p, false);
        ok = moved;
    }
    return ok && board.isWon() ? board.getMoveCount() : -1;
}

SolverResult Search::run() {
    start_ = std::chrono::steady_clock::now();
    SolverResult result;
    result.error = position_.validate();
    if (!result.error.empty()) {
        result.status = SOLVE_STATUS::INVALID;
        return result;
    }
    setUp();
    auto finish = [&](SOLVE_STATUS status) {
        result.status = status;
        if (status == SOLVE_STATUS::INVALID)
            result.error = "internal error: a solution did not replay on the board";
        if (status != SOLVE_STATUS::MINIMAL && status != SOLVE_STATUS::FOUND) {
            result.moveCount = -1;
            result.moves.clear();
        }
        if (status == SOLVE_STATUS::MINIMAL) result.lowerBound = result.moveCount;
        if (status == SOLVE_STATUS::IMPOSSIBLE) result.lowerBound = 0;
        result.statesStored = nodes_.size() + extraStates_;
        result.statesExpanded = expanded_ + extraExpanded_;
        result.seconds = elapsed();
        return result;
    };
    // Takes the known solution when the shortest search could not beat it.
    auto finishWithKnown = [&](const SolverResult& known, SOLVE_STATUS status) {
        if (known.moveCount < 0) return finish(SOLVE_STATUS::UNDECIDED);
        result.moveCount = known.moveCount;
        result.moves = known.moves;
        return finish(status);
    };

    int upper = NO_BOUND;
    SolverResult known;
    OUTCOME shortest;
    if (options_.upperBound > 0) {
        upper = options_.upperBound + 1;  // look for solutions up to the given length
        shortest = runShortest(options_.timeLimit, upper, result);
    } else if (options_.threads >= 2) {
        shortest = runSideBySide(upper, known, result);
    } else {
        const OUTCOME first = runFirstPass(options_.timeLimit * options_.firstPassShare, known);
#ifdef KLONDIKE_TRACE
        std::fprintf(stderr, "first pass %d len %d t %.3f stored %zu\n", static_cast<int>(first),
                     known.moveCount, elapsed(), nodes_.size());
#endif
        switch (first) {
            case EXHAUSTED:
                return finish(SOLVE_STATUS::IMPOSSIBLE);
            case REPLAY_FAILED:
                return finish(SOLVE_STATUS::INVALID);
            case SOLVED:
                upper = known.moveCount;
                break;
            default:
                break;
        }
        shortest = runShortest(options_.timeLimit, upper, result);
    }
    switch (shortest) {
        case SOLVED:
            return finish(SOLVE_STATUS::MINIMAL);
        case REPLAY_FAILED:
            return finish(SOLVE_STATUS::INVALID);
        case BOUND_REACHED:
            return finishWithKnown(known, SOLVE_STATUS::MINIMAL);
        case EXHAUSTED:
            if (upper == NO_BOUND) return finish(SOLVE_STATUS::IMPOSSIBLE);
            return finishWithKnown(known, SOLVE_STATUS::MINIMAL);
        default:
            return finishWithKnown(known, SOLVE_STATUS::FOUND);
    }
}

// Both searches at once: the one for any solution on a second thread, the shortest on this one,
// bounded by the first solution as soon as there is one. When the search for any solution runs
// out of positions the deal is impossible, reported as EXHAUSTED with `upper` left unbounded.
Search::OUTCOME Search::runSideBySide(int& upper, SolverResult& known, SolverResult& result) {
    SharedSearch shared;
    Search helper(position_, options_);
    helper.options_.onProgress = nullptr;  // progress comes from this thread only
    helper.start_ = start_;
    helper.shared_ = &shared;
    shared_ = &shared;
    ExpandPipe pipe;
    pipe_ = &pipe;
    OUTCOME first = OUT_OF_BUDGET;
    std::thread side([&]() {
        helper.setUp();
        first = helper.runFirstPass(options_.timeLimit, known);
#ifdef KLONDIKE_TRACE
        std::fprintf(stderr, "first pass %d len %d t %.3f stored %zu\n", static_cast<int>(first),
                     known.moveCount, helper.elapsed(), helper.nodes_.size());
#endif
        helper.extraStates_ = helper.nodes_.size();
        helper.releaseTable();
        if (first == SOLVED || first == SHARE_SPENT) {
            if (first == SOLVED) shared.upper.store(known.moveCount);
            // The shortest search goes on: this thread now works out children for it (also when the
            // search for any solution has used its share of the states: most deals it has not solved by
            // then hold it in a part without any, and the shortest search is the better use of both).
            helper.serveExpansions(pipe);
        } else if (first == EXHAUSTED || first == REPLAY_FAILED) {
            shared.stop.store(true);
        }
    });
    OUTCOME shortest = runShortest(options_.timeLimit, NO_BOUND, result);
    shared.stop.store(true);
    pipe.quit();
    side.join();
    shared_ = nullptr;
    pipe_ = nullptr;
    extraStates_ = helper.extraStates_;
    extraExpanded_ = helper.expanded_;
    upper = NO_BOUND;
    if (first == EXHAUSTED || first == REPLAY_FAILED) return first;
    if (first == SOLVED) upper = known.moveCount;
    // Stopped by the budget or the bound: nothing shorter than the known solution was missed.
    if (shortest == EXHAUSTED && upper != NO_BOUND) return BOUND_REACHED;
    return shortest;
}

}  // namespace

SolverResult solvePosition(const Position& position, const SolverOptions& options) {
    Search search(position, options);
    return search.run();
}

SolverResult solveDeal(const Deal& deal, int drawCount, const SolverOptions& options) {
    if (!isValidDeal(deal)) {
        SolverResult r;
        r.status = SOLVE_STATUS::INVALID;
        r.error = "the deal must hold each of the 52 card codes once";
        return r;
    }
    return solvePosition(Position::createFromDeal(deal, drawCount), options);
}

const char* getStatusName(SOLVE_STATUS status) {
    switch (status) {
        case SOLVE_STATUS::MINIMAL:
            return "minimal";
        case SOLVE_STATUS::FOUND:
            return "found";
        case SOLVE_STATUS::IMPOSSIBLE:
            return "impossible";
        case SOLVE_STATUS::UNDECIDED:
            return "undecided";
        case SOLVE_STATUS::INVALID:
            return "invalid";
    }
    return "?";
}

}  // namespace klondike
