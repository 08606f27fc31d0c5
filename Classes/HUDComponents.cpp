/*
 * Builds and drives the in-game top bar, the in-game bottom bar and the node that holds the map's
 * overview panel. The top bar's displays share one caption-and-number base and hold their own
 * totals. Two keyed ticks drive them: the clock's tick can take points off the score through the
 * parent bar, and the score's last tick can move the card table from balance to win. Scoring
 * follows the running table's rule, so that table must exist before onGameBegin() resets the
 * score. The bottom bar keeps its buttons in a shown map and a hidden map, derives order and
 * places from the shown one, and passes taps to the running table.
 */
#include "HUDComponents.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AudioCues.h"
#include "AudioManager.h"
#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "EnergySystemManager.h"
#include "ExitWindow.h"
#include "FSM.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "LocaleManager.h"
#include "OverviewLayer.h"
#include "SecureMapStorageUtils.h"
#include "StringUtils.h"
#include "TintButton.h"
#include "UIComponentButton.h"
#include "UIGameSetting.h"
#include "UserInfoManager.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Scene.h"

using engine::Color3B;
using engine::Color4B;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kNumberFont = "res/font/tovik_QEL.ttf";
// These keys name the scheduled callbacks, so isScheduled() and unschedule() find exactly the tick
// that schedule() started under the same key.
constexpr const char* kScoreTickKey = "score_tick";
constexpr const char* kTimingTickKey = "timing_tick";

const Size& getWinSize() { return engine::Director::getInstance()->getWinSize(); }

/// The scoring rule of the running game (standard while there is no card table).
int getRoundRule() {
    const CardTable* table = CardTable::getRunning();
    return table ? table->getScoringRuleForThisRound() : GameConfigManager::SCORING_RULE_STANDARD;
}

// The two Vegas rules are the ones under which a score may be negative; the clamps in
// updateDisplay() and getCurrentScore() depend on this test.
bool isVegasRule(int rule) {
    return rule == GameConfigManager::SCORING_RULE_VEGAS ||
           rule == GameConfigManager::SCORING_RULE_VEGAS_CUMULATIVE;
}

engine::TTFConfig getFont(const std::string& file, float size) {
    engine::TTFConfig config;
    config.fontFilePath = file;
    config.fontSize = size;
    return config;
}

