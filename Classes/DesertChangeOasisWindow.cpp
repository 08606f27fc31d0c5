#include "DesertChangeOasisWindow.h"

#include "CardTable.h"
#include "FacebookShareManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapHUD.h"
#include "MapLevelWindow.h"
#include "MapScreen.h"
#include "PromptPopupWindow.h"
#include "WorldManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const Color3B kTitlePink(239, 80, 119);
const Color3B kTextGreen(87, 145, 36);
const Color3B kShareBlue(59, 89, 151);
const Color3B kBackGrey(179, 179, 179);

/// Seconds before the greening starts and seconds it is given before the next step.
constexpr float kBeforeGreen = 0.25f;
constexpr float kGreenTime = 1.5f;

int getLastLevel() { return 100 * WorldManager::getInstance()->getWorldCount(); }

int getLastDesert() { return WorldManager::DESERTS_PER_WORLD * WorldManager::getInstance()->getWorldCount(); }

}  // namespace

RefPtr<DesertChangeOasisWindow> DesertChangeOasisWindow::create(int level, bool goOn) {
    return createRef<DesertChangeOasisWindow>(level, goOn);
}

int DesertChangeOasisWindow::getDesert() const { return LevelManager::getIndexByCurrentLevel(level_); }

bool DesertChangeOasisWindow::init(int level, bool goOn) {
    level_ = level;
    continue_ = goOn;
    QuestionWindowOptions options;
    options.enterType = ENTER_TYPE_TOP;
    options.finalPos = FINAL_POS_CENTER;
    options.panelHeight = PANEL_HEIGHT;
    options.textKey = "label_congratulation";
    options.textTop = PANEL_HEIGHT - 630;
    options.textColor = kTitlePink;
    // Both buttons hang from their top edge (254 and 130 on the panel).
    options.buttons = {
        {.textKey = "button_share",
         .color = kShareBlue,
         .size = {336, 80},
         .position = {360, 214},
         .action = [this] { fbButtonCallback(); },
         .closesWindow = false},
        {.textKey = "button_back",
         .color = kBackGrey,
         .size = {170, 80},
         .position = {360, 90},
         .action = [this] { okButtonCallback(); },
         .closesWindow = false},
    };
    if (!QuestionWindow::init(options)) return false;

    TTFConfig font = InGameWindows::getFont();
    font.fontSize = 46;
    completedLabel_ = Label::createWithTTF(
        font, LocaleManager::getInstance()->getText("label_completed_levels"), TextHAlignment::CENTER);
    if (!completedLabel_) return false;
    completedLabel_->setDimensions(610, 115);
    completedLabel_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    completedLabel_->setTextColor(Color4B(kTextGreen, 255));
    completedLabel_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    completedLabel_->setPosition(360, 543);
    content_->addChild(completedLabel_.get());

    if (auto green = Sprite::create("res/ui/Green_bg.png")) {
        green->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        green->setPosition(360, 360);
        content_->addChild(green.get());
    }
    if (UIComponentButton* share = getButton(SHARE)) {
        if (auto mark = Sprite::create("res/ui/F.png")) {
            mark->setPosition(42, share->getContentSize().height / 2);
            share->addChild(mark.get(), 1);
        }
    }

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    auto reward = EventListenerCustom::create("event_game_reward_click_continue",
                                              [this](EventCustom* e) { gameRewardCallback(e); });
    auto shared = EventListenerCustom::create(EVENT_SHARE_RESULT,
                                              [this](EventCustom* e) { sharedFacebookCallback(e); });
    dispatcher->addEventListenerWithSceneGraphPriority(reward.get(), this);
    dispatcher->addEventListenerWithSceneGraphPriority(shared.get(), this);
    enableResponseGo2Parent(this);
    return true;
}

void DesertChangeOasisWindow::fbButtonCallback() {
    if (leaving_ || isClosing()) return;
    // The answer arrives as EVENT_SHARE_RESULT.
    auto* shares = FacebookShareManager::getInstance();
    shares->setGreeShare();
    shares->sendBiOpenGreenWindow();
    shares->share();
}

void DesertChangeOasisWindow::greenAndClose() {
    if (leaving_ || isClosing()) return;
    leaving_ = true;
    if (MapScreen* map = MapScreen::getRunning())
        map->playChangeGreenswardAnimat(static_cast<unsigned>(getDesert()));
    onCloseWindow();
}

bool DesertChangeOasisWindow::go2Parent() {
    greenAndClose();
    return true;
}

void DesertChangeOasisWindow::gameRewardCallback(EventCustom* /*event*/) { greenAndClose(); }

void DesertChangeOasisWindow::sharedFacebookCallback(EventCustom* event) {
    const auto* data = event ? static_cast<const ValueMap*>(event->getUserData()) : nullptr;
    if (!data) return;
    auto type = data->find("type");
    if (type == data->end() || type->second.getType() != Value::Type::INTEGER) return;
    if (type->second.asInt() == SHARE_DONE) greenAndClose();
}

void DesertChangeOasisWindow::okButtonCallback() {
    if (leaving_ || isClosing()) return;
    MapScreen* map = MapScreen::getRunning();
    if (!map) {
        onCloseWindow();
        return;
    }
    leaving_ = true;
    disableResponseGo2Parent();
    onHideWindow();
    float turn = 0;
    map->nextPage(turn, false, true, false);
    const int desert = getDesert();
    const bool pageEnd = level_ % LevelManager::LEVELS_PER_DESERT == 0;
    const bool canGoOn =
        !pageEnd || (desert < getLastDesert() && !LevelManager::getInstance()->isLock(desert + 1));
    if (!continue_ || !canGoOn) {
        if (CardTable* table = CardTable::getRunning()) table->endGame();
        if (MapHUD* hud = MapHUD::getRunning()) hud->showMapUI();
    }

    auto green = CallFunc::create([desert] {
        if (MapScreen* m = MapScreen::getRunning())
            m->playChangeGreenswardAnimat(static_cast<unsigned>(desert));
    });
    std::vector<RefPtr<FiniteTimeAction>> steps = {DelayTime::create(kBeforeGreen), green,
                                                   DelayTime::create(kGreenTime)};
    if (continue_ && canGoOn) {
        steps.push_back(CallFunc::create([this, pageEnd] {
            MapScreen* m = MapScreen::getRunning();
            float t = 0;
            if (m && pageEnd && level_ < getLastLevel() && !m->nextPage(t, true, true, false))
                onCloseWindow();
        }));
        steps.push_back(DelayTime::create(turn + 0.1f));
        steps.push_back(CallFunc::create([this] {
            if (level_ >= getLastLevel()) return;
            if (auto window = MapLevelWindow::create(static_cast<unsigned>(level_ + 1)))
                InGameWindows::addToRunningScene(window);
        }));
    } else if (continue_) {
        steps.push_back(CallFunc::create([desert] {
            const char* key = desert < getLastDesert() ? "label_unlock_not_condition" : "label_last_page";
            if (auto prompt =
                    PromptPopupWindow::create(LocaleManager::getInstance()->getText(key), Vec2(0.5f, 0.5f)))
                InGameWindows::addToRunningScene(prompt);
        }));
    }
    steps.push_back(RemoveSelf::create());
    runAction(Sequence::create(steps).get());
}
