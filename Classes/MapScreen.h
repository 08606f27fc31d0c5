/// What the level buttons, the level window, the settlement and the other windows over the map ask of
/// the map. The map layer ("MapLayer") answers it, so none of them needs the layer itself; while the
/// running scene has no map every such step is skipped.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Node;
}

/// The map as the windows and buttons see it.
class MapScreen {
public:
    /// A touch that moves more than this on either axis is a drag.
    static constexpr float DRAG_THRESHOLD = 15;

    virtual ~MapScreen() = default;

    /// The map as a node (to convert points into its space and back).
    virtual engine::Node* getMapNode() = 0;
    virtual unsigned getCurProgress() const = 0;
    /// True while the map is shown (no level is being played).
    virtual bool getOpenMap() const = 0;
    virtual void setOpenLevWindow(bool open) = 0;
    virtual void setClickLev(unsigned level) = 0;
    virtual bool getIsWaterDrop() const = 0;
    virtual void setIsWaterDrop(bool dropping) = 0;
    /// True while the player drags the map.
    virtual bool getTouchState() const = 0;
    virtual void setTouchState(bool dragging) = 0;

    /// Puts the strip at the current page at once.
    virtual void setCurPagePos() = 0;
    /// Moves to the next page (or unlocks it); false when the next page is locked and lockMessage is set.
    virtual bool nextPage(float& duration, bool animate, bool lockMessage, bool immediate) = 0;
    /// Raises and shows the map.
    virtual void openTileMap(bool withMusic, bool immediate, bool checkTutorial) = 0;
    /// Lowers and hides the map (a level window opens).
    virtual void closeTileMap() = 0;
    /// Jumps to a page at once and, when the map is open and level is not 0, opens that level's window.
    virtual void skipLevel(unsigned page, unsigned level) = 0;
    /// Opens the level window of a level over the running scene.
    virtual void startMapWindow(unsigned level) = 0;
    /// A level's result was stored: its button and the desert overview refresh.
    virtual void setMapResult(unsigned level) = 0;
    /// True when the desert, in the current world, has just been won through and is not yet green.
    virtual bool isNeedChangeGreensward(unsigned desert) = 0;
    /// Wipes in a desert's green land; its duration, 0 when nothing is to be done.
    virtual float playChangeGreenswardAnimat(unsigned desert) = 0;
    /// Where the water drop lands on the current page, in the map's space; false without a pool there.
    virtual bool getWaterDropPos(engine::Vec2& point) = 0;
    /// Lets a drop carry stars into the current page's pool; its duration, 0 without a pool.
    virtual float waterDropAnimation(int stars, bool animate) = 0;
    /// True when these stars make the first desert's magic tree grow (on page 1 only).
    virtual bool isFirstMagicTreeDevelop(int stars) = 0;

    /// The running scene's map, or null.
    static MapScreen* getRunning();
};
