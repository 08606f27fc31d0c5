/*
 * Builds the lost-game window, ends the game on the table while doing so, and carries out one of
 * three answers. init counts the loss and remembers the level, and onEnter then uses that count to
 * pick a tutorial. The button callbacks share answered_, which lets one answer through. Retry and
 * quit close the window, while next usually just hides it, because the delayed steps that lead to
 * the next level run as actions on the window itself.
 */
#include "ConfirmExitWindow.h"

#include <cstdlib>

#include "CardTable.h"
#include "CardTableHUD.h"
#include "EnergySystemManager.h"
#include "FSM.h"
#include "GameConfigManager.h"
#include "LevelManager.h"
#include "LocaleManager.h"
#include "MapHUD.h"
#include "MapScreen.h"
#include "PromptPopupWindow.h"
#include "TutorialManager.h"
#include "WorldManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Button centres, measured from the panel's bottom: 298, 194 and 90. The buttons are 80 high and
// 104 apart, which leaves gaps of 24.
constexpr float kRetryY = 258 + 40, kNextY = 154 + 40, kQuitY = 50 + 40;

/// The level window of the level after `level`, unless that was the last level of the last world.
void openNextLevelWindow(int level) {
    // Levels are numbered from 1 through all worlds, so the product of the three counts is the
    // number of the last level.
    const int lastLevel = WorldManager::getInstance()->getWorldCount() * WorldManager::DESERTS_PER_WORLD *
                          LevelManager::LEVELS_PER_DESERT;
    if (level >= lastLevel) return;
    if (MapScreen* map = MapScreen::getRunning()) map->startMapWindow(static_cast<unsigned>(level + 1));
}

}  // namespace

ConfirmExitWindow* ConfirmExitWindow::show() { return InGameWindows::addToRunningScene(create()); }

bool ConfirmExitWindow::init() {
    using namespace InGameWindows;
    // Counted here, before onEnter reads the count, so the first lost game is seen there as 1.
    TutorialManager::getInstance()->addCount(TutorialManager::COUNT_LOST_GAME);

    CardTable* table = CardTable::getRunning();
    // The level is copied now because the answers need it after the game has ended.
    level_ = table ? table->getCurrentLevelConfig().level : 0;
    const float w = getPanelWidth();
    // Each answer decides itself whether the window stays, hides or goes.
    QuestionWindowOptions options;
    options.panelHeight = PANEL_HEIGHT;
    // The order must match the Answer enum: the back key and the button getters address these
    // entries by index.
    options.buttons = {
        {.textKey = "button_retry",
         .color = POSITIVE_COLOR,
         .size = {336, 80},
         .position = {w / 2, kRetryY},
         .action = [this] { retryButtonCallback(); },
         .closesWindow = false},
        {.textKey = "button_next",
         .color = NEXT_COLOR,
         .size = {336, 80},
         .position = {w / 2, kNextY},
         .action = [this] { nextButtonCallback(); },
         .closesWindow = false},
        {.textKey = "button_quit",
         .color = NEGATIVE_COLOR,
         .size = {336, 80},
         .position = {w / 2, kQuitY},
         .action = [this] { quitButtonCallback(); },
         .closesWindow = false},
    };
    options.backButton = QUIT;
    // The steps that can fail come before endGame, so a window that cannot be built does not end
    // the game on the table.
    if (!QuestionWindow::init(options) || !addLostGamePanel(w, PANEL_HEIGHT)) return false;

    // The game is over as soon as the window exists: no button leads back into it.
    if (table) table->endGame();
    if (MapHUD* hud = MapHUD::getRunning()) hud->showMapUI();
    // The life-deduction and try-next-level tutorials start from the window's entrance (onEnter).
    return true;
}

bool ConfirmExitWindow::addLostGamePanel(float w, float h) {
    using namespace InGameWindows;
    auto* locale = LocaleManager::getInstance();
    titleLabel_ = createCaptionLabel(getFont(), locale->getTextWithArgs("label_level_format", level_));
    if (!titleLabel_) return false;
    titleLabel_->setTextColor(Color4B::BLACK);
    const float titleHeight = titleLabel_->getContentSize().height;
    // The title's top edge lies 50 below the panel's top and the picture starts 20 below the
    // title. With a title 40 high on the 730 panel, the title is centred at 660 and the picture's
    // top is at 620.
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
        // The label becomes a child of the picture, so this position is in the picture's own
        // coordinates and means its centre.
        livesLabel_->setPosition(picture.width / 2, picture.height / 2);
        livesSprite_->addChild(livesLabel_.get());
        content_->addChild(livesSprite_.get());
    } else {
        log("ConfirmExitWindow: res/ui/seed.png unreadable");
        // Without the picture the label hangs on the panel itself. livesSprite_ stays null, which
        // also keeps the tutorials from starting.
        livesLabel_->setPosition(w / 2, h - 70 - titleHeight - livesLabel_->getContentSize().height);
        content_->addChild(livesLabel_.get());
    }

    // The warning is centred a little above the middle and stays clear of the retry button below it.
    const float textY = h / 2 + 30;
    // The height is twice the distance from the text's centre to 4 above the retry button's top
    // edge. On the 730 panel the centre is 395 and the edge 338, so the box is 2 * 53 = 106 high
    // and spans 342 to 448.
    textLabel_ = createText("instruction_confirm_exit", w - 60, 2 * (textY - (kRetryY + 40) - 4));
    if (!textLabel_) return false;
    textLabel_->setTextColor(Color4B(NEGATIVE_COLOR, 255));
    textLabel_->setPosition(w / 2, textY);
    content_->addChild(textLabel_.get());
    return true;
}

