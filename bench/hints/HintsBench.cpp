// The dead-end test that runs after every real move (`CardsLayer::checkNoUsefulMoves`), timed on
// 1,000 positions of real games on the null renderer.
//
// Positions come from replays of the shipped solutions (assets/levels/level1_solutions.json, or the
// file given with --solutions FILE): an object of "levelN" entries, each with the deal's "gid" and a
// "solution" string of moves in pile numbers ("3-2" a draw, "2-3" a recycle, "9-12", "10-6x3" for
// three cards of a column). The deals are the ones the game reads (res/level/level1.json), and each
// solution must name the same gid as the level it is replayed on. The 1,000 positions are spread
// evenly over the concatenation of every replay, each taken after its move has settled; every move is
// checked to be legal before it is made. With --random the positions come from seeded random games
// instead: random deals, each played for 25 moves, half of them the first suggestion and half a random
// legal move. Every position is timed 15 times and its median kept; the program prints the median and
// the 99th percentile over all positions, their ratios to the targets (20 us and 100 us), and the heap
// allocations of one call.
#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/AllocationCounter.h"
#include "CardsLayer.h"
#include "CustomShadersManager.h"
#include "GameConfigManager.h"
#include "GamePlayScene.h"
#include "HintManager.h"
#include "LevelManager.h"
#include "SecureMapStorageUtils.h"
#include "WorldManager.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/util/WallClock.h"

namespace {

constexpr size_t kPositions = 1000;
constexpr int kMovesPerGame = 25;
constexpr int kRepeats = 15;
constexpr int kSettleFrames = 42;
constexpr float kFrame = 1.f / 60;
constexpr double kMedianTargetUs = 20;
constexpr double kP99TargetUs = 100;

struct SolutionMove {
    int from = 0, to = 0, count = 1;
};

struct Solution {
    int level = 0;
    int gid = 0;
    std::vector<SolutionMove> moves;
};

/// One move: "from-to" or "from-toxN", pile numbers and N in decimal, nothing else.
bool parseMove(const std::string& token, SolutionMove& m) {
    size_t at = 0;
    auto number = [&](int& value) {
        const size_t start = at;
        value = 0;
        while (at < token.size() && at - start < 3 && token[at] >= '0' && token[at] <= '9')
            value = value * 10 + (token[at++] - '0');
        return at > start;
    };
    auto expect = [&](char c) { return at < token.size() && token[at++] == c; };
    if (!number(m.from) || !expect('-') || !number(m.to)) return false;
    m.count = 1;
    if (at < token.size() && (!expect('x') || !number(m.count) || m.count < 1)) return false;
    return at == token.size();
}

/// Reads the solutions file: {"levelN": {"gid": G, "solution": "from-to from-toxN ...", ...}, ...},
/// sorted by level. False, with the reason on stderr, when the file or one of its entries is unreadable.
bool readSolutions(const std::string& path, std::vector<Solution>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        std::fprintf(stderr, "%s is not a JSON object\n", path.c_str());
        return false;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const std::string name = it->name.GetString();
        const auto& entry = it->value;
        Solution s;
        char tail = 0;
        if (std::sscanf(name.c_str(), "level%d%c", &s.level, &tail) != 1 || s.level <= 0 ||
            !entry.IsObject() || !entry.HasMember("gid") || !entry["gid"].IsInt() ||
            !entry.HasMember("solution") || !entry["solution"].IsString()) {
            std::fprintf(stderr, "unreadable entry '%s'\n", name.c_str());
            return false;
        }
        s.gid = entry["gid"].GetInt();
        std::istringstream words(entry["solution"].GetString());
        std::string token;
        while (words >> token) {
            SolutionMove m;
            if (!parseMove(token, m)) {
                std::fprintf(stderr, "unreadable move '%s' for %s\n", token.c_str(), name.c_str());
                return false;
            }
            s.moves.push_back(m);
        }
        out.push_back(std::move(s));
    }
    std::sort(out.begin(), out.end(), [](const Solution& x, const Solution& y) { return x.level < y.level; });
    return true;
}

