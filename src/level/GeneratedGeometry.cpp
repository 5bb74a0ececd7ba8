/*
 * Prepares a mesh collider to act as solid level geometry, enabling it even when the material
 * fails to load.
 */
#include "level/GeneratedGeometry.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"

namespace game {

void GeneratedGeometry::MakeSolid(engine::MeshCollider& collider) {
    if (auto material = engine::PhysicsMaterial::Load(PHYSICS_MATERIAL)) collider.SetMaterial(*material);
    collider.SetEnabled(true);
}

}  // namespace game
