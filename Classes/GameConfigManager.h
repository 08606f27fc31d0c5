/// The player's game settings (hand habit, scoring rule, draw count, locale, audio toggles, skins) in the
/// protected store, and the card-table geometry derived from the hand habit and the screen shape.
#pragma once

#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

/// Process-wide settings holder; main thread only.
class GameConfigManager : public engine::Ref {
public:
    /// How a game is scored; stored as its decimal text.
    enum ScoringRule {
        SCORING_RULE_STANDARD = 0,
        SCORING_RULE_STANDARD_TIMED = 1,
        SCORING_RULE_VEGAS = 2,
        SCORING_RULE_VEGAS_CUMULATIVE = 3,
    };

    /// The instance, created on first call with no pile positions.
    static GameConfigManager* getInstance();

    /// Start-up: defaults on first run, the scoring rule back to standard, the layout. Always true.
    bool initialize();

    /// Stores a setting (an empty key or value is reported, and stored all the same).
    void setItem(const std::string& key, const std::string& value);
    /// A setting, empty when absent (an empty key is reported, and read all the same).
    std::string getItem(const std::string& key);
    /// Deletes a setting (an empty key is reported, and removed all the same).
    void removeItem(const std::string& key);

    /// "right" or "left".
    std::string getHandHabit();
    /// Stores the habit, lays the piles out again and dispatches "event_hand_habit_changed".
    void setHandHabit(const std::string& habit);
    /// The stored rule; absent or unreadable text reads as standard.
    ScoringRule getScoringRule();
    /// Stores the rule; entering cumulative Vegas from another rule starts its running total at 0.
    void setScoringRule(ScoringRule rule);

    /// Size of one card in design units (98 x 136).
    const engine::Size& getCardSize() const { return cardSize_; }
    /// Where a pile stands on the card table; (0, 0) for an unknown pile.
    engine::Vec2 getPilePosition(int pileId) const;
    /// Recomputes the card size and every pile position from the frame shape and the hand habit.
    void generateGamePlayLayoutData();
    /// Recomputes the layout when the screen's shape changed since it was made (the table's layers ask
    /// before they lay themselves out again).
    void updateLayoutForScreen();
    /// Writes the first-run defaults in one transaction.
    void generateDefaultGameConfig();

    /// Host of the content server, scheme included (default: the build's content host).
    static void setContentHost(const std::string& host);
    static const std::string& getContentHost();

private:
    GameConfigManager() = default;

    engine::Size cardSize_{0, 0};
    std::map<int, engine::Vec2> pilePositions_;
    /// The visible size the layout was made for.
    engine::Size layoutWinSize_{0, 0};
};

/// The client platform code: 1, the Android store build.
int __getCurrentPlatform();
/// The client version text, "V1.0.7".
std::string __getCurrentVersion();
