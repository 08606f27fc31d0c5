/*
 * Runs the settings gear: a tap on it unfolds a panel of toggles that hangs from the gear's
 * centre, and a further tap, a toggle that leads elsewhere or go2Parent folds it again. openWindow
 * and closeWindow are the two ends of every change; both set open_ at once and then let tagged
 * animations catch up, so either can interrupt the other. The panel's listeners are paused while
 * it is folded, because it is then only transparent and still in the scene. A custom event can
 * also open the panel, after a delay, to start the how-to-play tutorial on it.
 */
#include "UIGameSetting.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AudioCues.h"
#include "AudioManager.h"
#include "CardTable.h"
#include "CardTableHUD.h"
#include "CardsController.h"
#include "FSM.h"
#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "How2PlayWindow.h"
#include "LocaleManager.h"
#include "TutorialLayer.h"
#include "TutorialManager.h"
#include "UserInfoWindow.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"

using namespace engine;

namespace {
// Each moving part keeps one tag per kind of motion, so a new fold or press replaces the old one
// without cutting the others short.
constexpr int kScaleTag = 0x5347;
constexpr int kTintTag = 0x5354;
constexpr int kMoveTag = 0x534d;
constexpr int kPressTag = 0x5350;
// Marks the delayed tutorial start, which runs on this node itself.
constexpr int kTutorialTag = 0x5455;

// Tags count per node, so the same tag on container and panel does not clash. The old action must
// be stopped before the new one runs, or the stop would remove the new one too.
void runTagged(Node* node, RefPtr<FiniteTimeAction> action, int tag) {
    node->stopAllActionsByTag(tag);
    action->setTag(tag);
    node->runAction(action.get());
}

void playTap() { AudioManager::getInstance()->playAudioEffect(AudioCues::OPEN_CLOSE_TAP, 1.0f); }
}  // namespace

// The listeners' callbacks hold a bare pointer to this object, so none may stay registered after
// it. The isRegistered test skips those already taken out, and the null test covers an init that
// stopped early.
UIGameSetting::~UIGameSetting() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (tutorialListener_ && tutorialListener_->isRegistered())
        dispatcher->removeEventListener(tutorialListener_.get());
    if (gearListener_ && gearListener_->isRegistered()) dispatcher->removeEventListener(gearListener_.get());
    if (panelListener_ && panelListener_->isRegistered())
        dispatcher->removeEventListener(panelListener_.get());
}