/// Width of `text` in the font of `label` (measured once per text and font size).
float measureText(const engine::Label* label, const std::string& text) {
    static std::map<std::pair<std::string, float>, float> widths;
    const engine::TTFConfig& config = label->getTTFConfig();
    // The newline keeps font path and text apart in the key, so two different pairs cannot run
    // together into the same string. The size is the second half of the key because the same text
    // is wider in a larger font.
    const auto key = std::make_pair(config.fontFilePath + "\n" + text, config.fontSize);
    auto it = widths.find(key);
    if (it != widths.end()) return it->second;
    auto probe = engine::Label::createWithTTF(config, text);
    // A probe that could not be made counts as width 0, and that 0 is cached like a real width.
    const float width = probe ? probe->getContentSize().width : 0;
    widths[key] = width;
    return width;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// HUDElement

bool HUDElement::initElement(const std::string& captionKey, const std::string& initialText,
                             bool numberOnLeft) {
    if (!Node::init()) return false;
    setContentSize(Size(WIDTH, HEIGHT));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    auto* locale = LocaleManager::getInstance();
    caption_ =
        createCaptionLabel(getFont(locale->getLocaleFontName(), FONT_SIZE), locale->getText(captionKey));
    number_ = createCaptionLabel(getFont(kNumberFont, FONT_SIZE), initialText);
    if (!caption_ || !number_) return false;
    // Caption and number meet around the centre at x = 87: one ends at 85 and the other starts at
    // 89, which leaves a gap of 4. Each grows outward from there, so a longer text never pushes
    // into its neighbour.
    const float y = HEIGHT / 2;
    if (numberOnLeft) {
        caption_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        caption_->setAlignment(engine::TextHAlignment::LEFT);
        caption_->setPosition(89, y);
        number_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
        // The fixed box spans x = 0 to 85 and the digits are centred in it, so the level number's
        // outer edge stays put whatever the number is. A height of 0 leaves the height to the
        // text.
        number_->setDimensions(85, 0);
        number_->setAlignment(engine::TextHAlignment::CENTER);
        number_->setPosition(85, y);
    } else {
        caption_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
        caption_->setAlignment(engine::TextHAlignment::RIGHT);
        caption_->setPosition(85, y);
        number_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        number_->setAlignment(engine::TextHAlignment::LEFT);
        number_->setPosition(89, y);
    }
    addChild(caption_.get());
    addChild(number_.get());
    return true;
}

// Measures from the display's centre, because layout() scales and places each display around its
// middle anchor. Only the width counted for the number has a floor of four digits; the caption and
// the heights are taken as they are.
HUDElement::Extent HUDElement::getExtent() const {
    // A number as wide as four digits (or its own text when wider) is room for most games.
    static const std::string kWidestNumber = "0000";
    // With the number on the right, "7" still counts as wide as "0000", so the bar's scale does
    // not depend on how few digits are showing when it is laid out.
    const float number = std::max(number_->getContentSize().width, measureText(number_.get(), kWidestNumber));
    const float caption = caption_->getContentSize().width;
    const float centre = WIDTH / 2;
    Extent e;
    e.height = std::max(caption_->getContentSize().height, number_->getContentSize().height);
    // The caption's anchor tells which arrangement initElement() chose: x = 0 means the caption is
    // on the right.
    if (caption_->getAnchorPoint().x == 0) {
        // Number boxed left of the caption (the level): the box's left edge, the caption's right end.
        e.left = centre - (number_->getPositionX() - number_->getContentSize().width);
        e.right = caption_->getPositionX() + caption - centre;
    } else {
        // The caption ends at 85 and the centre is 87, so a caption 100 wide reaches 87 - (85 -
        // 100) = 102 to the left. A number 90 wide reaches 89 + 90 - 87 = 92 to the right.
        e.left = centre - (caption_->getPositionX() - caption);
        e.right = number_->getPositionX() + number - centre;
    }
    return e;
}

// ---------------------------------------------------------------------------------------------------
// LevelElement

bool LevelElement::init() {
    if (!initElement("label_level", "1", true)) return false;
    number_->setTextColor(Color4B(199, 255, 118, 255));
    return true;
}

void LevelElement::setLevel(int level) {
    level_ = level;
    number_->setString(std::to_string(level_));
}

void LevelElement::reset() { setLevel(0); }

// ---------------------------------------------------------------------------------------------------
// MoveElement

bool MoveElement::init() { return initElement("label_moves", "0", false); }

// The sum is formed in 64 bits, so neither a large count nor a large negative one can overflow
// before it is clamped to 0..INT32_MAX. With 3 moves made, addMove(-5) gives 0, not -2.
void MoveElement::addMove(int count) {
    const long long total = static_cast<long long>(total_) + count;
    total_ = total < 0 ? 0 : static_cast<int>(std::min<long long>(total, INT32_MAX));
    number_->setString(std::to_string(total_));
}

void MoveElement::reset() {
    total_ = 0;
    number_->setString("0");
}

// The label's position is in this display's own space, so this display does the conversion. The
// label is anchored at its middle left, which makes the result the number's left edge at half
// height.
Vec2 MoveElement::getMoveLabWorldPos() const { return convertToWorldSpace(number_->getPosition()); }

// ---------------------------------------------------------------------------------------------------
// ScoreElement

bool ScoreElement::init() { return initElement("label_score", "0", false); }

// Immediate points bypass pending_ and leave a running count alone. Other points are added to
// pending_, so several awards made close together are counted as one sum by a single tick.
void ScoreElement::addScore(int points, bool immediate) {
    if (immediate) {
        score_ += points;
        storeVegasTotal();
        updateDisplay();
        return;
    }
    pending_ += points;
    // Points can cancel out: +5 followed by -5 leaves nothing to start a count for. If a tick is
    // already scheduled it stays on, takes a step of 0 and then ends the count itself.
    if (pending_ == 0) return;
    if (!isScheduled(kScoreTickKey)) schedule([this](float) { onScoreTick(); }, TICK_INTERVAL, kScoreTickKey);
}

bool ScoreElement::isCounting() const { return isScheduled(kScoreTickKey); }

// Moves up to MAX_STEP points from pending_ to score_ and ends the count once nothing is left.
// 1200 pending points arrive as 500, 500 and 200 over three ticks; the sound plays only for the
// two capped steps, and exactly 500 points arrive in one silent tick.
void ScoreElement::onScoreTick() {
    int step = pending_;
    if (step > MAX_STEP || step < -MAX_STEP) {
        step = step > 0 ? MAX_STEP : -MAX_STEP;
        AudioManager::getInstance()->playAudioEffect(AudioCues::SCORE_INCREASE, 1.0f);
    }
    pending_ -= step;
    showAddScoreVFX(step);
    // Each step is stored and shown as it lands, so score_ plus pending_ is the full sum
    // throughout, apart from what the clamp at 0 removes.
    score_ += step;
    storeVegasTotal();
    updateDisplay();
    if (pending_ != 0) return;
    // The tick is taken off before the state changes, so isCounting() is already false for
    // whatever the win state runs.
    unschedule(kScoreTickKey);
    // Only the balance waits for the count; a table already past it is not won twice.
    CardTable* table = CardTable::getRunning();
    if (table && table->getBalanced() && table->getFSM()->getCurrentState() == FSM_STATE_BALANCE)
        table->getFSM()->changeState(FSM_STATE_GAME_WIN);
}

// Does nothing except under the cumulative rule, so callers can use it after any score change
// without checking the rule. Points still in pending_ are not part of the stored total until their
// tick.
void ScoreElement::storeVegasTotal() const {
    if (getRoundRule() != GameConfigManager::SCORING_RULE_VEGAS_CUMULATIVE) return;
    SecureMapStorageUtils::getInstance()->setItem(VEGAS_TOTAL_KEY, std::to_string(score_));
}

// The rule is read from the running card table, so the table of the new game has to be in place
// first. Without one the rule counts as standard and the score starts at 0.
void ScoreElement::reset() {
    // Points still counting belong to the game that ended.
    unschedule(kScoreTickKey);
    // Both the tick and the sum have to go: a sum left behind would join the first points of the
    // next game.
    pending_ = 0;
    const int rule = getRoundRule();
    if (rule == GameConfigManager::SCORING_RULE_VEGAS) {
        // A plain Vegas game starts 52 down each time, whatever the previous game ended with.
        score_ = -52;
    } else if (rule == GameConfigManager::SCORING_RULE_VEGAS_CUMULATIVE) {
        const std::string stored = SecureMapStorageUtils::getInstance()->getItem(VEGAS_TOTAL_KEY);
        // A damaged total far below zero must not wrap around to a huge score.
        score_ = static_cast<int>(std::max<int64_t>(INT_MIN, static_cast<int64_t>(str2num(stored)) - 52));
        storeVegasTotal();
    } else {
        score_ = 0;
    }
    updateDisplay();
}

void ScoreElement::updateDisplay() {
    // The clamp changes score_ itself, not just the text, so a shortfall is forgotten: from 1
    // point, a cost of 2 gives 0, and 5 points after that give 5, not 4.
    if (!isVegasRule(getRoundRule()) && score_ < 0) score_ = 0;
    number_->setString(std::to_string(score_));
}

// Looks ahead past the running count. With 100 points counted and -150 pending, the standard rules
// give 0 and the Vegas rules -50.
int ScoreElement::getCurrentScore() const {
    const int total = score_ + pending_;
    return !isVegasRule(getRoundRule()) && total < 0 ? 0 : total;
}

void ScoreElement::showAddScoreVFX(int points) {
    if (points == 0) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    char text[16];
    // The "+" flag prints the sign for gains too. The longest int takes 11 characters, so 16 bytes
    // hold it with its terminator.
    std::snprintf(text, sizeof(text), "%+d", points);
    engine::TTFConfig font = getFont(kNumberFont, FONT_SIZE);
    font.outlineSize = 2;
    auto label = createCaptionLabel(font, text);
    if (!label) return;
    label->enableOutline(Color4B(125, 125, 125, 255), 2);
    // The text starts out invisible because FadeIn brings it up; otherwise it would show at full
    // strength before the first step of the fade.
    label->setOpacity(0);
    label->setName(FLOATING_TEXT_NAME);
    const Size& win = getWinSize();
    const float distance = 150;
    if (points > 0) {
        label->setTextColor(Color4B::WHITE);
        label->setPosition(win.width / 2, 0.3f * win.height);
    } else {
        label->setTextColor(Color4B(255, 169, 67, 255));
        // A loss starts where a gain ends and moves the opposite way, so both cover the same 150
        // units of the screen.
        label->setPosition(win.width / 2, 0.3f * win.height + distance);
    }
    auto move = engine::MoveBy::create(0.6f, Vec2(0, points > 0 ? distance : -distance));
    // The three parts add up to 0.1 + 0.3 + 0.2 = 0.6 s, the length of the move and the growth.
    // The text has therefore just faded out when RemoveSelf takes it off the layer; change one
    // duration and the others need to follow.
    auto fade = engine::Sequence::create(engine::FadeIn::create(0.1f), engine::DelayTime::create(0.3f),
                                         engine::FadeOut::create(0.2f));
    auto grow = engine::ScaleTo::create(0.6f, 2.0f);
    label->runAction(
        engine::Sequence::create(engine::Spawn::create(move, fade, grow), engine::RemoveSelf::create())
            .get());
    // On the HUD layer, so that a window over the game (the auto-complete offer) covers it too.
    engine::Node* layer = GameAuxiliary::getRunningSceneChild("UILayer");
    (layer ? layer : scene)->addChild(label.get());
}

// ---------------------------------------------------------------------------------------------------
// TimingElement

bool TimingElement::init() { return initElement("label_time", "0:00", false); }

// Leaves seconds_ alone, so a clock stopped by disableTimingScheduler() carries on from the time
// it showed. Only reset() goes back to zero.
void TimingElement::enableTimingScheduler() {
    if (!isScheduled(kTimingTickKey)) schedule([this](float) { onTimingTick(); }, 1.0f, kTimingTickKey);
}

void TimingElement::disableTimingScheduler() { unschedule(kTimingTickKey); }

bool TimingElement::isTiming() const { return isScheduled(kTimingTickKey); }

void TimingElement::reset() {
    seconds_ = 0;
    disableTimingScheduler();
    updateDisplay();
}

void TimingElement::updateDisplay() {
    char text[24];
    // Minutes are not split into hours: 125 seconds show as 2:05 and 3600 as 60:00.
    std::snprintf(text, sizeof(text), "%d:%02d", seconds_ / 60, seconds_ % 60);
    number_->setString(text);
}

// Under the timed rule the cost falls due at 10, 20, 30 seconds and so on; under other rules the
// clock runs without touching the score. The points are taken immediately, so no floating text
// appears. The score is found through the parent, which works only while this display is a direct
// child of the top bar.
void TimingElement::onTimingTick() {
    ++seconds_;
    if (getRoundRule() == GameConfigManager::SCORING_RULE_STANDARD_TIMED && seconds_ % 10 == 0)
        if (auto* bar = dynamic_cast<GameUIHUDUp*>(getParent()))
            if (ScoreElement* score = bar->getScoreElement()) score->addScore(-2, true);
    updateDisplay();
}

// ---------------------------------------------------------------------------------------------------
// GameUIHUDUp

bool GameUIHUDUp::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    level_ = LevelElement::create();
    moves_ = MoveElement::create();
    // The stored setting is read here once, so a bar keeps its three or four displays for life.
    // The costs in onTimingTick() follow the running table's rule instead.
    if (GameConfigManager::getInstance()->getScoringRule() != GameConfigManager::SCORING_RULE_STANDARD)
        timing_ = TimingElement::create();
    score_ = ScoreElement::create();
    // A missing time display is not an error, as the bar works with three. The other three are
    // dereferenced without a check later, so init() fails without them.
    if (!level_ || !moves_ || !score_) return false;
    for (HUDElement* element : getElements()) addChild(element);
    layout();
    return true;
}

