#include "engine/render/AnimatorMotion.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

Mat4 AnimatorPose::Matrix() const {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

AnimatorPose AnimatorPose::Blend(const AnimatorPose& from, const AnimatorPose& to, float t) {
    t = Clamp01(t);
    if (t >= 1.0f) return to;
    return {Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t),
            Lerp(from.scale, to.scale, t)};
}

namespace {

struct Key {
    float time;
    Vec3 value;
};

// Key `i` of a track; in a looping track indices past either end wrap into the next or the
// previous cycle, their times shifted by whole cycles.
Key KeyAt(const std::vector<MotionKey>& keys, int i) {
    int n = static_cast<int>(keys.size());
    if (i >= 0 && i < n)
        return {keys[static_cast<std::size_t>(i)].time, keys[static_cast<std::size_t>(i)].value};
    int cycle = i >= 0 ? i / n : -((-i + n - 1) / n);
    const MotionKey& k = keys[static_cast<std::size_t>(i - cycle * n)];
    return {k.time + static_cast<float>(cycle), k.value};
}

// The slope at key `i` (PCHIP, after Fritsch and Carlson): zero where the values turn or at the
// ends of a track that does not loop, so nothing overshoots its keys; elsewhere a weighted
// harmonic mean of the neighbouring slopes, so a motion runs through a key without stopping.
Vec3 Slope(const std::vector<MotionKey>& keys, int i, bool loop) {
    int n = static_cast<int>(keys.size());
    if (!loop && (i <= 0 || i >= n - 1)) return VEC3_ZERO;
    Key at = KeyAt(keys, i);
    // In a loop keyed at both 0 and 1 those two keys are one moment; skip the twin.
    int p = i - 1, q = i + 1;
    if (KeyAt(keys, p).time >= at.time) --p;
    if (KeyAt(keys, q).time <= at.time) ++q;
    Key before = KeyAt(keys, p), after = KeyAt(keys, q);
    float h0 = at.time - before.time, h1 = after.time - at.time;
    if (h0 <= 0.0f || h1 <= 0.0f) return VEC3_ZERO;
    float w0 = 2.0f * h1 + h0, w1 = h1 + 2.0f * h0;
    Vec3 slope;
    for (int axis = 0; axis < 3; ++axis) {
        float d0 = (at.value[axis] - before.value[axis]) / h0;
        float d1 = (after.value[axis] - at.value[axis]) / h1;
        slope[axis] = d0 * d1 <= 0.0f ? 0.0f : (w0 + w1) / (w0 / d0 + w1 / d1);
    }
    return slope;
}

}  // namespace

void MotionTrack::Prepare(bool loop) {
    slopes.clear();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) slopes.push_back(Slope(keys, i, loop));
    preparedForLoop = loop;
}

// Cubic Hermite between keys `i` and `i + 1`.
Vec3 MotionTrack::Segment(int i, bool loop, float t) const {
    Key a = KeyAt(keys, i), b = KeyAt(keys, i + 1);
    float h = b.time - a.time;
    float u = Clamp01((t - a.time) / h);
    float u2 = u * u, u3 = u2 * u;
    float ha = 2 * u3 - 3 * u2 + 1, hb = 1 - ha, ta = (u3 - 2 * u2 + u) * h, tb = (u3 - u2) * h;
    Vec3 sa, sb;
    if (slopes.size() == keys.size() && preparedForLoop == loop) {
        int n = static_cast<int>(keys.size());
        sa = slopes[static_cast<std::size_t>((i + n) % n)];
        sb = slopes[static_cast<std::size_t>((i + 1) % n)];
    } else {
        sa = Slope(keys, i, loop);
        sb = Slope(keys, i + 1, loop);
    }
    return ha * a.value + hb * b.value + ta * sa + tb * sb;
}

Vec3 MotionTrack::Sample(float t, bool loop, const Vec3& rest) const {
    if (keys.empty()) return rest;
    if (keys.size() == 1) return keys[0].value;
    int n = static_cast<int>(keys.size());
    if (loop) {
        t -= std::floor(t);
        // Before the first key: from the last key of the previous cycle.
        if (t < keys.front().time) return Segment(-1, true, t);
        // After the last key: on to the first key of the next cycle.
        if (t >= keys.back().time) return Segment(n - 1, true, t);
    } else {
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
    }
    int i = 0;
    while (i + 2 < n && keys[static_cast<std::size_t>(i + 1)].time <= t) ++i;
    return Segment(i, loop, t);
}

AnimatorPose AnimatorMotion::Sample(float t, bool loop) const {
    AnimatorPose pose;
    Vec3 offset = position.Sample(t, loop, VEC3_ZERO);
    pose.rotation = rotation.Empty() ? QUAT_IDENTITY : Euler(rotation.Sample(t, loop, VEC3_ZERO));
    pose.scale = scale.Sample(t, loop, VEC3_ONE);
    // Turning and scaling about the pivot: p -> pivot + R * S * (p - pivot) + offset.
    pose.position = offset + pivot - pose.rotation * (pose.scale * pivot);
    return pose;
}

namespace {

bool ReadVec3(const nlohmann::json& j, std::size_t first, Vec3& out) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (!j[first + k].is_number()) return false;
        out[static_cast<int>(k)] = j[first + k].get<float>();
    }
    return true;
}

bool ReadTrack(const nlohmann::json& j, const char* name, MotionTrack& track, std::string& error) {
    if (!j.is_array() || j.empty()) {
        error = fmt::format("\"{}\" must be a non-empty array of [t, x, y, z] rows", name);
        return false;
    }
    for (std::size_t r = 0; r < j.size(); ++r) {
        const auto& row = j[r];
        MotionKey key;
        if (!row.is_array() || row.size() != 4 || !row[0].is_number() || !ReadVec3(row, 1, key.value)) {
            error = fmt::format("\"{}\" row {} is not [t, x, y, z]", name, r);
            return false;
        }
        key.time = row[0].get<float>();
        if (!(key.time >= 0.0f && key.time <= 1.0f)) {
            error = fmt::format("\"{}\" row {} has time {} outside 0..1", name, r, key.time);
            return false;
        }
        if (!track.keys.empty() && key.time <= track.keys.back().time) {
            error = fmt::format("\"{}\" row {} does not come after the row before it", name, r);
            return false;
        }
        track.keys.push_back(key);
    }
    return true;
}

}  // namespace

bool AnimatorMotion::Read(const nlohmann::json& j, AnimatorMotion& out, std::string& error) {
    if (!j.is_object()) {
        error = "\"motion\" must be an object";
        return false;
    }
    AnimatorMotion m;
    for (const auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "position")
            ok = ReadTrack(value, "position", m.position, error);
        else if (key == "rotation")
            ok = ReadTrack(value, "rotation", m.rotation, error);
        else if (key == "scale")
            ok = ReadTrack(value, "scale", m.scale, error);
        else if (key == "pivot") {
            ok = value.is_array() && value.size() == 3 && ReadVec3(value, 0, m.pivot);
            if (!ok) error = "\"pivot\" must be [x, y, z]";
        } else {
            // A misspelt track would otherwise vanish without a word.
            error = fmt::format("unknown motion entry \"{}\"", key);
            ok = false;
        }
        if (!ok) return false;
    }
    out = std::move(m);
    return true;
}

void AnimatorMotion::Prepare(bool loop) {
    position.Prepare(loop);
    rotation.Prepare(loop);
    scale.Prepare(loop);
}

}  // namespace engine