bool UIGameSetting::init() {
    if (!Node::init()) return false;
    setContentSize(Size(60, 93));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    container_ = Node::create();
    holder_ = Node::create();
    panel_ = GameSettingWindow::create();
    if (!container_ || !holder_ || !panel_) return false;
    container_->setAnchorPoint(Vec2(0.5f, 0));
    container_->setCascadeColorEnabled(true);
    container_->setCascadeOpacityEnabled(true);
    container_->setScale(FOLDED_SCALE);
    addChild(container_.get());
    container_->setNormalizedPosition(Vec2(0.5f, 0));  // of the parent's size, so once it has one

    // The gear stands in a holder of its size so that the panel can hang from the gear's centre.
    gear_ = Sprite::create("res/ui/setting/setting.png");
    // Without the picture the layout goes on with a gear of 80 x 80, so the touch area and the
    // panel's place still exist; later code tests gear_ before using it.
    const Size gearSize = gear_ ? gear_->getContentSize() : Size(80, 80);
    holder_->setContentSize(gearSize);
    holder_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    holder_->setCascadeOpacityEnabled(true);
    if (gear_) {
        gear_->setColor(NORMAL_COLOR);
        gear_->setPosition(gearSize.width / 2, gearSize.height / 2);
        holder_->addChild(gear_.get());
    } else {
        log("UIGameSetting: res/ui/setting/setting.png unreadable");
    }
    container_->addChild(holder_.get(), 11);

    auto* locale = LocaleManager::getInstance();
    TTFConfig font;
    font.fontFilePath = locale->getLocaleFontName();
    font.fontSize = 41;
    caption_ = createCaptionLabel(font, locale->getText("button_setting"));
    if (!caption_) return false;
    caption_->setScale(0.93f);
    container_->addChild(caption_.get(), 10);
    // The bounding box is read after the caption has been scaled, so the container's height counts
    // the caption as it is drawn.
    const float captionHeight = caption_->getBoundingBox().size.height;
    container_->setContentSize(Size(gearSize.width, gearSize.height + captionHeight));
    holder_->setPosition(getHolderRestPosition(0.6f));
    caption_->setPosition(container_->getContentSize().width / 2, captionHeight / 2);

    panel_->setPosition(gearSize.width / 2, gearSize.height / 2);
    panel_->setScale(PANEL_FOLDED_SCALE);
    panel_->setOpacity(0);
    // As a child of the holder the panel moves with the gear, and it takes on the container's
    // scale on top of its own.
    holder_->addChild(panel_.get(), 5);
    panel_->getUserInfoButton()->setTouchEvent([this] { onUserInfoTouched(); });
    panel_->getHow2PlayButton()->setTouchEvent([this] { onHow2PlayTouched(); });
    panel_->getHandHabitButton()->setTouchEvent([this] { onHandHabitTouched(); });
    panel_->getMusicButton()->setTouchEvent([this] { onMusicTouched(); });
    panel_->getSoundButton()->setTouchEvent([this] { onSoundTouched(); });

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // While the panel is open, a touch no toggle takes, anywhere, folds it.
    panelListener_ = EventListenerTouchOneByOne::create();
    if (!panelListener_) return false;
    panelListener_->setSwallowTouches(true);
    // While folded this refuses the touch, which then goes on to whatever lies below; while open
    // it claims and swallows it.
    panelListener_->onTouchBegan = [this](Touch*, Event*) { return open_; };
    panelListener_->onTouchEnded = [this](Touch*, Event*) {
        if (!open_) return;
        playTap();
        closeWindow();
    };
    // Bound to the panel so that setPanelTouchable pauses and resumes it together with the
    // toggles.
    dispatcher->addEventListenerWithSceneGraphPriority(panelListener_.get(), panel_.get());

    gearListener_ = EventListenerTouchOneByOne::create();
    if (!gearListener_) return false;
    gearListener_->setSwallowTouches(true);
    // A press lives only as long as the finger stays on the container. Sliding off clears
    // pressed_, and the later touch end then returns early, so sliding back does not count as a
    // tap.
    gearListener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!isInsideContainer(touch)) return false;
        pressed_ = true;
        setGearScale(1.3f);
        return true;
    };
    gearListener_->onTouchMoved = [this](Touch* touch, Event*) {
        if (pressed_ && !isInsideContainer(touch)) {
            pressed_ = false;
            setGearScale(1.0f);
        }
    };
    gearListener_->onTouchEnded = [this](Touch* touch, Event*) {
        if (!pressed_) return;
        pressed_ = false;
        setGearScale(1.0f);
        if (!isInsideContainer(touch)) return;
        playTap();
        onSettingTouched();
    };
    gearListener_->onTouchCancelled = [this](Touch*, Event*) {
        if (!pressed_) return;
        pressed_ = false;
        setGearScale(1.0f);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(gearListener_.get(), container_.get());

    tutorialListener_ = EventListenerCustom::create(
        TutorialManager::EVENT_HOW_TO_PLAY, [this](EventCustom* event) { onCreateTutorialHTP(event); });
    if (!tutorialListener_) return false;
    dispatcher->addEventListenerWithSceneGraphPriority(tutorialListener_.get(), this);
    enableResponseGo2Parent(this);
    // The starting value; onCreateTutorialHTP ignores its event unless the identity has become
    // IDENTITY_GAME.
    identity_ = IDENTITY_MAP;
    return true;
}

