/*
 * Readies generated level geometry on its first frame and checks that it carries the tag its kind
 * needs. Having a mesh collider is what makes an object a field; Start and HasItsTag both decide
 * by it, so they must stay in step.
 */
#include "level/GeneratedUnisexHelper.h"

#include <spdlog/spdlog.h>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "level/GeneratedGeometry.h"
#include "level/Level.h"

namespace game {

void GeneratedUnisexHelper::Start() {
    if (engine::MeshCollider* collider = GetComponent<engine::MeshCollider>())
        GeneratedGeometry::MakeSolid(*collider);
    // A missing tag only produces a warning, since Level has already measured its bounds in Awake.
    if (!HasItsTag()) {
        bool field = GetComponent<engine::MeshCollider>() != nullptr;
        spdlog::warn(
            "'{}' is generated {} without its {}: the stage was measured without it; the tag belongs in the "
            "stage's data",
            GetSceneObject().Name(), field ? "ice" : "level geometry",
            field ? "IceFieldTag" : "LevelBoundsTag");
    }
}

bool GeneratedUnisexHelper::HasItsTag() const {
    if (GetComponent<engine::MeshCollider>()) return GetComponent<IceFieldTag>() != nullptr;
    return GetComponent<LevelBoundsTag>() != nullptr;
}

void GeneratedUnisexHelper::Describe() {
    engine::data::ComponentRegistry::Get().Add<GeneratedUnisexHelper>("GeneratedUnisexHelper");
}

}  // namespace game
