#pragma once
// Internal: punches and shakes. Both are a track of offsets from the value the tween starts on,
// walked in equal-length swings, each swing shaped by the tween's ease. The first and the last
// offset are zero, so the tween starts and ends exactly on its start value.
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine::tween_detail {

// Number of swings for a vibrato (swings a second) over a duration; at least two.
int SwingCount(int vibrato, float duration);

// Offsets of a punch: out by `punch`, back past the start by `elasticity` of the swing, and so
// on, the amplitude falling linearly to zero.
std::vector<Vec3> PunchOffsets(const Vec3& punch, int swings, float elasticity);

// Offsets of a shake: directions drawn from engine::Random, each within `randomness` degrees of
// the opposite of the previous one, limited to the axes of non-zero strength and scaled per axis,
// fading to zero when `fadeOut`.
std::vector<Vec3> ShakeOffsets(const Vec3& strength, int swings, float randomness, bool fadeOut);

// Offsets added to a position or scale, or applied as Euler degrees after a rotation.
class OffsetTrackPlugin final : public Plugin {
public:
    OffsetTrackPlugin(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                      std::vector<Vec3> offsets);
    OffsetTrackPlugin(std::function<Quat()> getter, std::function<void(Quat)> setter,
                      std::vector<Vec3> offsets);

    void Capture() override;
    void Apply(float t, const EaseShape& ease, int cycle) override;

private:
    std::function<Vec3()> _getVec;
    std::function<void(Vec3)> _setVec;
    std::function<Quat()> _getRot;
    std::function<void(Quat)> _setRot;
    std::vector<Vec3> _offsets;
    Vec3 _baseVec{0.0f};
    Quat _baseRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine::tween_detail
