/*
 * Shows a health count as a scaled fill and a text, and shakes the bar on hits. Setup and OnHit
 * both go through SetHealth, which keeps the stored health, fill and text in step. A display
 * object that is not set is skipped.
 */
#include "level/HealthBar.h"

#include <fmt/format.h>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/NodeTweens.h"

namespace game {

namespace {
// Outlives the calls to Text, which returns a reference to it when there is no text object.
const std::string EMPTY_TEXT;
}

void HealthBar::SetHealth(int health) {
    _health = health;
    _fillAmount = GetTargetFillAmount();
    if (engine::SceneObject* fill = fillBar.Get()) {
        engine::Node& n = fill->GetNode();
        engine::Vec3 s = n.LocalScale();
        n.SetLocalScale(engine::Vec3(_fillAmount, s.y, s.z));
    }
    if (engine::TextMesh* text = healthValue.Get()) text->text = fmt::format("{0}/{1}", _health, _maxHealth);
}

void HealthBar::Setup(int health) {
    // Must be set before SetHealth, which divides by it: Setup(5) gives 5 / 5, a full bar.
    _maxHealth = health;
    SetHealth(health);
}

void HealthBar::OnHit(int newHealth) {
    SetHealth(newHealth);
    if (engine::ParticleSystem* effect = hitEffect.Get()) effect->Play();
    // Ends the running shake first, so that two tweens never drive the bar's scale at once.
    if (_healthBarShakeTween.IsPlaying()) _healthBarShakeTween.Complete();
    if (engine::SceneObject* bar = healthBar.Get())
        _healthBarShakeTween =
            engine::NodeTweens::ShakeScale(*bar, engine::Vec3(0.5f, 0.5f, 0), 0.5f, 10, 90, true);
}

float HealthBar::GetTargetFillAmount() const {
    // The casts come before the division because 3 / 10 in whole numbers would be 0 instead of
    // 0.3.
    return _maxHealth != 0 ? static_cast<float>(_health) / static_cast<float>(_maxHealth) : 0.0f;
}

const std::string& HealthBar::Text() const {
    const engine::TextMesh* text = healthValue.Get();
    return text ? text->text : EMPTY_TEXT;
}

void HealthBar::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<HealthBar>("HealthBar")
        .Field("hitEffect", &HealthBar::hitEffect)
        .Field("fillBar", &HealthBar::fillBar)
        .Field("healthBar", &HealthBar::healthBar)
        .Field("healthValue", &HealthBar::healthValue)
        .Field("_maxHealth", &HealthBar::_maxHealth)
        .Field("_health", &HealthBar::_health);
}

}  // namespace game
