/*
 * Builds the offset tables for punches and shakes up front, then plays them back over a tween's
 * progress. SwingCount turns a rate into a number of swings, and PunchOffsets or ShakeOffsets
 * fills a table with one more entry than that. OffsetTrackPlugin takes the table over, reads the
 * base value in Capture and has Apply blend two neighbouring entries onto it. Random draws happen
 * while the table is built, so a looped or mirrored shake retraces the same path.
 */
#include "engine/tween/TweenEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace engine::tween_detail {

namespace {

constexpr float TWO_PI = 6.28318530717959f;

// An even height z with an even angle gives an even spread over the sphere. The clamp keeps
// rounding from handing sqrt a negative number.
Vec3 RandomUnitVector() {
    float z = Random::Range(-1.0f, 1.0f);
    float phi = Random::Range(0.0f, TWO_PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// A unit vector perpendicular to `d` (a unit vector), in a random direction around it.
Vec3 RandomPerpendicular(const Vec3& d) {
    // The helper must not be nearly parallel to `d`, or the cross product would be too short to
    // normalize.
    Vec3 helper = std::abs(d.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 a = glm::normalize(glm::cross(d, helper));
    Vec3 b = glm::cross(d, a);
    float phi = Random::Range(0.0f, TWO_PI);
    return a * std::cos(phi) + b * std::sin(phi);
}

}  // namespace

int SwingCount(int vibrato, float duration) {
    // 10 swings a second over 0.25 s is 2.5, rounded to 3. The minimum of two keeps the divisor
    // `swings - 1` above zero.
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * std::max(duration, 0.0f))));
}

std::vector<Vec3> PunchOffsets(const Vec3& punch, int swings, float elasticity) {
    std::vector<Vec3> offsets(static_cast<std::size_t>(swings) + 1, Vec3(0.0f));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    for (int i = 1; i < swings; ++i) {
        // With 4 swings the fades are 1, 2/3 and 1/3; at elasticity 0.5 the factors become 1, -1/3
        // and 1/3.
        float fade = 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings - 1);
        float side = i % 2 == 1 ? 1.0f : -elasticity;
        offsets[static_cast<std::size_t>(i)] = punch * (fade * side);
    }
    return offsets;
}

std::vector<Vec3> ShakeOffsets(const Vec3& strength, int swings, float randomness, bool fadeOut) {
    std::vector<Vec3> offsets(static_cast<std::size_t>(swings) + 1, Vec3(0.0f));
    Vec3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
              strength.z != 0.0f ? 1.0f : 0.0f);
    int axes = static_cast<int>(mask.x + mask.y + mask.z);
    if (axes == 0) return offsets;
    randomness = std::clamp(randomness, 0.0f, 180.0f);

    // The first direction at random within the free axes.
    Vec3 dir;
    if (axes == 1) {
        dir = mask * (Random::Value() < 0.5f ? -1.0f : 1.0f);
    } else {
        // Redraws when the masked vector is almost zero, which has no usable direction.
        do {
            dir = RandomUnitVector() * mask;
        } while (glm::dot(dir, dir) < 1e-4f);
        dir = glm::normalize(dir);
    }
    // In a plane, turn about the plane's normal; in space, about a random perpendicular axis.
    Vec3 normal = Vec3(1.0f) - mask;
    for (int i = 1; i < swings; ++i) {
        if (i > 1) {
            if (axes == 1) {
                dir = -dir;
            } else {
                Vec3 axis = axes == 2 ? normal : RandomPerpendicular(dir);
                // Randomness 0 reverses exactly; 90 turns by 90 to 270 degrees.
                float turn = 180.0f + Random::Range(-randomness, randomness);
                dir = glm::normalize(glm::angleAxis(turn * DEG2RAD, axis) * dir) * mask;
                if (glm::dot(dir, dir) < 1e-8f) dir = mask;
                dir = glm::normalize(dir);
            }
        }
        float fade = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings - 1) : 1.0f;
        offsets[static_cast<std::size_t>(i)] = dir * strength * fade;
    }
    return offsets;
}

OffsetTrackPlugin::OffsetTrackPlugin(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                     std::vector<Vec3> offsets)
    : _getVec(std::move(getter)), _setVec(std::move(setter)), _offsets(std::move(offsets)) {}

OffsetTrackPlugin::OffsetTrackPlugin(std::function<Quat()> getter, std::function<void(Quat)> setter,
                                     std::vector<Vec3> offsets)
    : _getRot(std::move(getter)), _setRot(std::move(setter)), _offsets(std::move(offsets)) {}

void OffsetTrackPlugin::Capture() {
    if (_getVec) _baseVec = _getVec();
    if (_getRot) _baseRot = _getRot();
}

void OffsetTrackPlugin::Apply(float t, const EaseShape& ease, int) {
    Vec3 offset(0.0f);
    std::size_t swings = _offsets.size() - 1;
    if (t > 0.0f && t < 1.0f && swings > 0) {
        float f = t * static_cast<float>(swings);
        // At t = 0.4 with 4 swings, f is 1.6: entry 1 blends towards entry 2 with 0.6 eased. The
        // cap keeps `i + 1` inside the table if f rounds up to `swings`.
        std::size_t i = std::min(static_cast<std::size_t>(f), swings - 1);
        float e = ease(f - static_cast<float>(i));
        offset = _offsets[i] * (1.0f - e) + _offsets[i + 1] * e;
    }
    // At both ends the value written is the start value itself, not start + a rounded zero.
    bool atRest = t <= 0.0f || t >= 1.0f;
    if (_setVec) _setVec(atRest ? _baseVec : _baseVec + offset);
    // Multiplying on the right turns about the object's own axes.
    if (_setRot) _setRot(atRest ? _baseRot : _baseRot * Euler(offset));
}

}  // namespace engine::tween_detail
