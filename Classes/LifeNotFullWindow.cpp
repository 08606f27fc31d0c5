/*
 * Shows the lives count with a countdown to the next life, and swaps the countdown for a "full"
 * label when the lives are complete. Rest-time notifications rewrite the countdown and then
 * refresh the lives, while energy-count notifications refresh the lives alone; refreshLives
 * performs the swap once, guarded by showsFull_. onEnter and onCloseWindow send a paired hide and
 * show request for the map bar's buttons.
 */
#include "LifeNotFullWindow.h"

#include "EnergySystemManager.h"
#include "LifeWindowLayout.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
const Color4B kAlertColor(239, 80, 119, 255);
constexpr float kRowY = 205;

void postShowHudButtons(bool show) {
    postHudButtonsShown(EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD, show);
}
}  // namespace

bool LifeNotFullWindow::init() {
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    const Size panel(960, 520);
    LifePanel parts;
    if (!buildLifePanel(content_.get(), getContentSize(), panel,
                        LocaleManager::getInstance()->getText("life_not_full_window_title"), 490, 340, parts))
        return false;
    titleLabel_ = parts.title;
    countLabel_ = parts.count;
    auto* locale = LocaleManager::getInstance();
    TTFConfig font = parts.font;

    // The row fades as one piece, so it cascades its opacity to the tip and the countdown.
    font.fontSize = 38;
    countdownRow_ = Node::create();
    auto tip = createCaptionLabel(font, locale->getText("life_insufficient_window_time_tip"));
    // The placeholder text also supplies the width used to centre the row; the layout is not
    // computed again when the time changes.
    countdownLabel_ = createCaptionLabel(font, "00:00");
    if (!countdownRow_ || !tip || !countdownLabel_) return false;
    countdownRow_->setCascadeOpacityEnabled(true);
    const float gap = 16;
    const float tipWidth = tip->getContentSize().width;
    const float rowWidth = tipWidth + gap + countdownLabel_->getContentSize().width;
    // Tip, gap and countdown are centred on x = 480 as one piece. With a tip 300 wide and a
    // countdown 100 wide, the row is 416, the tip ends at 480 - 208 + 300 = 572 and the countdown
    // starts at 588.
    const float tipRight = 480 - rowWidth / 2 + tipWidth;
    tip->setTextColor(kAlertColor);
    tip->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    tip->setPosition(tipRight, kRowY);
    countdownRow_->addChild(tip.get());
    countdownLabel_->setTextColor(kAlertColor);
    countdownLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    countdownLabel_->setPosition(tipRight + gap, kRowY);
    countdownRow_->addChild(countdownLabel_.get());
    content_->addChild(countdownRow_.get());

    fullLabel_ = createCaptionLabel(font, locale->getText("tip_energy_full"));
    if (!fullLabel_) return false;
    fullLabel_->setTextColor(Color4B(87, 145, 36, 255));
    fullLabel_->setPosition(480, kRowY);
    // The label waits hidden on the same row until refreshLives brings it in.
    fullLabel_->setVisible(false);
    content_->addChild(fullLabel_.get());

    font.fontSize = 56;
    continueButton_ = UIComponentButton::create(font, locale->getText("button_continue"),
                                                Color4F(Color3B(87, 145, 36)), 336, 80);
    if (!continueButton_) return false;
    continueButton_->setPosition(480, 90);
    continueButton_->setTouchEvent([this] { continueButtonCallback(); });
    content_->addChild(continueButton_.get());

    auto* center = NotificationCenter::getInstance();
    // Observers are added once all the labels exist, because the handlers use them without a null
    // check.
    center->addObserver(
        this, [this](Ref* o) { onRestTimeUpdated(o); }, EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED);
    center->addObserver(
        this, [this](Ref*) { refreshLives(); }, UserInfoManager::EVENT_ENERGY_COUNT_CHANGED);
    enableResponseGo2Parent(this);
    return true;
}

// Both observers capture this and must not outlive the window.
LifeNotFullWindow::~LifeNotFullWindow() { NotificationCenter::getInstance()->removeAllObservers(this); }

void LifeNotFullWindow::onEnter() {
    if (!hidesHudButtons_) {
        hidesHudButtons_ = true;
        postShowHudButtons(false);
    }
    UIBaseWindow::onEnter();
}

void LifeNotFullWindow::onCloseWindow() {
    if (isClosing()) return;
    if (hidesHudButtons_) {
        hidesHudButtons_ = false;
        postShowHudButtons(true);
    }
    UIBaseWindow::onCloseWindow();
}

bool LifeNotFullWindow::go2Parent() {
    continueButtonCallback();
    return true;
}

void LifeNotFullWindow::continueButtonCallback() { onCloseWindow(); }

void LifeNotFullWindow::onRestTimeUpdated(Ref* object) {
    countdownLabel_->setString(EnergySystemManager::formatRestTime(NotificationInt::getValueOf(object, 0)));
    // Lives are checked on each time update too, so the swap does not depend on the count
    // notification alone.
    refreshLives();
}

void LifeNotFullWindow::refreshLives() {
    countLabel_->setString(std::to_string(UserInfoManager::getInstance()->getCurrEnergyCount()));
    // The count is rewritten on each call, even after the swap. Nothing sets showsFull_ back, so
    // later notifications cannot start the animations again.
    if (showsFull_ || !EnergySystemManager::getInstance()->isFullEnergy()) return;
    showsFull_ = true;
    // The row slides 240 to the left while it fades, and is hidden once both have ended.
    countdownRow_->runAction(
        Sequence::create(Spawn::create(MoveBy::create(SLIDE_DURATION, Vec2(-240, 0)).get(),
                                       FadeOut::create(SLIDE_DURATION).get())
                             .get(),
                         Hide::create().get())
            .get());
    // Opacity drops to 0 before the label becomes visible, so it does not flash. The delay equals
    // the row's slide, so the label begins to fade in as the row disappears.
    fullLabel_->setOpacity(0);
    fullLabel_->setVisible(true);
    fullLabel_->runAction(
        Sequence::create(DelayTime::create(SLIDE_DURATION).get(), FadeIn::create(SLIDE_DURATION).get())
            .get());
}
