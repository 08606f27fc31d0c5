/// The table background: the backdrop, an empty-pile mark under every pile, and the stock's recycle
/// mark, which turns the waste back onto the stock when touched.
#pragma once

#include <map>

#include "engine/event/Event.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class CardTable;

/// The play scene's bottom layer, named "BGLayer".
class BGLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BGLayer)
    /// Backdrop, marks, highlight, layout and listeners; false when a picture cannot be made.
    bool init() override;

    /// Moves every mark to its pile's position, over 0.25 s when animated.
    void layoutByHandHabit(bool animated);
    /// Whether the stock may be recycled now; shows or hides the no-recycle sign to match.
    bool checkRestoreState();
    /// Lets the stock be recycled again (the sign fades out).
    void enableRestore();
    /// Refuses recycling (the sign shows).
    void disableRestore();
    /// The game ended: recycling is allowed again.
    void endGame() { enableRestore(); }

    /// The mark of a pile (1 to 14), or null.
    engine::Sprite* getMark(int pileId) const;
    /// The recycle mark's highlight.
    engine::Sprite* getRecycleHighlight() const { return highlight_.get(); }
    /// The no-recycle sign (null until first needed).
    engine::Sprite* getNoRecycleSign() const { return sign_.get(); }
    bool isRestoreDisabled() const { return restoreDisabled_; }

    const char* getDescription() const override { return "BGLayer"; }

private:
    bool onRecycleTouchBegan(engine::Touch* touch);
    void onRecycleTouchEnded(engine::Touch* touch);
    void onRecycleTouchCancelled();
    bool isInsideRecycleMark(engine::Touch* touch) const;
    CardTable* getCardTable() const;
    void fadeHighlight(uint8_t opacity);

    engine::RefPtr<engine::Sprite> background_;
    std::map<int, engine::RefPtr<engine::Sprite>> marks_;
    engine::RefPtr<engine::Sprite> highlight_;
    engine::RefPtr<engine::Sprite> sign_;
    bool restoreDisabled_ = false;
};
