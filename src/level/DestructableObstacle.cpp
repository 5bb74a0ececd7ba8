/*
 * Breaks an obstacle on contact with an object tagged as the puck: the callback filters the
 * contact, frees and starts the effect, then destroys the whole scene object.
 */
#include "level/DestructableObstacle.h"

#include "actors/Disk.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void DestructableObstacle::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag(DISK_TAG)) return;
    // Two contacts in one step (two colliders, or puck and its copy) break it once.
    if (GetSceneObject().IsDestroying()) return;
    if (engine::ParticleSystem* effect = effectOnDestruct.Get()) {
        // Detached before the Destroy below, which would otherwise take a child effect along with
        // the obstacle before it could play.
        effect->GetNode().SetParent(nullptr, true);
        effect->Play();
    }
    engine::Destroy(&GetSceneObject());
}

void DestructableObstacle::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<DestructableObstacle>("DestructableObstacle")
        .Field("effectOnDestruct", &DestructableObstacle::effectOnDestruct);
}

}  // namespace game
