/*
 * A card shows one of two prebuilt sides, or a rotating sprite made from both while it flips, and
 * turns touches into moves on its table. A touch is accepted only while the table's state machine
 * is stable; it hands the picked cards to the controller and enters the moving state. Movement
 * shifts those cards, and the end or cancellation of the touch tells the controller the outcome
 * and returns the machine to stable. The card stores only its pile's id and looks the pile up
 * through its parent, so touches do nothing unless that parent is a CardTable.
 */
#include "Card.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "DualFacesSprite.h"
#include "FSM.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "Pile.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

namespace {

const engine::Size kCardSize(98, 136);
const engine::Color3B kRedGlow(216, 13, 15);

// The face and back sit 2 units low in the card so the shadow peeks out below.
constexpr float kSkinOffset = 2.f;

engine::RefPtr<engine::Sprite> spriteOfFrame(const std::string& frame) {
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    // Without the card sheet (tools, logic tests) the card still works, it just shows nothing.
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

// Suit 3 with rank 1 gives "Spade_A.png". A rank outside 1..13 gives the bare suit prefix without
// an extension, and an unknown suit gives no prefix.
std::string CardCode::getFaceName(int code) {
    static const char* const kSuits[] = {"Heart_", "Club_", "Diamond_", "Spade_"};
    static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const int suit = getSuit(code), rank = getRank(code);
    std::string name = suit >= 0 && suit <= 3 ? kSuits[suit] : "";
    if (rank < 1 || rank > 13) return name;
    return name + kRanks[rank - 1] + ".png";
}

engine::RefPtr<Card> Card::create(int code) { return engine::createRef<Card>(code); }

// The listener's callbacks hold a bare pointer to this card, so the dispatcher must let go of it
// first. The listener is null if init() stopped early.
Card::~Card() {
    if (listener_ && listener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

bool Card::init(int code) {
    if (!Node::init()) return false;
    // Must be set before the skin is built, because the face picture is chosen from it.
    code_ = code;
    pileId_ = PILE_ID_NONE;
    setName("Card");
    setContentSize(kCardSize);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    glow_ = spriteOfFrame("card_glow.png");
    glow_->setPosition(kCardSize.width / 2, kCardSize.height / 2);
    glow_->setOpacity(0);
    glow_->setColor(isBlack() ? engine::Color3B::BLACK : kRedGlow);
    // The layers are glow 1, face 2, back 3 and flip sprite 4, so the glow shows only around the
    // card's edges.
    addChild(glow_.get(), 1);

    onMakeCardSkin();

    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
    return true;
}

engine::RefPtr<engine::Sprite> Card::genShadow() const { return spriteOfFrame("base_card_shadow.png"); }

engine::RefPtr<engine::Node> Card::genSide(const std::string& frame, const std::string& name) const {
    auto side = engine::Node::create();
    auto shadow = genShadow();
    engine::Size size = shadow->getContentSize();
    if (size.width <= 0 || size.height <= 0) size = kCardSize;
    side->setContentSize(size);
    side->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    side->setCascadeColorEnabled(true);
    side->setCascadeOpacityEnabled(true);
    shadow->setPosition(size.width / 2, size.height / 2);
    shadow->setOpacity(shadowVisible_ ? 255 : 0);
    side->addChild(shadow.get(), 1);
    auto picture = spriteOfFrame(frame);
    // This raise cancels the lowering of the whole side in onMakeCardSkin(): the side's centre is
    // at 68 - 2 = 66 and the picture's at 68, the card's middle, which leaves only the shadow 2
    // units low.
    picture->setPosition(size.width / 2, size.height / 2 + kSkinOffset);
    side->addChild(picture.get(), 2);
    side->setName(name);
    return side;
}

engine::RefPtr<engine::Node> Card::genFace() const {
    char name[64];
    std::snprintf(name, sizeof name,
                  shadowVisible_ ? "card_face_%d_with_shadow" : "card_face_%d_without_shadow", code_);
    return genSide(getFaceName(), name);
}

engine::RefPtr<engine::Node> Card::genBack() const {
    return genSide("card_back.png", shadowVisible_ ? "card_back_with_shadow" : "card_back_without_shadow");
}

void Card::onMakeCardSkin() {
    // Removing a side does not destroy it, since skins_ still holds a reference. On the first call
    // both are null.
    if (face_) removeChild(face_.get());
    if (back_) removeChild(back_.get());
    // Each shadow state's pair is built once and kept, so shadows can change after every move cheaply.
    Skin& skin = skins_[shadowVisible_ ? 1 : 0];
    if (!skin.face) {
        skin.face = genFace();
        skin.back = genBack();
    }
    face_ = skin.face;
    back_ = skin.back;
    const engine::Vec2 place(kCardSize.width / 2, kCardSize.height / 2 - kSkinOffset);
    // The flip sprite is made once and afterwards only given new faces, so a flip under way
    // survives a change of shadow.
    if (dual_) {
        dual_->setFaces(face_.get(), back_.get());
    } else {
        dual_ = DualFacesSprite::create(face_.get(), back_.get(), face_->getContentSize());
        if (dual_) {
            dual_->setPosition(place);
            dual_->setVisible(false);
            addChild(dual_.get(), 4);
        }
    }
    // Baking a side into its texture may rescale and move the node; it is placed here afterwards.
    for (engine::Node* side : {face_.get(), back_.get()}) {
        side->setScale(1);
        side->setPosition(place);
        side->setVisible(false);
    }
    addChild(face_.get(), 2);
    addChild(back_.get(), 3);
    if (dual_ && dual_->isVisible()) return;  // a flip is showing; it reveals the side when it ends
    if (faceUp_)
        face_->setVisible(true);
    else
        back_->setVisible(true);
}

void Card::setShadowVisible(bool visible) {
    if (shadowVisible_ == visible) return;
    shadowVisible_ = visible;
    onMakeCardSkin();
}

void Card::setTouchEnabled(bool enabled) {
    if (listener_) listener_->setEnabled(enabled);
}

bool Card::isTouchEnabled() const { return listener_ && listener_->isEnabled(); }

void Card::showCardGlow() {
    // A repeated call starts the 0.7 second glow again from transparent instead of running two
    // fades at once.
    glow_->stopAllActions();
    glow_->setOpacity(0);
    glow_->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.3f),
                                              engine::FadeOut::create(0.2f))
                         .get());
}

void Card::flipCardWithDuration(bool faceUp, float duration, bool direction) {
    if (faceUp == faceUp_) return;
    // Changes at the start of the flip, so the card counts as turned while still rotating and a
    // repeated request for the same side is ignored.
    faceUp_ = faceUp;
    flipDirection_ = direction;
    // With direction true the angle rises both ways, -180 to 0 turning up and 0 to 180 turning
    // down; with false it falls. Face up always rests at 0.
    float start, end;
    if (faceUp) {
        start = direction ? -180.f : 180.f;
        end = 0.f;
    } else {
        start = 0.f;
        end = direction ? 180.f : -180.f;
    }
    if (duration <= FLT_EPSILON || !dual_) {
        if (dual_) {
            dual_->stopAllActions();
            dual_->setRotation3D(engine::Vec3(0, end, 0));
            dual_->setRenderIn2D(false);
            dual_->setVisible(false);
        }
        face_->setVisible(faceUp);
        back_->setVisible(!faceUp);
        return;
    }
    dual_->setRotation3D(engine::Vec3(0, start, 0));
    dual_->setRenderIn2D(true);
    setTouchEnabled(false);
    face_->setVisible(false);
    back_->setVisible(false);
    dual_->setVisible(true);
    // Stopping an earlier flip also drops its closing callback; the one added below takes over
    // showing the side and enabling touch.
    dual_->stopAllActions();
    auto turn =
        engine::EaseSineInOut::create(engine::RotateTo::create(duration, engine::Vec3(0, end, 0)).get());
    // Reads face_, back_ and faceUp_ when the turn ends, so a skin exchanged during the flip is
    // the one revealed.
    auto done = engine::CallFunc::create([this] {
        dual_->setRenderIn2D(false);
        dual_->setVisible(false);
        face_->setVisible(faceUp_);
        back_->setVisible(!faceUp_);
        setTouchEnabled(true);
    });
    dual_->runAction(engine::Sequence::create(turn.get(), done.get()).get());
}

CardTable* Card::getCardTable() const { return dynamic_cast<CardTable*>(getParent()); }

int Card::getNearestPileID() const {
    CardTable* table = getCardTable();
    if (!table || !dragging_) return pileId_;
    const engine::Vec2 p = getParent()->convertToWorldSpace(getPosition());
    // Distances are compared squared, and a pile must be nearer than one card width: 98 x 98 =
    // 9604. An offset of (60, 70) gives 8500 and counts, (70, 70) gives 9800 and does not. On a
    // tie the pile earlier in kDropPileOrder wins, and with none in reach the card's own pile is
    // returned.
    float best = getContentSize().width * getContentSize().width;
    int nearest = pileId_;
    for (int id : kDropPileOrder) {
        if (id == pileId_) continue;
        Pile* pile = table->getPile(id);
        if (!pile) continue;
        const engine::Vec2 d = pile->getCardsProperWorldPosition() - p;
        const float dist = d.x * d.x + d.y * d.y;
        if (dist < best) {
            best = dist;
            nearest = id;
        }
    }
    return nearest;
}

bool Card::isTouchInside(engine::Touch* touch) const {
    if (!getParent()) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space, not the card's.
    return getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()));
}

