/// The map's bottom bar: the settings gear and, when due, the update and rating buttons, spread from
/// the side of the player's hand.
#pragma once

#include <functional>
#include <map>

#include "engine/event/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

/// The bottom bar of the map.
class MapUIHUDDown : public engine::Node {
public:
    /// Button keys; they are laid out in ascending order.
    static constexpr int KEY_SETTING = 1;
    static constexpr int KEY_UPDATE = 2;
    static constexpr int KEY_RATING = 4;
    /// A hidden gear that takes the second place when only one button shows.
    static constexpr int KEY_SPACER = 100;
    /// Seconds an animated relayout takes.
    static constexpr float SLIDE_SECONDS = 0.3f;

    /// What the bar asks of the update check and the rating prompt; each answers false until set.
    struct Hooks {
        /// The update button is due.
        std::function<bool()> needShowUpdateButton;
        /// An update window is due on returning to the foreground; the second shows it.
        std::function<bool()> needPopUpdateWindow;
        std::function<void()> showUpdateWindow;
        /// Starts the update.
        std::function<void()> goUpdateNewVersion;
        /// The rating prompt is due; the second makes its button.
        std::function<bool()> isShowLeadToEvaluationWindow;
        std::function<engine::RefPtr<engine::Node>()> createRatingButton;
    };
    /// Installed by the update check and the rating prompt when they start.
    static Hooks& getHooks();

    ENGINE_CREATE_FUNC(MapUIHUDDown)
    bool init() override;

    /// Places the buttons from the right edge (or the left), sliding when animated.
    void relayout(bool fromRight, bool animated);
    /// Sizes the bar, its backdrop strip and its buttons for the screen, then places the buttons.
    void layout();
    /// Adds the update button when the update check asks for it.
    void updateButtonState();
    /// Back from the background: the rating button comes or goes, an update window may show.
    void updateButton();
    /// The hand habit changed: slide to the new side.
    void onSettingButton(engine::EventCustom* event);
    void btnUpdateCallback();

    /// The button under that key, or null.
    engine::Node* getButton(int key) const;
    const std::map<int, engine::RefPtr<engine::Node>>& getButtons() const { return buttons_; }

    const char* getDescription() const override { return "MapUIHUDDown"; }

private:
    bool isRightHanded() const;
    /// A hidden gear in the spacer's place.
    void addSpacer();
    void addButton(int key, engine::Node* button);
    void removeButton(int key);

    engine::RefPtr<engine::Sprite> background_;
    std::map<int, engine::RefPtr<engine::Node>> buttons_;
    engine::RefPtr<engine::EventListenerCustom> habitListener_;
    engine::RefPtr<engine::EventListenerCustom> foregroundListener_;
};
