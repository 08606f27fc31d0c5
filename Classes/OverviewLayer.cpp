/*
 * Runs a side panel that slides between hidden, docked with just its tab showing, and open over a
 * dimmed screen. The panel lists deserts, shows saved and reached counts, and has a search box for
 * a level number. A touched desert or an accepted search docks the panel and, after a short delay,
 * sends the running map there. state_ decides which touches and slides are allowed, and it changes
 * as a slide starts, not when it ends. The saved count is read from the table, so the table has to
 * exist and be current before the label is updated.
 */
#include "OverviewLayer.h"

#include <cstdlib>

#include "AudioCues.h"
#include "AudioManager.h"
#include "GameAuxiliary.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapScreen.h"
#include "PopupMessage.h"
#include "WorldManager.h"
#include "XAxisVariantDampedVibrationAction.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

namespace {

const Color3B kSavedGreen(87, 145, 36);
const Color3B kReachedRed(214, 89, 76);
const Color3B kSearchBoxColor(242, 226, 167);
const Color4B kPlaceholderColor(188, 169, 127, 255);
constexpr float kSearchBoxScale = 1.07f;
/// A touch that moves no more than this on either axis is a tap.
constexpr float kTapSlop = 5;

void playTap() { AudioManager::getInstance()->playAudioEffect(AudioCues::OPEN_CLOSE_TAP, 1.0f); }

// The point is converted into the node's own space, so the node's scale and position are already
// accounted for and the unscaled content size is the right bound. Points on the edges count as
// inside.
bool isInside(const Node* node, const Vec2& world) {
    const Vec2 local = node->convertToNodeSpace(world);
    const Size& s = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

}  // namespace

// The cursor and the green board are optional and are checked for null wherever they are used
// later; failure to create any other part makes init fail. makeTable needs panel_, and updateLab
// needs both the table and savedLabel_, so these calls come after the parts are built.
bool OverviewLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const float h = win.height;
    editing_ = false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    dimming_ = LayerColor::create(Color4B(0, 0, 0, 0));
    panel_ = Node::create();
    tab_ = Sprite::create("res/ui/Unfinished_Desert_icon.png");
    auto sheet = LayerColor::create(Color4B::WHITE, win.width - PANEL_LEFT, h - 8);
    if (!dimming_ || !panel_ || !tab_ || !sheet) return false;
    addChild(dimming_.get());
    panel_->setPosition(SLIDE_DISTANCE, 0);
    addChild(panel_.get(), 1);
    tab_->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
    panel_->addChild(tab_.get());
    sheet_ = sheet;
    sheet->setPosition(PANEL_LEFT, 0);
    panel_->addChild(sheet.get());

    searchBox_ = NineSliceSprite::create("res/ui/icon/white_solid_circle_r36.png", Rect(35, 35, 2, 2));
    if (!searchBox_) return false;
    searchBox_->setPreferredSize(Size(370, 72));
    searchBox_->setScale(kSearchBoxScale);
    searchBox_->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    searchBox_->setColor(kSearchBoxColor);
    panel_->addChild(searchBox_.get(), 1);
    textField_ = TextField::create(LocaleManager::getInstance()->getText("instruction_input_search"),
                                   LocaleManager::getInstance()->getLocaleFont(41), Size(400, 70));
    if (!textField_) return false;
    textField_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    textField_->setPosition(25, 30);
    textField_->setTextColor(Color4B::BLACK);
    textField_->setPlaceHolderColor(kPlaceholderColor);
    textField_->setDelegate(this);
    searchBox_->addChild(textField_.get());
    searchButton_ = Sprite::create("res/ui/search_level.png");
    if (!searchButton_) return false;
    searchButton_->setPosition(326, 34);
    // Cancels the 1.07 scale inherited from the search box, so the button shows at its picture's
    // own size.
    searchButton_->setScale(1 / kSearchBoxScale);
    searchBox_->addChild(searchButton_.get(), 1);
    auto searchTouch = EventListenerTouchOneByOne::create();
    searchTouch->setSwallowTouches(true);
    searchTouch->onTouchBegan = [this](Touch* t, Event*) {
        // While the panel is not open the button leaves the touch unclaimed.
        if (state_ != PANEL_OPEN || !isInside(searchButton_.get(), t->getLocation())) return false;
        onSearchCallback(EventTouch::Code::BEGAN);
        return true;
    };
    searchTouch->onTouchEnded = [this](Touch* t, Event*) {
        // A release away from the button is passed on as cancelled, so it plays the tap sound but
        // starts no search.
        onSearchCallback(isInside(searchButton_.get(), t->getLocation()) ? EventTouch::Code::ENDED
                                                                         : EventTouch::Code::CANCELLED);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        searchTouch.get(), searchButton_.get());

