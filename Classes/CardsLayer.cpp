/*
 * Runs the card table on a layer that is built once and reused from game to game. It owns the
 * state machine, the move controller, the piles and one node per card code. A game goes from
 * startGame, which resets the flags and fixes the rules, to prepareCards, which fills the deal
 * pile, and dealCards, which sends the cards on through the controller's steps. The deal and the
 * automatic collection run as actions on the layer, so stopping its actions cancels them.
 * HintManager searches for hints and this layer shows them; between games the layer is hidden.
 */
#include "CardsLayer.h"

#include <algorithm>
#include <cstdlib>

#include "AudioCues.h"
#include "AudioManager.h"
#include "AutoCompleteWindow.h"
#include "BGLayer.h"
#include "ExitWindow.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "HintLayer.h"
#include "HintManager.h"
#include "LocaleManager.h"
#include "NoUsefulMovesWindow.h"
#include "ParticleManager.h"
#include "StringUtils.h"
#include "TutorialManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kCardSheet = "res/card/cards.plist";
constexpr const char* kCardTexture = "res/card/cards.png";
/// How long the table stays hidden before the card sheet leaves the device (its cards have faded out).
constexpr float kSheetReleaseDelay = 1.0f;
constexpr const char* kSheetReleaseKey = "release_card_sheet";
constexpr int kParticleCapacity = 500;
// One below the 1000 that CardsController adds to moving cards, so even a card raised from z-order
// 0 draws over the bursts.
constexpr int kParticleZOrder = 999;
constexpr float kDealStep = 0.02f;
constexpr float kCollectStep = 0.1f;

const engine::Size kCard(98, 136);

// Whether a window of that kind is on the running scene and not on its way out.
template <class W>
bool isWindowOpen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (const auto& child : scene->getChildren())
        if (auto* window = dynamic_cast<W*>(child.get()); window && !window->isClosing()) return true;
    return false;
}

CardVector reversed(CardVector cards) {
    std::reverse(cards.begin(), cards.end());
    return cards;
}

}  // namespace

// Positions in the level's card list, from the bottom of the deal pile to its top. The first 24
// entries are left for the stock; the last 28 are dealt from the end backwards: 0, 1, 3, 6, 10 and
// so on. Together with kDealOrder this fills the columns straight from the list: pile 4 gets
// position 0, pile 5 gets 1 and 2, pile 6 gets 3 to 5, up to 21 to 27 for pile 10. The two tables
// can only be changed together.
const int CardsLayer::kDealTable[52] = {
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 27, 20,
    26, 25, 19, 14, 9,  13, 18, 24, 23, 17, 12, 8,  5,  2,  4,  7,  11, 16, 22, 21, 15, 10, 6,  3,  1,  0};

// Destination of each dealt card in turn, sweeping back and forth over piles 4 to 10. Pile 4
// appears once, pile 5 twice and so on up to seven times for pile 10: 1 + 2 + ... + 7 = 28.
const int CardsLayer::kDealOrder[28] = {4, 5, 6, 7,  8,  9, 10, 10, 9, 8, 7,  6,  5, 6,
                                        7, 8, 9, 10, 10, 9, 8,  7,  8, 9, 10, 10, 9, 10};

