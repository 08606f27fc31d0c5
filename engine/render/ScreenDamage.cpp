/*
 * Compares two frames' draw lists step by step and works out which screen pixels must be painted
 * again. Steps are paired by index, so a difference in number, kind or state ends the comparison
 * with a full repaint. Where a pair's geometry differs, its old and new bounds are projected to
 * pixels, widened by the margin and cut to the enclosing clips. Moves below the set limit are
 * gathered too, but count only when something else changed more. The rectangles are then merged,
 * and become a full repaint when they cover too much of the screen.
 */
#include "engine/render/ScreenDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Start offsets are left out because each frame is read through its own. The equal counts are what
// lets sameGeometry and onlyCreeps use the counts of `a` for both frames.
bool sameStep(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.texture == b.texture && a.textureVersion == b.textureVersion &&
           a.program == b.program && a.blend == b.blend && a.vertexCount == b.vertexCount &&
           a.indexCount == b.indexCount && a.inverted == b.inverted && a.alphaThreshold == b.alphaThreshold;
}

bool sameGeometry(const FrameDraws& last, const DrawItem& a, const FrameDraws& now, const DrawItem& b) {
    if (a.vertexCount &&
        std::memcmp(last.vertices.data() + a.vertexStart, now.vertices.data() + b.vertexStart,
                    a.vertexCount * sizeof(V3F_C4B_T2F)) != 0)
        return false;
    return !a.indexCount || std::memcmp(last.indices.data() + a.indexStart, now.indices.data() + b.indexStart,
                                        a.indexCount * sizeof(uint16_t)) == 0;
}

/// Pixel bounds of an item's vertices; false when a vertex lies behind the eye (no sound bounds).
bool pixelBounds(const FrameDraws& f, const DrawItem& item, const Mat4& projection, int width, int height,
                 float bounds[4]) {
    // Widens `bounds` without resetting it, so the caller seeds it and can gather both frames with
    // two calls. An item without vertices leaves it as it was and still succeeds.
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        float w = 1;
        Vec3 p = projection.transformHomogeneous(f.vertices[item.vertexStart + i].vertices, w);
        if (w <= 1e-6f) return false;
        // Maps -1..1 after the divide to 0..width: 0.5 on a screen 800 pixels wide gives 1.5 * 0.5
        // * 800 = 600.
        float x = (p.x / w + 1) * 0.5f * static_cast<float>(width);
        float y = (p.y / w + 1) * 0.5f * static_cast<float>(height);
        bounds[0] = std::min(bounds[0], x);
        bounds[1] = std::min(bounds[1], y);
        bounds[2] = std::max(bounds[2], x);
        bounds[3] = std::max(bounds[3], y);
    }
    return true;
}

/// True when only positions differ, all by less than `limit` pixels (x and y).
bool onlyCreeps(const FrameDraws& last, const DrawItem& a, const FrameDraws& now, const DrawItem& b,
                const Mat4& projection, int width, int height, float limit) {
    if (limit <= 0) return false;
    if (a.indexCount && std::memcmp(last.indices.data() + a.indexStart, now.indices.data() + b.indexStart,
                                    a.indexCount * sizeof(uint16_t)) != 0)
        return false;
    for (uint32_t i = 0; i < a.vertexCount; ++i) {
        const V3F_C4B_T2F &u = last.vertices[a.vertexStart + i], &v = now.vertices[b.vertexStart + i];
        if (!(u.colors == v.colors) || !(u.texCoords == v.texCoords)) return false;
        float wu = 1, wv = 1;
        Vec3 p = projection.transformHomogeneous(u.vertices, wu),
             q = projection.transformHomogeneous(v.vertices, wv);
        if (wu <= 1e-6f || wv <= 1e-6f) return false;
        float dx = (p.x / wu - q.x / wv) * 0.5f * static_cast<float>(width);
        float dy = (p.y / wu - q.y / wv) * 0.5f * static_cast<float>(height);
        if (std::fabs(dx) >= limit || std::fabs(dy) >= limit) return false;
    }
    return true;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Edges that only touch count as overlapping: a rectangle at x 0 with width 10 meets one at x 10,
// and the two become one.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

/// Unites overlapping rectangles, then the closest pairs until at most `maxRects` remain.
void merge(std::vector<PixelRect>& rects, int maxRects) {
    // Starts again after each union, since the larger rectangle may now reach one that was already
    // passed over. Erasing `j`, the later index, leaves `i` valid.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (overlap(rects[i], rects[j])) {
                    rects[i] = unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    // At least one rectangle is kept even for a limit of 0, because the pair search below needs
    // two to choose from.
    while (static_cast<int>(rects.size()) > std::max(maxRects, 1)) {
        size_t bi = 0, bj = 1;
        int64_t best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Pixels the union would repaint needlessly: two 10x10 squares 10 apart in a row
                // unite to 30x10, a growth of 100. After the first loop none overlap, so growth is
                // not negative and -1 can mean that no pair was tried yet.
                int64_t growth =
                    unite(rects[i], rects[j]).getArea() - rects[i].getArea() - rects[j].getArea();
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        merge(rects, maxRects);  // the union may now overlap others
    }
}

}  // namespace

