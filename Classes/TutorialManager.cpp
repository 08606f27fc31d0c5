/*
 * Keeps tutorial flags and counters as text in the game config, builds the scripts of steps and
 * starts the screen that plays them. A loader appends steps to config_ in playing order and
 * finishConfig reverses them, so that popTutorialStep can take the next one from the back.
 * startTutorial ties this together: it creates the screen, marks the key, loads the script,
 * attaches the screen and asks for the first step. Hole positions are offsets from a shared base
 * position, which some loaders set and others take as it stands.
 */
#include "TutorialManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "GameAuxiliary.h"
#include "GameConfigManager.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

using engine::Size;
using engine::Vec2;

namespace {

// The stored text answers "show it?", so "NO" means already shown and any other value leaves the
// tutorial pending.
constexpr const char* kShown = "NO";
constexpr const char* kDeserMask = "res/tutorial/deser_mask.png";
constexpr const char* kLevelMask = "res/tutorial/level_mask.png";
constexpr const char* kTip3Mask = "res/tutorial/tip3_mask.png";
constexpr const char* kWaterTipMask = "res/tutorial/water_tip_mask.png";
constexpr const char* kButtonMask = "res/tutorial/button_mask.png";

/// A step with the popup fields every script sets.
TutorialStep makeStep(int kind, const char* text, const Vec2& position, float height, const Vec2& textOffset,
                      const Vec2& buttonPosition, bool buttonShown) {
    TutorialStep step;
    // The layer places the popup by kind: 1 measures up from the screen's bottom and ignores the
    // base position, 2 to 4 measure from the base, and 5 stands to one side by hand habit.
    step.kind = kind;
    step.text = text;
    step.position = position;
    step.height = height;
    step.textOffset = textOffset;
    step.buttonPosition = buttonPosition;
    step.buttonShown = buttonShown;
    return step;
}

OpenArea maskArea(const char* file, const Vec2& position, bool touchable = false, float scale = 1) {
    OpenArea area;
    area.type = OPEN_AREA_TYPE_MASK;
    area.mask = file;
    area.position = position;
    // A touchable hole advances the tutorial when tapped and lets the touch through to what lies
    // below.
    area.touchable = touchable;
    area.scale = scale;
    return area;
}

OpenArea rectArea(const Vec2& position, const Size& size) {
    OpenArea area;
    area.type = OPEN_AREA_TYPE_RECT;
    area.position = position;
    area.size = size;
    return area;
}

}  // namespace

// Tests and marks in one call: the first call for a key returns true and later ones false. To look
// without marking, use isTutorialPending.
bool TutorialManager::isShowTutorial(const std::string& key) {
    ENGINE_CHECK(!key.empty(), "isShowTutorial");
    auto* config = GameConfigManager::getInstance();
    if (config->getItem(key) == kShown) return false;
    config->setItem(key, kShown);
    return true;
}

void TutorialManager::markAllShown() {
    for (const char* key : ONCE_ONLY_KEYS) GameConfigManager::getInstance()->setItem(key, kShown);
}

bool TutorialManager::isTutorialPending(const std::string& key) {
    return GameConfigManager::getInstance()->getItem(key) != kShown;
}

// Empty or non-numeric text counts as 0. A key must not serve as both flag and counter: addCount
// would turn a stored "NO" into "1" and make that tutorial pending again.
int TutorialManager::getCount(const std::string& key) {
    return std::atoi(GameConfigManager::getInstance()->getItem(key).c_str());
}

void TutorialManager::addCount(const std::string& key) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", getCount(key) + 1);
    GameConfigManager::getInstance()->setItem(key, text);
}

// On an empty script it returns false and leaves `step` untouched; the layer takes that as the end
// of the tutorial.
bool TutorialManager::popTutorialStep(TutorialStep& step) {
    if (config_.steps.empty()) return false;
    step = std::move(config_.steps.back());
    config_.steps.pop_back();
    return true;
}

TutorialScreen* TutorialManager::createTutorial() {
    const TutorialScreen::Factory& factory = TutorialScreen::getFactory();
    if (!ENGINE_CHECK(factory, "createTutorial")) return nullptr;
    engine::RefPtr<engine::Ref> layer = factory();
    // The factory returns a plain Ref, so the cast finds its TutorialScreen side. The last layer
    // and screen are replaced only once that succeeds.
    auto* screen = dynamic_cast<TutorialScreen*>(layer.get());
    if (!screen) return nullptr;
    lastLayer_ = layer;
    lastScreen_ = screen;
    return screen;
}

