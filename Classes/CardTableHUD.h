/// What the card table, its cards and its windows ask of the in-game HUD: the level, move and score
/// displays, the game timer and the lower bar's buttons. The HUD layer ("UILayer") answers it; while the
/// running scene has no HUD layer of this kind every HUD step is skipped.
#pragma once

#include <string>
#include <vector>

/// The in-game HUD as the card table sees it.
class CardTableHUD {
public:
    virtual ~CardTableHUD() = default;
    /// A game begins: the displays start over.
    virtual void onGameBegin() = 0;
    /// Shows the in-game bars.
    virtual void showGameUI() = 0;
    /// Shows and hides lower-bar buttons by name ("button_undo", "button_complete", ...).
    virtual void showAndHideButtons(const std::vector<std::string>& show,
                                    const std::vector<std::string>& hide) = 0;
    /// Whether a lower-bar button is active.
    virtual bool isButtonActive(const std::string& name) const = 0;
    virtual void setLevel(int level) = 0;
    virtual int getLevel() const = 0;
    /// Raises the move counter.
    virtual void addMove(int count) = 0;
    virtual int getMoveCount() const = 0;
    /// Adds points; the display counts up to them unless `immediately`.
    virtual void addScore(int delta, bool immediately) = 0;
    /// The score including points still being counted up.
    virtual int getCurrentScore() const = 0;
    virtual void startTiming() = 0;
    virtual void stopTiming() = 0;
    virtual int getElapsedSeconds() const = 0;

    /// The running scene's in-game HUD, or null.
    static CardTableHUD* getRunning();
};
