/*
 * Tints ground objects through the renderer's property block: the old colour on enabling, then a
 * fade to the new one when loading ends. Awake decides once whether the object counts as ground,
 * and the other steps do nothing to the colour if it does not.
 */
#include "level/UnisexMaterial.h"

#include "core/GameEvents.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"

namespace game {

void UnisexMaterial::Awake() {
    _renderer = GetComponent<engine::Renderer>();
    // The name match is case-sensitive and made only here, so a later rename or configuration
    // change has no effect on this object.
    _isGround =
        !GameConfig().use_default_graphic && GetSceneObject().Name().find("Ground") != std::string::npos;
    GameEvents::LoadEnd.Subscribe(this, &UnisexMaterial::Init);
}

void UnisexMaterial::OnEnable() {
    // Without a level manager there is no range: the ground keeps its material's colour.
    if (_isGround && LevelManager::IsInstanceCreated()) SetColor(LevelManager::GroundColorRange().first);
}

void UnisexMaterial::OnDestroy() {
    if (_tween.IsPlaying()) _tween.Kill();
    GameEvents::LoadEnd.Unsubscribe(this, &UnisexMaterial::Init);
}

void UnisexMaterial::Init() {
    if (_isGround) ChangeColor();
}

void UnisexMaterial::ChangeColor() {
    // Stopped before the early return below, so a running fade ends even when no new one starts.
    if (_tween.IsPlaying()) _tween.Kill();
    auto [from, to] = LevelManager::GroundColorRange();
    if (from == to || !LevelManager::IsInstanceCreated()) return;
    _tween =
        engine::Tweens::FromTo([this](engine::Color c) { SetColor(c); }, from, to, _CHANGE_COLOR_DURATION)
            .SetEase(engine::Ease::Linear)
            .SetLink(*this);
}

void UnisexMaterial::SetColor(const engine::Color& color) {
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    // The present block is fetched first, so writing it back carries its other properties along
    // with the new colour.
    renderer->GetPropertyBlock(_propertyBlock);
    _propertyBlock.SetColor(engine::BASE_COLOR, color);
    renderer->SetPropertyBlock(_propertyBlock);
}

void UnisexMaterial::Describe() {
    engine::data::ComponentRegistry::Get().Add<UnisexMaterial>("UnisexMaterial");
}

}  // namespace game