// The listener's callback captures this layer, so it must not stay registered after the layer is
// gone.
CardsLayer::~CardsLayer() {
    if (habitListener_ && habitListener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(habitListener_.get());
}

// The order of the steps matters: the sheet is read before the cards take their pictures from it,
// and the piles exist before createCards looks up the deal pile for the cards' starting place.
// Without a state machine or controller it fails, because the other methods use both unchecked.
bool CardsLayer::init() {
    if (!Layer::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCardSheet);
    fsm_ = FSM::create(this);
    controller_ = CardsController::create(this);
    if (!fsm_ || !controller_) return false;
    addChild(fsm_.get());
    addChild(controller_.get());
    createPiles();
    setName("CardsLayer");
    createCards();

    leftHanded_ = GameConfigManager::getInstance()->getHandHabit() == "left";
    drawCount_ = readDrawCount();
    auto habit =
        engine::EventListenerCustom::create("event_hand_habit_changed", [this](engine::EventCustom*) {
            leftHanded_ = GameConfigManager::getInstance()->getHandHabit() == "left";
            layoutByHandHabit(false);
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(habit.get(),
                                                                                                  this);
    habitListener_ = habit;
    // One atlas draws every burst; the suit frames come from the same texture.
    particleBatch_ = engine::ParticleBatchNode::create(kCardTexture, kParticleCapacity);
    if (particleBatch_) {
        particleBatch_->setContentSize(getContentSize());
        particleBatch_->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        particleBatch_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // Above the cards at rest, below a card being carried.
        addChild(particleBatch_.get(), kParticleZOrder);
    }
    setVisible(false);
    releaseSheetWhileHidden();
    enableResponseGo2Parent(this);
    GameAuxiliary::onLayoutChanged(this, [this] { layoutForScreen(); });
    return true;
}

namespace {
/// Where a pile node stands: a tableau column's node reaches down from its top card's place.
engine::Vec2 getPileNodePosition(int id) {
    engine::Vec2 position = GameConfigManager::getInstance()->getPilePosition(id);
    // A column node is 4 x 136 = 544 tall and is lowered by 1.5 x 136 = 204. Measured from the
    // node's middle, 272 - 204 = 68 remains above the configured place, which is half a card: the
    // top edge of a card centred there.
    if (Pile::PileID2PileType(id) == PILE_TYPE_TABLEAU) position.y -= 1.5f * kCard.height;
    return position;
}
}  // namespace

void CardsLayer::createPiles() {
    static const int kOrder[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 3, 2};
    for (int id : kOrder) {
        engine::Size size = kCard;
        const PileType type = Pile::PileID2PileType(id);
        if (type == PILE_TYPE_TABLEAU)
            size = engine::Size(kCard.width, 4 * kCard.height);
        else if (type == PILE_TYPE_WASTE)
            size = engine::Size(174, kCard.height);
        auto pile = Pile::create(id, size, this);
        if (!pile) continue;
        pile->setPosition(getPileNodePosition(id));
        addChild(pile.get(), -10);
        piles_[id] = pile;
    }
}

void CardsLayer::alignRestingPiles() {
    // Cards still flying (a deal, a move, a flip) finish what they do first: stopping them would lose
    // the step that waits for them. Their piles follow once they have landed.
    bool waiting = false;
    for (auto& [id, pile] : piles_) {
        const CardVector& cards = pile->getCards();
        const bool busy = std::any_of(cards.begin(), cards.end(),
                                      [](const auto& card) { return card->getNumberOfRunningActions() > 0; });
        if (busy)
            waiting = true;
        else
            pile->alignCards(false);
    }
    // Tries again every 0.1 s until no pile has a card in motion; the key keeps repeated layout
    // changes from queueing several retries. A retry looks at all piles again, including those
    // already aligned.
    if (waiting && !isScheduled("align_after_layout"))
        scheduleOnce([this](float) { alignRestingPiles(); }, 0.1f, "align_after_layout");
}

void CardsLayer::layoutForScreen() {
    GameConfigManager::getInstance()->updateLayoutForScreen();
    for (auto& [id, pile] : piles_) pile->setPosition(getPileNodePosition(id));
    alignRestingPiles();
    if (particleBatch_) {
        particleBatch_->setContentSize(getContentSize());
        particleBatch_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    }
}

void CardsLayer::createCards() {
    // Piles let go of the old cards before the nodes are removed, so no pile keeps a card the
    // table no longer knows.
    for (auto& [id, pile] : piles_) pile->clearCards();
    for (auto& [code, card] : cards_) card->removeFromParent();
    cards_.clear();

    LevelConfig first;
    first.level = 1;
    std::vector<int32_t> codes;
    if (LevelManager::getInstance()->getLevelConfig(first) && !first.cards.empty()) {
        codes = first.cards;
    } else {
        // Every valid deal holds the same 52 cards, so the table can do without the first level's list.
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank) codes.push_back(suit * 100 + rank);
    }
    Pile* deal = getPile(PILE_ID_DEAL);
    const engine::Vec2 at = deal ? deal->getPosition() : engine::Vec2::ZERO;
    for (int32_t code : codes) {
        auto card = Card::create(code);
        if (!card) continue;
        auto old = cards_.find(code);
        // A code listed twice replaces the earlier node, so the table holds one card per code.
        if (old != cards_.end()) old->second->removeFromParent();
        cards_[code] = card;
        card->setOpacity(0);
        card->setTouchEnabled(false);
        card->setPosition(at);
        card->setShadowVisible(false);
        card->flipCardWithDuration(false, 0, true);
        addChild(card.get());
    }
}

bool CardsLayer::startGame(int level) {
    HintLayer::removeFromRunningScene();
    // The HUD's tutorials of a new game read this count (how to play at the first, the step counter at
    // the second).
    TutorialManager::getInstance()->addCount(TutorialManager::COUNT_ENTER_GAME);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCardSheet);
    // A release still waiting from the last endGame is not wanted once the table is in use.
    unschedule(kSheetReleaseKey);
    setVisible(true);
    levelConfig_.level = level;
    autoCompleting_ = false;
    balanced_ = false;
    noUsefulMovesReported_ = false;
    hintHistory_.clear();
    undoUsed_ = false;
    hintUsed_ = false;
    levelStartTime_ = GameAuxiliary::getTimeInMilliseconds();
    // History and counters are cleared before the state change below, so whatever the new state
    // starts finds a fresh game.
    controller_->onGameBegin();
    // The rule and the draw count are read once per game: a setting changed during play counts
    // from the next start.
    scoringRule_ = GameConfigManager::getInstance()->getScoringRule();
    drawCount_ = readDrawCount();
    leftHanded_ = GameConfigManager::getInstance()->getHandHabit() == "left";
    skipNextAutoHint_ = false;

    fsm_->changeState(FSM_STATE_GAME_START);

    if (CardTableHUD* hud = getHUD()) {
        hud->showAndHideButtons({"button_undo"}, {"button_complete"});
        hud->onGameBegin();
        hud->showGameUI();
    }
    LevelResult result;
    result.level = level;
    firstPlay_ = !LevelManager::getInstance()->getLevelResult(result);
    return firstPlay_;
}

bool CardsLayer::prepareCards() {
    // Cancels deal or collection steps left from an earlier game, which would otherwise move cards
    // of the new one.
    stopAllActions();
    for (auto& [id, pile] : piles_) pile->clearCards();
    if (!LevelManager::getInstance()->getLevelConfig(levelConfig_)) {
        engine::log("CardsLayer: level %d cannot be loaded", levelConfig_.level);
        return false;
    }
    if (CardTableHUD* hud = getHUD()) hud->setLevel(levelConfig_.level);

    Pile* deal = getPile(PILE_ID_DEAL);
    const engine::Vec2 at = deal ? deal->getPosition() : engine::Vec2::ZERO;
    for (int32_t code : levelConfig_.cards) {
        Card* card = getCard(code);
        if (!card) continue;
        card->setTouchEnabled(true);
        card->setPosition(at);
        card->setPositionZ(0);
        card->setShadowVisible(false);
        card->flipCardWithDuration(false, 0, true);
        // Ends a fade-out left by endGame, whose last step would hide the card; only then is the
        // card shown and faded in.
        card->stopAllActions();
        card->setVisible(true);
        card->runAction(engine::FadeIn::create(0.2f).get());
    }
    // The deal pile's top card is the first one dealt.
    CardVector ordered;
    ordered.reserve(52);
    for (int position : kDealTable) {
        // Positions beyond a short list and codes without a card are skipped, so the deal pile may
        // get fewer than 52 cards.
        if (static_cast<size_t>(position) >= levelConfig_.cards.size()) continue;
        if (Card* card = getCard(levelConfig_.cards[static_cast<size_t>(position)]))
            ordered.emplace_back(card);
    }
    if (deal) deal->addCards(ordered, true);

    stopAllActions();
    // The 0.3 s wait outlasts the 0.2 s fade-in, so the deal starts with the cards fully visible.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
                                           fsm_->changeState(FSM_STATE_DEAL_CARDS);
                                       }))
                  .get());
    return true;
}

