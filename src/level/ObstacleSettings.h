#pragma once
// ObstacleSettings: how one moving obstacle moves, as the obstacle controller's jobs read it.
// An obstacle oscillates along a straight line around its start position and spins about its
// own vertical axis:
//
//   local position = startPosition + startDirection * sin(time * speed)
//   local rotation = local rotation * (a turn of angleSpeed * deltaTime degrees about local y)
//
// The two functions below are that motion, kept free of nodes and threads so the jobs, the
// tests and the benchmark all share the one definition.
#include "engine/Math.h"

namespace game {

struct ObstacleSettings {
    bool isPaused = false;                 // neither job changes the obstacle
    float speed = 0;                       // radians per second: angular frequency of the oscillation
    float angleSpeed = 0;                  // degrees per second about the obstacle's own y axis
    engine::Vec3 startPosition{0, 0, 0};   // local position at registration: the centre
    engine::Vec3 startDirection{0, 0, 0};  // offset at the peak: half the travel
};

// Where the oscillation puts the obstacle at `time` (game seconds).
engine::Vec3 OscillatedPosition(const ObstacleSettings& settings, float time);
// `rotation` turned on by one frame of spin, normalised first so rounding never accumulates.
engine::Quat SpunRotation(const engine::Quat& rotation, const ObstacleSettings& settings, float deltaTime);

}  // namespace game
