/*
 * Prepares and updates the visible side of a catching place. Start fits the trigger volume and
 * grab effect to the ring's outer radius, BuildRing makes the ring mesh, and SetCanGrab swaps its
 * material. Start does not build the ring, so BuildRing needs its own call.
 */
#include "actors/PlayerPlace.h"

#include "actors/MeshHelper.h"
#include "core/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

// Both sizes are copied once, so a later change of grabLineRadius does not reach them. The effect
// takes the diameter: radius 3.2 gives size 6.4.
void PlayerPlace::Start() {
    if (engine::SphereCollider* v = volume.Get()) v->SetRadius(grabLineRadius);
    if (engine::ParticleSystem* e = grabEffect.Get()) e->startSize = grabLineRadius * 2;
}

void PlayerPlace::SetCanGrab(bool val) {
    engine::MeshRenderer* r = ringRenderer.Get();
    if (!r) return;
    // The library's material is set as shared, since nothing here alters it for a single place.
    r->SetSharedMaterial(engine::MaterialLibrary::Get(val ? canGrabOrbitRingMat : orbitRingMat));
}

void PlayerPlace::OnGrab() { Haptics::LightImpact(); }

void PlayerPlace::OnRelease() { Haptics::LightImpact(); }

// An existing mesh filter is reused, so calling this again after a size change replaces the mesh
// instead of adding a second filter. By default the ring runs from 3.2 - 1 = 2.2 out to 3.2.
void PlayerPlace::BuildRing() {
    engine::SceneObject* ring = orbitRing.Get();
    if (!ring) return;
    auto* filter = ring->GetComponent<engine::MeshFilter>();
    if (!filter) filter = ring->AddComponent<engine::MeshFilter>();
    filter->SetMesh(MeshHelper::CreateRing(grabLineRadius - grabLineWidth, grabLineRadius, RING_SEGMENTS, RING_OFFSET));
}

void PlayerPlace::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<PlayerPlace>("PlayerPlace")
        .Field("player", &PlayerPlace::player)
        .Field("orbitCore", &PlayerPlace::orbitCore)
        .Field("orbitRing", &PlayerPlace::orbitRing)
        .Field("ringRenderer", &PlayerPlace::ringRenderer)
        .Field("volume", &PlayerPlace::volume)
        .Field("orbitRingMat", &PlayerPlace::orbitRingMat)
        .Field("canGrabOrbitRingMat", &PlayerPlace::canGrabOrbitRingMat)
        .Field("grabRadius", &PlayerPlace::grabRadius)
        .Field("grabLineRadius", &PlayerPlace::grabLineRadius)
        .Field("grabLineWidth", &PlayerPlace::grabLineWidth)
        .Field("grabEffect", &PlayerPlace::grabEffect)
        .Field("grabEvent", &PlayerPlace::grabEvent)
        .Field("releaseEvent", &PlayerPlace::releaseEvent)
        .Operation("SetCanGrab", &PlayerPlace::SetCanGrab)
        .Operation("OnGrab", &PlayerPlace::OnGrab)
        .Operation("OnRelease", &PlayerPlace::OnRelease);
}

}  // namespace game
