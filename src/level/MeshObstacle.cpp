/*
 * Looks up the mesh collider on its own object before the shared registration runs, and answers
 * size queries from that collider's bounds, or with zero when there is none.
 */
#include "level/MeshObstacle.h"

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/MeshCollider.h"

namespace game {

void MeshObstacle::Start() {
    _collider = GetComponent<engine::MeshCollider>();
    MoveObstacle::Start();
}

engine::Vec3 MeshObstacle::BoundingSize() const {
    const engine::MeshCollider* c = _collider.Get();
    return c ? c->Bounds().extents : engine::Vec3(0);
}

void MeshObstacle::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<MeshObstacle>("MeshObstacle");
    AddMoveFields(b);
}

}  // namespace game
