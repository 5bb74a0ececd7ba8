/*
 * Dresses the object's mesh renderer in a ground material once, in Start. The override and the two
 * packaged paths go to QualityMaterials, and what it returns becomes the renderer's shared
 * material.
 */
#include "level/GroundMaterialChanger.h"

#include <spdlog/spdlog.h>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/QualityMaterials.h"

namespace game {

void GroundMaterialChanger::Start() {
    _renderer = GetComponent<engine::MeshRenderer>();
    engine::Renderer* renderer = _renderer.Get();
    // Leaves before any material is loaded, as there is nothing to put it on.
    if (!renderer) {
        spdlog::warn("GroundMaterialChanger on '{}' has no mesh renderer to dress", GetSceneObject().Name());
        return;
    }
    renderer->SetSharedMaterial(QualityMaterials::Load(overrideMaterial, _GROUND_PATH, _GROUND_PATH_DEFAULT));
}

void GroundMaterialChanger::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<GroundMaterialChanger>("GroundMaterialChanger")
        .Field("overrideMaterial", &GroundMaterialChanger::overrideMaterial);
}

}  // namespace game