bool TutorialManager::startTutorial(const std::string& key, int actionId, engine::Node* parent,
                                    const std::function<void()>& load, bool playMapAudio) {
    if (!parent || !isTutorialPending(key)) return false;
    TutorialScreen* screen = createTutorial();
    if (!screen) {
        // The flag stays as it was: the tutorial can still be shown another time.
        engine::log("TutorialManager: no tutorial layer for %s, skipped", key.c_str());
        return false;
    }
    // Called for its write only; the pending test above has already decided.
    isShowTutorial(key);
    // The script must be in place before nextStepHandler, since the screen draws its steps from
    // config_. Without a `load`, whatever script is already there is played.
    if (load) load();
    parent->addChild(screen->getScreenNode());
    screen->setActionID(actionId);
    screen->setPlayMapAudio(playMapAudio);
    screen->nextStepHandler();
    return true;
}

// Clears the script but not the base position, so a loader that sets no base uses the one left by
// earlier code.
void TutorialManager::resetConfig() { config_ = TutorialConfig(); }

// Steps appended as A, B become B, A, and the pop from the back yields A first.
void TutorialManager::finishConfig() { std::reverse(config_.steps.begin(), config_.steps.end()); }

Vec2 TutorialManager::getHudBottomBase() { return Vec2(0, GameAuxiliary::getHUDBottomHeight()); }

void TutorialManager::loadLevInst() {
    resetConfig();
    setBasePos(getHudBottomBase());

    TutorialStep welcome =
        makeStep(1, "tutorial_dreamland", Vec2(360, 165), 240, Vec2(33, 0), Vec2(33, 32), true);
    welcome.entrance = 1;
    welcome.buttonText = "button_next";
    welcome.stepDelay = 2.3f;
    welcome.openAreas.push_back(maskArea(kDeserMask, Vec2(0, 0)));
    config_.steps.push_back(welcome);

    TutorialStep aim = makeStep(1, "tutorial_aim", Vec2(360, 300), 130, Vec2(21, 0), Vec2(0, 0), false);
    aim.handShown = true;
    aim.handPosition = Vec2(225, 415);
    // The holes lie on the 25 level buttons of the first page, in the road's order.
    static const Vec2 kLevels[25] = {{45, 90},   {135, 90},  {135, 180}, {135, 270}, {45, 270},
                                     {45, 360},  {45, 450},  {45, 540},  {135, 540}, {225, 540},
                                     {315, 540}, {405, 540}, {405, 450}, {405, 360}, {315, 360},
                                     {315, 270}, {315, 180}, {315, 90},  {315, 0},   {405, 0},
                                     {495, 0},   {495, 90},  {495, 180}, {585, 180}, {585, 90}};
    // Tapping any of these holes moves on; the step shows no popup button to do it.
    for (const Vec2& p : kLevels) aim.openAreas.push_back(maskArea(kLevelMask, p, true));
    config_.steps.push_back(aim);
    finishConfig();
}

void TutorialManager::loadStepTutorialConfig() {
    resetConfig();
    TutorialStep step = makeStep(2, "tutorial_step", Vec2(360, -550), 130, Vec2(21, 0), Vec2(48, 32), false);
    step.entrance = 1;
    step.stepDelay = 1.26f;
    // Counted from when the step appears, so a tap anywhere works about 1.26 + 0.8 = 2.06 seconds
    // after the step is taken.
    step.tapAnywhereDelay = 0.8f;
    step.entranceDelay = 0.3f;
    step.openAreas.push_back(maskArea(kTip3Mask, Vec2(-125, -35)));
    config_.steps.push_back(step);
    finishConfig();
}

void TutorialManager::loadWaterTipConfig() {
    resetConfig();
    TutorialStep step =
        makeStep(1, "tutorial_water_drop", Vec2(360, 150), 200, Vec2(140, 0), Vec2(410, 32), true);
    step.entrance = 1;
    step.mascotMirrored = true;
    step.stepDelay = 1.0f;
    // The mask follows the settlement panel, which scales with the screen's shape.
    const Size& win = engine::Director::getInstance()->getWinSize();
    // Height over width relative to 16:9 upright: 720x1280 gives 1 and a mask scale of 0.7,
    // 720x1440 gives 1.125 and 0.7875. A zero width falls back to 1.
    const float shape = win.width > 0 ? (win.height / win.width) / 1.7777778f : 1;
    OpenArea hole = maskArea(kWaterTipMask, Vec2(0, -17), false, shape * 0.7f);
    // Anchored at its centre, the mask grows evenly around the hole's position.
    hole.anchor = Vec2(0.5f, 0.5f);
    step.openAreas.push_back(hole);
    config_.steps.push_back(step);
    finishConfig();
}

