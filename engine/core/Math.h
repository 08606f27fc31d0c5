/// Small value types of the engine: vectors, sizes, rectangles, colours and a 4x4 matrix.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

/// A 2-D point or vector in design units.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact float comparison; fuzzyEquals() is the one with a tolerance.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared with each other.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Tests each axis on its own, so the accepted area is a square reaching eps to each side,
    // edges included, not a circle.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    // Only declared here, because Vec2 is still incomplete inside its own body; Math.cpp holds the
    // values. Anchors are fractions of a box with y up: (0, 0) is the bottom left, (1, 1) the top
    // right.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
};
// Lets the scalar stand on the left, as in 2 * v.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

/// A 3-D point or vector; z points towards the viewer.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is taken and lands at z = 0.
    constexpr Vec3(const Vec2& v, float az = 0) : x(v.x), y(v.y), z(az) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Right-handed: x cross y gives +z. Swapping the operands flips the sign, so the order used in
    // Mat4::lookAt() matters.
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // A zero vector comes back unchanged instead of being divided by zero, so the result is not
    // unit length in that case.
    Vec3 normalized() const {
        float l = length();
        return l > 0 ? Vec3(x / l, y / l, z / l) : *this;
    }
};

/// A 2-D size.
struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};

/// An axis-aligned rectangle: origin is the bottom-left corner.
struct Rect {
    // The maximum edges are computed as origin plus size, so moving the origin moves the whole
    // rectangle. Width and height are expected not to be negative: with a negative width,
    // containsPoint() is false for every point.
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    /// Inclusive of the edges.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the result. The comparisons are strict, so
    // rectangles that only touch count as intersecting: (0, 0, 2, 2) and (2, 0, 1, 1) share the
    // edge x = 2.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rectangle that covers both, including any gap between them.
    Rect unionWithRect(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect ZERO;
};

// Declared ahead because the narrowing constructors below take types that are defined further
// down.
struct Color4B;
struct Color4F;

/// An RGB colour, 8 bits a channel.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    // Drops alpha, so the conversion has to be spelled out.
    explicit Color3B(const Color4B& c);
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY;
};

/// An RGBA colour, 8 bits a channel.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    // Explicit because precision is lost: channels are clamped to 0..1 and rounded to a byte. The
    // way back, to Color4F, is implicit.
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, BLACK, TRANSPARENT;
};

/// An RGBA colour, float channels in 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Byte 255 maps to exactly 1, and converting back to Color4B restores the same bytes because
    // that conversion rounds.
    Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    Color4F(const Color3B& c, float aa = 1) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(aa) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4F WHITE, BLACK, TRANSPARENT;
};

/// Column-major 4x4 matrix (m[col*4+row]) as GL expects it.
struct Mat4 {
    // Elements 0-2, 4-6 and 8-10 hold the images of the x, y and z axes and 12-14 the translation;
    // 3, 7, 11 and 15 form the bottom row, which yields w.
    float m[16];
    Mat4() { setIdentity(); }
    void setIdentity();
    static Mat4 identity() { return Mat4(); }
    static Mat4 translation(const Vec3& t);
    static Mat4 scaling(const Vec3& s);
    /// Rotation about the z axis by radians (counter-clockwise seen from +z).
    static Mat4 rotationZ(float radians);
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    // zNear and zFar are distances in front of the viewer, measured along -z.
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // fovYRadians is the full vertical angle and is halved inside: 90 degrees gives a y scale of 1
    // / tan(45 degrees) = 1. aspect is width over height, and zNear must differ from zFar.
    static Mat4 perspective(float fovYRadians, float aspect, float zNear, float zFar);
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);
    // The right-hand matrix is applied first: translation(t) * scaling(s) scales a point, then
    // moves it.
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(const Vec3& p) const;
    /// Full homogeneous transform: returns (x, y, z) and w through `w`.
    Vec3 transformHomogeneous(const Vec3& p, float& w) const;
    // Places the point at z = 0 and drops the resulting z; w is not computed.
    Vec2 transformPoint(const Vec2& p) const { return transformPoint(Vec3(p, 0)).xy(); }
    /// Inverse; the identity when the matrix is singular.
    Mat4 getInversed() const;
    bool operator==(const Mat4& o) const;
};

// The upper limit is applied last, so it wins if lo exceeds hi.
inline float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline constexpr float kPi = 3.14159265358979323846f;
// 90 becomes 90 * kPi / 180, about 1.5708.
inline float degreesToRadians(float d) { return d * kPi / 180.f; }
inline float radiansToDegrees(float r) { return r * 180.f / kPi; }

}  // namespace engine