// Gives the left-to-right order that layout() matches with its x positions. That table knows three
// or four displays, so a further display needs its own set of positions there.
std::vector<HUDElement*> GameUIHUDUp::getElements() const {
    std::vector<HUDElement*> elements{level_.get(), moves_.get()};
    if (timing_) elements.push_back(timing_.get());
    elements.push_back(score_.get());
    return elements;
}

// Finds one scale for all displays, so their texts stay equally large: it starts from the screen
// ratio and is lowered by each limit in turn. Extents are measured here and now, so a number that
// later outgrows its room is not refitted until layout() runs again.
void GameUIHUDUp::layout() {
    const float r = GameAuxiliary::getScreenRatio();
    const float width = getWinSize().width;
    const float height = 135 * r - 130;
    setContentSize(Size(width, height));
    const std::vector<HUDElement*> elements = getElements();
    const std::vector<float> xs = elements.size() == 3
                                      ? std::vector<float>{100, width / 2 + 10, width - 100}
                                      : std::vector<float>{80, width / 2 - 70, width / 2 + 70, width - 80};
    // The displays grow with the screen's height, but never so far that neighbours touch, a display
    // leaves the screen at the side or its text reaches out of the bar onto the cards below.
    float k = (18 * r - 2) / 30;
    constexpr float kGap = 30, kMargin = 4;
    for (size_t i = 0; i < elements.size(); ++i) {
        const HUDElement::Extent e = elements[i]->getExtent();
        // Example for three displays at r = 2: the scale starts at 34 / 30, about 1.13. The
        // level's box reaches 87 to the left of x = 100, so the side limit is 96 / 87, about 1.10,
        // and that wins.
        if (i == 0 && e.left > 0) k = std::min(k, (xs[i] - kMargin) / e.left);
        if (i + 1 == elements.size() && e.right > 0) k = std::min(k, (width - kMargin - xs[i]) / e.right);
        if (i + 1 < elements.size()) {
            // The facing texts of two neighbours share the distance between their centres, less a
            // gap of 30 that does not scale. With centres 230 apart and a reach of 180, the limit
            // is 200 / 180, about 1.11.
            const float reach = e.right + elements[i + 1]->getExtent().left;
            if (reach > 0) k = std::min(k, (xs[i + 1] - xs[i] - kGap) / reach);
        }
        if (e.height > 0 && height > 0) k = std::min(k, height / e.height);
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        elements[i]->setScale(k);
        elements[i]->setPosition(xs[i], height / 2);
    }
}

