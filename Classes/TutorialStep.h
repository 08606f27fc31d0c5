/// One step of a tutorial: how its speech popup looks and speaks, the holes of the overlay, the
/// pointing hand and the delays that pace it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OpenArea.h"
#include "engine/core/Math.h"

/// What the popup's button does.
enum POPUP_BUTTON_ACTION : int32_t {
    /// The next step (or the end of the tutorial).
    POPUP_BUTTON_ACTION_NEXT_STEP = 0,
    /// Raises "EventNextLevel" and ends the tutorial.
    POPUP_BUTTON_ACTION_NEXT_LEVEL = 1,
};

/// The popup part of a step.
struct PopupWindow {
    /// Presentation style 1..5: the mascot beside the panel, waving from a branch, pointing down,
    /// pointing up, or no mascot at all.
    int32_t kind = 1;
    /// Kind 1: 1 the mascot jumps in, 0 it is there at once.
    int32_t entrance = 0;
    int32_t buttonAction = POPUP_BUTTON_ACTION_NEXT_STEP;
    float width = 720;
    float height = 0;
    float scale = 1;
    engine::Vec2 position;
    /// x of the text; the text's top is at height - 30 + y.
    engine::Vec2 textOffset;
    /// The text box as fractions of the popup's width and height.
    float textBoxX = 0.95f;
    float textBoxY = 0.6f;
    engine::Vec2 buttonPosition;
    std::string arrowFrame = "res/tutorial/arrow.png";
    bool arrowShown = false;
    /// Relative to the popup's mascot point.
    engine::Vec2 arrowPosition;
    engine::Vec2 arrowAnchor{1, 1};
    bool arrowFlipX = false;
    bool arrowFlipY = false;
    /// Locale keys of the text and of the button.
    std::string text;
    std::string buttonText = "button_continue";
    /// Kind 1: the mascot stands on the other side.
    bool mascotMirrored = false;
    bool buttonShown = false;
    /// Seconds before the entrance animations.
    float entranceDelay = 0;
    /// Letters [from, to) the typewriter colours red (-1: none).
    int32_t typingFrom = -1;
    int32_t typingTo = -1;
};

/// One tutorial step.
struct TutorialStep : PopupWindow {
    std::vector<OpenArea> openAreas;
    bool handShown = false;
    /// Relative to the base point.
    engine::Vec2 handPosition;
    /// When positive, any tap after that many seconds advances; -1: off.
    float tapAnywhereDelay = -1;
    /// Seconds before the step is shown.
    float stepDelay = 0;
};