/// The play scene headless with a card table.
class Table {
public:
    explicit Table(bool writeRandomDeals) {
        using namespace engine;
        dir_ = std::filesystem::temp_directory_path() / ("zv-bench-hints-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "level");
        if (writeRandomDeals) writeLevels();
        auto* fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
        fu->setSearchPaths({"res"});
        fu->setWritablePath(dir_.string() + "/");
        SettingsStore::reload();
        SecureMapStorageUtils::destroyInstance();
        // The world catalogue the map is built from, as the start-up chain loads it.
        WorldManager::getInstance()->initialize();
        auto* d = Director::getInstance();
        d->reset();
        d->setFrameSize(Size(720, 1280));
        d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        renderer_ = Renderer::createNull();
        d->attachRenderer(renderer_.get());
        AudioEngine::useNullBackend();
        GameConfigManager::getInstance()->initialize();
        CustomShadersManager::getInstance()->initialize();
        LevelManager::getInstance()->initialize();
        auto scene = GamePlayScene::create();
        if (!scene) fail("the play scene could not be built");
        d->runWithScene(scene.get());
        table_ = CardsLayer::getRunningCardTable();
        if (!table_) fail("the play scene has no card table");
    }
    ~Table() {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->detachRenderer(renderer_.get());
        SecureMapStorageUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static constexpr int kRandomLevels = 400;

    bool start(int level) {
        table_->startGame(level);
        frames(150);
        return isStable();
    }
    bool isStable() const {
        return table_->getFSM()->getCurrentState() == FSM_STATE_STABLE && !table_->getAutoComplete();
    }
    /// Whether the move is one the rules allow on the current position: a draw from a stock that
    /// holds cards, a recycle of the waste onto an empty stock, or face-up cards from the top of a pile
    /// onto a pile that takes them.
    bool isLegal(const SolutionMove& m) const {
        Pile* source = table_->getPile(m.from);
        Pile* target = table_->getPile(m.to);
        if (!source || !target || m.from == m.to) return false;
        if (m.from == PILE_ID_STOCK) return m.to == PILE_ID_WASTE && !source->isEmpty();
        if (m.to == PILE_ID_STOCK) return m.from == PILE_ID_WASTE && !source->isEmpty() && target->isEmpty();
        const int n = static_cast<int>(source->getCardsCount());
        if (m.count < 1 || m.count > n || (m.count > 1 && Pile::PileID2PileType(m.from) != PILE_TYPE_TABLEAU))
            return false;
        const CardVector cards = source->getSubCards(n - m.count, m.count);
        for (const auto& card : cards)
            if (!card->isFaceUp()) return false;
        return target->couldAddCards(cards);
    }
    /// A move as a player's gesture makes it: the table is in the moving state while it happens.
    bool move(int from, int count, int to, int settleFrames = kSettleFrames) {
        Pile* source = table_->getPile(from);
        if (!source || source->isEmpty()) return false;
        auto* fsm = table_->getFSM();
        fsm->changeState(FSM_STATE_MOVE_CARDS);
        if (from == PILE_ID_WASTE && to == PILE_ID_STOCK) {
            table_->restoreWasteCards();
        } else {
            const int n = static_cast<int>(source->getCardsCount());
            if (from == PILE_ID_STOCK) count = std::min(table_->getDrawCount(), n);
            CardVector cards = source->getSubCards(std::max(0, n - count), count);
            if (from == PILE_ID_STOCK) std::reverse(cards.begin(), cards.end());
            auto* controller = table_->getCardsController();
            controller->onPrepareMoveCards(cards, from);
            controller->onUpdateDstPile(cards, to);
            controller->onDidMoveCards(false);
        }
        fsm->changeState(FSM_STATE_STABLE);
        frames(settleFrames);
        return isStable();
    }
    /// Every legal move of the position: {from, count, to}.
    std::vector<SolutionMove> getLegalMoves() const {
        std::vector<SolutionMove> moves;
        auto tryTargets = [&](const CardVector& cards, int from, bool toFoundations) {
            for (int to : kDropPileOrder) {
                if (to == from || (!toFoundations && to >= PILE_ID_FOUNDATION_1)) continue;
                if (table_->getPile(to)->couldAddCards(cards))
                    moves.push_back({from, to, static_cast<int>(cards.size())});
            }
        };
        for (int from = PILE_ID_TABLEAU_1; from <= PILE_ID_TABLEAU_7; ++from) {
            const CardVector& cards = table_->getPile(from)->getCards();
            for (size_t k = 0; k < cards.size(); ++k)
                if (cards[k]->isFaceUp())
                    tryTargets(CardVector(cards.begin() + static_cast<long>(k), cards.end()), from, true);
        }
        for (int from : {static_cast<int>(PILE_ID_WASTE), 11, 12, 13, 14}) {
            Pile* pile = table_->getPile(from);
            if (!pile->isEmpty())
                tryTargets({engine::RefPtr<Card>(pile->getTopCard())}, from, from == PILE_ID_WASTE);
        }
        if (!table_->getPile(PILE_ID_STOCK)->isEmpty())
            moves.push_back({PILE_ID_STOCK, PILE_ID_WASTE, 1});
        else if (!table_->getPile(PILE_ID_WASTE)->isEmpty())
            moves.push_back({PILE_ID_WASTE, PILE_ID_STOCK, 0});
        return moves;
    }
    /// The median of timed dead-end tests on the current position, in microseconds; the hint history
    /// is put back as the game's own test after the move left it.
    double timeCheck(uint64_t& allocations) {
        bool stuck = false;
        using Clock = std::chrono::steady_clock;
        MoveVector& history = table_->getHintHistory();
        const size_t kept = history.size();
        double samples[kRepeats];
        for (double& sample : samples) {
            const uint64_t before = g_allocations.load();
            const auto start = Clock::now();
            const bool answer = table_->checkNoUsefulMoves();
            stuck = stuck || answer;
            sample = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            allocations = g_allocations.load() - before;
            history.resize(kept);
        }
        std::sort(std::begin(samples), std::end(samples));
        // The game's own test after the move has already answered for this position.
        if (stuck) std::fprintf(stderr, "a repeated dead-end test answered true\n");
        return samples[kRepeats / 2];
    }
    CardsLayer* table() const { return table_; }

    void frames(int n) {
        auto* null = dynamic_cast<engine::NullRenderBackend*>(renderer_->getBackend());
        for (int i = 0; i < n; ++i) {
            engine::WallClock::advanceMilliseconds(17);
            engine::Director::getInstance()->mainLoop(kFrame);
            // The null device keeps every draw for tests; a game frame keeps none.
            if (null) null->resetRecords();
        }
    }

private:
    [[noreturn]] void fail(const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::exit(1);
    }
    void writeLevels() {
        std::mt19937 random(20240611);
        std::vector<int> deck;
        for (int i = 0; i < 52; ++i) deck.push_back((i / 13) * 100 + i % 13 + 1);
        std::ofstream out(dir_ / "level" / "level1.json");
        out << "{\"levelConfigs\":{";
        for (int level = 1; level <= kRandomLevels; ++level) {
            std::shuffle(deck.begin(), deck.end(), random);
            out << (level > 1 ? "," : "") << "\"level" << level << "\":{\"gid\":" << level
                << ",\"rev\":1,\"optimalMoves\":100,\"stars\":[1.2,1.5],\"cards\":[";
            for (int i = 0; i < 52; ++i)
                out << (i ? "," : "") << "\"" << deck[static_cast<size_t>(i)] << "\"";
            out << "]}";
        }
        out << "}}";
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Renderer> renderer_;
    CardsLayer* table_ = nullptr;
};

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

}  // namespace

int main(int argc, char** argv) {
    std::string solutionsPath = std::string(ZV_SOURCE_ROOT) + "/assets/levels/level1_solutions.json";
    bool randomGames = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--solutions") == 0 && i + 1 < argc) {
            solutionsPath = argv[++i];
        } else if (std::strcmp(argv[i], "--random") == 0) {
            randomGames = true;
        } else {
            std::fprintf(stderr, "usage: %s [--solutions FILE | --random]\n", argv[0]);
            return 2;
        }
    }
    std::vector<Solution> solutions;
    if (!randomGames && !readSolutions(solutionsPath, solutions)) {
        std::fprintf(stderr, "cannot read the solutions in %s\n", solutionsPath.c_str());
        return 1;
    }
    const bool replay = !randomGames;

