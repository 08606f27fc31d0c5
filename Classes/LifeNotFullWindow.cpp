#include "LifeNotFullWindow.h"

#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "UserInfoManager.h"
#include "engine/action/Actions.h"
#include "engine/event/NotificationCenter.h"

using namespace engine;

namespace {
constexpr float kRowY = 205;
}  // namespace

bool LifeNotFullWindow::init() {
    if (!initLifeWindow({.panelHeight = 520,
                         .titleKey = "life_not_full_window_title",
                         .titleTop = 490,
                         .seedY = 340,
                         .hudEvent = EnergySystemManager::EVENT_MAPUIHUDUP_SHOWSEEDANDGOLD}))
        return false;

    // The row fades as one piece, so it cascades its opacity to the tip and the countdown.
    countdownRow_ = Node::create();
    if (!countdownRow_) return false;
    countdownRow_->setCascadeOpacityEnabled(true);
    if (!addCountdownRow(countdownRow_.get(), kRowY, 0)) return false;
    content_->addChild(countdownRow_.get());

    fullLabel_ = createCaptionLabel(getFont(SMALL_FONT_SIZE),
                                    LocaleManager::getInstance()->getText("tip_energy_full"));
    if (!fullLabel_) return false;
    fullLabel_->setTextColor(Color4B(POSITIVE_COLOR, 255));
    fullLabel_->setPosition(PANEL_WIDTH / 2, kRowY);
    fullLabel_->setVisible(false);
    content_->addChild(fullLabel_.get());

    continueButton_ =
        addButton("button_continue", POSITIVE_COLOR, 336, 90, [this] { continueButtonCallback(); });
    if (!continueButton_) return false;

    observeRestTime();
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref*) { onLivesChanged(); }, UserInfoManager::EVENT_ENERGY_COUNT_CHANGED);
    return true;
}

void LifeNotFullWindow::onLivesChanged() {
    LifeWindow::onLivesChanged();
    if (showsFull_ || !EnergySystemManager::getInstance()->isFullEnergy()) return;
    showsFull_ = true;
    countdownRow_->runAction(
        Sequence::create(Spawn::create(MoveBy::create(SLIDE_DURATION, Vec2(-240, 0)).get(),
                                       FadeOut::create(SLIDE_DURATION).get())
                             .get(),
                         Hide::create().get())
            .get());
    fullLabel_->setOpacity(0);
    fullLabel_->setVisible(true);
    fullLabel_->runAction(
        Sequence::create(DelayTime::create(SLIDE_DURATION).get(), FadeIn::create(SLIDE_DURATION).get())
            .get());
}
