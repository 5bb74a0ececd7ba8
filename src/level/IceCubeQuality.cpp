/*
 * Dresses a piece of ice in one of two materials named by path. Awake fetches the renderer once;
 * OnEnable then applies the game manager's current quality through SetMaterialByQuality, which is
 * also registered as an operation. The material is looked up at each switch, not held here.
 */
#include "level/IceCubeQuality.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

void IceCubeQuality::Awake() {
    _renderer = GetComponent<engine::MeshRenderer>();
    if (!_renderer)
        spdlog::warn("IceCubeQuality on '{}' has no mesh renderer to dress", GetSceneObject().Name());
}

void IceCubeQuality::OnEnable() { SetMaterialByQuality(GameManager::CurrentHighQuality()); }

void IceCubeQuality::SetMaterialByQuality(bool isHigh) {
    engine::Renderer* renderer = _renderer.Get();
    // With only lowQualityMaterial set, a switch to high quality keeps the material already shown.
    const std::string& path = isHigh ? highQualityMaterial : lowQualityMaterial;
    // A material the stage does not name leaves the renderer as it is.
    if (renderer && !path.empty()) renderer->SetSharedMaterial(engine::MaterialLibrary::Get(path));
}

void IceCubeQuality::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<IceCubeQuality>("IceCubeQuality")
        .Field("highQualityMaterial", &IceCubeQuality::highQualityMaterial)
        .Field("lowQualityMaterial", &IceCubeQuality::lowQualityMaterial)
        .Operation("SetMaterialByQuality", &IceCubeQuality::SetMaterialByQuality);
}

}  // namespace game
