/*
 * Builds the panel, title and seedling that the concrete lives windows extend, and ties the window
 * to notifications about the lives. initLifeWindow keeps the options, which onEnter and
 * onCloseWindow later read to hide and show the map bar's buttons as a pair. After it, a concrete
 * window can add buttons or the countdown row and subscribe to the rest-time or refill events. A
 * rest-time event updates the countdown and then calls the virtual onLivesChanged; the destructor
 * drops the subscriptions.
 */
#include "LifeWindow.h"

#include "EnergySystemManager.h"
#include "LocaleManager.h"
#include "NoConnectionWindow.h"
#include "QuestionWindow.h"
#include "UserInfoManager.h"
#include "engine/core/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

// The observers' lambdas capture this, so one left registered would run on a destroyed window.
LifeWindow::~LifeWindow() { NotificationCenter::getInstance()->removeAllObservers(this); }

TTFConfig LifeWindow::getFont(float size) {
    TTFConfig font;
    font.fontFilePath = LocaleManager::getInstance()->getLocaleFontName();
    font.fontSize = size;
    return font;
}

bool LifeWindow::initLifeWindow(const LifeWindowOptions& options) {
    // hudEvent is kept as a bare pointer and read again on entering and closing, so its string
    // must outlive the window.
    options_ = options;
    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    const Size& screen = getContentSize();
    const Size panel(PANEL_WIDTH, options_.panelHeight);
    content_->setContentSize(panel);
    scaleContentForScreen();
    auto sheet = LayerColor::create(Color4B::WHITE, panel.width, panel.height);
    if (!sheet) return false;
    content_->addChild(sheet.get());

    titleLabel_ = createCaptionLabel(getFont(56), LocaleManager::getInstance()->getText(options_.titleKey));
    if (!titleLabel_) return false;
    titleLabel_->setTextColor(Color4B::BLACK);
    titleLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    titleLabel_->setPosition(panel.width / 2, options_.titleTop);
    content_->addChild(titleLabel_.get());

    const Vec2 seedAt(panel.width / 2, options_.seedY);
    // A missing picture is only logged: the window still opens, and the count takes the same spot.
    if (auto seed = Sprite::create("res/ui/seed.png")) {
        seed->setPosition(seedAt);
        content_->addChild(seed.get());
    } else {
        log("lives window: res/ui/seed.png unreadable");
    }
    if (options_.showsCount) {
        countLabel_ = createCaptionLabel(getFont(56), "");
        if (!countLabel_) return false;
        countLabel_->setTextColor(Color4B::WHITE);
        countLabel_->setPosition(seedAt);
        content_->addChild(countLabel_.get(), 1);
        // The qualified name bypasses virtual dispatch, so a subclass's override does not run
        // here.
        LifeWindow::onLivesChanged();  // the window's own pieces are not there yet
    }
    if (options_.showsGoldBar) {
        // Not interactive: the gold shows, but taps on it do nothing while the window is open.
        goldBar_ = MapUIHUDUp::create(false);
        if (!goldBar_) return false;
        goldBar_->uiDisplayOnlyGold();
        // The bar is a child of the window, not of content_, so the panel's scale leaves it alone.
        // On a screen 1920 high, a bar 120 high gets y = 1860.
        goldBar_->setPosition(screen.width / 2, screen.height - goldBar_->getContentSize().height / 2);
        addChild(goldBar_.get(), 1);
    }
    enableResponseGo2Parent(this);
    return true;
}

void LifeWindow::layoutForScreen() {
    if (goldBar_) {
        const Size& screen = getContentSize();
        // The bar lays itself out first, because its position depends on its resulting height.
        goldBar_->layout();
        goldBar_->setPosition(screen.width / 2, screen.height - goldBar_->getContentSize().height / 2);
    }
    UIBaseWindow::layoutForScreen();
}

// The button hangs on content_, so its width and y are in panel units and scale with the panel.
// When no button can be made, nothing is added and null comes back.
RefPtr<UIComponentButton> LifeWindow::addButton(const std::string& key, const Color3B& color, float width,
                                                float y, std::function<void()> action) {
    auto button =
        InGameWindows::createButton(key, color, width, 80, Vec2(PANEL_WIDTH / 2, y), std::move(action));
    if (button) content_->addChild(button.get());
    return button;
}

