/// Plain render data shared by nodes, the renderer and its backends: blend factors, vertices, quads.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// Blend factors, with the values GL uses for them (kept here so no GL header is needed).
enum BlendFactor : uint32_t {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 0x0300,
    BLEND_ONE_MINUS_SRC_COLOR = 0x0301,
    BLEND_SRC_ALPHA = 0x0302,
    BLEND_ONE_MINUS_SRC_ALPHA = 0x0303,
    BLEND_DST_ALPHA = 0x0304,
    BLEND_ONE_MINUS_DST_ALPHA = 0x0305,
    BLEND_DST_COLOR = 0x0306,
    BLEND_ONE_MINUS_DST_COLOR = 0x0307,
};

/// Source and destination blend factors.
struct BlendFunc {
    uint32_t src = BLEND_ONE;
    uint32_t dst = BLEND_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    /// Blending of premultiplied colours: the engine's convention for every texture and vertex colour.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    /// Blending of straight (non-premultiplied) colours.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    /// Adds the source onto what is there.
    static const BlendFunc ADDITIVE;
    /// Writes the source as it is.
    static const BlendFunc DISABLE;
};

/// One vertex of textured geometry: position (world/design space), premultiplied colour, texture coordinate.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Vec2 texCoords;
};
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout must be tightly packed");

/// Four vertices of a quad in the order top-left, bottom-left, top-right, bottom-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl, bl, tr, br;
};

/// The premultiplied form of a colour with an opacity, as vertices carry it.
inline Color4B premultipliedColor(const Color3B& c, uint8_t opacity) {
    return Color4B(static_cast<uint8_t>(c.r * opacity / 255), static_cast<uint8_t>(c.g * opacity / 255),
                   static_cast<uint8_t>(c.b * opacity / 255), opacity);
}
/// Premultiplies a straight RGBA colour.
inline Color4B premultipliedColor(const Color4B& c) {
    return premultipliedColor(Color3B(c.r, c.g, c.b), c.a);
}

/// Which camera the frame is drawn with.
enum class Projection {
    /// Orthographic: the design rectangle fills the viewport, z does not change size.
    _2D,
    /// Perspective: the z = 0 plane shows the design rectangle at its natural size; nearer is bigger.
    _3D,
};

}  // namespace engine
