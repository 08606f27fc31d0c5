/*
 * Collects coloured triangles and hands them to the renderer in one call. Shapes are broken down
 * into addTriangle() calls, which append vertices, indices and the shape's straight colour;
 * refreshColors() then works out the vertex colours from those and the node's displayed colour and
 * opacity. The vertex and colour vectors run in parallel, so they must grow and clear together.
 */
#include "engine/scene/DrawNode.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr int kCircleSegments = 24;
constexpr size_t kMaxVertices = 65535;
}  // namespace

RefPtr<DrawNode> DrawNode::create() { return createRef<DrawNode>(); }

bool DrawNode::init() { return true; }

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    raiseRedraw();
    // Indices are 16-bit, so the count stops at 65535, exactly 21845 triangles; a triangle past
    // that is dropped.
    if (!ENGINE_CHECK(vertices_.size() + 3 <= kMaxVertices, "DrawNode::draw")) return;
    auto base = static_cast<uint16_t>(vertices_.size());
    for (const Vec2* p : {&a, &b, &c}) {
        V3F_C4B_T2F v;
        v.vertices = Vec3(*p, 0);
        vertices_.push_back(v);
        colors_.push_back(color);
    }
    for (uint16_t i = 0; i < 3; ++i) indices_.push_back(static_cast<uint16_t>(base + i));
}

// Splits along the a-c diagonal, so the corners must come in order around the quad. It takes six
// vertices, as none are shared.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    addQuad(o, Vec2(d.x, o.y), d, Vec2(o.x, d.y), color);
    refreshColors();
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    const Vec2 pts[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
    // A half-width of 0.5 on each side of the edge gives the one-unit line.
    drawPolygon(pts, 4, Color4F::TRANSPARENT, 0.5f, color);
}

void DrawNode::drawPolygon(const Vec2* pts, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!ENGINE_CHECK(pts && count >= 3, "DrawNode::drawPolygon")) return;
    // The fill is a fan from the first point: four points give triangles 0-1-2 and 0-2-3.
    if (fill.a > 0)
        for (int i = 1; i + 1 < count; ++i) addTriangle(pts[0], pts[i], pts[i + 1], fill);
    if (borderWidth > 0 && border.a > 0)
        for (int i = 0; i < count; ++i) {
            const Vec2& a = pts[i];
            const Vec2& b = pts[(i + 1) % count];
            Vec2 dir = b - a;
            float len = dir.length();
            // Repeated points give an edge no direction, and going on would divide by zero.
            if (len <= 0) continue;
            // Extend each edge by the half width so corners close.
            Vec2 t = dir / len * borderWidth, n(-t.y, t.x);
            // The border width acts as a half-width: for an edge from (0, 0) to (10, 0) with 0.5,
            // t is (0.5, 0) and n is (0, 0.5), so the quad spans (-0.5, -0.5) to (10.5, 0.5).
            addQuad(a - t - n, b + t - n, b + t + n, a - t + n, border);
        }
    refreshColors();
}

void DrawNode::drawSolidPoly(const Vec2* pts, int count, const Color4F& color) {
    drawPolygon(pts, count, color, 0, Color4F::TRANSPARENT);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 dir = to - from;
    float len = dir.length();
    // With equal ends there is no direction to build a quad from, and only the dots are drawn.
    if (len > 0) {
        Vec2 n = Vec2(-dir.y, dir.x) / len * radius;
        addQuad(from - n, to - n, to + n, from + n, color);
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    drawSegment(from, to, 0.5f, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    if (radius <= 0) return;
    for (int i = 0; i < kCircleSegments; ++i) {
        // Each step is 15 degrees, so a dot takes 72 vertices whatever its radius.
        float a0 = 2 * kPi * i / kCircleSegments, a1 = 2 * kPi * (i + 1) / kCircleSegments;
        addTriangle(pos, pos + Vec2(std::cos(a0), std::sin(a0)) * radius,
                    pos + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
    }
    refreshColors();
}

void DrawNode::clear() {
    raiseRedraw();
    vertices_.clear();
    indices_.clear();
    colors_.clear();
}

// Starts from the stored colours each time, so repeated tints do not build up. It walks all the
// vertices, so every added shape costs more as the node fills.
void DrawNode::refreshColors() {
    raiseRedraw();
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Color4F& c = colors_[i];
        // Red 1 at alpha 0.5 on a white, opaque node becomes red 0.5, alpha 0.5; halving the
        // node's opacity roughly halves both again.
        float a = c.a * displayedOpacity_ / 255.f;
        vertices_[i].colors =
            Color4B(Color4F(c.r * a * displayedColor_.r / 255.f, c.g * a * displayedColor_.g / 255.f,
                            c.b * a * displayedColor_.b / 255.f, a));
    }
}

void DrawNode::updateDisplayedColor(const Color3B& p) {
    // The base call comes first because refreshColors() reads the displayed colour it updates.
    Node::updateDisplayedColor(p);
    refreshColors();
}

void DrawNode::updateDisplayedOpacity(uint8_t p) {
    Node::updateDisplayedOpacity(p);
    refreshColors();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || vertices_.empty()) return;
    TrianglesInfo info;
    info.blend = blend_;
    // These pointers lead into the node's own vectors, which adding another shape may reallocate.
    info.vertices = vertices_.data();
    info.vertexCount = static_cast<uint32_t>(vertices_.size());
    info.indices = indices_.data();
    info.indexCount = static_cast<uint32_t>(indices_.size());
    renderer->addTriangles(globalZOrder_, info, transform);
}

}  // namespace engine