// Builds the whole deal as one sequence: 28 single-card moves, 0.02 s apart (about 0.56 s in all),
// and a last step for the stock.
void CardsLayer::dealCards() {
    AudioManager::getInstance()->playAudioEffect(AudioCues::LEVEL_OPENING_DEAL, 1.0f);
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
    for (int destination : kDealOrder) {
        steps.emplace_back(engine::CallFunc::create([this, destination] {
            Pile* deal = getPile(PILE_ID_DEAL);
            // Looked up when the step runs, not when the sequence is built, because the earlier
            // steps take cards off this pile.
            Card* card = deal ? deal->getTopCard() : nullptr;
            if (!card) return;
            const CardVector one{engine::RefPtr<Card>(card)};
            controller_->onPrepareMoveCards(one, PILE_ID_DEAL);
            controller_->onAdjustZOrder();
            controller_->onUpdateDstPile(one, destination);
            // Passing false does not start a search for a pile here: the named destination differs
            // from the source, so onDidMoveCards tests just that pile.
            controller_->onDidMoveCards(false);
        }));
        steps.emplace_back(engine::DelayTime::create(kDealStep));
    }
    steps.emplace_back(engine::CallFunc::create([this] {
        Pile* deal = getPile(PILE_ID_DEAL);
        if (deal && !deal->isEmpty()) {
            // A copy, because the pile's own list changes as the cards leave. After a full deal
            // this is 52 - 28 = 24 cards.
            const CardVector rest = deal->getCards();
            controller_->onPrepareMoveCards(rest, PILE_ID_DEAL);
            controller_->onAdjustZOrder();
            controller_->onUpdateDstPile(rest, PILE_ID_STOCK);
            controller_->onDidMoveCards(false);
        }
        // Comes last: while the state is still FSM_STATE_DEAL_CARDS the controller records no
        // moves, so the transfer to the stock stays out of the history.
        fsm_->changeState(FSM_STATE_STABLE);
    }));
    runAction(engine::Sequence::create(steps).get());
}

