/// One hole in a tutorial's dark overlay: a mask picture or a rectangle, placed relative to the
/// tutorial's base point; a touchable one lets touches through to what lies below.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

/// The kinds of hole.
enum OPEN_AREA_TYPE : int32_t {
    OPEN_AREA_TYPE_NONE = 0,
    /// Cut by the opaque part of a picture.
    OPEN_AREA_TYPE_MASK = 1,
    /// Cut as a rectangle of a given size.
    OPEN_AREA_TYPE_RECT = 2,
};

/// One open area of a tutorial step.
struct OpenArea {
    int32_t type = OPEN_AREA_TYPE_NONE;
    /// Relative to the base point (a mask's is multiplied by `factor` first).
    engine::Vec2 position;
    /// Picture file of a mask hole.
    std::string mask;
    /// A touch inside passes through and advances the tutorial.
    bool touchable = false;
    /// Scale of a mask picture.
    float scale = 1;
    float factor = 1;
    engine::Vec2 anchor;
    /// Size of a rectangle hole.
    engine::Size size;
};
