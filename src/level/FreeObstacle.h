#pragma once
// FreeObstacle: a stick on a hinge. It is not moved by the obstacle controller: the physics
// world swings it when the puck hits it, about the hinge joint on its object. The stick is
// sized as a StickObstacle and may be shifted along its x axis off the hinge (`offsetCenter`).
// When the level ends it is frozen where it is and its hinge removed, so a puck still rolling
// about cannot set the finished stage swinging.
#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class BoxCollider;
class HingeJoint;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace game {

class FreeObstacle : public engine::Component {
public:
    engine::Ref<engine::SceneObject> body;
    engine::Ref<engine::SceneObject> leftCap;
    engine::Ref<engine::SceneObject> rightCap;
    float length = 4;
    float width = 0.4f;
    float offsetCenter = 0;

    // As the stick's, with everything shifted by `offsetCenter` along x.
    void SetSize();
    void SetInPlace();

    static void Describe();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelEnd(LevelEndType type);

    engine::Ref<engine::BoxCollider> _boxCollider;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::HingeJoint> _hingeJoint;
};

}  // namespace game
