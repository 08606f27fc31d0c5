/// The tutorials' script keeper: loads the script of the tutorial to show, hands its steps out one by
/// one, keeps the base point that step coordinates are relative to, and decides through once-only
/// flags and counters in the settings whether a tutorial is still to be shown.
#pragma once

#include <functional>
#include <string>

#include "SingletonTemplate.h"
#include "TutorialConfig.h"
#include "TutorialScreen.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

/// The tutorial manager.
class TutorialManager : public SingletonTemplate<TutorialManager> {
public:
    // Once-only flags ("NO" once shown) and counters, in the settings.
    static constexpr const char* KEY_LEV_INST = "tutorialLevInst";
    static constexpr const char* KEY_STEP = "tutorialStep";
    static constexpr const char* KEY_WATER_DRIP = "tutorialWaterDrip";
    static constexpr const char* KEY_MAGIC_TREE = "tutorialMagicTree";
    static constexpr const char* KEY_LEV_ORDER = "tutorialLevOrder";
    static constexpr const char* KEY_ENERGY_DEDUCTION = "tutorialEnergyDeduction";
    static constexpr const char* KEY_TRY_NEXT_LEVEL = "tutorialTryNextLevel";
    static constexpr const char* KEY_HOW_TO_PLAY = "tutorialHow2Play";
    /// Every once-only flag above.
    static constexpr const char* ONCE_ONLY_KEYS[] = {KEY_LEV_INST,       KEY_STEP,       KEY_WATER_DRIP,
                                                     KEY_MAGIC_TREE,     KEY_LEV_ORDER,  KEY_ENERGY_DEDUCTION,
                                                     KEY_TRY_NEXT_LEVEL, KEY_HOW_TO_PLAY};
    static constexpr const char* COUNT_ENTER_GAME = "enterGameCount";
    static constexpr const char* COUNT_LOST_GAME = "lostGameCount";

    /// Raised at the first game: the in-game settings gear then starts the how-to-play tutorial.
    static constexpr const char* EVENT_HOW_TO_PLAY = "tutorialHowToPlay";

    // Action numbers reported with every step shown.
    static constexpr int ACTION_LEV_INST = 1;
    static constexpr int ACTION_STEP = 2;
    static constexpr int ACTION_WATER_DRIP = 3;
    static constexpr int ACTION_MAGIC_TREE = 4;
    static constexpr int ACTION_LEV_ORDER = 5;
    static constexpr int ACTION_ENERGY_DEDUCTION = 7;
    static constexpr int ACTION_TRY_NEXT_LEVEL = 8;
    static constexpr int ACTION_HOW_TO_PLAY = 9;

    virtual TutorialConfig& getTutorialConfig() { return config_; }
    virtual const engine::Vec2& getBasePos() const { return basePos_; }
    virtual void setBasePos(const engine::Vec2& point) { basePos_ = point; }

    /// True the first time for a key: the flag is then written "NO", so each tutorial shows once.
    bool isShowTutorial(const std::string& key);
    /// Spends every once-only flag, so that no tutorial shows (a player who needs no teaching).
    void markAllShown();
    /// Whether the flag still allows the tutorial, without spending it.
    bool isTutorialPending(const std::string& key);
    /// A counter (0 when never raised).
    int getCount(const std::string& key);
    /// Raises a counter by one.
    void addCount(const std::string& key);
    /// Takes the next step; false when none is left.
    bool popTutorialStep(TutorialStep& step);
    /// A new presentation from the factory the UI installed, kept as the last one; null without one.
    TutorialScreen* createTutorial();
    /// The presentation made last, or null.
    TutorialScreen* getLastTutorial() const { return lastScreen_; }

    /// Starts a tutorial when its flag allows it: a presentation is made first (without one nothing
    /// is spent), then the flag is spent, `load` fills the script, the presentation joins `parent`,
    /// takes the action number and shows its first step. Whether it started.
    bool startTutorial(const std::string& key, int actionId, engine::Node* parent,
                       const std::function<void()>& load, bool playMapAudio = false);

    // The scripts. Each but the try-next-level one starts from an empty script; the steps are
    // appended in order and then reversed. A base point "the caller's" is set before loading.
    /// Base point (0, height of the map's bottom bar).
    void loadLevInst();
    /// Base point: the caller's (the move counter).
    void loadStepTutorialConfig();
    /// Base point: the caller's (the water number).
    void loadWaterTipConfig();
    /// Base point (0, height of the map's bottom bar).
    void loadMagicTreeConfig();
    /// Base point (0, height of the map's bottom bar).
    void loadLevOrderConfig();
    /// Base point: the caller's (the lives picture).
    void loadLoseGameConfig();
    /// Keeps what was there; base point: the caller's.
    void loadTryNextLevConfig();
    /// `scale`: the settings panel's scale on screen. Base point: the caller's (the gear).
    void loadHowToPlayConfig(float scale);

private:
    friend class SingletonTemplate<TutorialManager>;
    TutorialManager() = default;

    void resetConfig();
    /// Reverses the steps so the back is the first.
    void finishConfig();
    static engine::Vec2 getHudBottomBase();

    TutorialConfig config_;
    engine::Vec2 basePos_;
    engine::RefPtr<engine::Ref> lastLayer_;
    TutorialScreen* lastScreen_ = nullptr;
};