void CardsLayer::restoreWasteCards() {
    Pile* waste = getPile(PILE_ID_WASTE);
    if (!waste || waste->isEmpty()) return;
    // Turned over like a real pack: a waste of 5, 9, 2 from the bottom goes to the stock as 2, 9,
    // 5, so the 5 is on top and is drawn first again.
    const CardVector cards = reversed(waste->getCards());
    controller_->onPrepareMoveCards(cards, PILE_ID_WASTE);
    controller_->onAdjustZOrder();
    controller_->onUpdateDstPile(cards, PILE_ID_STOCK);
    controller_->onDidMoveCards(false);
}

void CardsLayer::layoutByHandHabit(bool animated) {
    auto* config = GameConfigManager::getInstance();
    // The seven columns are not in this list, so the configured place can be used directly,
    // without the lowering that getPileNodePosition applies to columns.
    for (int id : {11, 12, 13, 14, 2, 3, 1}) {
        Pile* pile = getPile(id);
        if (!pile) continue;
        pile->setPosition(config->getPilePosition(id));
        pile->alignCards(animated);
    }
}

void CardsLayer::undo() {
    if (fsm_->getCurrentState() != FSM_STATE_STABLE) return;
    undoUsed_ = true;
    controller_->onUndo();
}

bool CardsLayer::checkAllCardsCollected() const {
    size_t collected = 0;
    for (int id = PILE_ID_FOUNDATION_1; id <= PILE_ID_FOUNDATION_4; ++id)
        if (Pile* pile = getPile(id)) collected += pile->getCardsCount();
    return collected > 51;
}

// Reads the waste from bottom to top and then the stock from top to bottom, which is the order the
// waste would have if the whole stock were drawn onto it. No rank may be higher than the one
// before; equal ranks pass. A waste of 9, 7 with a stock of 3, 5 (bottom first) reads 9, 7, 5, 3
// and passes; with a stock of 5, 3 it reads 9, 7, 3, 5 and fails at the 5.
bool CardsLayer::checkHandCardsOrdered() const {
    Pile* waste = getPile(PILE_ID_WASTE);
    Pile* stock = getPile(PILE_ID_STOCK);
    int previous = 14;
    auto ordered = [&previous](const Card* card) {
        if (card->getRank() > previous) return false;
        previous = card->getRank();
        return true;
    };
    if (waste)
        for (const auto& card : waste->getCards())
            if (!ordered(card.get())) return false;
    if (stock)
        for (auto it = stock->getCards().rbegin(); it != stock->getCards().rend(); ++it)
            if (!ordered(it->get())) return false;
    return true;
}

