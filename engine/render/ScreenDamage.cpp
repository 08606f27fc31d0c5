#include "engine/render/ScreenDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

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
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        float w = 1;
        Vec3 p = projection.transformHomogeneous(f.vertices[item.vertexStart + i].vertices, w);
        if (w <= 1e-6f) return false;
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

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

/// Unites overlapping rectangles, then the closest pairs until at most `maxRects` remain.
void merge(std::vector<PixelRect>& rects, int maxRects) {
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
    while (static_cast<int>(rects.size()) > std::max(maxRects, 1)) {
        size_t bi = 0, bj = 1;
        int64_t best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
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
    for (size_t i = 0; i < now.items.size(); ++i) {
        const DrawItem &a = last.items[i], &b = now.items[i];
        if (!sameStep(a, b)) {
            damage.full = true;
            return damage;
        }
        if (sameGeometry(last, a, now, b)) continue;
        if (onlyCreeps(last, a, now, b, projection, width, height, options.minMovePixels)) {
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
        int x0 = std::max(static_cast<int>(std::floor(bounds[0])) - options.margin, 0);
        int y0 = std::max(static_cast<int>(std::floor(bounds[1])) - options.margin, 0);
        int x1 = std::min(static_cast<int>(std::ceil(bounds[2])) + options.margin, width);
        int y1 = std::min(static_cast<int>(std::ceil(bounds[3])) + options.margin, height);
        // A change wholly off the screen repaints nothing.
        if (x1 > x0 && y1 > y0) damage.rects.push_back(PixelRect{x0, y0, x1 - x0, y1 - y0});
    }
    if (!shown) {
        damage.rects.clear();  // creeping alone waits until it is a pixel or more
        return damage;
    }
    damage.creeping = false;
    merge(damage.rects, options.maxRects);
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