ScreenDamage findScreenDamage(const FrameDraws& last, const FrameDraws& now, const Mat4& projection,
                              int width, int height, const DamageOptions& options) {
    ScreenDamage damage;
    bool shown = false;  // a change big enough to be shown now
    if (last.opaque || now.opaque || last.items.size() != now.items.size() || width <= 0 || height <= 0) {
        damage.full = true;
        return damage;
    }
    // What a clip lets through: content drawn inside a clip that is not inverted reaches the screen only
    // within its shape's bounds (in both frames), so its changes repaint no more than that.
    struct Clip {
        PixelRect limit;        // where this level's drawing can reach
        float shape[4];         // bounds of the clip's shape, while it is drawn
        bool inverted = false;  // an inverted clip lets through all but its shape
        bool inShape = false;   // between the clip's start and its content
    };
    std::vector<Clip> clips;
    const PixelRect screen{0, 0, width, height};
    // The innermost limit is enough, as each clip starts from the limit around it and can only
    // narrow it.
    auto limit = [&] { return clips.empty() ? screen : clips.back().limit; };
    for (size_t i = 0; i < now.items.size(); ++i) {
        const DrawItem &a = last.items[i], &b = now.items[i];
        if (!sameStep(a, b)) {
            // Rectangles already gathered stay in the result on this way out, so `full` has to be
            // tested before `rects`.
            damage.full = true;
            return damage;
        }
        if (b.kind == DrawItem::Kind::CLIP_STENCIL) {
            Clip c;
            c.limit = limit();
            // Reversed extremes: the first vertex replaces them, and a shape without vertices is
            // known later by its left edge still being beyond its right.
            c.shape[0] = c.shape[1] = 1e30f;
            c.shape[2] = c.shape[3] = -1e30f;
            c.inverted = b.inverted;
            c.inShape = true;
            clips.push_back(c);
            continue;
        }
        if (b.kind == DrawItem::Kind::CLIP_CONTENT && !clips.empty()) {
            Clip& c = clips.back();
            c.inShape = false;
            if (!c.inverted) {
                if (c.shape[0] > c.shape[2]) {
                    c.limit = PixelRect{};  // an empty shape lets nothing through
                } else {
                    // Rounds outwards before adding the margin: a shape from 10.3 to 20.7 with
                    // margin 2 lets through 8 to 23.
                    int x0 = std::max(static_cast<int>(std::floor(c.shape[0])) - options.margin, c.limit.x);
                    int y0 = std::max(static_cast<int>(std::floor(c.shape[1])) - options.margin, c.limit.y);
                    int x1 = std::min(static_cast<int>(std::ceil(c.shape[2])) + options.margin,
                                      c.limit.x + c.limit.width);
                    int y1 = std::min(static_cast<int>(std::ceil(c.shape[3])) + options.margin,
                                      c.limit.y + c.limit.height);
                    c.limit = PixelRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
                }
            }
            continue;
        }
        if (b.kind == DrawItem::Kind::CLIP_END) {
            if (!clips.empty()) clips.pop_back();
            continue;
        }
        // Has to come before the geometry test, as an unchanged shape still limits its content.
        // The shape's own triangles go on to be compared as well, so moving a shape repaints its
        // old and new place.
        if (!clips.empty() && clips.back().inShape && !clips.back().inverted &&
            (!pixelBounds(last, a, projection, width, height, clips.back().shape) ||
             !pixelBounds(now, b, projection, width, height, clips.back().shape))) {
            damage.full = true;
            return damage;
        }
        if (sameGeometry(last, a, now, b)) continue;
        if (onlyCreeps(last, a, now, b, projection, width, height, options.minMovePixels)) {
            // The rectangle is still gathered below, so that a drift is repainted along with any
            // change that is shown.
            damage.creeping = true;
        } else {
            shown = true;
        }
        float bounds[4] = {1e30f, 1e30f, -1e30f, -1e30f};
        if (!pixelBounds(last, a, projection, width, height, bounds) ||
            !pixelBounds(now, b, projection, width, height, bounds)) {
            damage.full = true;
            return damage;
        }
        const PixelRect reach = limit();
        int x0 = std::max(static_cast<int>(std::floor(bounds[0])) - options.margin, reach.x);
        int y0 = std::max(static_cast<int>(std::floor(bounds[1])) - options.margin, reach.y);
        int x1 = std::min(static_cast<int>(std::ceil(bounds[2])) + options.margin, reach.x + reach.width);
        int y1 = std::min(static_cast<int>(std::ceil(bounds[3])) + options.margin, reach.y + reach.height);
        // A change wholly off the screen, or wholly outside its clip, repaints nothing.
        if (x1 > x0 && y1 > y0) damage.rects.push_back(PixelRect{x0, y0, x1 - x0, y1 - y0});
    }
    if (!shown) {
        damage.rects.clear();  // creeping alone waits until it is a pixel or more
        return damage;
    }
    damage.creeping = false;
    merge(damage.rects, options.maxRects);
    // Merged rectangles do not overlap, so the sum counts no pixel twice. With a share of 0.5, a
    // 1000x800 screen is repainted whole above 400000 pixels.
    int64_t area = 0;
    for (const PixelRect& r : damage.rects) area += r.getArea();
    if (area >
        static_cast<int64_t>(options.fullShare * static_cast<float>(width) * static_cast<float>(height))) {
        damage.full = true;
        damage.rects.clear();
    }
    return damage;
}

}  // namespace engine
