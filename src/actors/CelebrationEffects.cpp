/*
 * Celebrates a goal or a boss's death with confetti above the gates, a swing of the camera and a
 * fading glow on the gates. PlayGoal starts the swing and the glow by setting their timers to
 * zero; Update advances them and sets each to -1, meaning idle, when it ends. Sparkle is
 * independent of these timers and emits its particles at once.
 */
#include "actors/CelebrationEffects.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "level/Level.h"
#include "progression/LevelManager.h"

namespace game {

namespace {
const std::string EMISSION = "_EmissionColor";
}

void CelebrationEffects::Awake() {
    GameEvents::DiskInGate.Subscribe(this, &CelebrationEffects::PlayGoal);
    GameEvents::BossIsDead.Subscribe(this, &CelebrationEffects::PlayGoal);
}

void CelebrationEffects::OnDestroy() {
    GameEvents::DiskInGate.Unsubscribe(this, &CelebrationEffects::PlayGoal);
    GameEvents::BossIsDead.Unsubscribe(this, &CelebrationEffects::PlayGoal);
    // The camera can outlive this component, and no later Update would clear an offset left by an
    // unfinished swing.
    if (engine::Camera* camera = engine::Camera::Main()) camera->shakeOffset = engine::Vec3(0);
}

void CelebrationEffects::PlayGoal() {
    Level* level = LevelManager::CurrentLevel();
    engine::SceneObject* gates = level ? level->gates.Get() : nullptr;
    // Without gates nothing starts, not even the camera swing.
    if (!gates) return;
    if (engine::ParticleSystem* c = confetti.Get()) {
        c->GetNode().SetPosition(gates->GetNode().Position() + engine::Vec3(0, confettiHeight, 0));
        c->Stop();
        c->Play();
    }
    // Must come before the list is cleared: renderers still glowing from an earlier goal would
    // drop out of Update's reach and stay lit.
    SetFlash(0);
    _flashed.clear();
    for (engine::MeshRenderer* r : gates->GetComponentsInChildren<engine::MeshRenderer>()) _flashed.emplace_back(r);
    _flashTime = 0;
    _punchTime = 0;
}

void CelebrationEffects::Sparkle(engine::SceneObject* pickup) {
    engine::ParticleSystem* s = sparkle.Get();
    if (!pickup || !s) return;
    // The system simulates in world space: sparkles of a pickup before stay where they were.
    s->GetNode().SetPosition(pickup->GetNode().Position());
    // Emits at least one particle, even when burstCount is zero or negative.
    s->Emit(std::max(s->burstCount, 1));
}

engine::Vec3 CelebrationEffects::PunchOffset(float t) const {
    if (t < 0 || t >= punchDuration || punchDuration <= 0) return engine::Vec3(0);
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return engine::Vec3(0);
    // A dip along the view that swings back and dies away, like a punch of the camera.
    float k = t / punchDuration;
    // punchVibrato counts half swings. With 2 of them, a quarter of the way through gives sin(pi /
    // 2) * 0.75 = 0.75 of the strength forwards, and three quarters gives 0.25 backwards.
    float swing = std::sin(k * 3.1415927f * static_cast<float>(std::max(punchVibrato, 1))) * (1 - k);
    return camera->GetNode().Forward() * (punchStrength * swing);
}

void CelebrationEffects::SetFlash(float amount) {
    engine::MaterialPropertyBlock block;
    for (const auto& ref : _flashed)
        if (engine::MeshRenderer* r = ref.Get()) {
            // Starting from the renderer's own block leaves its other properties as they were.
            // Only the colour's alpha carries the fade.
            r->GetPropertyBlock(block);
            block.SetColor(EMISSION, {flashColor.r, flashColor.g, flashColor.b, flashColor.a * amount});
            r->SetPropertyBlock(block);
        }
}

void CelebrationEffects::Update() {
    float dt = engine::Time::DeltaTime();
    if (_punchTime >= 0) {
        _punchTime += dt;
        // The last step writes an exact zero, so the camera returns to its place however long the
        // frame was.
        bool done = _punchTime >= punchDuration;
        if (engine::Camera* camera = engine::Camera::Main()) camera->shakeOffset = done ? engine::Vec3(0) : PunchOffset(_punchTime);
        if (done) _punchTime = -1;
    }
    if (_flashTime >= 0) {
        _flashTime += dt;
        // A duration of zero or less counts as finished at once, which also avoids the division.
        // With 0.4 seconds, 0.1 elapsed gives k = 0.25 and a glow of 0.75.
        float k = flashDuration > 0 ? std::clamp(_flashTime / flashDuration, 0.0f, 1.0f) : 1.0f;
        SetFlash(1 - k);
        // SetFlash has just run with zero, so the renderers are dark before they are let go.
        if (k >= 1) {
            _flashTime = -1;
            _flashed.clear();
        }
    }
}

void CelebrationEffects::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<CelebrationEffects>("CelebrationEffects")
        .Field("confetti", &CelebrationEffects::confetti)
        .Field("sparkle", &CelebrationEffects::sparkle)
        .Field("confettiHeight", &CelebrationEffects::confettiHeight)
        .Field("punchStrength", &CelebrationEffects::punchStrength)
        .Field("punchDuration", &CelebrationEffects::punchDuration)
        .Field("punchVibrato", &CelebrationEffects::punchVibrato)
        .Field("flashColor", &CelebrationEffects::flashColor)
        .Field("flashDuration", &CelebrationEffects::flashDuration)
        .Operation("PlayGoal", &CelebrationEffects::PlayGoal)
        .Operation("Sparkle", &CelebrationEffects::Sparkle);
}

}  // namespace game
