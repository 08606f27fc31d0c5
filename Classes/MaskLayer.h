/// The wait overlay of a purchase: blocks every touch and the back key at once, and darkens the
/// screen with a looping wait animation only if the wait lasts longer than 0.1 s.
#pragma once

#include "UIGo2ParentBase.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Armature;
}

/// Purchase wait overlay; at most one is in the running scene, under NAME.
class MaskLayer : public engine::Layer, public UIGo2ParentBase {
public:
    /// Name of the overlay in the running scene.
    static constexpr const char* NAME = "solitaire_mask_layer_name";
    /// The wait animation's description.
    static constexpr const char* ANIMATION_FILE = "res/ui/masklayer/tovik.ExportJson";
    static constexpr int Z_ORDER = 100;
    /// Seconds before the overlay becomes visible.
    static constexpr float SHOW_DELAY = 0.1f;

    /// Adds the overlay to the running scene unless it has one.
    static void show();
    /// Removes the overlay from the running scene, if it is there.
    static void hide();

    ENGINE_CREATE_FUNC(MaskLayer)
    bool init() override;
    void onEnter() override;
    /// Swallows the back key while the overlay is up.
    bool go2Parent() override { return true; }

    engine::LayerColor* getColorLayer() const { return colorLayer_.get(); }
    /// The wait animation, once the overlay has entered the scene (null if it could not be loaded).
    engine::Armature* getArmature() const { return armature_.get(); }

    /// The sheet and the mascot in their places for the screen's shape.
    void layoutForScreen();

protected:
    /// Where the mascot plays, inside the sheet.
    engine::Vec2 getArmaturePosition() const;

    engine::RefPtr<engine::LayerColor> colorLayer_;
    engine::RefPtr<engine::Armature> armature_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};
