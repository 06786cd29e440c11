/*
 * Plain value types for points, colours, rectangles and 2D transforms, with the scalar helpers
 * they build on. Operations return new values, apart from the compound assignments, the writable
 * index operator and SmoothDamp, which updates the caller's velocity. Equality is an exact
 * comparison of floats with no tolerance. Degenerate input such as a zero-length vector, equal
 * ends or a singular matrix gets a fixed result in the helpers that test for it, while the plain
 * division operators do not check their divisor.
 */
#pragma once
// Small value types shared by the engine layer.
//
// Screen and canvas coordinates have their origin at the bottom-left corner, x to the right and
// y up; angles are degrees, counter-clockwise.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace mathf {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Holds t to [0, 1], so Lerp(10, 20, 1.5) gives 20 where LerpUnclamped gives 25.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. The ends may run downwards: InverseLerp(10, 0,
// 2.5) is -7.5 / -10 = 0.75.
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Rounds to the nearest integer, halves to the even neighbour.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Returns the target itself once it is within reach, so repeated calls end exactly on it: from 0
// to 10 in steps of 3 gives 3, 6, 9, 10.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Critically damped spring towards target; velocity is kept by the caller between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
}  // namespace mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  // There is no range check; an index other than 0 means y.
  float operator[](int i) const { return i == 0 ? x : y; }
  float& operator[](int i) { return i == 0 ? x : y; }
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float l = Length();
    // A vector this short has no reliable direction, so the result is the zero vector and callers
    // can't count on unit length.
    return l > 1e-5f ? Vector2{x / l, y / l} : Vector2{};
  }
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Right() { return {1, 0}; }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {mathf::Lerp(a.x, b.x, t), mathf::Lerp(a.y, b.y, t)};
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {mathf::LerpUnclamped(a.x, b.x, t), mathf::LerpUnclamped(a.y, b.y, t)};
  }
  // Unsigned angle in degrees between two directions, 0 to 180.
  static float Angle(Vector2 from, Vector2 to) {
    float d = std::sqrt(from.SqrLength() * to.SqrLength());
    // With a zero-length direction there is no angle to measure, and the division below would
    // fail, so the answer is 0.
    if (d < 1e-15f) return 0;
    // Rounding can push the ratio just past 1 for parallel vectors, where acos would return NaN;
    // the clamp prevents that.
    return std::acos(mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * mathf::kRad2Deg;
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Left implicit so that a Vector2 can be passed wherever a Vector3 is expected, with z set to 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: as the engine's vectors convert
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {mathf::Lerp(a.x, b.x, t), mathf::Lerp(a.y, b.y, t), mathf::Lerp(a.z, b.z, t)};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
};

// Colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha together with the other channels; use WithAlpha to change alpha alone. Results
  // are not clamped to [0, 1].
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return {mathf::Lerp(x.r, y.r, t), mathf::Lerp(x.g, y.g, t), mathf::Lerp(x.b, y.b, t), mathf::Lerp(x.a, y.a, t)};
  }
  // Channel as a byte, rounded.
  static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f)); }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // The left and bottom edges belong to the rectangle, the right and top edges do not, so a point
  // on the border of two adjoining rectangles is in just one of them.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool operator==(const Rect&) const = default;
  // Does not sort its corners: lo must be the lower-left one, or the size comes out negative.
  static constexpr Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  // Strict comparisons mean that rectangles which merely share an edge do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  // The common part (zero size when they do not meet).
  static Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // For spans 0 to 10 and 20 to 30, x0 is 20 and x1 is 10; the width of -10 is raised to 0 while
    // the position stays at 20.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty), with a z offset carried along.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float z = 0;
  static Affine2 Identity() { return {}; }
  // Scales first, then rotates, then moves. With t (10, 0), 90 degrees and s (2, 1), the point (1,
  // 0) becomes (2, 0), then (0, 2), then (10, 2).
  static Affine2 TRS(Vector2 t, float degrees, Vector2 s, float z = 0) {
    float r = degrees * mathf::kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, z};
  }
  // The right-hand transform is applied first, so parent * child takes a point from the child's
  // space to the space around the parent. The z offsets just add up.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, z + o.z};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as a direction or a size must not shift with the position.
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  Affine2 Inverse() const {
    float det = Determinant();
    // A transform with a zero scale can't be undone. The result sends every point to (0, 0)
    // instead of producing infinities.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0, -z};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is the old one, turned and scaled by the inverted matrix and negated, so
    // that applying both transforms brings a point back to where it began.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -z};
  }
  // Rotation of the x axis in degrees and the lengths of the two axes.
  float RotationDegrees() const { return std::atan2(b, a) * mathf::kRad2Deg; }
  // Lengths are never negative, so a mirrored axis doesn't show here; a negative Determinant
  // reveals it.
  Vector2 AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

inline float mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                               float deltaTime) {
  // The lower limit keeps the division for omega finite when the caller passes 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e to the power -x without calling the exponential. For smoothTime 0.2 and
  // deltaTime 0.02, x is 0.2 and this gives about 0.819.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed: maxSpeed 5 and smoothTime 0.2 let at most 1 unit
  // count. The spring then pulls towards a nearer, temporary target, and the real one is kept in
  // original.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Both sides agree only if the step reached or passed the real target, from either direction.
  // The value then stops on the target with no velocity left, so it does not swing back.
  if ((original - current > 0.0f) == (output > original)) {
    output = original;
    velocity = deltaTime > 0 ? (output - original) / deltaTime : 0;
  }
  return output;
}

}  // namespace engine
