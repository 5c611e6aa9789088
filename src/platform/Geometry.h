// Points, sizes, rectangles, colours and the 2D affine transform of the scene graph.
// Coordinates are design points with the origin at the bottom left of the screen, y upwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    void set(float x_, float y_) { x = x_; y = y_; }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    // Exact comparison; for coordinates that went through arithmetic, fuzzyEquals allows for
    // rounding.
    bool equals(const Vec2& o) const { return x == o.x && y == o.y; }
    bool fuzzyEquals(const Vec2& o, float eps) const {
        // The tolerance applies to each axis separately, so the accepted area is a square with its
        // edges included: with eps 1, the points (0, 0) and (1, 1) match although they are about
        // 1.41 apart.
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    float length() const { return std::sqrt(x * x + y * y); }
    // Does without the square root, which is enough for comparing lengths: compare it with the
    // square of the limit.
    float lengthSquared() const { return x * x + y * y; }
    float getLength() const { return length(); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float getDistance(const Vec2& o) const { return distance(o); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The sign tells the turn from this vector to o: positive is counterclockwise with y upwards.
    // (1, 0) with (0, 1) gives 1, the reverse order -1, and parallel vectors 0.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Angle of the vector in radians (atan2(y, x)).
    float getAngle() const { return std::atan2(y, x); }
    void normalize() {
        float l = length();
        // A zero vector has no direction and stays zero; dividing by its length would produce NaN.
        if (l > 0.0f) { x /= l; y /= l; }
    }
    Vec2 getNormalized() const { Vec2 v(*this); v.normalize(); return v; }
    Vec2 getMidpoint(const Vec2& o) const { return Vec2((x + o.x) * 0.5f, (y + o.y) * 0.5f); }
    // t is not clamped: 0 gives this point, 1 gives to, and values outside that range run on past
    // the ends of the line.
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Turns the point around pivot, counterclockwise for positive angles. The point (2, 1) around
    // (1, 1) by a quarter turn has the offset (1, 0), which becomes (0, 1), so the result is (1,
    // 2) up to rounding.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        Vec2 d = *this - pivot;
        return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }

    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    // Orders by x and uses y only to break a tie, so (1, 5) comes before (2, 0). This lets points
    // be keys of ordered containers and says nothing about their length.
    bool operator<(const Vec2& o) const { return x < o.x || (x == o.x && y < o.y); }

    // Only declared here, because Vec2 is still incomplete inside its own body; the definitions
    // are in Geometry.cpp.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Allows the factor on the left, as the member operator covers only v * s.
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& v) : width(v.x), height(v.y) {}
    // A size can be passed wherever a Vec2 is expected, while the way back has to be spelled out
    // because that constructor is explicit.
    operator Vec2() const { return Vec2(width, height); }

    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const Size& o) const { return width == o.width && height == o.height; }
    Size operator+(const Size& o) const { return Size(width + o.width, height + o.height); }
    Size operator-(const Size& o) const { return Size(width - o.width, height - o.height); }
    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    bool operator==(const Size& o) const { return equals(o); }
    bool operator!=(const Size& o) const { return !equals(o); }

    static const Size ZERO;
};

// A rectangle held as its lower left corner and its extent. Width and height are expected to be
// non-negative: with a negative one the maximum lies below the minimum and containsPoint accepts
// no point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    void setRect(float x, float y, float w, float h) { origin.set(x, y); size.setSize(w, h); }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const Rect& o) const { return origin == o.origin && size == o.size; }
    // Edges included.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it. Rectangles that merely touch intersect: x
        // from 0 to 10 and x from 10 to 20 share the edge at 10.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Gives the smallest rectangle around both. An empty rectangle still counts through its
    // origin: Rect::ZERO joined with (5, 5, 2, 2) gives (0, 0, 7, 7), so a running union should
    // start from its first real rectangle.
    Rect unionWithRect(const Rect& r) const {
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    void merge(const Rect& r) { *this = unionWithRect(r); }
    bool operator==(const Rect& o) const { return equals(o); }
    bool operator!=(const Rect& o) const { return !equals(o); }

    static const Rect ZERO;
};

// Needed because a Color3B constructor takes a Color4B, which is defined further down.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    // Drops the alpha, hence explicit. The body follows after Color4B, whose members it needs.
    explicit Color3B(const Color4B& c);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    bool equals(const Color3B& o) const { return *this == o; }

    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    // A default Color4B is fully transparent black, whereas one made from a Color3B is opaque
    // unless an alpha is given.
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color4B(const Color3B& c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

// Colour with channels as floats, where 1.0 corresponds to 255 in the byte types. Values are
// stored as given, without clamping.
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Dividing by 255 rather than 256 makes a full byte exactly 1.0; 127 becomes about 0.498.
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    explicit Color4F(const Color3B& c, float a_ = 1.0f) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Placed here since Color4B is complete only now; inline allows the header to be included by
// several source files.
inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

// Parses "rrggbb" (an optional leading '#' is skipped); malformed text gives black.
Color3B colorFromHex(const std::string& hex);

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, so a default-made transform leaves points where they are.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    Vec2 apply(const Vec2& p) const { return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    // this ∘ o: applies o first, then this.
    AffineTransform concat(const AffineTransform& o) const {
        // The result is built in a separate object, so t = t.concat(o) reads unmodified operands
        // throughout.
        AffineTransform r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        // The translation of o passes through this transform's linear part before its own is
        // added. With a scale of 2 and tx 10 here and tx 3 in o, the result is 2*3+10 = 16.
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, has no inverse; the identity
        // comes back instead, and a caller who must tell the cases apart checks the determinant.
        if (det == 0.0f) return AffineTransform{};
        AffineTransform r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // The translation is undone in the inverse's own coordinates. For a scale of 2 with tx 10,
        // det is 4 and tx becomes -20/4 = -5, so the image 16 of x = 3 maps back as 16*0.5-5 = 3.
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }
    // Axis-aligned box of a transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        // All four corners are needed, as a rotation or mirroring can make any of them the extreme
        // one. A quarter turn counterclockwise takes (0, 0, 4, 2) to x from -2 to 0 and y from 0
        // to 4, giving (-2, 0, 2, 4).
        Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                     apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    static const AffineTransform IDENTITY;
};

}  // namespace engine