bool CardsLayer::checkAutoComplete() const {
    if (autoCompleting_ || !checkHandCardsOrdered() || checkAllCardsCollected()) return false;
    bool anyCards = false;
    // Pile 1 is left out of this list: cards lying only there do not count as a game that can be
    // finished.
    for (int id : {11, 12, 13, 14, 4, 5, 6, 7, 8, 9, 10, 3, 2})
        if (Pile* pile = getPile(id); pile && !pile->isEmpty()) anyCards = true;
    if (!anyCards) return false;
    for (int id = PILE_ID_TABLEAU_1; id <= PILE_ID_TABLEAU_7; ++id) {
        Pile* pile = getPile(id);
        if (!pile) continue;
        for (const auto& card : pile->getCards())
            if (!card->isFaceUp()) return false;
    }
    return true;
}

void CardsLayer::offerAutoComplete() {
    // Asked a frame later, once the gesture that made completion possible is over; the position may
    // have changed by then, and a declined offer waits on the bottom bar's button instead.
    runAction(engine::CallFunc::create([this] {
                  if (fsm_->getCurrentState() != FSM_STATE_STABLE || !checkAutoComplete()) return;
                  if (CardTableHUD* hud = getHUD(); hud && hud->isButtonActive("button_complete")) return;
                  if (!isWindowOpen<AutoCompleteWindow>()) AutoCompleteWindow::show();
              }).get());
}

void CardsLayer::autoComplete() {
    if (autoCompleting_ || !checkHandCardsOrdered() || checkAllCardsCollected()) return;
    // Set before any card moves: onDidMoveCards asks checkAutoComplete and checkNoUsefulMoves, and
    // both answer false once this is set.
    autoCompleting_ = true;
    controller_->stopUndo();
    for (auto& [code, card] : cards_) card->setTouchEnabled(false);
    float delay = 0;
    Pile* stock = getPile(PILE_ID_STOCK);
    if (stock && !stock->isEmpty()) {
        // The whole stock goes to the waste as one run, top card first as it would be drawn, with
        // z-orders numbered to match. As the hand is ordered, the lowest rank then ends on top.
        const CardVector cards = reversed(stock->getCards());
        for (size_t i = 0; i < cards.size(); ++i) cards[i]->setLocalZOrder(static_cast<int>(i));
        controller_->onPrepareMoveCards(cards, PILE_ID_STOCK);
        controller_->onUpdateDstPile(cards, PILE_ID_WASTE);
        controller_->onDidMoveCards(false);
        // Gives the moved cards 0.25 s before collecting begins; with an empty stock there is no
        // wait.
        delay = 0.25f;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { autoCollectOneCard(); }))
                  .get());
}

// Moves at most one card onto a foundation, then schedules itself again after 0.1 s, so 52 cards
// would take about 5.2 s. Only top cards are tried, piles 4 to 10 before pile 2. The chain ends in
// the balance state once all cards are collected, and also stops when no top card fits.
void CardsLayer::autoCollectOneCard() {
    bool moved = false;
    for (int id : {4, 5, 6, 7, 8, 9, 10, 2}) {
        Pile* pile = getPile(id);
        Card* top = pile ? pile->getTopCard() : nullptr;
        if (!top) continue;
        const CardVector one{engine::RefPtr<Card>(top)};
        for (int f = PILE_ID_FOUNDATION_1; f <= PILE_ID_FOUNDATION_4 && !moved; ++f) {
            Pile* foundation = getPile(f);
            if (!foundation || !foundation->couldAddCards(one)) continue;
            controller_->onPrepareMoveCards(one, id);
            controller_->onUpdateDstPile(one, f);
            controller_->onDidMoveCards(false);
            moved = true;
        }
        if (moved) break;
    }
    if (checkAllCardsCollected()) {
        fsm_->changeState(FSM_STATE_BALANCE);
    } else if (moved) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kCollectStep),
                                           engine::CallFunc::create([this] { autoCollectOneCard(); }))
                      .get());
    }
}

