/*
 * Ties the names used in scene data to component types, and field names to pointers to members, so
 * data can set those fields and call the listed operations. Each Add starts one type's entry, and
 * the Field and Operation calls chained to it extend that entry. The strings are what data must
 * spell, so changing one breaks data that uses it, while a renamed C++ member only needs its
 * pointer changed here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RadialFill.h"
#include "engine/render/Spinner.h"

namespace engine {

void RegisterRenderComponents() {
    auto& r = data::ComponentRegistry::Get();
    // A non-empty mesh is tried first; kind and size shape the fallback. GetMesh keeps its result,
    // so set these before it is first called.
    r.Add<MeshFilter>("MeshFilter")
        .Field("kind", &MeshFilter::kind)
        .Field("size", &MeshFilter::size)
        .Field("mesh", &MeshFilter::mesh);
    r.Add<MeshRenderer>("MeshRenderer")
        .Field("materials", &Renderer::materials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
    // Carries its mesh itself, so kind and size sit here and no MeshFilter is needed; materials
    // and castShadows come from the Renderer base.
    r.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Field("materials", &Renderer::materials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("kind", &SkinnedMeshRenderer::kind)
        .Field("size", &SkinnedMeshRenderer::size);
    // The cast picks the SetTrigger that takes a string.
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("cycleOffset", &Animator::cycleOffset)
        .Operation("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
    r.Add<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("rateOverDistance", &ParticleSystem::rateOverDistance)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("spread", &ParticleSystem::spread)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("endAlpha", &ParticleSystem::endAlpha)
        .Field("palette", &ParticleSystem::palette)
        .Operation("Play", &ParticleSystem::PlayAll)
        .Operation("Stop", &ParticleSystem::StopAll);
    r.Add<BlobShadow>("BlobShadow")
        .Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("groundHeight", &BlobShadow::groundHeight);
    // Rebuild clamps fillAmount to 0..1 and treats fewer than 3 segments as 3.
    r.Add<RadialFill>("RadialFill")
        .Field("innerRadius", &RadialFill::innerRadius)
        .Field("outerRadius", &RadialFill::outerRadius)
        .Field("segments", &RadialFill::segments)
        .Field("fillAmount", &RadialFill::fillAmount)
        .Field("color", &RadialFill::color);
    r.Add<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond);
    r.Add<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("color", &TextMesh::color)
        .Field("alignment", &TextMesh::alignment)
        .Field("outlineColor", &TextMesh::outlineColor)
        .Field("outlineWidth", &TextMesh::outlineWidth);
}

}  // namespace engine
