#pragma once
// BossObstacle: the goalkeeper of a boss stage. It stands in front of the gates, slides sideways
// within a band `colliderSize` wide to stay between the puck and the gates, turns to face the
// puck, and loses a hit point at each hit by the puck. A blocking collider stops the puck in
// front of the gates while the boss lives; from the last hit point on it is a trigger (the puck
// passes and the hit is still counted), and at death it is switched off: the boss falls, its bar
// shrinks away and a cup rises over the gates, spinning and bobbing until the stage goes.
// Hits are raised as HitBoss, the death as BossIsDead.
//
// The boss reacts in its emotion bubble: it registers with the emotion controller when it is
// created and again when its stage is ready (a stage loaded behind the one played may hold a
// boss of its own), and clears that registration when it is destroyed, so no reaction ever
// reaches a boss that is gone.
//
// The boss sleeps until its stage is ready (LevelReady): only then does it read the stage's
// boss health, gates and puck. The stage is the Level on the boss's own stage root, which is
// the current stage whenever the boss is awake (a stage is inert until it is activated).
//
// Contacts reach it through the physics callbacks of its own object: the blocking collider sits
// there (or on a child whose body is the boss's).
//
// Its own axes: the band runs along x and the gates lie behind it, towards -z (the cup rises at
// (0, 3, -5)). The packaged template is turned to face the players of a stage whose gates are at
// +z; place it five units in front of them.
#include <string>

#include "core/GameStates.h"
#include "crowd/EmotionPanel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class BoxCollider;
class Collider;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

class HealthBar;
class Level;

class BossObstacle : public engine::Component {
public:
    static constexpr const char* HIT_TRIGGER = "Hit";
    static constexpr const char* IS_DEAD_FLAG = "IsDead";
    static constexpr float TURN_DISTANCE = 2;  // closer than this the boss does not turn

    std::string bossName;  // not read by the game
    engine::Ref<engine::BoxCollider> blockingCollider;
    engine::Ref<engine::ParticleSystem> deathEffect;  // not read
    engine::Ref<engine::SceneObject> cupTransform;
    float colliderSize = 4;        // width of the band the boss slides in
    float healthBarHeight = 2.2f;  // not read
    static constexpr float BUBBLE_HEIGHT = 4.6f;  // the emotion bubble's holder over the boss's feet
    float emotionsHeight = 4;      // not read
    engine::Ref<engine::SceneObject> bossTransform;
    engine::Ref<engine::Animator> bossAnimator;
    engine::Ref<engine::SceneObject> healthBarTransform;
    engine::Ref<engine::SceneObject> emotionObjectTransform;
    engine::Ref<engine::SceneObject> emotionPanelTransform;

    bool IsDead() const { return _health <= 0; }
    int Health() const { return _health; }
    // One hit by the puck (nothing once dead).
    void OnHit();
    void OnLevelReady(LevelType levelType);
    // Shows a picture in the boss's emotion bubble (nullptr: an item without a picture).
    void SetEmotion(const EmotionIcon* icon);
    game::EmotionPanel& EmotionPanel() { return _emotionPanel; }
    // The node's local x set to `x`, y and z kept.
    static void SetLocalPositionX(engine::SceneObject* node, float x);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<HealthBar> _healthBar;
    int _health = 0;
    float _searchRadius = 0;
    float _halfColliderSize = 0;
    engine::Vec3 _gatePosition{0, 0, 0};
    engine::Ref<engine::SceneObject> _diskTransform;
    engine::Ref<engine::SceneObject> _cachedTransform;
    game::EmotionPanel _emotionPanel;
    static int _hitID;
    static int _isDeadID;
};

}  // namespace game