void CardsLayer::showAddCardVFX(int suit, int pileId) {
    static const struct {
        const char* file;
        const char* frame;
    } kBursts[] = {{"res/vfx/VFX_AddCard_Heart.plist", "Heart_L.png"},
                   {"res/vfx/VFX_AddCard_Club.plist", "Club_L.png"},
                   {"res/vfx/VFX_AddCard_Diamond.plist", "Diamond_L.png"},
                   {"res/vfx/VFX_AddCard_Spade.plist", "Spade_L.png"}};
    if (suit < 0 || suit > 3 || !particleBatch_) return;
    Pile* pile = getPile(pileId);
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBursts[suit].frame);
    auto burst = ParticleManager::getInstance()->createParticle(kBursts[suit].file);
    if (!burst || !frame || !pile) return;
    // The batch node draws its children from one texture, so the burst takes the card sheet's
    // texture, cut to the suit's frame.
    burst->setTextureWithRect(frame->getTexture(), frame->getRect());
    burst->setRectSize(pile->getContentSize());
    burst->setPosition(pile->getPosition());
    burst->setAutoRemoveOnFinish(true);
    particleBatch_->addChild(burst.get());
}

void CardsLayer::endGame() {
    HintLayer::removeFromRunningScene();
    // Stops a deal or automatic collection still in progress before the piles it works on are
    // emptied.
    stopAllActions();
    for (auto& [id, pile] : piles_) pile->clearCards();
    for (auto& [code, card] : cards_) {
        card->setTouchEnabled(false);
        card->stopAllActions();
        card->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.2f), engine::Hide::create()).get());
    }
    controller_->onGameEnd();
    setVisible(false);
    releaseSheetWhileHidden();
    if (auto* bg = dynamic_cast<BGLayer*>(GameAuxiliary::getRunningSceneChild("BGLayer"))) bg->endGame();
}

void CardsLayer::releaseSheetWhileHidden() {
    // Between games the table is hidden under the map and its cards show faces baked when they were
    // made: the large card sheet need not stay on the device. It is read from its file again the
    // first time a game draws from it (a glow, a burst, a face not baked yet).
    scheduleOnce(
        [this](float) {
            // Asked again when the delay is over: a table shown in the meantime keeps its texture.
            if (!isVisible()) engine::TextureCache::getInstance()->releaseDeviceCopy(kCardTexture);
        },
        kSheetReleaseDelay, kSheetReleaseKey);
}

// The copies get no parent and do not enter cards_, so adding them to the scene is left to the
// caller. A copy that cannot be made is skipped, which can leave the result shorter than the
// input.
CardVector CardsLayer::getCardsCopy(const CardVector& cards) {
    CardVector copies;
    copies.reserve(cards.size());
    for (const auto& card : cards) {
        auto copy = Card::create(card->getCode());
        if (!copy) continue;
        copy->setOpacity(0);
        copy->setVisible(false);
        copy->setShadowVisible(false);
        copy->setTouchEnabled(false);
        copy->setPosition(card->getPosition());
        copy->flipCardWithDuration(card->isFaceUp(), 0, true);
        copies.push_back(copy);
    }
    return copies;
}

// Returns true only after opening the exit window; during automatic completion or once the game is
// balanced there is no leaving this way.
bool CardsLayer::go2Parent() {
    // A hidden table has no game to leave; the back key is for whatever shows instead.
    if (!isVisible() || autoCompleting_ || balanced_) return false;
    ExitWindow::show();
    return true;
}

Pile* CardsLayer::getPile(int pileId) const {
    auto it = piles_.find(pileId);
    return it == piles_.end() ? nullptr : it->second.get();
}

Card* CardsLayer::getCard(int code) const {
    auto it = cards_.find(code);
    return it == cards_.end() ? nullptr : it->second.get();
}

int CardsLayer::readDrawCount() {
    const int count = str2num(GameConfigManager::getInstance()->getItem("game_config_draw_cards_cnt"));
    // A setting that does not read as a positive number counts as drawing one card.
    return count > 0 ? count : 1;
}

CardTableHUD* CardsLayer::getHUD() { return CardTableHUD::getRunning(); }

CardsLayer* CardsLayer::getRunningCardTable() {
    return dynamic_cast<CardsLayer*>(GameAuxiliary::getRunningSceneChild("CardsLayer"));
}

// ---------------------------------------------------------------------------------------------------
// Hints: HintManager searches, the table shows what it finds and keeps the automatic hint's timer.