void UIGameSetting::onEnter() {
    Node::onEnter();
    // This follows the base call because entering the scene sets listeners going; pausing before
    // it could be undone, and the unseen toggles of a folded panel would take touches.
    if (!open_) setPanelTouchable(false);
}

// Gives the holder's centre as a share of the gear's height below the container's top. With a gear
// 80 high and a caption of 40 the container is 120 high: 0.6 puts the centre at 72 when folded,
// 0.4 at 88 when open, so the gear rises by 16.
Vec2 UIGameSetting::getHolderRestPosition(float heightFraction) const {
    const Size& box = container_->getContentSize();
    return Vec2(box.width / 2, box.height - heightFraction * holder_->getContentSize().height);
}

// The second argument takes in the panel's children, so the toggles follow along.
void UIGameSetting::setPanelTouchable(bool touchable) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (touchable)
        dispatcher->resumeEventListenersForTarget(panel_.get(), true);
    else
        dispatcher->pauseEventListenersForTarget(panel_.get(), true);
}

void UIGameSetting::setGearScale(float target) {
    if (!gear_) return;
    // The time follows the distance: from 1.0 to 1.3 takes 0.3 / 20 = 0.015 s, and no time when
    // the gear is already there.
    const float duration = std::abs(target - gear_->getScale()) / 20;
    runTagged(gear_.get(), ScaleTo::create(duration, target), kPressTag);
}

bool UIGameSetting::isInsideContainer(Touch* touch) const {
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    const Size& box = container_->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= box.width && p.y <= box.height;
}

void UIGameSetting::onSettingTouched() {
    if (open_)
        closeWindow();
    else
        openWindow();
}

// May be called while already open or in the middle of folding; each motion starts from the
// present state. Returns the seconds until the slower of the two groups of motion is done.
float UIGameSetting::openWindow() {
    GameAuxiliary::onWindowOpenWhileInGame();
    gearWorldPosition_ = container_->convertToWorldSpace(holder_->getPosition());
    enableResponseGo2Parent(this);
    // Saved only on the way from folded to open; a second call would otherwise store INT_MAX and
    // the old order would be lost.
    if (!open_) savedZOrder_ = getLocalZOrder();
    open_ = true;
    // Puts this node in front of its siblings, so the panel is drawn over them and its listeners
    // come before theirs.
    setLocalZOrder(INT_MAX);
    refreshWindowIcon();
    setPanelTouchable(true);

    // The time is what remains of the way at a constant speed: from a container scale of 0.85 it
    // is 0.15 * 0.2 / 0.3 = 0.1 s, at most 0.2 s.
    const float t = std::clamp((1 - container_->getScale()) * 0.2f / 0.3f, 0.f, 0.2f);
    runTagged(container_.get(), EaseSineOut::create(ScaleTo::create(t, 1.0f).get()), kScaleTag);
    if (gear_) runTagged(gear_.get(), TintTo::create(t, OPEN_COLOR), kTintTag);
    runTagged(holder_.get(), EaseSineOut::create(MoveTo::create(t, getHolderRestPosition(0.4f)).get()),
              kMoveTag);

    // The panel has its own pace, 0.2 s for a full unit of scale, so from 0.5 it needs 0.1 s. Fade
    // and scale share one tagged action and are replaced together.
    const float t2 = std::clamp((1 - panel_->getScale()) * 0.2f, 0.f, 0.2f);
    runTagged(panel_.get(),
              Spawn::create(FadeIn::create(t2), EaseSineOut::create(ScaleTo::create(t2, 1.0f).get())),
              kScaleTag);
    return std::max(t, t2);
}

