/// The two-picture toggle of the settings panel: each tap turns it to its other face before the
/// callback runs, so the callback reads the new face.
#pragma once

#include <functional>
#include <string>

#include "PressableButton.h"
#include "engine/scene/Sprite.h"

/// Settings toggle with two faces; the sprite's name is the file of the face it shows.
class DualFacesButton : public PressableButton {
public:
    /// Shows face 1 at first.
    static engine::RefPtr<DualFacesButton> create(const std::string& face1File,
                                                  const engine::Color3B& face1Color,
                                                  const std::string& face2File,
                                                  const engine::Color3B& face2Color);
    bool init(const std::string& face1File, const engine::Color3B& face1Color, const std::string& face2File,
              const engine::Color3B& face2Color);

    virtual std::string getFace1() const { return face1File_; }
    /// Stores the file; when face 1 is up the new picture shows at once.
    virtual void setFace1(const std::string& file);
    virtual engine::Color3B getFace1Color() const { return face1Color_; }
    virtual void setFace1Color(const engine::Color3B& color);
    virtual std::string getFace2() const { return face2File_; }
    virtual void setFace2(const std::string& file);
    virtual engine::Color3B getFace2Color() const { return face2Color_; }
    virtual void setFace2Color(const engine::Color3B& color);

    /// Shows a face (picture, colour, name) unless it is up already; no sound, no callback.
    void setDisplayFace1();
    void setDisplayFace2();
    bool isDisplayFace1() const;
    bool isDisplayFace2() const;
    /// Shows the other face; nothing when the sprite shows neither.
    void changeButtonFace();

    engine::Sprite* getSprite() const { return sprite_.get(); }

protected:
    /// Turns to the other face, so the callback already reads the new one.
    void onTapped() override;
    /// The sprite shrinks back to 1.0.
    void showNormal() override;
    /// The sprite grows to 1.3.
    void showPressed() override;
    /// Sprite at 1.0 at once, grey.
    void showDisabled() override;
    /// The sprite takes the colour of the face shown.
    void restoreEnabledColor() override;
    void showFace(const std::string& file, const engine::Color3B& color);
    /// Colour of the face shown (face 1's when neither is).
    engine::Color3B getShownFaceColor() const;
    void scaleTo(float scale);

    std::string face1File_;
    engine::Color3B face1Color_;
    std::string face2File_;
    engine::Color3B face2Color_;
    engine::RefPtr<engine::Sprite> sprite_;
    engine::Color3B disabledColor_ = BUTTON_DISABLED_COLOR;
};
