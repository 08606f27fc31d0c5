/// The parts of the screen that differ between two frames, found by comparing what the frames draw: a
/// frame that draws the same things in the same places as the last one needs no drawing at all, and one
/// where a few things moved needs only their old and new places repainted (the map's ripples and clouds).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// One step of a frame's drawing in the order it runs: a run of triangles or a clipping step.
struct DrawItem {
    enum class Kind : uint8_t { TRIANGLES, CLIP_STENCIL, CLIP_CONTENT, CLIP_END };
    Kind kind = Kind::TRIANGLES;
    const void* texture = nullptr;
    /// The texture's content version (its pixels at the time of drawing).
    uint64_t textureVersion = 0;
    const void* program = nullptr;
    BlendFunc blend;
    uint32_t vertexStart = 0, vertexCount = 0, indexStart = 0, indexCount = 0;
    bool inverted = false;
    float alphaThreshold = 1;
};

/// Everything one frame drew on the screen (vertices in world space).
struct FrameDraws {
    std::vector<DrawItem> items;
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
    /// The frame drew something that cannot be compared (a custom command, a render-target pass).
    bool opaque = false;
};

/// A rectangle of screen pixels, x and y from the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    int64_t getArea() const { return static_cast<int64_t>(width) * height; }
    bool operator==(const PixelRect& o) const = default;
};

/// Limits of a partial redraw.
struct DamageOptions {
    /// More separate rectangles than this are merged (each one repaints in its own pass).
    int maxRects = 4;
    /// Damage covering more than this share of the screen repaints all of it.
    float fullShare = 0.5f;
    /// Pixels added around each changed place (filtering reaches a pixel beyond the geometry).
    int margin = 2;
    /// Geometry that only moved by less than this many pixels does not by itself call for a frame: slow
    /// drifts are shown a pixel at a time. It is repainted with the rest when anything else changes.
    float minMovePixels = 0;
};

/// What the next frame must repaint: the whole screen, some rectangles, or nothing (no rectangle).
struct ScreenDamage {
    bool full = false;
    std::vector<PixelRect> rects;
    /// Nothing to repaint yet, but some geometry moved by less than the least move shown.
    bool creeping = false;
    bool isNone() const { return !full && rects.empty(); }
};

/// Compares the frame just built with the last one drawn, on a screen of `width` x `height` pixels shown
/// through `projection` (world space to clip space). A change in what is drawn or in what order (a node
/// added or removed, another texture or program, a clip), or anything that cannot be compared, repaints
/// the whole screen; moved or recoloured geometry repaints its old and new bounds.
ScreenDamage findScreenDamage(const FrameDraws& last, const FrameDraws& now, const Mat4& projection,
                              int width, int height, const DamageOptions& options = {});

}  // namespace engine
