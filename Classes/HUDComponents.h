/// The HUD bars: the in-game top bar with its level, moves, score and time displays, the in-game
/// bottom bar with the command buttons, and the map's three bars that share the HUD layer with them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "OverviewLayer.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class ScoreElement;

// ---------------------------------------------------------------------------------------------------
// The top bar's displays

/// One display of the top bar: a 174 x 30 node with a caption and a number label side by side.
class HUDElement : public engine::Node {
public:
    /// Width and height of every display.
    static constexpr float WIDTH = 174, HEIGHT = 30;
    /// Font size of both labels.
    static constexpr float FONT_SIZE = 41;

    /// The localised caption ("Level", "Moves", ...).
    engine::Label* getCaptionLabel() const { return caption_.get(); }
    /// The label showing the value.
    engine::Label* getNumberLabel() const { return number_.get(); }
    /// How far the display's text reaches left and right of its centre and how tall it is, unscaled;
    /// the number is counted at least four digits wide.
    struct Extent {
        float left = 0, right = 0, height = 0;
    };
    Extent getExtent() const;
    const char* getDescription() const override { return "HUDElement"; }

protected:
    /// Caption of `captionKey` and number `initialText`; the number on the left (level) or the right.
    bool initElement(const std::string& captionKey, const std::string& initialText, bool numberOnLeft);

    engine::RefPtr<engine::Label> caption_;
    engine::RefPtr<engine::Label> number_;
};

/// The level being played.
class LevelElement : public HUDElement {
public:
    ENGINE_CREATE_FUNC(LevelElement)
    bool init() override;
    /// Shows level n.
    void setLevel(int level);
    int getLevel() const { return level_; }
    /// Level 0.
    void reset();

    const char* getDescription() const override { return "LevelElement"; }

private:
    int level_ = 0;
};

/// The moves made in the running game.
class MoveElement : public HUDElement {
public:
    ENGINE_CREATE_FUNC(MoveElement)
    bool init() override;
    /// Adds n moves (negative takes them back); the total never drops below 0.
    void addMove(int count);
    int getMoveCount() const { return total_; }
    /// No moves.
    void reset();
    /// The number label's position in world coordinates (where the step-counter tutorial points).
    engine::Vec2 getMoveLabWorldPos() const;

    const char* getDescription() const override { return "MoveElement"; }

private:
    int total_ = 0;
};

/// The score: points arrive in steps of at most 500 every 0.15 s with a floating "+n" or "-n", the
/// standard rules never show less than 0, and cumulative Vegas keeps its running total in the store.
class ScoreElement : public HUDElement {
public:
    /// Seconds between two steps of the count.
    static constexpr float TICK_INTERVAL = 0.15f;
    /// Largest step of the count.
    static constexpr int MAX_STEP = 500;
    /// Protected-store key of the cumulative Vegas running total.
    static constexpr const char* VEGAS_TOTAL_KEY = "game_config_vegas_accumulate_score";
    /// Node name of the floating score text in the running scene.
    static constexpr const char* FLOATING_TEXT_NAME = "score_floating_text";

    ENGINE_CREATE_FUNC(ScoreElement)
    bool init() override;
    /// Immediate: the score changes at once (no floating text). Otherwise the points join those
    /// still to be counted and the count runs.
    void addScore(int points, bool immediate);
    /// The starting score of the rule of the game being started (cumulative Vegas: the stored total
    /// minus 52, stored back at once); nothing stays to be counted.
    void reset();
    /// Clamps the score at 0 under the standard rules and shows it.
    void updateDisplay();
    /// The floating score text of one step (nothing for 0).
    void showAddScoreVFX(int points);

    /// The score counted so far.
    int getScore() const { return score_; }
    /// Points still to be counted.
    int getPendingScore() const { return pending_; }
    /// The score once everything pending is counted (never below 0 under the standard rules).
    int getCurrentScore() const;
    /// Whether the count is running.
    bool isCounting() const;

    const char* getDescription() const override { return "ScoreElement"; }

private:
    void onScoreTick();
    void storeVegasTotal() const;

    int pending_ = 0;
    int score_ = 0;
};

/// The elapsed time of a game under the timed rule; every tenth second costs 2 points there.
class TimingElement : public HUDElement {
public:
    ENGINE_CREATE_FUNC(TimingElement)
    bool init() override;
    /// Starts the one-second tick unless it runs already.
    void enableTimingScheduler();
    void disableTimingScheduler();
    bool isTiming() const;
    /// 0 seconds, tick off, "0:00".
    void reset();
    /// Shows "m:ss".
    void updateDisplay();
    int getSeconds() const { return seconds_; }

    const char* getDescription() const override { return "TimingElement"; }

private:
    void onTimingTick();

