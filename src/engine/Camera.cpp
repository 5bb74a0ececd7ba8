/*
 * Converts between world, viewport and pixel coordinates for a perspective camera, and eases
 * values over time. The screen size and top inset are file-wide state, shared by every camera.
 * Rays and projections rest on the same half-extents of the view at depth 1, the tangent of half
 * the field of view and that times the aspect, so the two directions undo each other. The pixel
 * variants only scale the viewport ones by the screen size.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

namespace {
int g_screenWidth = 1080;
int g_screenHeight = 1920;
int g_safeAreaTop = 0;
}  // namespace

// Solves n·(o + t·d) + distance = 0 for t. From (0, 10, 0) straight down onto the plane y = 0, num
// and denom are -10 and -1, so `enter` is 10. A plane behind the origin returns false with a
// negative `enter`, a parallel ray false with 0.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = glm::dot(ray.direction, normal);
    float num = -glm::dot(ray.origin, normal) - distance;
    if (std::abs(denom) < 1e-6f) {
        enter = 0;
        return false;
    }
    enter = num / denom;
    return enter > 0;
}

Camera* Camera::Main() { return World::Get().FindObjectOfType<Camera>(); }

void Camera::SetScreenSize(int width, int height) {
    g_screenWidth = std::max(width, 1);
    g_screenHeight = std::max(height, 1);
}
int Camera::ScreenWidth() { return g_screenWidth; }
int Camera::ScreenHeight() { return g_screenHeight; }
void Camera::SetSafeAreaTop(int pixels) { g_safeAreaTop = std::clamp(pixels, 0, g_screenHeight / 2); }
// Clamped again on reading, since the screen may have shrunk after the inset was set: 200 pixels
// on a height that becomes 300 read as 150.
int Camera::SafeAreaTop() { return std::min(g_safeAreaTop, g_screenHeight / 2); }
int Camera::TopBandBottom() {
    return SafeAreaTop() + static_cast<int>(std::lround(TOP_BAND_SHARE * static_cast<float>(g_screenHeight)));
}

float Camera::Aspect() const { return static_cast<float>(g_screenWidth) / static_cast<float>(g_screenHeight); }

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(fieldOfView * DEG2RAD, Aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
    // Our world is left-handed and the camera looks along +z; GPU clip space expects a
    // right-handed view looking along -z, hence the flip of z.
    Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    Node& n = GetNode();
    Mat4 camToWorld = glm::translate(Mat4(1.0f), n.Position() + shakeOffset) * glm::mat4_cast(n.Rotation());
    return flip * glm::inverse(camToWorld);
}

std::array<Vec3, 4> Camera::CalculateFrustumCorners(const Vec4& vp, float z) const {
    // At 60 degrees and z = 10 half the height is about 5.77; `at` stretches 0..1 to -1..1 times
    // that.
    float halfH = std::tan(fieldOfView * DEG2RAD * 0.5f) * z;
    float halfW = halfH * Aspect();
    auto at = [&](float u, float v) { return Vec3((u * 2 - 1) * halfW, (v * 2 - 1) * halfH, z); };
    return {at(vp.x, vp.y), at(vp.x, vp.y + vp.w), at(vp.x + vp.z, vp.y + vp.w), at(vp.x + vp.z, vp.y)};
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    float halfH = std::tan(fieldOfView * DEG2RAD * 0.5f);
    float halfW = halfH * Aspect();
    Vec3 local((viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, 1);
    Node& n = GetNode();
    return {n.Position(), Normalize(n.Rotation() * local)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(g_screenWidth), screen.y / static_cast<float>(g_screenHeight)});
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Node& n = GetNode();
    Vec3 local = glm::inverse(n.Rotation()) * (world - n.Position());
    float halfH = std::tan(fieldOfView * DEG2RAD * 0.5f);
    float halfW = halfH * Aspect();
    // A point in the camera's own plane has no projection, so it yields the centre with depth 0.
    // Behind the camera the division by a negative z mirrors x and y, so callers must check z
    // before using them.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, 0};
    return {(local.x / (local.z * halfW) + 1) * 0.5f, (local.y / (local.z * halfH) + 1) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(g_screenWidth), v.y * static_cast<float>(g_screenHeight), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    Ray r = ViewportPointToRay({viewport.x, viewport.y});
    // The ray's direction is not of unit depth: scale so that the point lies at depth z.
    Vec3 forward = GetNode().Forward();
    // The cosine of the angle to the view axis: at the middle of the top edge of a 60 degree view
    // it is about 0.866, so a depth of 10 takes about 11.55 units along the ray.
    float depthPerUnit = glm::dot(r.direction, forward);
    return r.origin + r.direction * (viewport.z / depthPerUnit);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x and stays between 0 and 1 for positive dt, so a long frame can't make the
    // motion blow up. From 0 at rest towards 10 with smoothTime 1, dt 0.5 and a high maxSpeed, x
    // is 1, exp about 0.368 and the result about 2.63.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        velocity = (output - original) / dt;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed, float dt) {
    // The vector form limits the length of the whole change, not each axis on its own.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 original = target;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    if (len > maxChange && len > 0) change = change / len * maxChange;
    Vec3 clampedTarget = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = clampedTarget + (change + temp) * exp;
    // A positive dot product means the step went past the real target, so it lands there with no
    // velocity left.
    if (glm::dot(original - current, output - original) > 0) {
        output = original;
        velocity = dt > 0 ? (output - original) / dt : Vec3(0);
    }
    return output;
}

}  // namespace engine
