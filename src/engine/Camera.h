#pragma once
// Camera: a perspective view from its node, looking along the node's forward (+z). The game's
// camera looks down onto the ice; the camera works out where its view meets the ice and
// projects world points to the screen (to fly icons from the ice to a counter).
//
// Screen coordinates are pixels with the origin at the bottom left, as viewports are; the
// viewport is (0, 0) at the bottom left to (1, 1) at the top right.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // normalised
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane through `point` with normal `normal`.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;  // signed distance of the origin along the normal, negated (n·x + d = 0)
    Plane() = default;
    Plane(const Vec3& n, const Vec3& point) : normal(Normalize(n)), distance(-glm::dot(Normalize(n), point)) {}
    // True with the distance along the ray when the ray meets the plane ahead of its origin.
    bool Raycast(const Ray& ray, float& enter) const;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.55f, 0.75f, 0.95f, 1};
    // A passing shake or punch of the picture, in world units: it moves only what is drawn
    // (the view matrix), never the camera's node, so nothing in play that reads the camera's
    // position, its projection onto the ice or its screen points sees it.
    Vec3 shakeOffset{0, 0, 0};

    // The camera that draws the game (the first enabled one); nullptr when there is none.
    static Camera* Main();

    // The screen the camera draws to, in pixels (set by the platform; 1080 x 1920 by default).
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
    // The top of the screen the device covers (a notch, a status bar), in pixels: 0 unless the
    // platform or a run's option says otherwise (a notch tried on a desktop).
    static void SetSafeAreaTop(int pixels);
    static int SafeAreaTop();
    // The play interface's top band: the share of the screen's height below the safe area that
    // holds the counters and buttons of play. The play itself is framed below it.
    static constexpr float TOP_BAND_SHARE = 0.15f;
    // The band's lower edge in pixels from the screen's top: the band's share plus the inset.
    static int TopBandBottom();
    float Aspect() const;

    Mat4 ProjectionMatrix() const;  // right-handed clip space for the GPU
    Mat4 ViewMatrix() const;

    // The four corners of the view rectangle `viewport` (x, y, w, h in viewport units) at
    // distance `z` along the view, in camera space, ordered bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vec3, 4> CalculateFrustumCorners(const Vec4& viewport, float z) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    // x, y in pixels; z the distance in front of the camera (negative: behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
};

// Critically damped approach of `current` towards `target` (the usual game "smooth damp"):
// `velocity` carries the state between calls; the speed never exceeds `maxSpeed`.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace engine
