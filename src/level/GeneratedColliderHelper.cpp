/*
 * Prepares a generated mesh collider once, at Start, by passing it to
 * GeneratedGeometry::MakeSolid.
 */
#include "level/GeneratedColliderHelper.h"

#include <spdlog/spdlog.h>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "level/GeneratedGeometry.h"

namespace game {

void GeneratedColliderHelper::Start() {
    engine::MeshCollider* collider = GetComponent<engine::MeshCollider>();
    // The collider has to sit on this same object. Without one the helper logs the object's name
    // and does nothing more.
    if (!collider) {
        spdlog::warn("GeneratedColliderHelper on '{}' has no mesh collider", GetSceneObject().Name());
        return;
    }
    GeneratedGeometry::MakeSolid(*collider);
}

void GeneratedColliderHelper::Describe() {
    engine::data::ComponentRegistry::Get().Add<GeneratedColliderHelper>("GeneratedColliderHelper");
}

}  // namespace game