// The level display keeps its number. The clock is left stopped at 0:00, so startTiming() has to
// follow for it to run.
void GameUIHUDUp::onGameBegin() {
    moves_->reset();
    score_->reset();
    if (timing_) timing_->reset();
}

void GameUIHUDUp::startTiming() {
    if (!timing_) return;
    // Without a card table no game is in progress.
    const CardTable* table = CardTable::getRunning();
    if (!table) return;
    const int state = table->getFSM()->getCurrentState();
    if (state == FSM_STATE_INVALID || state == FSM_STATE_GAME_WIN || state == FSM_STATE_GAME_LOSE) return;
    timing_->enableTimingScheduler();
}

void GameUIHUDUp::stopTiming() {
    if (timing_) timing_->disableTimingScheduler();
}

// ---------------------------------------------------------------------------------------------------
// GameUIHUDDown

bool GameUIHUDDown::init() {
    if (!Node::init()) return false;
    // The backdrop is created here and handed back to the same helper by layout(), which adjusts
    // it rather than making another.
    background_ = GameAuxiliary::layoutHUDBottomBackground(this, nullptr, "GameUIHUDDown");

    auto settings = UIGameSetting::create();
    if (!settings) return false;
    settings->setbtnIdetify(UIGameSetting::IDENTITY_GAME);
    settings->setName("button_setting");
    addChild(settings.get());
    visible_["button_setting"] = settings.get();

    if (!addTintButton("button_quit", "res/ui/icon/exit.png", Color3B(229, 140, 74), Color3B(229, 200, 100),
                       AudioCues::OPEN_CLOSE_TAP, true, &GameUIHUDDown::quitButtonCallback) ||
        !addTintButton("button_hint", "res/ui/icon/hint.png", Color3B(247, 255, 46), Color3B(255, 255, 100),
                       AudioCues::HINT, true, &GameUIHUDDown::hintButtonCallback) ||
        !addTintButton("button_undo", "res/ui/icon/undo.png", Color3B(26, 238, 55), Color3B(56, 238, 85),
                       AudioCues::UNDO, true, &GameUIHUDDown::undoButtonCallback) ||
        !addTintButton("button_complete", "res/ui/icon/auto_complete.png", Color3B::WHITE, Color3B::WHITE,
                       AudioCues::OPEN_CLOSE_TAP, false, &GameUIHUDDown::completeButtonCallback))
        return false;

    // Runs after all buttons are registered, since it scales and places what it finds in the two
    // maps.
    layout();
    // A changed hand habit takes effect in the running game: relayout() reads the setting again
    // and slides the buttons to their new order. The callback holds a bare this, so the listener
    // is tied to this node.
    auto habit = engine::EventListenerCustom::create("event_hand_habit_changed",
                                                     [this](engine::EventCustom*) { relayout(true); });
    if (!habit) return false;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(habit.get(),
                                                                                                  this);
    return true;
}