    int seconds_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// The in-game bars

/// The in-game top bar: W x (135r - 130), with level, moves, (time) and score displays.
class GameUIHUDUp : public engine::Node {
public:
    ENGINE_CREATE_FUNC(GameUIHUDUp)
    /// The displays; the time display only when the stored rule is not standard.
    bool init() override;
    /// Sizes the bar for the screen and places the displays, scaled (18r - 2) / 30 but never so large
    /// that they touch each other, the screen's sides or reach out of the bar.
    void layout();

    virtual LevelElement* getLevelElement() const { return level_.get(); }
    virtual MoveElement* getMoveElement() const { return moves_.get(); }
    /// Null unless the bar was made under a rule other than 0.
    virtual TimingElement* getTimingElement() const { return timing_.get(); }
    virtual ScoreElement* getScoreElement() const { return score_.get(); }

    /// A game starts: moves, score and time start over.
    void onGameBegin();
    /// The clock runs unless no game is in progress (game-flow state 0, 7 or 8).
    void startTiming();
    void stopTiming();

    const char* getDescription() const override { return "GameUIHUDUp"; }

private:
    /// Level, moves, (time), score, left to right.
    std::vector<HUDElement*> getElements() const;

    engine::RefPtr<LevelElement> level_;
    engine::RefPtr<MoveElement> moves_;
    engine::RefPtr<TimingElement> timing_;
    engine::RefPtr<ScoreElement> score_;
};

/// The in-game bottom bar: settings, quit, hint, undo and auto-complete, spread evenly and ordered
/// for the player's hand; auto-complete and undo take turns in the same place.
class GameUIHUDDown : public engine::Node {
public:
    /// Seconds a button takes to slide to a new place.
    static constexpr float SLIDE_DURATION = 0.25f;

    ENGINE_CREATE_FUNC(GameUIHUDDown)
    bool init() override;

    /// Shows the named hidden buttons and hides the named visible ones; re-lays out (animated) when
    /// anything changed.
    void showAndHideButtons(const std::vector<std::string>& show, const std::vector<std::string>& hide);
    /// Whether the named button is shown.
    bool isButtonActive(const std::string& name) const;
    /// Orders the shown buttons for the hand habit ("right": settings first; "left": reversed).
    void reorderButtonsByHandHabit();
    /// Spreads the shown buttons over the bar (sliding when animated) and parks the hidden ones off
    /// the right edge.
    void relayout(bool animated);
    /// Sizes the bar, its backdrop strip and its buttons for the screen, then places the buttons.
    void layout();

    /// The button of that name, shown or hidden; null for other names.
    engine::Node* getButton(const std::string& name) const;
    /// Names of the shown buttons in their laid-out order.
    const std::vector<std::string>& getLaidOutButtons() const { return laidOut_; }

    void quitButtonCallback();
    void hintButtonCallback();
    void undoButtonCallback();
    void completeButtonCallback();

    const char* getDescription() const override { return "GameUIHUDDown"; }

private:
    bool addTintButton(const std::string& name, const char* icon, const engine::Color3B& normal,
                       const engine::Color3B& pressed, const char* sound, bool visible,
                       void (GameUIHUDDown::*action)());

    std::vector<std::string> laidOut_;
    std::map<std::string, engine::RefPtr<engine::Node>> visible_;
    std::map<std::string, engine::RefPtr<engine::Node>> hidden_;
    engine::RefPtr<engine::Sprite> background_;
};

/// Stand-in for the in-game settings gear (60 x 93, the gear over its caption) until the settings
/// panel exists; it takes the gear's place in the bottom bar and does nothing when touched.
class UIGameSettingStandIn : public engine::Node {
public:
    ENGINE_CREATE_FUNC(UIGameSettingStandIn)
    bool init() override;
    const char* getDescription() const override { return "UIGameSettingStandIn"; }
};

// ---------------------------------------------------------------------------------------------------
// The map's right-hand panel (the top and bottom bars are MapUIHUDUp and MapUIHUDDown).

/// The map's right-hand piece: a screen-sized node holding the desert overview, which it shows and
/// hides with the lives windows' notices outside a level.
class MapUIRight : public engine::Node {
public:
    ENGINE_CREATE_FUNC(MapUIRight)
    bool init() override;
    ~MapUIRight() override;
    /// Takes the screen's size and lays the overview out again for it.
    void layout();
    /// Opens or closes the overview panel.
    void dockRightSide();
    /// Brings the panel's tab back or takes it away.
    void isShow(bool show);
    /// Every desert's row afresh.
    void updateAllDate();
    /// One desert's row.
    void updateCellData(int desert);
    /// Object: show (true) or hide the panel; ignored in a level and for any other object.
    void onEventCtrlShowCallback(engine::Ref* object);
    OverviewLayer* getOverview() const { return overview_.get(); }
    const char* getDescription() const override { return "MapUIRight"; }

private:
    engine::RefPtr<OverviewLayer> overview_;
};
