#pragma once
// HealthBar: the hit points of a health obstacle or a boss, shown over it in the world: a fill
// that shows health ÷ maximum, a text "health/maximum", and a shake of the bar and an optional
// effect at every hit.
//
// The fill is a node scaled along its x axis by the fill amount (0 empty, 1 full); authored with
// the visible fill as a child reaching from the node to the right, the bar empties towards its
// left end. The shaken bar is a node as well, and the text a world text.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class TextMesh;
}  // namespace engine

namespace game {

class HealthBar : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> hitEffect;  // optional
    engine::Ref<engine::SceneObject> fillBar;
    engine::Ref<engine::SceneObject> healthBar;
    engine::Ref<engine::TextMesh> healthValue;

    int Health() const { return _health; }
    // Stores the health and shows it: fill health ÷ maximum, text "{health}/{maximum}".
    void SetHealth(int health);
    int MaxHealth() const { return _maxHealth; }
    // A new maximum, and the bar full.
    void Setup(int health);
    // Shows the new health, plays the effect and shakes the bar (a shake still playing is
    // finished at once first).
    void OnHit(int newHealth);
    // health ÷ maximum; 0 while the maximum is 0 (a boss before its stage is ready).
    float GetTargetFillAmount() const;
    // The fill shown now.
    float FillAmount() const { return _fillAmount; }
    const std::string& Text() const;

    static void Describe();

private:
    int _maxHealth = 0;
    int _health = 0;
    float _fillAmount = 0;
    engine::Tween _healthBarShakeTween;
};

}  // namespace game
