/*
 * Math helpers for colors, vectors, angles in degrees, rotations and axis-aligned boxes.
 * Degenerate input gets a defined answer instead of a division by zero: short vectors normalize to
 * exactly zero, and the rotation builders test for that and return the identity. Box operations go
 * through minimum and maximum corners, which FromMinMax turns back into center and half-size.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
    // Hue is a fraction of a turn and wraps: -0.25 becomes 0.75, and 1 becomes 0.
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.0f;
    // x is the middle channel, rising and falling across the six sectors. With h 0.25 and s and v
    // 1, hp is 1.5 and x is 0.5, giving (0.5, 1, 0).
    float x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    float m = v - c;
    return {r + m, g + m, b + m, 1};
}

void Color::ToHSV(float& h, float& s, float& v) const {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == r) h = std::fmod((g - b) / d, 6.0f);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6.0f;
    // Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083,
    // which wraps to 0.917.
    if (h < 0) h += 1;
}

Vec3 Normalize(const Vec3& v) {
    float m = glm::length(v);
    return m > NORMALIZE_EPSILON ? v / m : Vec3(0.0f);
}

Vec2 Normalize(const Vec2& v) {
    float m = glm::length(v);
    return m > NORMALIZE_EPSILON ? v / m : Vec2(0.0f);
}

float Magnitude(const Vec3& v) { return glm::length(v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot: from 9 to 10 with maxDelta 3 gives 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value. Its tiny floor keeps it above zero, or two zeros
    // would fail the strict comparison below.
    float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(b - a) < tolerance;
}

float DeltaAngle(float a, float b) {
    // fmod keeps the sign, so one correction reaches the short way round: from 350 to 10 gives
    // -340, then 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * RAD2DEG;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.0f ? -a : a;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = Normalize(axis);
    if (n == Vec3(0.0f)) return QUAT_IDENTITY;
    return glm::angleAxis(degrees * DEG2RAD, n);
}

// q = yaw * pitch * roll: roll about z first, then pitch about x, then yaw about y.
Quat Euler(const Vec3& d) {
    return AngleAxis(d.y, VEC3_UP) * AngleAxis(d.x, VEC3_RIGHT) * AngleAxis(d.z, VEC3_FORWARD);
}

Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // In the yaw * pitch * roll matrix this element is minus the sine of the pitch. The clamp
    // keeps rounding from taking asin out of its domain.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll share one axis, put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalize(forward);
    if (z == Vec3(0.0f)) return QUAT_IDENTITY;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < NORMALIZE_EPSILON) {
        // Up and forward are parallel: any right-hand axis perpendicular to forward will do.
        x = glm::cross(std::abs(z.x) < 0.9f ? VEC3_RIGHT : VEC3_FORWARD, z);
        x = glm::cross(z, glm::cross(x, z));
    }
    x = Normalize(x);
    // Recomputing y from z and x keeps the axes perpendicular even when `up` leans towards
    // `forward`.
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Angles under roughly 0.16 degrees read as exactly 0, which RotateTowards relies on to skip
    // its division and return the target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The cap at 1 stops at the target: 90 degrees apart with maxDegrees 30 gives a third of the
    // way.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 RotateAround(const Vec3& point, const Vec3& pivot, const Quat& rotation) {
    return pivot + rotation * (point - pivot);
}

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

void Bounds::Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }

void Bounds::Encapsulate(const Bounds& o) {
    *this = FromMinMax(glm::min(Min(), o.Min()), glm::max(Max(), o.Max()));
}

bool Bounds::Contains(const Vec3& p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    // Boxes that only touch at a face, edge or corner count as intersecting.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }

}  // namespace engine
