#pragma once
// MeshObstacle: a moving obstacle of any outline, given by the mesh collider on its own node.
#include "engine/Object.h"
#include "level/MoveObstacle.h"

namespace engine {
class MeshCollider;
}

namespace game {

class MeshObstacle : public MoveObstacle {
public:
    // The extents of the collider's world bounds.
    engine::Vec3 BoundingSize() const override;

    static void Describe();

protected:
    void Start() override;

private:
    engine::Ref<engine::MeshCollider> _collider;
};

}  // namespace game