RefPtr<Label> LifeWindow::addCountdownRow(Node* parent, float y, int zOrder) {
    const TTFConfig font = getFont(SMALL_FONT_SIZE);
    auto tip =
        createCaptionLabel(font, LocaleManager::getInstance()->getText("life_insufficient_window_time_tip"));
    countdownLabel_ = createCaptionLabel(font, "00:00");
    // Both labels are made before either is added, so a failure leaves no half-built row on the
    // parent.
    if (!tip || !countdownLabel_) return nullptr;
    const float gap = 16;
    const float tipWidth = tip->getContentSize().width;
    const float rowWidth = tipWidth + gap + countdownLabel_->getContentSize().width;
    // The row is centred as a whole. With a tip 300 wide and a countdown 100 wide, rowWidth is 416
    // and tipRight is 480 - 208 + 300 = 572: the tip spans 272 to 572, the countdown 588 to 688.
    const float tipRight = PANEL_WIDTH / 2 - rowWidth / 2 + tipWidth;
    tip->setTextColor(Color4B(ALERT_COLOR, 255));
    tip->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    tip->setPosition(tipRight, y);
    parent->addChild(tip.get(), zOrder);
    countdownLabel_->setTextColor(Color4B(ALERT_COLOR, 255));
    // Anchored on its left, the countdown keeps its distance from the tip when later times are
    // wider or narrower than "00:00".
    countdownLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    countdownLabel_->setPosition(tipRight + gap, y);
    parent->addChild(countdownLabel_.get(), zOrder);
    return tip;
}

// The countdown is set before onLivesChanged, so an override finds it up to date. Without a
// countdown row the lives update still runs.
void LifeWindow::observeRestTime() {
    NotificationCenter::getInstance()->addObserver(
        this,
        [this](Ref* object) {
            if (countdownLabel_)
                countdownLabel_->setString(
                    EnergySystemManager::formatRestTime(NotificationInt::getValueOf(object, 0)));
            onLivesChanged();
        },
        EnergySystemManager::EVENT_ENERGY_REST_TIME_UPDATED);
}

// More than one of these events may arrive; onCloseWindow returns early while the window is
// closing, so repeats do nothing then.
void LifeWindow::closeWhenRefillEnds() {
    auto* center = NotificationCenter::getInstance();
    center->addObserver(
        this, [this](Ref*) { onCloseWindow(); }, EnergySystemManager::EVENT_PURCHASE_SEED_SUC_FINISH);
    center->addObserver(
        this,
        [this](Ref* o) {
            // With true as the fallback, a notification that carries no result leaves the window
            // open.
            if (!NotificationBool::getValueOf(o, true)) onCloseWindow();
        },
        EnergySystemManager::EVENT_PURCHASE_GOLD_FINISH);
    center->addObserver(
        this, [this](Ref*) { onCloseWindow(); }, NoConnectionWindow::EVENT_NO_NETWORK);
}

void LifeWindow::onLivesChanged() {
    if (countLabel_)
        countLabel_->setString(std::to_string(UserInfoManager::getInstance()->getCurrEnergyCount()));
}

void LifeWindow::postHudButtonsShown(bool show) {
    if (!options_.hudEvent) return;
    // The temporary payload lives until the end of this statement, which covers the whole call.
    NotificationCenter::getInstance()->postNotification(options_.hudEvent,
                                                        NotificationBool::create(show).get());
}

void LifeWindow::onEnter() {
    // The flag pairs the two posts: entering again without a close in between posts nothing more,
    // and onCloseWindow posts true only after a false went out.
    if (!hidesHudButtons_ && options_.hudEvent) {
        hidesHudButtons_ = true;
        postHudButtonsShown(false);
    }
    UIBaseWindow::onEnter();
}

void LifeWindow::onCloseWindow() {
    if (isClosing()) return;
    if (hidesHudButtons_) {
        // Cleared before posting, so an observer that closes the window from inside the post
        // cannot cause a second true.
        hidesHudButtons_ = false;
        postHudButtonsShown(true);
    }
    UIBaseWindow::onCloseWindow();
}

bool LifeWindow::go2Parent() {
    onCloseWindow();
    return true;
}