// The name does three jobs: locale key of the caption, node name, and key in the shown or hidden
// map. A hidden button is a child like the others and is merely parked off screen by relayout().
bool GameUIHUDDown::addTintButton(const std::string& name, const char* icon, const Color3B& normal,
                                  const Color3B& pressed, const char* sound, bool visible,
                                  void (GameUIHUDDown::*action)()) {
    auto* locale = LocaleManager::getInstance();
    auto button = TintButton::create(icon, normal, pressed, getFont(locale->getLocaleFontName(), 29),
                                     locale->getText(name));
    if (!button) return false;
    button->setAudioEffectName(sound);
    button->setTouchEvent([this, action] { (this->*action)(); });
    button->setName(name);
    addChild(button.get());
    (visible ? visible_ : hidden_)[name] = button.get();
    return true;
}

void GameUIHUDDown::layout() {
    GameAuxiliary::layoutHUDBottomBackground(this, background_.get(), "GameUIHUDDown");
    // At a bar height of 98 the buttons have scale 1; a bar 147 high gives 1.5. Hidden buttons are
    // scaled too, so they have the right size when they slide in.
    const float buttonScale = GameAuxiliary::getHUDBottomHeight() / 98;
    for (auto* buttons : {&visible_, &hidden_})
        for (auto& [name, button] : *buttons) button->setScale(buttonScale);
    // Comes last because relayout() centres the buttons on the bar's height, which has just been
    // set.
    relayout(false);
}

