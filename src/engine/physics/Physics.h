#pragma once
// Physics: the queries the game's bot and camera ask of the physics world, the layer matrix of
// the project, and the registration of the physics components for scene data.
//
// Queries run on the ice plane: positions and directions lose their height; distances are
// measured on the plane. They see the world as of the last step (or SyncTransforms()). A
// layer mask selects the layers of the objects a query may hit (LayerBit(layer) | ...).
// Triggers are skipped unless asked for. A query that starts inside a collider does not hit
// that collider (Raycast) or hits it at distance 0 (CircleCast).
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    // Rays and casts are cut to this length (the largest rink is far shorter).
    static constexpr float MAX_QUERY_DISTANCE = 100000.0f;

    // The nearest collider along the ray.
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = INFINITE_DISTANCE,
                                             std::uint32_t layerMask = ALL_LAYERS, bool includeTriggers = false);
    // Every collider overlapping the circle, in creation order.
    static std::vector<Collider*> OverlapCircle(const Vec3& center, float radius, std::uint32_t layerMask = ALL_LAYERS,
                                                bool includeTriggers = false);
    // Sweeps a circle of `radius` from `origin` along `direction`: the first collider it meets,
    // with the point of contact and the surface normal there.
    static std::optional<RaycastHit> CircleCast(const Vec3& origin, float radius, const Vec3& direction,
                                                float maxDistance = INFINITE_DISTANCE,
                                                std::uint32_t layerMask = ALL_LAYERS, bool includeTriggers = false);

    // The layer matrix (see PhysicsLayers.h). Changes apply at the next step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Replaces the matrix and the layer names with a settings file
    // (content/project/physics.json); false (logged) when it cannot be read.
    static bool LoadSettings(const std::filesystem::path& path);
    // Every layer collides with every other again, and layer names are forgotten.
    static void ResetSettings();
    static int NameToLayer(std::string_view name);  // -1 for an unknown name
    static const std::string& LayerToName(int layer);
    static const LayerMatrix& Layers();
};

// Registers Rigidbody, SphereCollider, BoxCollider, CapsuleCollider, MeshCollider and
// HingeJoint with their serialized fields, so that scenes can name them.
void RegisterPhysicsComponents();

}  // namespace engine