float UIGameSetting::closeWindow() {
    disableResponseGo2Parent();
    // Restored only if the panel was open; on a folded one savedZOrder_ may be out of date and
    // would overwrite an order set since.
    if (open_) setLocalZOrder(savedZOrder_);
    open_ = false;
    // Touches stop at once and not when the fade ends, so a toggle cannot be hit while it is
    // vanishing.
    setPanelTouchable(false);

    const float t = std::clamp((container_->getScale() - FOLDED_SCALE) * 0.2f / 0.3f, 0.f, 0.2f);
    runTagged(container_.get(), EaseSineIn::create(ScaleTo::create(t, FOLDED_SCALE).get()), kScaleTag);
    // The button may have been disabled while the panel was open, so the gear returns to the
    // colour that fits now.
    if (gear_) runTagged(gear_.get(), TintTo::create(t, enabled_ ? NORMAL_COLOR : DISABLED_COLOR), kTintTag);
    runTagged(holder_.get(), EaseSineIn::create(MoveTo::create(t, getHolderRestPosition(0.6f)).get()),
              kMoveTag);

    const float t2 = std::clamp((panel_->getScale() - PANEL_FOLDED_SCALE) * 0.2f, 0.f, 0.2f);
    runTagged(
        panel_.get(),
        Spawn::create(FadeOut::create(t2), EaseSineIn::create(ScaleTo::create(t2, PANEL_FOLDED_SCALE).get())),
        kScaleTag);
    return std::max(t, t2);
}

// Reads the stored settings anew, so the faces are right even if something else changed them. A
// hand habit other than left or right leaves that toggle as it is.
void UIGameSetting::refreshWindowIcon() {
    auto* config = GameConfigManager::getInstance();
    const std::string habit = config->getHandHabit();
    DualFacesButton* hand = panel_->getHandHabitButton();
    // The toggle shows the hand the player can switch to.
    if (habit == "left")
        hand->setDisplayFace1();
    else if (habit == "right")
        hand->setDisplayFace2();

    auto* audio = AudioManager::getInstance();
    if (audio->isBackgroundMusicOn())
        panel_->getMusicButton()->setDisplayFace1();
    else
        panel_->getMusicButton()->setDisplayFace2();
    if (audio->isAudioEffectOn())
        panel_->getSoundButton()->setDisplayFace1();
    else
        panel_->getSoundButton()->setDisplayFace2();
}

// Returns true only when there was an open panel to fold, which tells the caller that the request
// has been used up.
bool UIGameSetting::go2Parent() {
    if (!open_) return false;
    closeWindow();
    return true;
}

void UIGameSetting::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    pressed_ = false;
    if (gear_) {
        // Both animations must stop before the values are set, or their next step would overwrite
        // the scale and colour given here.
        gear_->stopAllActionsByTag(kPressTag);
        gear_->stopAllActionsByTag(kTintTag);
        gear_->setScale(1.0f);
        gear_->setColor(enabled ? (open_ ? OPEN_COLOR : NORMAL_COLOR) : DISABLED_COLOR);
    }
    // Only the gear stops listening: a panel that is open stays open and its toggles still work.
    gearListener_->setEnabled(enabled);
}

void UIGameSetting::onUserInfoTouched() {
    InGameWindows::addToRunningScene(UserInfoWindow::create());
    // The toggle can be touched only while the panel is open, so this call folds it.
    onSettingTouched();
}

void UIGameSetting::onHow2PlayTouched() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // The page is added only if it was created and a scene is running; the panel folds either way.
    if (auto page = How2PlayWindow::create(); page && scene) scene->addChild(page.get());
    onSettingTouched();
}

void UIGameSetting::onCreateTutorialHTP(EventCustom* /*event*/) {
    if (identity_ != IDENTITY_GAME) return;
    if (!TutorialManager::getInstance()->isTutorialPending(TutorialManager::KEY_HOW_TO_PLAY)) return;
    // A second event during the wait starts the delay afresh, so the tutorial is not started
    // twice.
    stopAllActionsByTag(kTutorialTag);
    auto later = Sequence::create(DelayTime::create(TUTORIAL_DELAY),
                                  CallFunc::create([this] { startHowToPlayTutorial(); }));
    later->setTag(kTutorialTag);
    runAction(later.get());
}

