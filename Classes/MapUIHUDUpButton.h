/// A button of the map's top bar: an icon with a plus sign on a white capsule that shows a text (the
/// time to the next life, the gold balance); the lives button also carries the life count on its icon.
#pragma once

#include <string>
#include <vector>

#include "UIComponentButton.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

/// The capsule button of the map's top bar.
class MapUIHUDUpButton : public UIComponentButton {
public:
    /// Icon of the lives button; only it gets the count label.
    static constexpr const char* POWER_ICON = "res/ui/icon/power_icon.png";
    /// Icon of the gold button.
    static constexpr const char* GOLD_ICON = "res/ui/icon/gold_icon.png";
    /// The plus sign on the icon.
    static constexpr const char* PLUS_ICON = "res/ui/icon/plus_icon.png";

    /// A plain button body as `UIComponentButton::create`; `redefinedUI` gives it its look.
    static engine::RefPtr<MapUIHUDUpButton> create(const engine::TTFConfig& fontConfig,
                                                   const std::string& text, const engine::Color4F& color,
                                                   float width, float height);

    /// Hides the button's own face and puts the icon, its plus sign, the capsule and the labels on it.
    bool redefinedUI(const std::string& iconFile);
    /// The capsule's text.
    void updateDisplayContent(const std::string& text);
    /// The life count on the icon (ignored on a button without one).
    void updateDisplayEnergyCount(const std::string& text);
    /// The plus sign shows (or hides) 0.2 s later.
    void showPlusIcon();
    void hidePlusIcon();
    /// The capsule's outline in its own coordinates.
    const std::vector<engine::Vec2>& getVertices() const { return vertices_; }

    engine::Label* getContentLabel() const { return content_.get(); }
    /// Null except on the lives button.
    engine::Label* getCountLabel() const { return count_.get(); }
    engine::Sprite* getPlusIcon() const { return plus_.get(); }
    engine::Sprite* getIcon() const { return icon_.get(); }

    const char* getDescription() const override { return "MapUIHUDUpButton"; }

private:
    void setPlusIconVisible(bool visible);

    engine::RefPtr<engine::Sprite> icon_;
    engine::RefPtr<engine::Sprite> plus_;
    engine::RefPtr<engine::DrawNode> capsule_;
    engine::RefPtr<engine::Label> content_;
    engine::RefPtr<engine::Label> count_;
    std::vector<engine::Vec2> vertices_;
};
