/*
 * Builds the settings panel as a column of two-faced buttons over a stretched backdrop. init()
 * sets the panel's size first, then adds the backdrop, then fills the button fields from a table.
 * A missing backdrop is only logged, while a missing button makes the whole panel fail. What a
 * button does when tapped is not set here; the getters hand the buttons out.
 */
#include "GameSettingWindow.h"

#include "engine/core/Log.h"

using namespace engine;

bool GameSettingWindow::init() {
    if (!Node::init()) return false;
    setContentSize(Size(WIDTH, HEIGHT));
    // Hung at the gear's centre, the backdrop's lower end holds the gear (radius 40) with a little room
    // and stops short of the caption under it.
    setAnchorPoint(Vec2(0.5f, ANCHOR_Y));
    // Lets a tint or fade applied to the panel reach its children.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    // The stretchable middle is a 2 x 2 patch starting 55 in, half the panel's width of 110.
    background_ = NineSliceSprite::create("res/ui/setting/bg_tpt.png", Rect(55, 55, 2, 2));
    if (background_) {
        background_->setPreferredSize(getContentSize());
        background_->setColor(Color3B::WHITE);
        background_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        addChild(background_.get(), 1);
        background_->setNormalizedPosition(Vec2(0.5f, 0.5f));  // of the parent's size, so once it has one
    } else {
        log("GameSettingWindow: res/ui/setting/bg_tpt.png unreadable");
    }

    struct Toggle {
        // A reference to the panel's own field, so the loop below stores each new button straight
        // into it.
        RefPtr<DualFacesButton>& button;
        float y;
        const char* face1;
        Color3B color1;
        const char* face2;
        Color3B color2;
    };
    // Listed from the bottom up, 110 apart. The lowest slot, 0 to 110, stays free for the gear,
    // and the top button's slot ends at 605 + 55 = 660, the panel's height.
    const Toggle toggles[] = {
        {userInfoButton_, 165, "res/ui/setting/user_info.png", Color3B::WHITE, "res/ui/setting/user_info.png",
         Color3B::WHITE},
        {how2PlayButton_, 275, "res/ui/setting/question_mark.png", Color3B(235, 182, 0),
         "res/ui/setting/question_mark.png", Color3B(235, 182, 0)},
        {handHabitButton_, 385, "res/ui/setting/right_hand.png", Color3B(221, 110, 29),
         "res/ui/setting/left_hand.png", Color3B(231, 100, 164)},
        {musicButton_, 495, "res/ui/setting/music_on.png", Color3B(66, 196, 133),
         "res/ui/setting/music_off.png", Color3B(16, 99, 77)},
        {soundButton_, 605, "res/ui/setting/sound_on.png", Color3B(31, 185, 231),
         "res/ui/setting/sound_off.png", Color3B(0, 76, 129)},
    };
    for (const auto& t : toggles) {
        t.button = DualFacesButton::create(t.face1, t.color1, t.face2, t.color2);
        if (!t.button) return false;
        t.button->setPosition(WIDTH / 2, t.y);
        addChild(t.button.get(), 2);
    }
    return true;
}