    cursor_ = Sprite::create("res/ui/input_flag.png");
    if (cursor_) {
        cursor_->setVisible(false);
        panel_->addChild(cursor_.get(), 2);
    }

    savedLabel_ = Label::createWithTTF(LocaleManager::getInstance()->getLocaleFont(38), "");
    if (!savedLabel_) return false;
    savedLabel_->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    savedLabel_->setTextColor(Color4B::BLACK);
    panel_->addChild(savedLabel_.get(), 1);

    if (auto board = Sprite::create("res/ui/greening_board.png")) {
        board_ = board;
        board->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        panel_->addChild(board.get(), 1);
        if (auto caption = Label::createWithTTF(LocaleManager::getInstance()->getLocaleFont(38),
                                                LocaleManager::getInstance()->getText("label_green"))) {
            caption->setTextColor(Color4B::WHITE);
            caption->setPosition(board->getContentSize().width / 2, board->getContentSize().height / 2);
            board->addChild(caption.get());
        }
    }
    if (!makeTable()) return false;
    layout();
    updateLab();

    auto touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touch->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch.get(), this);
    setName("OverviewLayer");
    return true;
}

// The new table is created before the old one is removed, so a failed creation leaves the old list
// in place and table_ still valid.
bool OverviewLayer::makeTable() {
    auto table = WithoutGreenTable::create();
    if (!table) return false;
    if (table_) table_->removeFromParent();
    table_ = table;
    table_->setPosition(299, 0);
    table_->setOnDesertTouched([this](int desert) {
        dockRightSide();
        jumpLater(static_cast<unsigned>(desert), 0);
    });
    panel_->addChild(table_.get(), 1);
    return true;
}

// Can be run again at any time: it sets absolute positions from the current window height and
// state_, so repeated calls do not add up.
void OverviewLayer::layout() {
    const Size win = Director::getInstance()->getWinSize();
    const float h = win.height;
    // Everything hangs from the top edge; the list of deserts fills the height below the head.
    sheet_->setContentSize(Size(win.width - PANEL_LEFT, h - 8));
    // With a screen ratio of 16/9 this is (32 - 2) / 30 = 1; with 4/3 it is (24 - 2) / 30, about
    // 0.73.
    tab_->setScale((GameAuxiliary::getScreenRatio() * 18 - 2) / 30);
    tab_->setPosition(PANEL_LEFT, h - 8);
    searchBox_->setPosition(299, h - 13);
    if (cursor_) cursor_->setPosition(299, h - 18);
    savedLabel_->setPosition(299, h - 144);
    if (board_) board_->setPosition(PANEL_LEFT, h - 310);
    // The hidden panel stands one tab width further right: that width follows the tab's new scale.
    panel_->stopAllActions();
    // state_ already names the place a running slide was heading for, so once that slide is
    // stopped the panel can be put straight at its destination.
    if (state_ == PANEL_HIDDEN)
        panel_->setPosition(getDockedX() + tab_->getContentSize().width * tab_->getScale(), 0);
    else
        panel_->setPosition(state_ == PANEL_OPEN ? 0 : getDockedX(), 0);
}

// A visible origin of -50, for example, moves the docked place 50 units further right than
// SLIDE_DISTANCE.
float OverviewLayer::getDockedX() const {
    // Docked, only the tab shows at the screen's right edge, which on a wide screen lies beyond the
    // design area.
    return SLIDE_DISTANCE - Director::getInstance()->getVisibleOrigin().x;
}

void OverviewLayer::onLayoutChanged() {
    // The list is made for the screen's height: a new one replaces it.
    makeTable();
    layout();
}

// The move is relative, so dx must be the exact distance between two resting places. The ease
// cubes the elapsed share: at half the time the panel has covered 0.125 of the way.
void OverviewLayer::slidePanel(float dx, float seconds) {
    panel_->runAction(EaseIn::create(MoveBy::create(seconds, Vec2(dx, 0)).get(), 3).get());
}

// Switches between docked and open; a hidden panel only plays the sound. The running fade is
// stopped first, so that a quick second tap does not leave two fades working against each other.
void OverviewLayer::dockRightSide() {
    playTap();
    if (state_ == PANEL_DOCKED) {
        dimming_->stopAllActions();
        dimming_->runAction(FadeTo::create(0.2f, 128).get());
        slidePanel(-getDockedX(), 0.3f);
        state_ = PANEL_OPEN;
    } else if (state_ == PANEL_OPEN) {
        dimming_->stopAllActions();
        dimming_->runAction(FadeTo::create(0.2f, 0).get());
        slidePanel(getDockedX(), 0.3f);
        state_ = PANEL_DOCKED;
        // Docking drops a half-typed number, and the keyboard is closed only if the field was
        // being edited.
        textField_->setString("");
        if (editing_) textField_->detachWithIME();
    }
}

