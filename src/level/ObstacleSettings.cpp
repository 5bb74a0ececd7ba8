#include "level/ObstacleSettings.h"

#include <cmath>

namespace game {

engine::Vec3 OscillatedPosition(const ObstacleSettings& s, float time) {
    return s.startPosition + s.startDirection * std::sin(time * s.speed);
}

engine::Quat SpunRotation(const engine::Quat& rotation, const ObstacleSettings& s, float deltaTime) {
    float a = s.angleSpeed * engine::DEG2RAD * deltaTime;
    // glm's quaternion constructor takes w first: this is (0, sin(a/2), 0, cos(a/2)) in x, y, z, w.
    engine::Quat turn(std::cos(a * 0.5f), 0.0f, std::sin(a * 0.5f), 0.0f);
    return glm::normalize(rotation) * turn;
}

}  // namespace game
