/// A level's button on its world's tile map: the level number in digit pictures on a board and, once the
/// level is won, a patch of green belt with a small poplar (S, M or L by the stars). A tap opens the
/// level's window.
#pragma once

#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Sprite.h"

/// The level button; its touches never swallow, so a drag that starts on it still moves the map.
class MapLevelButton : public engine::Node {
public:
    /// Selection states of the number board.
    enum SELECTION : int { SELECTION_NONE = 0, SELECTION_OFF = 1, SELECTION_ON = 2 };

    static engine::RefPtr<MapLevelButton> create(int level);
    bool init(int level);

    virtual int getLevel() const { return level_; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// Shows the belt and the poplar after the level was won.
    void updateTree();
    /// A string of digits drawn with the digit frames; null when a character has no frame.
    static engine::RefPtr<engine::Sprite> numberChangeToImage(const std::string& text,
                                                              const engine::Color3B& color);
    /// Enlarges the board while pressed.
    void setSelected();
    void setNoSelected();

    engine::Sprite* getBelt() const { return belt_.get(); }
    engine::Sprite* getPoplar() const { return poplar_.get(); }
    engine::Sprite* getNumberBoard() const { return numberBoard_.get(); }
    bool isWon() const { return won_; }
    int getSelection() const { return selection_; }
    const char* getDescription() const override { return "MapLevelButton"; }

protected:
    MapLevelButton() = default;
    bool isInside(engine::Touch* touch) const;
    /// Shows the poplar of a star count (1..3); false for any other count.
    bool showPoplar(int stars);

    int level_ = 0;
    engine::RefPtr<engine::Sprite> belt_;
    engine::RefPtr<engine::Sprite> poplar_;
    engine::RefPtr<engine::Sprite> numberBoard_;
    engine::Vec2 touchStart_{-1, -1};
    bool won_ = false;
    int selection_ = SELECTION_NONE;
    bool tap_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