// Acts only between hidden and docked: an open panel stays open on a hide request, and a repeated
// request does nothing. The distance is the scaled tab width, the same one layout adds for the
// hidden place, so both must change together.
void OverviewLayer::isShow(bool show) {
    const float w = tab_->getContentSize().width * tab_->getScale();
    if (show && state_ == PANEL_HIDDEN) {
        panel_->runAction(MoveBy::create(0.2f, Vec2(-w, 0)).get());
        state_ = PANEL_DOCKED;
    } else if (!show && state_ == PANEL_DOCKED) {
        panel_->runAction(MoveBy::create(0.2f, Vec2(w, 0)).get());
        state_ = PANEL_HIDDEN;
    }
}

// The table is refreshed first because the label takes its saved count from it.
void OverviewLayer::updateAllDate() {
    table_->updateAllData();
    updateLab();
}

void OverviewLayer::updateCellData(int desert) {
    table_->updateCellData(desert);
    updateLab();
}

// Counts decimal digits without the sign: 0 gives 1, -40 gives 2 and 120 gives 3.
int OverviewLayer::calcBits(int n) {
    int digits = 1;
    for (n = std::abs(n); n >= 10; n /= 10) ++digits;
    return digits;
}

void OverviewLayer::updateLab() {
    const int saved = table_->getGreenLandNum();
    const int reached = WithoutGreenTable::getProgressDesert();
    // Zero saved deserts share the text used for one.
    const char* key = saved <= 1 ? "have_saved_desert_num_1" : "have_saved_desert_num";
    savedLabel_->setString(LocaleManager::getInstance()->getTextWithArgs(key, saved, reached));
    savedLabel_->setTextColor(Color4B::BLACK);
    // The texts put the first number at letter 13 and the second 14 letters after the first one's end.
    const int savedDigits = calcBits(saved);
    // Letters are addressed by index in the finished text. With 12 saved and 105 reached, letters
    // 13 and 14 turn green, 15 is skipped and 16 to 18 turn red. A change to the wording before or
    // between the numbers shifts these indices.
    for (int i = 13; i < 13 + savedDigits; ++i)
        if (LabelLetter* letter = savedLabel_->getLetter(i)) letter->setColor(kSavedGreen);
    for (int i = savedDigits + 14; i <= savedDigits + 13 + calcBits(reached); ++i)
        if (LabelLetter* letter = savedLabel_->getLetter(i)) letter->setColor(kReachedRed);
}

// Checks form first, then range, then progress, and reports the first failure. level stays 0
// unless the result is NONE.
OverviewLayer::SearchError OverviewLayer::checkSearch(const std::string& text, int& level) {
    level = 0;
    if (text.empty()) return SearchError::NOT_A_NUMBER;
    for (char c : text)
        if (c < '0' || c > '9') return SearchError::NOT_A_NUMBER;
    // Leading zeros aside, more digits than the largest level has cannot name a level (and never overflow).
    const size_t firstDigit = text.find_first_not_of('0');
    // A text of zeros only, such as "000", is a number but names no level.
    if (firstDigit == std::string::npos) return SearchError::NO_SUCH_LEVEL;
    // Nine digits give at most 999999999, which fits an int, so the conversion below cannot
    // overflow; "0000000012" has ten characters but still reads as 12.
    if (text.size() - firstDigit > 9) return SearchError::NO_SUCH_LEVEL;
    const int value = std::atoi(text.c_str() + firstDigit);
    const int lastLevel = 100 * WorldManager::getInstance()->getWorldCount();
    if (value < 1 || value > lastLevel) return SearchError::NO_SUCH_LEVEL;
    const int played = LevelManager::getInstance()->getPlayedMaxLevel();
    // Subtracting 1 before dividing keeps the last level of a desert in that desert: with
    // LEVELS_PER_DESERT played the result is 1, with one more it is 2. With nothing played the
    // first desert counts as reached.
    const int reachedDesert = played > 0 ? (played - 1) / LevelManager::LEVELS_PER_DESERT + 1 : 1;
    // The comparison is by desert, so a level beyond the highest played one is accepted as long as
    // its desert has been reached.
    if (LevelManager::getIndexByCurrentLevel(value) > reachedDesert) return SearchError::NOT_REACHED;
    level = value;
    return SearchError::NONE;
}