engine::Node* GameUIHUDDown::getButton(const std::string& name) const {
    if (auto it = visible_.find(name); it != visible_.end()) return it->second.get();
    if (auto it = hidden_.find(name); it != hidden_.end()) return it->second.get();
    return nullptr;
}

// Moves entries between the two maps, so each button stays in exactly one of them. Names that are
// unknown or already in the wanted state are skipped. Shows are handled before hides, so a name in
// both lists ends up hidden.
void GameUIHUDDown::showAndHideButtons(const std::vector<std::string>& show,
                                       const std::vector<std::string>& hide) {
    bool changed = false;
    for (const auto& name : show) {
        auto it = hidden_.find(name);
        if (it == hidden_.end() || visible_.count(name)) continue;
        // The entry is copied before the old one is erased, so a reference to the button exists at
        // every moment.
        visible_[name] = it->second;
        hidden_.erase(it);
        changed = true;
    }
    for (const auto& name : hide) {
        auto it = visible_.find(name);
        if (it == visible_.end() || hidden_.count(name)) continue;
        hidden_[name] = it->second;
        visible_.erase(it);
        changed = true;
    }
    if (changed) relayout(true);
}

bool GameUIHUDDown::isButtonActive(const std::string& name) const { return visible_.count(name) != 0; }

