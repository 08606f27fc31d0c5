#include "ConfirmExitWindow.h"

#include <cstdlib>

#include "CardsLayer.h"
#include "EnergySystemManager.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapHUD.h"
#include "MapLayer.h"
#include "PromptPopupWindow.h"
#include "UILayer.h"
#include "WorldManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

UILayer* getHUDLayer() { return dynamic_cast<UILayer*>(GameAuxiliary::getRunningSceneChild("UILayer")); }
MapLayer* getMapLayer() { return dynamic_cast<MapLayer*>(GameAuxiliary::getRunningSceneChild("MapLayer")); }

constexpr float kRetryY = 258 + 40, kNextY = 154 + 40, kQuitY = 50 + 40;

/// The level window of the level after `level`, unless that was the last level of the last world.
void openNextLevelWindow(int level) {
    const int lastLevel = WorldManager::getInstance()->getWorldCount() * WorldManager::DESERTS_PER_WORLD *
                          LevelManager::LEVELS_PER_DESERT;
    if (level >= lastLevel) return;
    if (MapLayer* map = getMapLayer()) map->startMapWindow(static_cast<unsigned>(level + 1));
}

}  // namespace

ConfirmExitWindow* ConfirmExitWindow::show() { return InGameWindows::addToRunningScene(create()); }

bool ConfirmExitWindow::init() {
    using namespace InGameWindows;
    auto* config = GameConfigManager::getInstance();
    const int lost = std::atoi(config->getItem(LOST_GAME_COUNT_KEY).c_str());
    config->setItem(LOST_GAME_COUNT_KEY, std::to_string(lost + 1));

    if (!UIBaseWindow::init(ENTER_TYPE_TOP, FINAL_POS_CENTER)) return false;
    if (!fillPanel(content_.get(), PANEL_HEIGHT)) return false;
    const float w = content_->getContentSize().width, h = PANEL_HEIGHT;
    CardsLayer* table = CardsLayer::getRunningCardTable();
    level_ = table ? table->getCurrentLevelConfig().level : 0;

    auto* locale = LocaleManager::getInstance();
    titleLabel_ = createCaptionLabel(getFont(), locale->getTextWithArgs("label_level_format", level_));
    if (!titleLabel_) return false;
    titleLabel_->setTextColor(Color4B::BLACK);
    const float titleHeight = titleLabel_->getContentSize().height;
    titleLabel_->setPosition(w / 2, h - 50 - titleHeight / 2);
    content_->addChild(titleLabel_.get());

    livesLabel_ = createCaptionLabel(getFont(), std::to_string(-1));
    if (!livesLabel_) return false;
    livesLabel_->setTextColor(Color4B::WHITE);
    livesLabel_->setScale(1.6f);
    livesSprite_ = Sprite::create("res/ui/seed.png");
    if (livesSprite_) {
        const Size& picture = livesSprite_->getContentSize();
        livesSprite_->setPosition(w / 2, h - 70 - titleHeight - picture.height / 2);
        livesLabel_->setPosition(picture.width / 2, picture.height / 2);
        livesSprite_->addChild(livesLabel_.get());
        content_->addChild(livesSprite_.get());
    } else {
        log("ConfirmExitWindow: res/ui/seed.png unreadable");
        livesLabel_->setPosition(w / 2, h - 70 - titleHeight - livesLabel_->getContentSize().height);
        content_->addChild(livesLabel_.get());
    }

    // The warning is centred a little above the middle and stays clear of the retry button below it.
    const float textY = h / 2 + 30;
    textLabel_ = createText("instruction_confirm_exit", w - 60, 2 * (textY - (kRetryY + 40) - 4));
    if (!textLabel_) return false;
    textLabel_->setTextColor(Color4B(InGameWindows::NEGATIVE_COLOR, 255));
    textLabel_->setPosition(w / 2, textY);
    content_->addChild(textLabel_.get());

    retryButton_ = createButton("button_retry", POSITIVE_COLOR, 336, 80, Vec2(w / 2, kRetryY),
                                [this] { retryButtonCallback(); });
    nextButton_ = createButton("button_next", NEXT_COLOR, 336, 80, Vec2(w / 2, kNextY),
                               [this] { nextButtonCallback(); });
    quitButton_ = createButton("button_quit", NEGATIVE_COLOR, 336, 80, Vec2(w / 2, kQuitY),
                               [this] { quitButtonCallback(); });
    if (!retryButton_ || !nextButton_ || !quitButton_) return false;
    content_->addChild(retryButton_.get());
    content_->addChild(nextButton_.get());
    content_->addChild(quitButton_.get());
    enableResponseGo2Parent(this);

    // The game is over as soon as the window exists: no button leads back into it.
    if (table) table->endGame();
    if (UILayer* hud = getHUDLayer()) hud->showMapUI();
    // The life-deduction and try-next-level tutorials start from the window's entrance once the
    // tutorials are part of the game.
    return true;
}

