#pragma once
// AnimatorMotion: how a figure without a skeleton moves while its animator is in one state. The
// whole figure is offset, turned and scaled as one piece by keyframe tracks over the state's
// normalised time. A pose is for looks only: it is multiplied onto the model matrix when the
// figure is drawn and never written back to a node, a collider or anything the simulation reads.
//
// Values run through every key on a monotone cubic (PCHIP): smooth, never beyond the keys on
// either side (a scale authored down to 0 stays at 0 instead of flipping the figure inside out,
// which a Catmull-Rom spline could do), and at rest wherever the motion turns back or a
// non-looping track begins or ends. In a looping state the last key runs on into the first
// across the end of the cycle; otherwise time before the first key holds the first value and
// time after the last holds the last.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A figure's offset from its model node: scale first, then rotation, then translation.
struct AnimatorPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};

    Mat4 Matrix() const;
    // From `from` (t = 0) to `to` (t = 1); t is clamped.
    static AnimatorPose Blend(const AnimatorPose& from, const AnimatorPose& to, float t);
    friend bool operator==(const AnimatorPose&, const AnimatorPose&) = default;
};

struct MotionKey {
    float time = 0;  // normalised, 0..1
    Vec3 value{0, 0, 0};
};

// Keys in strictly increasing time; an empty track leaves its part of the pose at rest.
struct MotionTrack {
    std::vector<MotionKey> keys;
    // The curve's slope at each key, worked out once by Prepare (Sample works them out itself
    // for a track not prepared for the same looping).
    std::vector<Vec3> slopes;
    bool preparedForLoop = false;

    bool Empty() const { return keys.empty(); }
    void Prepare(bool loop);
    Vec3 Sample(float normalizedTime, bool loop, const Vec3& rest) const;

private:
    Vec3 Segment(int i, bool loop, float t) const;
};

struct AnimatorMotion {
    MotionTrack position;  // metres, in the figure's local space
    MotionTrack rotation;  // Euler degrees as in Math.h, interpolated per angle (a spin may pass 360)
    MotionTrack scale;
    Vec3 pivot{0, 0, 0};  // the point rotation and scale turn about, in the figure's local space

    // The pose at a normalised time; the pivot is folded into the pose's translation.
    AnimatorPose Sample(float normalizedTime, bool loop) const;

    // Works out the tracks' slopes for a state that loops or not; call once after reading.
    void Prepare(bool loop);
    // Reads a state's "motion" object. On failure returns false and says why in `error`.
    static bool Read(const nlohmann::json& json, AnimatorMotion& out, std::string& error);
};

}  // namespace engine
