/*
 * Stores the puck's state, mode and progress, and passes its physics callbacks on, first to the
 * event bus and then to its own designer events. State and mode setters act only on a change.
 * Progress exists twice: the logical value changes at once, while the shown fill and colour are
 * tweened after it. Collider, body and particle systems are optional references, checked at each
 * use, so a puck without one of them skips that part.
 */
#include "actors/Disk.h"

#include <stdexcept>

#include "core/GameEvents.h"
#include "core/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

void Disk::SetDiskState(DiskState state) {
    if (state == _diskState) return;
    _diskState = state;
    // Raised after the new state is stored, so a listener that asks GetDiskState gets the same
    // value as the one it is handed.
    GameEvents::OnDiskStateChange(state);
}

int Disk::LayerOf(ModeType mode) {
    switch (mode) {
    case ModeType::Normal: return NORMAL_LAYER;
    case ModeType::Super: return SUPER_LAYER;
    case ModeType::Ghost: return GHOST_LAYER;
    }
    throw std::out_of_range("value");
}

void Disk::SetMode(ModeType mode) {
    if (mode == _mode) return;
    // Looked up first because LayerOf throws on an unknown mode; at this point neither the layer
    // nor _mode has been touched.
    int layer = LayerOf(mode);
    GetSceneObject().SetLayer(layer);
    _mode = mode;
}

float Disk::Radius() const {
    engine::SphereCollider* c = sphereCollider.Get();
    return c ? c->Radius() : 0.0f;
}

void Disk::SetRadius(float radius) {
    if (engine::SphereCollider* c = sphereCollider.Get()) c->SetRadius(radius);
}

engine::Vec3 Disk::Velocity() const {
    engine::Rigidbody* body = rigidBody.Get();
    return body ? body->Velocity() : engine::Vec3(0.0f);
}

void Disk::SetVelocity(const engine::Vec3& velocity) {
    if (engine::Rigidbody* body = rigidBody.Get()) body->SetVelocity(velocity);
}

void Disk::UpdateSuperDiskProgress(float value) {
    // SuperDiskProgress gives this value immediately, while ProgressFill takes PROGRESS_DURATION
    // to reach it.
    _progress = engine::Clamp01(value);
    SetSuperDiskProgress(_progress);
}

void Disk::SetSuperDiskProgress(float value) {
    if (value == 0) {
        // An animation still running towards an earlier value would fill the bar again.
        _progressTween.Kill();
        _shownFill = 0;
        _shownColor = fillProgressColor.Evaluate(0);
        return;
    }
    _progressTween.Kill();
    engine::Sequence s = engine::Tweens::NewSequence();
    // Starts from the fill shown now, so a value arriving in the middle of an animation carries on
    // from there without a jump.
    s.Append(engine::Tweens::To([this] { return _shownFill; }, [this](float f) { _shownFill = f; }, value,
                                PROGRESS_DURATION)
                 .SetEase(engine::Ease::OutQuad));
    // Runs alongside the fill and blends straight from the shown colour to the target's colour. It
    // does not walk the gradient: with red, yellow and green keys, going from 0 to 1 never passes
    // through the yellow key.
    s.Join(engine::Tweens::To([this] { return _shownColor; }, [this](engine::Color c) { _shownColor = c; },
                              fillProgressColor.Evaluate(value), PROGRESS_DURATION)
               .SetEase(engine::Ease::OutQuad));
    // The tween callbacks capture this, so the sequence must not outlive the puck; the link ties
    // it to the puck's life.
    s.SetLink(*this);
    _progressTween = s;
}

void Disk::EnableEffects() {
    if (engine::ParticleSystem* t = trail.Get()) {
        t->GetSceneObject().SetActive(true);
        // A trail stopped while hidden may still hold frozen particles, so "stopped" means "not
        // emitting" here; otherwise it would never start again.
        if (!t->IsPlaying()) t->Play(false);
    }
    if (engine::ParticleSystem* d = dust.Get()) {
        d->GetSceneObject().SetActive(true);
        d->Play(true);
    }
}

void Disk::DisableEffects() {
    engine::ParticleSystem* t = trail.Get();
    engine::ParticleSystem* d = dust.Get();
    if (t && t->IsPlaying()) t->Stop(false);
    if (d) d->Stop(true);
    if (t) t->GetSceneObject().SetActive(false);
    if (d) d->GetSceneObject().SetActive(false);
}

void Disk::CorrectVelocity() {
    engine::Rigidbody* body = rigidBody.Get();
    if (!body) return;
    engine::Vec3 v = body->Velocity();
    // Only the length is raised, the direction stays: with Speed 10, a velocity of (3, 0, 4) has
    // length 5 and becomes (6, 0, 8).
    if (glm::length(v) < Speed) body->SetVelocity(engine::Normalize(v) * Speed);
}

void Disk::Start() {
    ApplyTrailColor();
    // Takes the empty bar's colour from the gradient loaded with the scene, in place of the
    // member's white default.
    SetSuperDiskProgress(0);
}

void Disk::ApplyTrailColor() {
    engine::ParticleSystem* t = trail.Get();
    if (!t) return;
    auto* renderer = t->GetComponent<engine::Renderer>();
    if (!renderer) return;
    engine::MaterialPropertyBlock block;
    // The slot's present overrides are read first, because the block is written back whole;
    // starting from an empty one would drop the others.
    renderer->GetPropertyBlock(block, TRAIL_MATERIAL_SLOT);
    block.SetColor(TRAIL_COLOR_PROPERTY, fireColor);
    renderer->SetPropertyBlock(block, TRAIL_MATERIAL_SLOT);
}

void Disk::OnTriggerEnter(engine::Collider& other) {
    GameEvents::OnDiskTrigger(&other);
    onTriggerEnter.Invoke(&other);
}

void Disk::OnCollisionEnter(const engine::Collision& collision) {
    Haptics::LightImpact();
    // Speed is a floor for a thrown puck only, so the other states keep their bounce as it is. The
    // correction comes before both events, so their listeners read the corrected velocity.
    if (_diskState == DiskState::Flight) CorrectVelocity();
    GameEvents::OnDiskCollision(collision);
    onCollisionEnter.Invoke(collision);
}

void Disk::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<Disk>("Disk")
        .Field("sphereCollider", &Disk::sphereCollider)
        .Field("rigidBody", &Disk::rigidBody)
        .Field("trail", &Disk::trail)
        .Field("dust", &Disk::dust)
        .Field("fillProgressColor", &Disk::fillProgressColor)
        .Field("fireColor", &Disk::fireColor)
        .Field("onTriggerEnter", &Disk::onTriggerEnter)
        .Field("onCollisionEnter", &Disk::onCollisionEnter)
        .Operation("EnableEffects", &Disk::EnableEffects)
        .Operation("DisableEffects", &Disk::DisableEffects)
        .Operation("CorrectVelocity", &Disk::CorrectVelocity)
        .Operation("UpdateSuperDiskProgress", &Disk::UpdateSuperDiskProgress);
}

}  // namespace game