bool ConfirmExitWindow::go2Parent() {
    quitButtonCallback();
    return true;
}

void ConfirmExitWindow::retryButtonCallback() {
    if (answered_) return;
    CardsLayer* table = CardsLayer::getRunningCardTable();
    if (table && table->getFSM()->getCurrentState() != FSM_STATE_GAME_LOSE)
        table->getFSM()->changeState(FSM_STATE_GAME_LOSE);
    auto* lives = EnergySystemManager::getInstance();
    if (!lives->judgeEnergyStatus()) return;
    answered_ = true;
    // Without a card table there is no game to pay for.
    if (table) {
        lives->subtractEnergyCount(1);
        if (UILayer* hud = getHUDLayer()) hud->showGameUI();
        table->startGame(level_);
    }
    onCloseWindow();
}

void ConfirmExitWindow::nextButtonCallback() {
    if (answered_) return;
    answered_ = true;
    onHideWindow();
    if (!InGameWindows::hasGameLayers()) {
        onCloseWindow();
        return;
    }
    CardsLayer::getRunningCardTable()->endGame();
    getHUDLayer()->showMapUI();
    MapLayer* map = getMapLayer();

    const int level = level_;
    const int desert = LevelManager::getIndexByCurrentLevel(level);
    const int lastDesert = WorldManager::getInstance()->getWorldCount() * WorldManager::DESERTS_PER_WORLD;
    if (level % LevelManager::LEVELS_PER_DESERT != 0) {
        removeAfter(0.1f, [level] { openNextLevelWindow(level); });
    } else if (desert < lastDesert && !LevelManager::getInstance()->isLock(desert + 1)) {
        float t = 0;
        map->nextPage(t, true, true, true);
        if (t > 0) map->openTileMap(false, true, true);
        removeAfter(t + 0.1f, [level] { openNextLevelWindow(level); });
    } else {
        map->openTileMap(true, false, true);
        removeAfter(0.2f, [desert, lastDesert] {
            const bool lastPage = desert >= lastDesert;
            auto prompt =
                PromptPopupWindow::create(LocaleManager::getInstance()->getText(
                                              lastPage ? "label_last_page" : "label_unlock_not_condition"),
                                          lastPage ? Vec2(0.5f, 0.5f) : Vec2(0.5f, 0.25f), [] {
                                              if (CardTable* table = CardTable::getRunning())
                                                  table->endGame();
                                              if (MapHUD* hud = MapHUD::getRunning()) hud->showMapUI();
                                          });
            InGameWindows::addToRunningScene(prompt);
        });
    }
}

void ConfirmExitWindow::quitButtonCallback() {
    if (answered_) return;
    answered_ = true;
    InGameWindows::leaveGameToMap();
    onCloseWindow();
}

void ConfirmExitWindow::removeAfter(float seconds, std::function<void()> then) {
    runAction(
        Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then)), RemoveSelf::create())
            .get());
}
