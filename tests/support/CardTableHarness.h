/// Test fixture of the card table: the headless application with the null renderer, null recorded audio,
/// a fixed wall clock and the game's managers, a hand-made level file, the play scene, hand-made
/// layouts of the cards, and taps on cards and the stock in design coordinates.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CardsLayer.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessApp.h"

class GamePlayScene;
class MapLayer;
class UILayer;

namespace zvtest {

/// One card of a hand-made layout: its code and whether it shows its face.
struct Placed {
    int code;
    bool faceUp = true;
};

/// A hand-made layout: pile identifier to its cards, bottom first.
using Layout = std::map<int, std::vector<Placed>>;

/// How the levels of a hand-made level file are numbered and rated.
struct LevelFileOptions {
    /// Optimal moves of every level not named in `optimalByLevel`.
    int optimalMoves = 80;
    /// Optimal moves of single levels (number -> moves).
    std::map<int, int> optimalByLevel;
    /// A level's gid is this plus its number.
    int gidBase = 9000;
    /// Revision of every level.
    int rev = 1;
};

/// How the play scene starts running.
struct PlaySceneOptions {
    /// The wall clock follows the simulated frames, so the game's millisecond rules run on game time.
    bool gameTimeClock = false;
    /// Simulated seconds after the scene has been put on the stage.
    float startSeconds = 1.f / 60;
};

/// One move of a written solution: "from-to" with pile numbers, "from-toxN" for N cards of a column,
/// "3-2" a draw, "2-3" a recycle, "auto" the automatic completion.
struct SolutionStep {
    int from = 0, to = 0, count = 1;
    bool automatic = false;
};

/// Parses a solution's text into its moves; false at a token that is no move.
bool parseSolution(const std::string& text, std::vector<SolutionStep>& steps);

/// A level of the shipped pack with the solution shipped beside it.
struct ShippedLevel {
    std::vector<int> deal;
    int optimalMoves = 0;
    std::string solution;
};

/// Reads level `number` of res/level/level1.json and its solution from assets/levels; false when the
/// pack or the solutions file lacks it.
bool readShippedLevel(int number, ShippedLevel& level);

/// What a replay did by hand: moves recorded, and how many of them the move counter should see.
struct Replayed {
    size_t recorded = 0;
    int counted = 0;
};

/// Water needs of the four deserts of one world.
using DesertWater = std::array<int, 4>;

/// The first `water.size()` shipped worlds, each with its own four water needs, as a catalogue.
std::string shippedWorldsJson(const std::vector<DesertWater>& water);

/// Base fixture of the card-table tests. SetUp leaves the managers ready, one small world of water
/// 40/50/60/70 in the catalogue and no level file; a test writes its levels and builds the play scene.
class CardTableHarness : public HeadlessTest {
public:
    /// The 52 codes of the four suits in rank order, dealt as they come.
    static std::vector<int> orderedDeck();
    /// A deal won by taps and draws: the columns hold low cards in the order the foundations want them,
    /// and the stock, drawn one by one, brings the rest in order.
    static std::vector<int> tapDeal();
    /// The columns of tapDeal with a stock whose ranks never rise from top to bottom: won by taps and
    /// the automatic completion.
    static std::vector<int> autoDeal();

protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the downloaded level file with these levels (number -> codes).
    void writeLevels(const std::map<int, std::vector<int>>& levels,
                     const LevelFileOptions& options = {}) const;
    /// Writes the downloaded level file with one deal under every number given.
    void writeLevels(const std::vector<int>& numbers, const std::vector<int>& deal,
                     const LevelFileOptions& options = {}) const;

    /// A fresh play scene, not yet running; a test may swap its layers before it runs it.
    static engine::RefPtr<GamePlayScene> createPlayScene();
    /// Puts the scene on the stage and lets it start; the card table and, where present, the map are
    /// then at hand.
    void runPlayScene(GamePlayScene* scene, const PlaySceneOptions& options = {});
    /// Builds the play scene and runs it.
    void buildPlayScene(const PlaySceneOptions& options = {});
    /// The real HUD layer of the running scene, or null.
    UILayer* findHudLayer() const;

    /// Fixes the scoring rule the next game starts under.
    static void setScoringRule(int rule);
    /// Fixes how many cards a draw turns over.
    static void setDrawCount(int count);
    /// Deals a level, lets `seconds` pass, expects the table stable and forgets the sounds so far.
    void dealLevel(int level, float seconds);
    /// How a hand-made layout fills the waste.
    enum class WasteFill {
        /// All its cards arrive as one move.
        AtOnce,
        /// Each card arrives as a move of its own.
        CardByCard,
    };
    /// Clears every pile and lays the given cards out (bottom first), then enters the stable state.
    /// Cards not listed are hidden.
    void layOut(const Layout& piles, WasteFill waste = WasteFill::AtOnce);

    /// The running card table.
    CardsLayer* table() const { return table_; }
    /// A pile of the table by its identifier.
    Pile* pile(int id) const { return table_->getPile(id); }
    /// A card of the table by its code.
    Card* card(int code) const { return table_->getCard(code); }
    /// The table's game state (FSM_STATE_...).
    int state() const { return table_->getFSM()->getCurrentState(); }
    /// Codes of a pile bottom to top.
    std::vector<int> codes(int pileId) const;
    /// World position of a node's anchor point.
    static engine::Vec2 worldPos(const engine::Node* node);
    /// A point on the visible part of a card: its centre for a top card, its uncovered strip otherwise.
    engine::Vec2 touchPoint(const Card* c) const;
    /// Taps a card and lets the move play out.
    void tapCard(int code);
    /// Taps the stock's top card (a draw) or, with an empty stock, the recycle mark, and lets it play out.
    void tapStock();

    /// Steps frames until no card moves or turns any more (at most `seconds`).
    void settleCards(float seconds = 1.0f);
    /// Answers the windows a move may bring up, as a player who wants to go on would: yes to the
    /// auto-complete offer, resume on the no-useful-moves notice. True when a window was answered.
    bool answerOffers();
    /// Plays a solution the way a player would, by drags of the named cards and taps on the stock,
    /// accepting the completion offer when it comes, then waits for the end of the game. A move that
    /// does not happen is a test failure and ends the replay.
    Replayed playSolution(const std::vector<SolutionStep>& steps);

    /// Nodes of a kind that are now children of the running scene (windows also while they slide out).
    template <class T>
    std::vector<T*> childrenOf() const {
        std::vector<T*> found;
        for (const auto& child : scene()->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
        return found;
    }
    /// True when the node is a child of the running scene.
    bool inScene(const engine::Node* node) const;

    /// Files started through the audio engine since the last clear, with their volumes.
    static std::vector<std::pair<std::string, float>> getSounds();
    /// How often a file started playing since the last clear.
    static size_t playsOf(const std::string& file);
    /// Forgets the sounds played so far.
    static void clearSounds();

    /// The card table of the running play scene.
    CardsLayer* table_ = nullptr;
    /// The map of the running play scene, or null when a test took it away.
    MapLayer* map_ = nullptr;
    /// The null renderer the Director draws with.
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace zvtest
