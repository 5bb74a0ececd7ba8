#pragma once
// Vector maths with the conventions the game is written in: y up, left-handed,
// yaw measured from +z towards +x, Euler angles in degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color Lerp(const Color& a, const Color& b, float t);
    // From hue, saturation and value, each 0..1; opaque.
    static Color HSVToRGB(float h, float s, float v);
    // Hue, saturation and value of this colour, each 0..1.
    void ToHSV(float& h, float& s, float& v) const;
};

inline constexpr float RAD2DEG = 57.29578f;
inline constexpr float DEG2RAD = 0.017453292f;
// Vectors shorter than this normalise to zero (velocities of a stopped puck are normalised).
inline constexpr float NORMALIZE_EPSILON = 1e-5f;

inline const Vec3 VEC3_ZERO{0, 0, 0};
inline const Vec3 VEC3_ONE{1, 1, 1};
inline const Vec3 VEC3_UP{0, 1, 0};
inline const Vec3 VEC3_FORWARD{0, 0, 1};
inline const Vec3 VEC3_RIGHT{1, 0, 0};
inline const Quat QUAT_IDENTITY{1, 0, 0, 0};

Vec3 Normalize(const Vec3& v);
Vec2 Normalize(const Vec2& v);
float Magnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
float Clamp01(float v);
float Lerp(float a, float b, float t);          // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
float MoveTowards(float current, float target, float maxDelta);
// The engine's float comparison: |a - b| below the larger of a millionth of the larger magnitude
// and 8 times the smallest positive float, so values that differ only by rounding compare equal.
bool Approximately(float a, float b);
// Shortest signed difference b - a between two angles in degrees, in [-180, 180].
float DeltaAngle(float a, float b);
// Unsigned angle between two vectors in degrees (0 when either is zero).
float Angle(const Vec3& from, const Vec3& to);
// Signed angle in degrees from `from` to `to`, the sign taken about `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Euler angles (degrees) to rotation and back; order z, x, y as described above.
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
Vec3 EulerAngles(const Quat& q);  // each component in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = VEC3_UP);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
// `point` rotated about `pivot` by `rotation`.
Vec3 RotateAround(const Vec3& point, const Vec3& pivot, const Quat& rotation);

// Axis-aligned box by centre and extents (half size), as the bounds of colliders and renderers.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    static Bounds FromMinMax(const Vec3& min, const Vec3& max);
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const Vec3& point) const;
    bool Intersects(const Bounds& other) const;
    Vec3 ClosestPoint(const Vec3& point) const;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