HintSteps CardsLayer::getHintSteps(bool& isCycle, bool record) {
    HintSteps steps;
    HintManager::collectHintSteps(*this, steps, isCycle, record);
    return steps;
}

bool CardsLayer::checkIsCycleHint(HintSteps steps, bool record) {
    return HintManager::checkIsCycleHint(*this, steps, record);
}

bool CardsLayer::canMoveStockOrWasteCards() const { return HintManager::canMoveStockOrWasteCards(*this); }

bool CardsLayer::checkNoUsefulMoves() {
    const bool stuck = HintManager::isStuck(*this);
    if (noUsefulMovesReported_ || autoCompleting_ || balanced_ || checkAllCardsCollected()) return false;
    if (!stuck) return false;
    // Set with the first true answer, so later moves of the same game stay quiet until startGame
    // clears it.
    noUsefulMovesReported_ = true;
    return true;
}

void CardsLayer::openNoUsefulMovesWindow() { NoUsefulMovesWindow::show(); }

bool CardsLayer::checkRecycleAllowed() {
    auto* background = dynamic_cast<BGLayer*>(GameAuxiliary::getRunningSceneChild("BGLayer"));
    // Without a background layer the recycle is refused.
    return background && background->checkRestoreState();
}

void CardsLayer::showNoMoreMovesTip() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto tip = engine::Label::createWithTTF(LocaleManager::getInstance()->getText("tip_no_more_moves"),
                                            LocaleManager::getInstance()->getLocaleFontName(), 56);
    if (!tip) return;
    tip->enableOutline(engine::Color4B(125, 125, 125, 255), 2);
    tip->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    tip->setPosition(engine::Director::getInstance()->getWinSize().width / 2, 300);
    tip->setOpacity(0);
    tip->setName("NoMoreMovesTip");
    scene->addChild(tip.get());
    // The tip takes 0.15 + 1.0 + 0.15 = 1.3 s in all and then removes itself from the scene.
    tip->runAction(engine::Sequence::create(engine::FadeIn::create(0.15f), engine::DelayTime::create(1.0f),
                                            engine::FadeOut::create(0.15f), engine::RemoveSelf::create())
                       .get());
}

void CardsLayer::hint() {
    if (getFSM()->getCurrentState() != FSM_STATE_STABLE) return;
    hintUsed_ = true;
    // The player has asked for a hint, so the idle timer should not add its own on top.
    unscheduleAutoHint();
    HintSteps steps;
    bool isCycle = false;
    HintManager::collectHintSteps(*this, steps, isCycle, false);
    if (steps.empty()) {
        showNoMoreMovesTip();
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto layer = HintLayer::create(steps, false); layer && scene) scene->addChild(layer.get());
}

void CardsLayer::unscheduleAutoHint() { unschedule(HintManager::kAutoHintKey); }

void CardsLayer::setSkipAutoHint() {
    unscheduleAutoHint();
    skipNextAutoHint_ = true;
}

// Stops a running timer first, so there is one at most. After setSkipAutoHint, the next call with
// reset false only uses up the skip, and the call after it can start the timer; with reset true
// the skip is dropped at once. Outside play no timer starts.
void CardsLayer::scheduleAutoHint(bool reset) {
    unscheduleAutoHint();
    if (reset) skipNextAutoHint_ = false;
    if (skipNextAutoHint_) {
        skipNextAutoHint_ = false;
        return;
    }
    if (!HintManager::isInPlay(*this)) return;
    scheduleOnce([this](float dt) { autoHintScheduler(dt); }, HintManager::kAutoHintDelay,
                 HintManager::kAutoHintKey);
}

void CardsLayer::autoHintScheduler(float) {
    if (!HintManager::isInPlay(*this)) return;
    HintSteps steps;
    bool isCycle = false;
    HintManager::collectHintSteps(*this, steps, isCycle, false);
    if (steps.empty() || steps[0].size < 1) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Shows just the first move of the first step, where hint() passes on all of them. The game is
    // not marked as having used a hint, and the timer is not started again here.
    if (auto layer = HintLayer::create({HintStep::of(steps[0].moves[0])}, true); layer && scene)
        scene->addChild(layer.get());
}
