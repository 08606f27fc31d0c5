/// DrawNode: solid shapes drawn with vertex colours (rectangles, polygons with borders, segments, dots).
#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

/// Accumulates untextured triangles in node space; clear() empties it. Polygons are filled as convex.
class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();
    bool init() override;

    /// A filled axis-aligned rectangle between two corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// The outline of a rectangle, one unit wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// A filled convex polygon with an optional border of `borderWidth` centred on its edges.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color);
    /// A segment of half-width `radius` with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// A line one unit wide.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// A filled circle.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    /// Removes everything drawn so far.
    void clear();

    void setBlendFunc(const BlendFunc& b) {
        blend_ = b;
        raiseRedraw();
    }
    const BlendFunc& getBlendFunc() const { return blend_; }
    size_t getVertexCount() const { return vertices_.size(); }

    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const char* getDescription() const override { return "DrawNode"; }

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    void refreshColors();
    // Shapes keep their straight colours; vertices get them premultiplied with the node's colour.
    std::vector<Color4F> colors_;
    std::vector<V3F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