void TutorialManager::loadMagicTreeConfig() {
    resetConfig();
    setBasePos(getHudBottomBase());
    TutorialStep step =
        makeStep(1, "tutorial_big_tree", Vec2(360, 210), 200, Vec2(21, 0), Vec2(450, 32), true);
    step.entrance = 1;
    step.mascotMirrored = true;
    // This button ends the tutorial and raises the next-level event instead of asking for another
    // step, so a step appended after this one would not be reached through it.
    step.buttonAction = POPUP_BUTTON_ACTION_NEXT_LEVEL;
    step.entranceDelay = 1.2f;
    step.openAreas.push_back(rectArea(Vec2(495, 360), Size(180, 360)));
    config_.steps.push_back(step);
    finishConfig();
}

void TutorialManager::loadLevOrderConfig() {
    resetConfig();
    setBasePos(getHudBottomBase());
    TutorialStep step =
        makeStep(1, "tutorial_lev_order", Vec2(360, 130), 230, Vec2(23, 0), Vec2(160, 32), true);
    step.entrance = 1;
    step.stepDelay = 0.5f;
    // The whole map band; 45 is the tile map's offset on its page.
    step.openAreas.push_back(rectArea(Vec2(45, 0), Size(630, 630)));
    config_.steps.push_back(step);
    finishConfig();
}

// Both popups hang below the base position, which has to be set beforehand. At scale 1 their
// centres lie 132 + 100 = 232 and 324 + 115 = 439 under it.
void TutorialManager::loadLoseGameConfig() {
    resetConfig();
    TutorialStep deduction =
        makeStep(3, "tutorial_energy_deduction", Vec2(360, -132), 200, Vec2(23, 0), Vec2(160, 32), true);
    deduction.arrowShown = true;
    deduction.arrowPosition = Vec2(-270, 200);
    deduction.arrowAnchor = Vec2(0, 0);
    // Turned upwards only: it rises from the popup's top and points left at the lives picture.
    deduction.arrowFlipY = true;
    deduction.stepDelay = 0.5f;
    deduction.openAreas.push_back(maskArea(kWaterTipMask, Vec2(-94, -95), false, 0.85f));
    config_.steps.push_back(deduction);

    TutorialStep resume =
        makeStep(4, "tutorial_energy_resume", Vec2(360, -324), 230, Vec2(151, 0), Vec2(300, 32), true);
    resume.textBoxX = 0.75f;
    resume.arrowShown = true;
    resume.arrowPosition = Vec2(-510, 230);
    resume.arrowAnchor = Vec2(0, 0);
    resume.arrowFlipY = true;
    resume.stepDelay = 0.5f;
    resume.openAreas.push_back(maskArea(kButtonMask, Vec2(-174, -276), true));
    config_.steps.push_back(resume);
    finishConfig();
}

// The first reversal restores playing order so that the new step lands last: a stack C, B (B next)
// becomes B, C, then B, C, new, and finishConfig leaves new, C, B. It must therefore not call
// resetConfig.
void TutorialManager::loadTryNextLevConfig() {
    // Appends to whatever the script still holds.
    std::reverse(config_.steps.begin(), config_.steps.end());
    TutorialStep step =
        makeStep(4, "tutorial_try_next", Vec2(360, 50), 282, Vec2(151, 0), Vec2(300, 32), true);
    step.textBoxX = 0.75f;
    step.arrowShown = true;
    step.arrowPosition = Vec2(-470, 0);
    // Mirrored, it curves down from the popup into the next-level button instead of away from it.
    step.arrowFlipX = true;
    step.stepDelay = 0.5f;
    step.openAreas.push_back(maskArea(kButtonMask, Vec2(-174, -380), true));
    config_.steps.push_back(step);
    finishConfig();
}

void TutorialManager::loadHowToPlayConfig(float scale) {
    resetConfig();
    const bool left = GameConfigManager::getInstance()->getHandHabit() == "left";
    // The side chosen here must match the layer's, which reads the same hand habit to pick the
    // popup's anchor corner.
    TutorialStep step = makeStep(5, "tutorial_how_to_play", Vec2(left ? -110.f : 80.f, 380), 72, Vec2(23, 15),
                                 Vec2(300, 32), false);
    step.width = 274;
    step.scale = scale;
    step.arrowFrame = "res/tutorial/arrow_HTP.png";
    step.arrowShown = true;
    step.arrowPosition = Vec2(left ? -430.f : -630.f, 0);
    step.arrowFlipX = left;
    step.stepDelay = 0.5f;
    step.tapAnywhereDelay = 0.3f;
    OpenArea hole = maskArea(kWaterTipMask, Vec2(-55, 202), true, 0.48f * scale);
    // The factor scales the hole's offset along with its mask: at scale 0.5 the offset (-55, 202)
    // becomes (-27.5, 101) and the mask scale 0.24.
    hole.factor = scale;
    step.openAreas.push_back(hole);
    config_.steps.push_back(step);
    finishConfig();
}