// Rebuilds laidOut_ from the shown buttons. Undo and complete are neighbours in the list, so when
// one replaces the other it takes the same slot and the rest stay put. A button missing from this
// list is not laid out, even when it is shown.
void GameUIHUDDown::reorderButtonsByHandHabit() {
    static const std::vector<std::string> rightHand{"button_setting", "button_quit", "button_hint",
                                                    "button_undo", "button_complete"};
    static const std::vector<std::string> leftHand(rightHand.rbegin(), rightHand.rend());
    const std::string habit = GameConfigManager::getInstance()->getHandHabit();
    std::vector<std::string> order;
    if (habit == "right" || habit == "left") {
        for (const auto& name : habit == "right" ? rightHand : leftHand)
            if (visible_.count(name)) order.push_back(name);
    } else {
        // An unknown habit keeps the order; the list still follows what is shown.
        for (const auto& name : laidOut_)
            if (visible_.count(name)) order.push_back(name);
        // Newly shown buttons go to the end in right-hand order. On the first layout laidOut_ is
        // empty, so an unknown habit gives the right-hand order.
        for (const auto& name : rightHand)
            if (visible_.count(name) && std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
    }
    laidOut_ = std::move(order);
}

void GameUIHUDDown::relayout(bool animated) {
    // Must come first: the loop below looks names up with visible_[...], which would insert an
    // empty entry for a name that is no longer shown.
    reorderButtonsByHandHabit();
    const float width = getWinSize().width;
    const float y = getContentSize().height / 2;
    const float slot = GameAuxiliary::getHUDBottomHeight() / 98 * 60;
    const float n = static_cast<float>(laidOut_.size());
    // The outer margins get 80% of an even share and the gaps divide the rest. For width 640, slot
    // 60 and four buttons: margin 400 * 0.8 / 5 = 64, gap (640 - 128 - 240) / 3, about 90.7, and
    // centres from 94 to 546, equally far from both sides.
    const float margin = (width - n * slot) * 0.8f / (n + 1);
    // One button has no gap to share.
    const float gap = laidOut_.size() > 1 ? (width - 2 * margin - n * slot) / (n - 1) : 0;
    for (size_t i = 0; i < laidOut_.size(); ++i) {
        engine::Node* button = visible_[laidOut_[i]].get();
        const Vec2 target(margin + (slot + gap) * static_cast<float>(i) + slot / 2, y);
        // Ends a slide still in progress, so that two moves do not pull the button to different
        // places. The new slide starts from wherever the button is now.
        button->stopAllActions();
        if (animated)
            button->runAction(engine::MoveTo::create(SLIDE_DURATION, target).get());
        else
            button->setPosition(target);
    }
    // A hidden button's slide in progress must not carry it back on screen; on a wide screen the
    // screen's edge lies beyond the bar's.
    const float edge = width - engine::Director::getInstance()->getVisibleOrigin().x;
    for (auto& [name, button] : hidden_) {
        button->stopAllActions();
        // A full slot past the edge hides the button completely, as it is placed by its centre. It
        // jumps there at once, while a button being shown slides in from this spot at the same
        // height.
        button->setPosition(slot + edge, y);
    }
}

void GameUIHUDDown::quitButtonCallback() {
    CardTable* table = CardTable::getRunning();
    // The tap is ignored while the table completes itself and once the game is balanced, so the
    // exit window does not open over a game that is already ending.
    if (!table || table->getAutoComplete() || table->getBalanced()) return;
    ExitWindow::show();
}

void GameUIHUDDown::hintButtonCallback() {
    if (CardTable* table = CardTable::getRunning()) table->hint();
}

void GameUIHUDDown::undoButtonCallback() {
    if (CardTable* table = CardTable::getRunning()) table->undo();
}

void GameUIHUDDown::completeButtonCallback() {
    CardTable* table = CardTable::getRunning();
    // The condition is tested again at the moment of the tap, so a button still on screen cannot
    // start auto-complete when the table no longer allows it.
    if (table && table->checkAutoComplete()) table->getFSM()->changeState(FSM_STATE_AUTO_COMPLETE);
}

// ---------------------------------------------------------------------------------------------------
// Stand-ins

bool UIGameSettingStandIn::init() {
    if (!Node::init()) return false;
    setContentSize(Size(60, 93));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Cascading passes a tint or fade set on this node on to the gear and the caption.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // The gear and its caption at the real gear's resting size (scale 0.7), so the bar looks complete.
    auto gear = engine::Sprite::create("res/ui/setting/setting.png");
    auto* locale = LocaleManager::getInstance();
    auto caption =
        createCaptionLabel(getFont(locale->getLocaleFontName(), 41), locale->getText("button_setting"));
    // The caption is required, while a missing gear picture only leaves the caption standing
    // alone.
    if (!caption) return false;
    caption->setScale(0.93f * 0.7f);
    const float captionHeight = caption->getContentSize().height * caption->getScale();
    // Half the scaled height puts the caption's lower edge on the node's bottom, centred in the
    // width of 60.
    caption->setPosition(30, captionHeight / 2);
    addChild(caption.get(), 10);
    if (gear) {
        gear->setColor(Color3B(66, 254, 255));
        gear->setScale(0.7f);
        // The gear's centre lies 0.42 of its picture height below the top. A picture 100 high is
        // centred at 93 - 42 = 51 and, drawn 70 high, reaches up to 86.
        gear->setPosition(30, 93 - gear->getContentSize().height * 0.7f * 0.6f);
        addChild(gear.get(), 11);
    }
    return true;
}

void MapUIRight::layout() {
    setContentSize(getWinSize());
    // The overview is told after the new size is set, and is skipped if init() never got as far as
    // making it.
    if (overview_) overview_->onLayoutChanged();
}

bool MapUIRight::init() {
    if (!Node::init()) return false;
    setContentSize(getWinSize());
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    overview_ = OverviewLayer::create();
    if (!overview_) return false;
    addChild(overview_.get());
    auto* center = engine::NotificationCenter::getInstance();
    // Clearing first means that a repeated init() does not leave two observers for one notice.
    center->removeAllObservers(this);
    // Both notices lead to the same callback, which looks only at the flag passed with them.
    for (const char* name : {EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEED,
                             EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD})
        center->addObserver(
            this, [this](engine::Ref* object) { onEventCtrlShowCallback(object); }, name);
    return true;
}

// The observers hold a bare this, so they have to go before the node does; otherwise a later
// notice would call into a destroyed object.
MapUIRight::~MapUIRight() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

void MapUIRight::dockRightSide() {
    if (ENGINE_CHECK(overview_ != nullptr, "dockRightSide")) overview_->dockRightSide();
}

void MapUIRight::isShow(bool show) {
    if (ENGINE_CHECK(overview_ != nullptr, "isShow")) overview_->isShow(show);
}

void MapUIRight::updateAllDate() {
    if (ENGINE_CHECK(overview_ != nullptr, "updateAllDate")) overview_->updateAllDate();
}

void MapUIRight::updateCellData(int desert) {
    if (ENGINE_CHECK(overview_ != nullptr, "updateCellData")) overview_->updateCellData(desert);
}

void MapUIRight::onEventCtrlShowCallback(engine::Ref* object) {
    // The cast gives null for a null object as well as for one of another type, so both are
    // ignored.
    auto* flag = dynamic_cast<NotificationBool*>(object);
    if (!flag || GameAuxiliary::isInGame()) return;
    isShow(flag->getValue());
}