CardVector Card::getCardsFromHere() const {
    CardTable* table = getCardTable();
    Pile* pile = table ? table->getPile(pileId_) : nullptr;
    CardVector run = pile ? pile->getSubCards(this, Pile::ALL_CARDS) : CardVector{};
    // Callers can rely on at least one card, even when the pile is unknown.
    if (run.empty()) run.push_back(const_cast<Card*>(this));
    return run;
}

bool Card::onTouchBegan(engine::Touch* touch, engine::Event*) {
    CardTable* table = getCardTable();
    // Touches within 200 ms of the last accepted one are refused; refused touches do not extend
    // the wait. The absolute difference keeps a clock set back from blocking the card for long.
    const int64_t now = GameAuxiliary::getTimeInMilliseconds();
    if (!table || !isTouchInside(touch) || table->getFSM()->getCurrentState() != FSM_STATE_STABLE ||
        std::llabs(now - lastTouchTime_) <= 200) {
        dragging_ = false;
        return false;
    }
    CardsController* controller = table->getCardsController();
    Pile* pile = table->getPile(pileId_);
    const bool onTop = pile && pile->getTopCard() == this;
    const PileType type = Pile::PileID2PileType(pileId_);
    if (type == PILE_TYPE_STOCK && onTop) {
        const int count = static_cast<int>(pile->getCardsCount());
        const int draw = table->getDrawCount();
        // With 24 cards and a draw of 3 this starts at index 21; with 2 left, max(0, -1) starts at
        // 0 and takes both. The reversal puts the former top card first.
        CardVector drawn = pile->getSubCards(std::max(0, count - draw), Pile::ALL_CARDS);
        std::reverse(drawn.begin(), drawn.end());
        controller->onPrepareMoveCards(drawn, PILE_ID_STOCK);
        controller->onAdjustZOrder();
        controller->onUpdateDstPile(drawn, PILE_ID_WASTE);
    } else if ((type == PILE_TYPE_WASTE || type == PILE_TYPE_FOUNDATION) && onTop) {
        controller->onPrepareMoveCards({engine::RefPtr<Card>(this)}, pileId_);
    } else if (type == PILE_TYPE_TABLEAU && faceUp_) {
        controller->onPrepareMoveCards(getCardsFromHere(), pileId_);
    } else {
        dragging_ = false;
        return false;
    }
    lastTouchTime_ = now;
    // Other cards accept touches only in the stable state, so this blocks a second move until the
    // touch ends or is cancelled.
    table->getFSM()->changeState(FSM_STATE_MOVE_CARDS);
    dragging_ = false;
    return true;
}

