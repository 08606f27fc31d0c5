/// The settings gear of the map's and the in-game bottom bars: a tap unfolds its panel of toggles
/// above everything else, another tap (anywhere) or the back key folds it again. The panel is never
/// removed, only folded to a speck.
#pragma once

#include "GameSettingWindow.h"
#include "UIComponentButton.h"
#include "UIGo2ParentBase.h"
#include "engine/event/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

/// Settings gear with its fold-out panel.
class UIGameSetting : public engine::Node, public UIGo2ParentBase {
public:
    /// Identity numbers: where the gear stands.
    static constexpr int IDENTITY_MAP = 1;
    static constexpr int IDENTITY_GAME = 2;
    /// Gear colours: at rest, while the panel is open, while disabled.
    static constexpr engine::Color3B NORMAL_COLOR{66, 254, 255};
    static constexpr engine::Color3B OPEN_COLOR{85, 117, 222};
    static constexpr engine::Color3B DISABLED_COLOR{125, 125, 125};
    /// Scale of the container while the panel is folded.
    static constexpr float FOLDED_SCALE = 0.7f;
    /// Scale of the panel while folded.
    static constexpr float PANEL_FOLDED_SCALE = 0.01f;
    /// Seconds from the first game's start to the how-to-play tutorial.
    static constexpr float TUTORIAL_DELAY = 1.26f;

    ENGINE_CREATE_FUNC(UIGameSetting)
    ~UIGameSetting() override;
    bool init() override;
    /// Keeps the folded panel's toggles untouchable when the bar (re)enters the scene.
    void onEnter() override;

    /// The identity number (1 on the map, 2 in a game).
    void setbtnIdetify(int identity) { identity_ = identity; }
    int getbtnIdetify() const { return identity_; }

    /// Opens the panel when it is folded, folds it otherwise.
    void onSettingTouched();
    /// Unfolds the panel above everything; the seconds the longer animation takes.
    float openWindow();
    /// Folds the panel; the seconds the longer animation takes.
    float closeWindow();
    /// Turns the toggles to the faces of the stored settings.
    void refreshWindowIcon();
    /// With the panel open: folds it and answers true; otherwise false (the back key goes on).
    bool go2Parent() override;
    /// Enables or disables the gear (disabled: grey, rest size, no touches).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// Toggle actions.
    void onUserInfoTouched();
    void onHow2PlayTouched();
    /// Switches the hand habit unless the cards are being dealt; folds the panel either way.
    void onHandHabitTouched();
    void onMusicTouched();
    void onSoundTouched();
    /// The first game has started: the in-game gear unfolds its panel and explains the how-to-play
    /// toggle 1.26 s later, unless that tutorial was shown before.
    void onCreateTutorialHTP(engine::EventCustom* event);
    /// Unfolds the panel and starts the how-to-play tutorial on it; whether it started.
    bool startHowToPlayTutorial();

    bool isOpen() const { return open_; }
    /// The gear's world position when the panel last opened (the how-to-play tutorial's base point).
    const engine::Vec2& getGearWorldPosition() const { return gearWorldPosition_; }
    GameSettingWindow* getSettingWindow() const { return panel_.get(); }
    engine::Node* getContainer() const { return container_.get(); }
    engine::Node* getGearHolder() const { return holder_.get(); }
    /// The gear picture (null when it could not be read).
    engine::Sprite* getGearSprite() const { return gear_.get(); }
    engine::Label* getCaption() const { return caption_.get(); }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return gearListener_.get(); }

    const char* getDescription() const override { return "UIGameSetting"; }

protected:
    /// Holder positions inside the container: folded and open.
    engine::Vec2 getHolderRestPosition(float heightFraction) const;
    /// The panel's toggles answer touches only while it is open.
    void setPanelTouchable(bool touchable);
    void setGearScale(float target);
    bool isInsideContainer(engine::Touch* touch) const;

    engine::RefPtr<engine::Node> container_;
    engine::RefPtr<engine::Node> holder_;
    engine::RefPtr<engine::Sprite> gear_;
    engine::RefPtr<engine::Label> caption_;
    engine::RefPtr<GameSettingWindow> panel_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> gearListener_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> panelListener_;
    engine::RefPtr<engine::EventListenerCustom> tutorialListener_;
    int identity_ = IDENTITY_MAP;
    bool open_ = false;
    bool pressed_ = false;
    bool enabled_ = true;
    int savedZOrder_ = 0;
    engine::Vec2 gearWorldPosition_;
};
