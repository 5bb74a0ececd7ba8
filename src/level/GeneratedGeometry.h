#pragma once
// GeneratedGeometry: what the generated-geometry helpers share: a solid mesh collider of level
// geometry takes the puck's physics material and is enabled.
namespace engine {
class MeshCollider;
}

namespace game {

struct GeneratedGeometry {
    static constexpr const char* PHYSICS_MATERIAL = "Physics/DiskPhysic_Mat";
    // The puck's material (logged and left as it was when the resource is missing), enabled.
    static void MakeSolid(engine::MeshCollider& collider);
};

}  // namespace game