bool UIGameSetting::startHowToPlayTutorial() {
    // Checked again here because the node may have left the scene or been disabled during the
    // delay.
    if (!isRunning() || !enabled_) return false;
    if (!open_) openWindow();
    // The tutorial is laid out on the panel as it stands once unfolded (the unfolding has just begun).
    const Vec2 holder = holder_->getPosition();
    const float containerScale = container_->getScale(), panelScale = panel_->getScale();
    // The final pose is set just long enough to measure it. Measuring the panel as it stands would
    // give the small scale and low place of its first moment, and the tutorial would point beside
    // the toggle.
    container_->setScale(1.0f);
    holder_->setPosition(getHolderRestPosition(0.4f));
    panel_->setScale(1.0f);
    const Vec2 origin = panel_->convertToWorldSpace(Vec2::ZERO);
    const Vec2 unit = panel_->convertToWorldSpace(Vec2(1, 0)) - origin;
    // The length of one panel unit on screen, with the scales of all ancestors in it; taken from a
    // vector, so it also holds if the panel is turned.
    const float s = std::sqrt(unit.x * unit.x + unit.y * unit.y);
    DualFacesButton* toggle = panel_->getHow2PlayButton();
    const Vec2 toggleAt = panel_->convertToWorldSpace(toggle->getPosition());
    // The pose goes back before a frame is drawn, so the unfolding carries on from where it was
    // without a jump.
    container_->setScale(containerScale);
    holder_->setPosition(holder);
    panel_->setScale(panelScale);

    auto* tutorials = TutorialManager::getInstance();
    // The offset is the disc's centre: -55 + 52.8 = -2.2 and 202 + 52.8 = 254.8. With s = 0.5 and
    // the toggle at (400, 600) the base point becomes (401.1, 472.6).
    const bool started =
        tutorials->startTutorial(TutorialManager::KEY_HOW_TO_PLAY, TutorialManager::ACTION_HOW_TO_PLAY, this,
                                 [tutorials, s, toggleAt] {
                                     // The script's hole is a disc of 105.6 s whose corner lies at (-55, 202) s from the base point:
                                     // the base point goes where that disc sits on the how-to-play toggle.
                                     tutorials->setBasePos(toggleAt - Vec2(-2.2f, 254.8f) * s);
                                     tutorials->loadHowToPlayConfig(s);
                                 });
    // Folding the panel (the back key, a tap elsewhere) ends the tutorial that explains it.
    if (started)
        if (auto* layer = dynamic_cast<TutorialLayer*>(tutorials->getLastTutorial()))
            layer->setEndCondition([this] { return !open_; });
    return started;
}

void UIGameSetting::onHandHabitTouched() {
    // While the cards are dealt the piles must stay where the deal sends them.
    CardTable* table = CardTable::getRunning();
    // During the deal the stored hand stays as it was, yet the panel still folds. Without a
    // running table the change is allowed.
    const bool dealing = table && table->getFSM()->getCurrentState() == FSM_STATE_DEAL_CARDS;
    if (!dealing) {
        auto* config = GameConfigManager::getInstance();
        // Any stored value but "right" turns into "right", so an unset habit also ends up valid.
        config->setHandHabit(config->getHandHabit() == "right" ? "left" : "right");
    }
    // The toggle turned when tapped; its face follows what is stored.
    refreshWindowIcon();
    onSettingTouched();
}

// Unlike the hand toggle, music and sound leave the panel open, so both can be switched in one
// visit.
void UIGameSetting::onMusicTouched() {
    AudioManager::getInstance()->toggleAllBackgroundMusic();
    refreshWindowIcon();
}

void UIGameSetting::onSoundTouched() {
    AudioManager::getInstance()->toggleAllAudioEffect();
    refreshWindowIcon();
}
