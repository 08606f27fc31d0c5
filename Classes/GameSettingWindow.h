/// The fold-out panel of the settings gear: five two-faced toggles (user info, how to play, hand
/// habit, music, sound) over a rounded backdrop.
#pragma once

#include "DualFacesButton.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"

/// Settings panel, 110 x 660, hanging from its anchor (0.5, ANCHOR_Y) at the gear's centre.
class GameSettingWindow : public engine::Node {
public:
    static constexpr float WIDTH = 110, HEIGHT = 660;
    /// The anchor's height: 46 units above the lower end, the gear's radius and 6 units of room.
    static constexpr float ANCHOR_Y = 46 / HEIGHT;

    ENGINE_CREATE_FUNC(GameSettingWindow)
    bool init() override;

    DualFacesButton* getUserInfoButton() const { return userInfoButton_.get(); }
    DualFacesButton* getHow2PlayButton() const { return how2PlayButton_.get(); }
    DualFacesButton* getHandHabitButton() const { return handHabitButton_.get(); }
    DualFacesButton* getMusicButton() const { return musicButton_.get(); }
    DualFacesButton* getSoundButton() const { return soundButton_.get(); }
    /// The rounded backdrop (null when its picture could not be read).
    engine::NineSliceSprite* getBackground() const { return background_.get(); }

    const char* getDescription() const override { return "GameSettingWindow"; }

protected:
    engine::RefPtr<engine::NineSliceSprite> background_;
    engine::RefPtr<DualFacesButton> userInfoButton_;
    engine::RefPtr<DualFacesButton> how2PlayButton_;
    engine::RefPtr<DualFacesButton> handHabitButton_;
    engine::RefPtr<DualFacesButton> musicButton_;
    engine::RefPtr<DualFacesButton> soundButton_;
};
