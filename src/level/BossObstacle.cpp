/*
 * Runs a boss that guards the gates: it follows the puck, counts hits and plays its own death.
 * Awake finds the health bar, subscribes to LevelReady and switches the component off;
 * OnLevelReady reads the stage, works out the search radius and switches it on again, and Start
 * and Update follow from there. Both physics callbacks end in OnHit, which lowers _health. That
 * number steers the rest: at 0 Update no longer moves the boss and OnHit ignores contacts, which
 * is also the state of a boss that found no stage.
 */
#include "level/BossObstacle.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "actors/Disk.h"
#include "core/GameEvents.h"
#include "crowd/EmotionController.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/NodeTweens.h"
#include "level/HealthBar.h"
#include "level/Level.h"

namespace game {

using engine::SceneObject;
using engine::Vec3;

int BossObstacle::_hitID = engine::Animator::StringToHash(BossObstacle::HIT_TRIGGER);
int BossObstacle::_isDeadID = engine::Animator::StringToHash(BossObstacle::IS_DEAD_FLAG);

// The subscription belongs here and not in Start: the component turns itself off below, and
// OnLevelReady is what turns it on again.
void BossObstacle::Awake() {
    _cachedTransform = &GetSceneObject();
    if (SceneObject* holder = healthBarTransform.Get()) _healthBar = holder->GetComponent<HealthBar>();
    // The health is still 0 here: the bar shows 0/0 until the stage is ready.
    if (HealthBar* bar = _healthBar.Get()) bar->Setup(_health);
    GameEvents::LevelReady.Subscribe(this, &BossObstacle::OnLevelReady);
    // Asleep until the stage is ready; its first frame waits as well.
    SetEnabled(false);
    if (EmotionController::IsInstanceCreated()) EmotionController::Instance()->SetBoss(this);
}

void BossObstacle::OnDestroy() {
    GameEvents::LevelReady.Unsubscribe(this, &BossObstacle::OnLevelReady);
    // Only its own registration: a boss loaded after it (the same level again, or the next
    // boss stage) keeps its own.
    if (EmotionController::IsInstanceCreated()) EmotionController::Instance()->ClearBoss(this);
}

void BossObstacle::SetEmotion(const EmotionIcon* icon) { _emotionPanel.SetEmotion(icon); }

void BossObstacle::Start() {
    // The bubble keeps its size whatever the boss's scale, and floats over the figure's mask (the
    // figure stands 3.8 tall).
    if (SceneObject* emotion = emotionObjectTransform.Get()) {
        // Dividing by the boss's scale cancels it for a child of this node: at scale 2 the local
        // scale is 0.75, which shows as 1.5 again. No component of the scale may be 0.
        Vec3 s = GetNode().LocalScale();
        emotion->GetNode().SetLocalPosition(Vec3(0, BUBBLE_HEIGHT, 0));
        emotion->GetNode().SetLocalScale(Vec3(1.5f / s.x, 1.5f / s.y, 1.5f / s.z));
    }
    if (SceneObject* cup = cupTransform.Get()) {
        cup->GetNode().SetLocalPosition(Vec3(0, 3, -5));
        cup->GetNode().SetLocalScale(Vec3(0));
        cup->SetActive(false);
    }
    _emotionPanel.Attach(*this, emotionPanelTransform.Get());
}

void BossObstacle::OnLevelReady(LevelType) {
    Level* level = GetSceneObject().GetComponentInParent<Level>();
    if (!level) spdlog::warn("boss '{}' is not inside a stage: no health, gates or puck", Name());
    if (level) {
        if (Disk* disk = level->Disk.Get()) _diskTransform = &disk->GetSceneObject();
        _health = level->bossHealth;
    }
    SceneObject* gates = level ? level->gates.Get() : nullptr;
    if (!gates) spdlog::warn("boss '{}': the stage has no gates; the boss guards its own place", Name());
    _gatePosition = gates ? gates->GetNode().Position() : GetNode().Position();
    _halfColliderSize = colliderSize * 0.5f;
    if (HealthBar* bar = _healthBar.Get()) bar->Setup(_health);
    Vec3 bossPosition = bossTransform ? bossTransform->GetNode().Position() : GetNode().Position();
    Vec3 toGates = _gatePosition - bossPosition;
    // Radius of a circle around the gates that runs through both ends of the band, when the figure
    // stands at the band's middle with the gates straight behind. With the gates 5 away and
    // colliderSize 4 it is sqrt(25 + 4), about 5.39.
    _searchRadius = std::sqrt(glm::dot(toGates, toGates) + _halfColliderSize * _halfColliderSize);
    SetEnabled(true);
    // One call is enough. OnDestroy unsubscribes too, for a boss destroyed before its stage was
    // ready.
    GameEvents::LevelReady.Unsubscribe(this, &BossObstacle::OnLevelReady);
    // The boss of the stage being played is the one that reacts.
    if (EmotionController::IsInstanceCreated()) EmotionController::Instance()->SetBoss(this);
}

void BossObstacle::Update() {
    if (_health <= 0) return;
    SceneObject* disk = _diskTransform.Get();
    SceneObject* boss = bossTransform.Get();
    if (!disk || !boss) return;
    Vec3 diskPosition = disk->GetNode().Position();
    Vec3 d = diskPosition - boss->GetNode().Position();
    // Close to the puck a small move swings the direction widely, and at zero distance there is
    // none; the boss then keeps its last rotation.
    if (engine::Magnitude(d) > TURN_DISTANCE)
        boss->GetNode().SetRotation(engine::LookRotation(d, engine::VEC3_UP));
    // The point on the circle of the search radius around the gates, towards the puck.
    Vec3 target = _gatePosition + engine::Normalize(diskPosition - _gatePosition) * _searchRadius;
    // In the boss node's space x is the offset along the band. With the radius 5.39, the gates 5
    // straight behind and scale 1, a puck straight ahead of the gates gives 0; one 45 degrees to
    // the side gives about 3.81, clamped to 2.
    float x = GetNode().InverseTransformPoint(target).x;
    x = std::clamp(x, -_halfColliderSize, _halfColliderSize);
    // Figure, bar, bubble and cup take the same x and slide as a group, which fits nodes whose
    // parent is the boss's own node. The cup follows while still hidden, so it appears where the
    // boss fell.
    SetLocalPositionX(boss, x);
    SetLocalPositionX(healthBarTransform.Get(), x);
    SetLocalPositionX(emotionObjectTransform.Get(), x);
    SetLocalPositionX(cupTransform.Get(), x);
}

void BossObstacle::SetLocalPositionX(SceneObject* node, float x) {
    if (!node) return;
    Vec3 p = node->GetNode().LocalPosition();
    p.x = x;
    node->GetNode().SetLocalPosition(p);
}

// A solid block reports the puck here, a trigger block through OnTriggerEnter. Both are needed,
// since OnHit turns the block from one into the other.
void BossObstacle::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.sceneObject && collision.sceneObject->CompareTag(DISK_TAG)) OnHit();
}

