/*
 * Offers the physics queries and the layer settings as static calls. Queries are passed on to the
 * physics world unchanged. Layer settings live here in one matrix, and each call that changes it
 * then has the world refilter, so that what is already in the world follows the new rules. The
 * matrix is also reset through the session state.
 */
#include "engine/physics/Physics.h"

#include "engine/Log.h"
#include "engine/SessionState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/ChainCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the matrix is ready whichever source file's
// static objects are initialised first.
LayerMatrix& ProjectLayers() {
    static LayerMatrix matrix;
    return matrix;
}

detail::PhysicsWorldImpl& Impl() { return PhysicsWorld::Get().Impl(); }

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, bool includeTriggers) {
    return Impl().Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapCircle(const Vec3& center, float radius, std::uint32_t layerMask,
                                              bool includeTriggers) {
    return Impl().OverlapCircle(center, radius, layerMask, includeTriggers);
}

std::optional<RaycastHit> Physics::CircleCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, std::uint32_t layerMask, bool includeTriggers) {
    return Impl().CircleCast(origin, radius, direction, maxDistance, layerMask, includeTriggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // LayerBit() yields zero for a layer it does not accept, so one bad index refuses the pair
    // before the matrix is touched.
    if (!LayerBit(a) || !LayerBit(b)) {
        spdlog::error("layers {} and {} cannot be set apart: layers are 0 to 31", a, b);
        return;
    }
    // Setting a pair to the value it already has returns here and spares the refilter.
    if (ProjectLayers().Ignores(a, b) == ignore) return;
    ProjectLayers().SetIgnore(a, b, ignore);
    Impl().RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return ProjectLayers().Ignores(a, b); }

bool Physics::LoadSettings(const std::filesystem::path& path) {
    // A failed load returns before the refilter and leaves it to the caller to act on the false
    // result.
    if (!ProjectLayers().Load(path)) return false;
    Impl().RefilterAll();
    return true;
}

namespace {
// The layer matrix and settings; the session loads the project's settings after the reset.
const SessionState::Member physicsSettingsState("Physics settings", SessionState::Stage::Engine,
                                                [] { Physics::ResetSettings(); });
}  // namespace

void Physics::ResetSettings() {
    ProjectLayers().Clear();
    Impl().RefilterAll();
}

int Physics::NameToLayer(std::string_view name) { return ProjectLayers().FromName(name); }
const std::string& Physics::LayerToName(int layer) { return ProjectLayers().Name(layer); }
// Handed out as const, so changes have to come through the calls above, which also refilter.
const LayerMatrix& Physics::Layers() { return ProjectLayers(); }

// Makes the component types known to the registry by name. Collider itself is abstract and has no
// entry; its shared fields are added by the collider types through AddColliderFields().
void RegisterPhysicsComponents() {
    Rigidbody::RegisterType();
    SphereCollider::RegisterType();
    BoxCollider::RegisterType();
    CapsuleCollider::RegisterType();
    MeshCollider::RegisterType();
    ChainCollider::RegisterType();
    HingeJoint::RegisterType();
}

}  // namespace engine
