/*
 * Turns the object's mesh collider into an enabled convex trigger once, in Start, and only warns
 * when there is no such collider.
 */
#include "level/GeneratedTriggerHelper.h"

#include <spdlog/spdlog.h>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/MeshCollider.h"

namespace game {

void GeneratedTriggerHelper::Start() {
    engine::MeshCollider* collider = GetComponent<engine::MeshCollider>();
    if (!collider) {
        spdlog::warn("GeneratedTriggerHelper on '{}' has no mesh collider", GetSceneObject().Name());
        return;
    }
    collider->SetConvex(true);
    collider->SetIsTrigger(true);
    // Comes last, so a collider authored as disabled never takes part as a solid one.
    collider->SetEnabled(true);
}

void GeneratedTriggerHelper::Describe() {
    engine::data::ComponentRegistry::Get().Add<GeneratedTriggerHelper>("GeneratedTriggerHelper");
}

}  // namespace game
