#pragma once
// EntityTemplates: entity templates made from scene-object templates, so content is authored
// once (as a template of the scene) and drawn either way.
//
// A converted template is an entity carrying Prefab, Position, Rotation, NonUniformScale (the
// root's pose) and, when the object draws anything, RenderMesh and RenderBounds. The meshes of
// every mesh renderer in the object's tree are joined into one, in the root's own space,
// drawn with the first renderer's material: one entity, one draw per instance batch. The
// joined mesh of a template is made once per run and shared by every conversion of it, so
// instances of conversions made with different materials still share their mesh.
#include <memory>
#include <string>

#include "engine/ecs/EntityManager.h"

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

namespace engine::ecs {

class EntityTemplates {
public:
    // Converts the scene-object template `name` (Assets); the null entity (logged) when the
    // template is missing.
    static Entity Convert(EntityManager& entities, const std::string& name);
    // Converts an existing object tree (not cached).
    static Entity Convert(EntityManager& entities, SceneObject& root);
    // Forgets the joined meshes (session reset).
    static void ClearCache();
};

}  // namespace engine::ecs