void ConfirmExitWindow::onEnter() {
    QuestionWindow::onEnter();
    // The first lost game explains the life it cost, the second one the way on to the next level.
    auto* tutorials = TutorialManager::getInstance();
    const int lost = tutorials->getCount(TutorialManager::COUNT_LOST_GAME);
    const char* key = nullptr;
    int action = 0;
    // The count must match exactly: a tutorial still pending after its own lost game is not
    // offered by this window at a later one.
    if (lost == 1 && tutorials->isTutorialPending(TutorialManager::KEY_ENERGY_DEDUCTION)) {
        key = TutorialManager::KEY_ENERGY_DEDUCTION;
        action = TutorialManager::ACTION_ENERGY_DEDUCTION;
    } else if (lost == 2 && tutorials->isTutorialPending(TutorialManager::KEY_TRY_NEXT_LEVEL)) {
        key = TutorialManager::KEY_TRY_NEXT_LEVEL;
        action = TutorialManager::ACTION_TRY_NEXT_LEVEL;
    }
    if (!key) return;
    scheduleOnce([this, key, action](float) { startLostGameTutorial(key, action); }, 0.6f,
                 "lostGameTutorial");
}

bool ConfirmExitWindow::startLostGameTutorial(const char* key, int action) {
    // Checked again because the player may have answered during the delay. The picture is needed
    // as the spot the tutorial points at.
    if (isClosing() || !livesSprite_) return false;
    auto* tutorials = TutorialManager::getInstance();
    const bool first = action == TutorialManager::ACTION_ENERGY_DEDUCTION;
    return tutorials->startTutorial(key, action, this, [this, tutorials, first] {
        // The picture's position is relative to its parent, so the parent does the conversion to
        // world coordinates.
        tutorials->setBasePos(livesSprite_->getParent()->convertToWorldSpace(livesSprite_->getPosition()));
        if (first)
            tutorials->loadLoseGameConfig();
        else
            tutorials->loadTryNextLevConfig();
    });
}

void ConfirmExitWindow::retryButtonCallback() {
    if (answered_) return;
    CardTable* table = CardTable::getRunning();
    // The table enters the lose state before the lives check, so it is there even when the retry
    // is refused. The test avoids entering the same state twice.
    if (table && table->getFSM()->getCurrentState() != FSM_STATE_GAME_LOSE)
        table->getFSM()->changeState(FSM_STATE_GAME_LOSE);
    auto* lives = EnergySystemManager::getInstance();
    if (!lives->judgeEnergyStatus()) return;
    // Set after the lives check, so a refused player can tap retry again or choose another button.
    // Once set, a second tap cannot take a second life.
    answered_ = true;
    // Without a card table there is no game to pay for.
    if (table) {
        lives->subtractEnergyCount(1);
        if (CardTableHUD* hud = CardTableHUD::getRunning()) hud->showGameUI();
        table->startGame(level_);
    }
    onCloseWindow();
}

void ConfirmExitWindow::nextButtonCallback() {
    if (answered_) return;
    answered_ = true;
    // Hidden and not closed, because removeAfter still needs this node to run its actions.
    onHideWindow();
    if (!InGameWindows::hasGameLayers()) {
        onCloseWindow();
        return;
    }
    CardTable::getRunning()->endGame();
    if (MapHUD* hud = MapHUD::getRunning()) hud->showMapUI();
    MapScreen* map = MapScreen::getRunning();

    const int level = level_;
    const int desert = LevelManager::getIndexByCurrentLevel(level);
    const int lastDesert = WorldManager::getInstance()->getWorldCount() * WorldManager::DESERTS_PER_WORLD;
    // A level number that is not a multiple of LEVELS_PER_DESERT has its successor in the same
    // desert, so the map page need not turn.
    if (level % LevelManager::LEVELS_PER_DESERT != 0) {
        removeAfter(0.1f, [level] { openNextLevelWindow(level); });
    } else if (desert < lastDesert && !LevelManager::getInstance()->isLock(desert + 1)) {
        // nextPage hands back through t how long the page turn takes; 0 means there is no turn to
        // follow up. With t at 0.5 the level window opens after 0.6 s.
        float t = 0;
        map->nextPage(t, true, true, true);
        if (t > 0) map->openTileMap(false, true, true);
        removeAfter(t + 0.1f, [level] { openNextLevelWindow(level); });
    } else {
        // Reached when this was the last desert or the next one is still locked. The map opens
        // first and the prompt naming the reason follows 0.2 s later.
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
    // The sequence runs on this window, so the window must stay in the scene until it ends.
    // RemoveSelf comes last because removing the node earlier would take the pending call with it.
    runAction(
        Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then)), RemoveSelf::create())
            .get());
}
