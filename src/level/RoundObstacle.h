#pragma once
// RoundObstacle: a moving cylinder `diameter` across and `height` tall standing on the ice, with
// an upright capsule collider on its own node. The body is a cylinder mesh two units tall (so
// a y scale of h/2 makes it h tall); the capsule's round ends reach d/2 beyond it, which on the
// ice changes nothing: seen from above it is a circle of the body's diameter.
#include "engine/Object.h"
#include "level/MoveObstacle.h"

namespace engine {
class CapsuleCollider;
class SceneObject;
}  // namespace engine

namespace game {

class RoundObstacle : public MoveObstacle {
public:
    engine::Ref<engine::SceneObject> body;
    float diameter = 1;
    float height = 1;

    // (d/2, h/2, d/2).
    engine::Vec3 BoundingSize() const override;
    // Body scale (d, h/2, d); capsule centre (0, h/2, 0), radius d/2, height d + h.
    void SetSize();
    // Body on the ice: (0, h/2, 0).
    void SetInPlace();

    static void Describe();

protected:
    void Start() override;

private:
    engine::Ref<engine::CapsuleCollider> _collider;
};

}  // namespace game
