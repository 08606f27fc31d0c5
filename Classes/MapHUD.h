/// What the map and the windows over it ask of the HUD layer ("UILayer"); the HUD layer answers it.
/// While the running scene has no HUD layer of this kind every HUD step is skipped.
#pragma once

/// The map's bars as the map sees them.
class MapHUD {
public:
    virtual ~MapHUD() = default;
    /// The desert overview refreshes one desert.
    virtual void updateRightData(int desert) = 0;
    /// The desert overview refreshes every desert.
    virtual void updateAllRightData() = 0;
    /// Shows the level-order tutorial when it is due; false (and the map music started) otherwise.
    virtual bool createLevOrderTutorial() = 0;
    /// Shows the magic-tree tutorial when it is due; whether it was shown.
    virtual bool createMagicTreeTutorial() = 0;
    /// Slides the map bars in.
    virtual void showMapUI() = 0;

    /// The running scene's map HUD, or null.
    static MapHUD* getRunning();
};
