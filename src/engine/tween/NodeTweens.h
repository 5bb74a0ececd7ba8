#pragma once
// Tweens of a scene object's node: its position, rotation and scale, world or local. Each is
// linked to the object, so it stops when the object is destroyed and never touches a freed node.
#include "engine/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine::NodeTweens {

Tween Move(SceneObject& object, const Vec3& end, float duration);
Tween LocalMove(SceneObject& object, const Vec3& end, float duration);
Tween MoveY(SceneObject& object, float endY, float duration);
// Shortest way round.
Tween Rotate(SceneObject& object, const Quat& end, float duration);
Tween LocalRotate(SceneObject& object, const Quat& end, float duration);
// Turns about the local y axis by `degrees` (any amount, 360 a full turn) over `duration`.
Tween SpinLocalY(SceneObject& object, float degrees, float duration);
Tween Scale(SceneObject& object, const Vec3& end, float duration);
Tween PunchScale(SceneObject& object, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(SceneObject& object, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween ShakePosition(SceneObject& object, const Vec3& strength, float duration, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(SceneObject& object, const Vec3& strength, float duration, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

}  // namespace engine::NodeTweens