    engine::WallClock::setMilliseconds(1'700'000'000'000);
    GameConfigManager::getInstance()->setItem("game_config_draw_cards_cnt", "1");
    Table t(!replay);
    std::vector<double> times;
    times.reserve(kPositions);
    uint64_t allocations = 0, allocationTotal = 0;
    size_t games = 0, deadEnds = 0, failures = 0;
    auto record = [&] {
        uint64_t allocs = 0;
        times.push_back(t.timeCheck(allocs));
        allocationTotal += allocs;
        allocations = std::max(allocations, allocs);
    };

    if (replay) {
        // A replay's positions are the ones after each of its moves but the last, which wins the game.
        // The k-th of the 1,000 positions is number (2k + 1) * total / 2000 of all replays' positions laid
        // end to end (counting from 0), so the positions spread over every part of every game.
        auto positionsOf = [](const Solution& s) { return s.moves.empty() ? size_t{0} : s.moves.size() - 1; };
        size_t total = 0;
        for (const Solution& s : solutions) total += positionsOf(s);
        // A short file gives each of its positions once.
        const size_t wanted = std::min(kPositions, total);
        auto target = [&](size_t k) { return (2 * k + 1) * total / (2 * wanted); };
        size_t k = 0, base = 0;
        for (const Solution& s : solutions) {
            const size_t end = base + positionsOf(s);
            if (k < wanted && target(k) < end) {
                bool ok = t.start(s.level);
                if (!ok) {
                    std::fprintf(stderr, "level %d: the deal did not settle\n", s.level);
                } else if (t.table()->getCurrentLevelConfig().gid != s.gid) {
                    std::fprintf(stderr, "level %d: the solution is for deal %d, the level holds deal %d\n",
                                 s.level, s.gid, t.table()->getCurrentLevelConfig().gid);
                    ok = false;
                } else {
                    ++games;
                }
                for (size_t i = 0; ok && base + i < end && k < wanted && target(k) < end; ++i) {
                    const SolutionMove& m = s.moves[i];
                    if (!t.isLegal(m)) {
                        std::fprintf(stderr, "level %d: move %zu (%d-%dx%d) is not legal here\n", s.level,
                                     i + 1, m.from, m.to, m.count);
                        ok = false;
                        break;
                    }
                    if (!t.move(m.from, m.count, m.to)) {
                        std::fprintf(stderr, "level %d: the table did not settle after move %zu\n", s.level,
                                     i + 1);
                        ok = false;
                        break;
                    }
                    if (target(k) == base + i) {
                        record();
                        ++k;
                    }
                }
                if (!ok) {
                    ++failures;
                    while (k < wanted && target(k) < end) ++k;
                }
                deadEnds += HintManager::isNoUsefulMovesReported(*t.table()) ? 1 : 0;
            }
            base = end;
        }
    } else {
        std::mt19937 random(7);
        for (int level = 1; level <= Table::kRandomLevels && times.size() < kPositions; ++level) {
            if (!t.start(level)) continue;
            ++games;
            for (int i = 0; i < kMovesPerGame && times.size() < kPositions; ++i) {
                SolutionMove next;
                bool isCycle = false;
                const HintSteps steps = t.table()->getHintSteps(isCycle, false);
                const std::vector<SolutionMove> legal = t.getLegalMoves();
                if (!steps.empty() && (random() & 1)) {
                    const HintMove& hinted = steps.front().moves[0];
                    next = {hinted.fromPile, hinted.toPile, std::max(1, hinted.count)};
                } else if (!legal.empty()) {
                    next = legal[random() % legal.size()];
                } else {
                    break;
                }
                if (!t.move(next.from, next.count, next.to)) break;
                record();
            }
            deadEnds += HintManager::isNoUsefulMovesReported(*t.table()) ? 1 : 0;
        }
    }

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double med = percentile(sorted, 0.5), p99 = percentile(sorted, 0.99);
    std::printf("checkNoUsefulMoves on %zu positions from %zu %s\n", sorted.size(), games,
                replay ? "replayed solutions" : "seeded random games (25 moves each)");
    std::printf("  median %.2f us (%.2f of the 20 us target)\n", med, med / kMedianTargetUs);
    std::printf("  99th percentile %.2f us (%.2f of the 100 us target)\n", p99, p99 / kP99TargetUs);
    std::printf(
        "  max %.2f us; heap allocations per call: at most %llu, mean %.2f\n",
        sorted.empty() ? 0 : sorted.back(), static_cast<unsigned long long>(allocations),
        sorted.empty() ? 0 : static_cast<double>(allocationTotal) / static_cast<double>(sorted.size()));
    if (replay) {
        std::printf("  winning lines on which the dead-end notice came up: %zu\n", deadEnds);
        if (failures) std::printf("  replays that failed: %zu\n", failures);
    } else {
        std::printf("  games that reached a dead end: %zu\n", deadEnds);
    }
    return sorted.size() >= kPositions && failures == 0 ? 0 : 1;
}