void BossObstacle::OnTriggerEnter(engine::Collider& other) {
    if (other.GetSceneObject().CompareTag(DISK_TAG)) OnHit();
}

// Health drops before an event is raised, so listeners already see the new Health() and IsDead(),
// while the bar is updated after them. The fatal hit raises BossIsDead and not HitBoss. From 3
// points, the first hit leaves 2, the second leaves 1 and makes the block a trigger, the third
// kills and switches the block off.
void BossObstacle::OnHit() {
    if (_health <= 0) return;
    engine::Animator* animator = bossAnimator.Get();
    if (animator) animator->SetTrigger(_hitID);
    --_health;
    engine::BoxCollider* block = blockingCollider.Get();
    if (_health <= 0) {
        if (animator) animator->SetBool(_isDeadID, true);
        if (block) block->SetEnabled(false);
        if (SceneObject* bar = healthBarTransform.Get())
            engine::NodeTweens::Scale(*bar, Vec3(0), 1).SetEase(engine::Ease::InQuad);
        // The figure falls over: its round shadow where it stood goes with it, as the bar does.
        if (SceneObject* figure = bossTransform.Get())
            if (auto* shadow = figure->GetComponent<engine::BlobShadow>()) {
                // The tween holds a Ref and asks it at each step, since the shadow may be gone
                // before the second is over.
                engine::Ref<engine::BlobShadow> ref(shadow);
                engine::Tweens::FromTo(
                    [ref](float opacity) {
                        if (engine::BlobShadow* s = ref.Get()) s->opacity = opacity;
                    },
                    shadow->opacity, 0.0f, 1.0f)
                    .SetEase(engine::Ease::InQuad)
                    .SetLink(*this);
            }
        if (SceneObject* cup = cupTransform.Get()) {
            cup->SetActive(true);
            engine::NodeTweens::SpinLocalY(*cup, 360, 1).SetEase(engine::Ease::Linear).SetLoops(-1);
            // Bobbing starts when the growth is complete, half a second later; the cup may no
            // longer exist by then, hence the Ref.
            engine::Ref<SceneObject> cupRef(cup);
            engine::NodeTweens::Scale(*cup, Vec3(1.5f), 0.5f)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([cupRef] {
                    if (SceneObject* c = cupRef.Get())
                        engine::NodeTweens::MoveY(*c, 1, 1)
                            .SetEase(engine::Ease::InOutQuad)
                            .SetLoops(-1, engine::LoopType::Yoyo);
                });
        }
        GameEvents::OnBossIsDead();
    } else {
        GameEvents::OnHitBoss();
    }
    if (HealthBar* bar = _healthBar.Get()) bar->OnHit(_health);
    // From the last hit point on the puck passes through the block; the trigger still counts it.
    if (_health == 1 && block) block->SetIsTrigger(true);
}

void BossObstacle::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<BossObstacle>("BossObstacle")
        .Field("bossName", &BossObstacle::bossName)
        .Field("blockingCollider", &BossObstacle::blockingCollider)
        .Field("deathEffect", &BossObstacle::deathEffect)
        .Field("cupTransform", &BossObstacle::cupTransform)
        .Field("colliderSize", &BossObstacle::colliderSize)
        .Field("healthBarHeight", &BossObstacle::healthBarHeight)
        .Field("emotionsHeight", &BossObstacle::emotionsHeight)
        .Field("bossTransform", &BossObstacle::bossTransform)
        .Field("bossAnimator", &BossObstacle::bossAnimator)
        .Field("healthBarTransform", &BossObstacle::healthBarTransform)
        .Field("emotionObjectTransform", &BossObstacle::emotionObjectTransform)
        .Field("emotionPanelTransform", &BossObstacle::emotionPanelTransform);
}

}  // namespace game