void Card::onTouchMoved(engine::Touch* touch, engine::Event*) {
    CardTable* table = getCardTable();
    if (!table || pileId_ == PILE_ID_STOCK) return;
    // Taking the difference in the parent's space keeps the cards under the finger when the table
    // is scaled.
    const engine::Vec2 delta = getParent()->convertToNodeSpace(touch->getLocation()) -
                               getParent()->convertToNodeSpace(touch->getPreviousLocation());
    for (const auto& card : getCardsFromHere()) card->setPosition(card->getPosition() + delta);
    if (dragging_) return;
    const int64_t elapsed = GameAuxiliary::getTimeInMilliseconds() - lastTouchTime_;
    const engine::Vec2 moved = touch->getLocation() - touch->getStartLocation();
    // Still a tap while at most 200 ms have passed and the finger is within 30 units (30 x 30 =
    // 900) of its start: (20, 20) gives 800, (25, 20) gives 1025 and starts a drag. The cards
    // follow the finger even before that.
    if (elapsed <= 200 && moved.x * moved.x + moved.y * moved.y <= 900) return;
    table->getCardsController()->onAdjustZOrder();
    dragging_ = true;
}

void Card::onTouchEnded(engine::Touch* touch, engine::Event*) {
    CardTable* table = getCardTable();
    if (!table) return;
    CardsController* controller = table->getCardsController();
    if (pileId_ == PILE_ID_STOCK) {
        if (isTouchInside(touch))
            controller->onDidMoveCards(false);
        else
            controller->onAbortMoveCards();
    } else {
        // Needs dragging_ as the movement left it, so the flag is cleared only at the end. For a
        // tap this is the card's own pile, which goes to the controller as the destination in the
        // else branch.
        const int nearest = getNearestPileID();
        if (dragging_ && nearest == pileId_) {
            controller->onDidMoveCards(true);
        } else {
            controller->onUpdateDstPile({engine::RefPtr<Card>(this)}, nearest);
            controller->onDidMoveCards(false);
        }
    }
    table->getFSM()->changeState(FSM_STATE_STABLE);
    dragging_ = false;
}

void Card::onTouchCancelled(engine::Touch*, engine::Event*) {
    CardTable* table = getCardTable();
    if (!table) return;
    // Ends like a stock release outside the card, or like a drag dropped nearest its own pile.
    if (pileId_ == PILE_ID_STOCK)
        table->getCardsController()->onAbortMoveCards();
    else
        table->getCardsController()->onDidMoveCards(true);
    table->getFSM()->changeState(FSM_STATE_STABLE);
    dragging_ = false;
}

std::string Card::getDescriptionText() const {
    // The fixed text is 65 characters; four ints of up to 11 and two one-digit flags make at most
    // 111, so nothing is cut off.
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "<Card | Tag = %d Suit = %d Rank = %d Code = %d isShadowVisible = %d isUp = %d", getTag(),
                  getSuit(), getRank(), code_, shadowVisible_ ? 1 : 0, faceUp_ ? 1 : 0);
    return buf;
}