// The default case covers NOT_REACHED; search() does not ask for a key when the result is NONE.
const char* OverviewLayer::getSearchErrorKey(SearchError error) {
    switch (error) {
        case SearchError::NOT_A_NUMBER:
            return "tip_search_not_a_number";
        case SearchError::NO_SUCH_LEVEL:
            return "tip_search_no_such_level";
        default:
            return "tip_invalid_level";
    }
}

void OverviewLayer::onSearchCallback(EventTouch::Code phase) {
    playTap();
    if (phase == EventTouch::Code::ENDED) search();
}

void OverviewLayer::search() {
    int level = 0;
    const SearchError error = checkSearch(textField_->getString(), level);
    if (error == SearchError::NONE) {
        // Docking empties the text field, which is harmless here because the number has already
        // been read into level.
        dockRightSide();
        jumpLater(static_cast<unsigned>(LevelManager::getIndexByCurrentLevel(level)),
                  static_cast<unsigned>(level));
        return;
    }
    if (!textField_->getString().empty()) textField_->setString("");
    PopupMessage::show(LocaleManager::getInstance()->getText(getSearchErrorKey(error)),
                       LocaleManager::getInstance()->getLocaleFont(56));
    searchBox_->runAction(XAxisVariantDampedVibrationAction::create(0.25f, 16, 3).get());
}

// The delay runs on the layer rather than on panel_, because layout stops the panel's actions and
// would cancel the jump. The map is looked up when the delay ends, so if none is running by then
// nothing happens.
void OverviewLayer::jumpLater(unsigned page, unsigned level) {
    runAction(Sequence::create(DelayTime::create(JUMP_DELAY), CallFunc::create([page, level] {
                                   if (MapScreen* map = MapScreen::getRunning()) map->skipLevel(page, level);
                               }))
                  .get());
}

// The text area ends 20 units before the button's width, measured from the right edge: with a box
// of 370 and a button 56 wide it reaches to 294.
bool OverviewLayer::isOnTextArea(const Vec2& world) const {
    const Vec2 local = searchBox_->convertToNodeSpace(world);
    const Size& box = searchBox_->getContentSize();
    const float buttonWidth = searchButton_->getContentSize().width * searchButton_->getScale();
    return local.x >= 0 && local.y >= 0 && local.x <= box.width - buttonWidth - 20 && local.y <= box.height;
}

bool OverviewLayer::onTouchBegan(Touch* touch, Event* /*event*/) {
    touchStart_ = touch->getLocation();
    if (!isVisible()) return false;
    // An open panel claims touches anywhere on the screen, which is what lets a touch beside it
    // close it. A docked panel claims only those on its tab, and a hidden one none.
    return state_ == PANEL_OPEN || (state_ != PANEL_HIDDEN && isInside(tab_.get(), touch->getLocation()));
}

void OverviewLayer::onTouchEnded(Touch* touch, Event* /*event*/) {
    const Vec2 at = touch->getLocation();
    // The tab is handled first and returns, since the check below could otherwise switch the panel
    // a second time for the same touch.
    if (isInside(tab_.get(), at)) {
        dockRightSide();
        return;
    }
    if (state_ == PANEL_OPEN && panel_->convertToNodeSpace(at).x < PANEL_LEFT) dockRightSide();
    const Vec2 moved = at - touchStart_;
    // Only a tap moves the keyboard focus: on the text area it opens the keyboard, elsewhere it
    // closes it. A drag leaves the focus as it was.
    if (std::abs(moved.x) <= kTapSlop && std::abs(moved.y) <= kTapSlop) {
        if (isOnTextArea(at)) {
            if (!editing_) textField_->attachWithIME();
        } else if (editing_) {
            textField_->detachWithIME();
        }
    } else {
        touchStart_ = Vec2(-1, -1);
    }
}

// This and the detach handler keep editing_ in step with the keyboard, so other methods attach or
// detach only when that changes something.
bool OverviewLayer::onTextFieldAttachWithIME(TextField* /*field*/) {
    editing_ = true;
    return false;
}

bool OverviewLayer::onTextFieldDetachWithIME(TextField* /*field*/) {
    editing_ = false;
    return false;
}

bool OverviewLayer::onTextFieldInsertText(TextField* field, const std::string& text) {
    // The whole inserted text is refused, not trimmed: with one place left, a paste of two digits
    // adds nothing. size() counts bytes, so a multi-byte character uses several places. Letters
    // are not stopped here; checkSearch rejects them.
    if (field->getCharCount() + static_cast<int>(text.size()) > MAX_DIGITS) {
        PopupMessage::show(LIMIT_TEXT, LocaleManager::getInstance()->getLocaleFont(56));
        return true;
    }
    return false;
}

bool OverviewLayer::onTextFieldDeleteBackward(TextField* /*field*/, const std::string& /*deleted*/) {
    return false;
}
