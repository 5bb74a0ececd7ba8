/*
 * Holds a high- and a low-quality ice material and puts one of them on the mesh renderer. Awake
 * has to run before OnEnable, since it fills in the renderer and both materials that
 * SetMaterialByQuality uses.
 */
#include "level/IceQuality.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/QualityMaterials.h"

namespace game {

void IceQuality::Awake() {
    _renderer = GetComponent<engine::MeshRenderer>();
    if (!_renderer) spdlog::warn("IceQuality on '{}' has no mesh renderer to dress", GetSceneObject().Name());
    // Both materials are loaded up front, so a later quality change only picks between them.
    _highQualityMaterial =
        QualityMaterials::Load(overrideHighQualityMaterial, _HIGH_QUALITY_PATH, _HIGH_QUALITY_PATH_DEFAULT);
    _lowQualityMaterial =
        QualityMaterials::Load(overrideLowQualityMaterial, _LOW_QUALITY_PATH, _LOW_QUALITY_PATH_DEFAULT);
}

void IceQuality::OnEnable() { SetMaterialByQuality(GameManager::CurrentHighQuality()); }

void IceQuality::SetMaterialByQuality(bool isHigh) {
    if (engine::Renderer* renderer = _renderer.Get())
        renderer->SetSharedMaterial(isHigh ? _highQualityMaterial : _lowQualityMaterial);
}

// Registering SetMaterialByQuality as an operation is what lets a listener in the stage reach it
// by name.
void IceQuality::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<IceQuality>("IceQuality")
        .Field("overrideHighQualityMaterial", &IceQuality::overrideHighQualityMaterial)
        .Field("overrideLowQualityMaterial", &IceQuality::overrideLowQualityMaterial)
        .Operation("SetMaterialByQuality", &IceQuality::SetMaterialByQuality);
}

}  // namespace game
