/*
 * Re-aims a node at the main camera, found once in Awake, in each late update.
 */
#include "actors/TowardsCamera.h"

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void TowardsCamera::Awake() {
    if (engine::Camera* camera = engine::Camera::Main()) _camera = &camera->GetSceneObject();
}

void TowardsCamera::LateUpdate() {
    engine::SceneObject* camera = _camera.Get();
    if (!camera) return;
    engine::Node& node = GetNode();
    engine::Vec3 toCamera = camera->GetNode().Position() - node.Position();
    // With the label at the origin and the camera at z = -10, Forward looks along -z and Backward
    // along +z, whatever the camera's own rotation.
    engine::Vec3 look = forwardDirection == ForwardDirection::Forward ? toCamera : -toCamera;
    node.SetRotation(engine::LookRotation(look));
}

void TowardsCamera::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<TowardsCamera>("TowardsCamera")
        .Field("forwardDirection", &TowardsCamera::forwardDirection);
}

}  // namespace game
