/*
 * Turns events of play and of the screens into requests to GameSound, working out level, pitch and
 * pan on the way. Awake subscribes to the global events, Start attaches to the game logic and the
 * ending panels, and OnDestroy undoes both; all three hinge on whether Awake found an output.
 * OnLevelReady clears the coin run and the ending flag that the later handlers build on.
 */
#include "sound/SoundEffects.h"

#include <algorithm>
#include <cmath>

#include "actors/Disk.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Selectable.h"
#include "sound/GameSound.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace game {

namespace {

// The screens whose coming up is a level's ending, and which way it went.
struct EndingScreen {
    std::string_view screen;
    bool won;
};
constexpr EndingScreen ENDING_SCREENS[] = {
    {"level-complete", true}, {"bonus-end", true}, {"boss-end", true}, {"continue", false}, {"level-failed", false},
};

}  // namespace

float SoundEffects::ImpactGain(float normalSpeed) const {
    // Written as a negation so that a NaN speed also gives 0.
    if (!(normalSpeed > minImpactSpeed)) return 0;
    // The floor on the span avoids dividing by zero when both speeds are set equal. With the
    // defaults, a speed of 4.625 gives k = 3.125 / 12.5 = 0.25, and so a level of 0.15 + 0.85 *
    // 0.5 = 0.575. The quietest audible contact starts just above 0.15, not at 0.
    float k = std::min(1.0f, (normalSpeed - minImpactSpeed) / std::max(fullImpactSpeed - minImpactSpeed, 1e-3f));
    // Loudness grows faster than the level: a soft touch stays soft, a hard shot is loud.
    return 0.15f + 0.85f * std::sqrt(k);
}

float SoundEffects::PanAt(float x, float cameraX) const {
    // With the defaults, 5 units right of the camera gives 0.5 * 0.6 = 0.3, and 20 units is
    // clamped to 0.6. A result that isn't finite goes to the middle, since clamp would let NaN
    // through.
    float k = (x - cameraX) / std::max(panWidth, 1e-3f);
    return std::isfinite(k) ? std::clamp(k, -1.0f, 1.0f) * maxPan : 0.0f;
}

float SoundEffects::PuckPan() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !GameLogic::IsInstanceCreated()) return 0;
    const game::Disk* puck = GameLogic::Instance()->Disk();
    if (!puck) return 0;
    return PanAt(puck->Transform().Position().x, camera->GetNode().Position().x);
}

void SoundEffects::Awake() {
    // Decided once: an output that appears later isn't picked up by this component.
    if (!engine::audio::Audio::Output()) return;
    _listening = true;
    // Filling the output here keeps the work of making the effects out of the first sound in play.
    GameSound::Prepare();
    GameEvents::DiskThrow.Subscribe(this, &SoundEffects::OnDiskThrow);
    GameEvents::DiskGrabbed.Subscribe(this, &SoundEffects::OnDiskGrabbed);
    GameEvents::DiskCollision.Subscribe(this, &SoundEffects::OnDiskCollision);
    GameEvents::DiskInGate.Subscribe(this, &SoundEffects::OnDiskInGate);
    GameEvents::HitBoss.Subscribe(this, &SoundEffects::OnHitBoss);
    GameEvents::BossIsDead.Subscribe(this, &SoundEffects::OnBossIsDead);
    GameEvents::LevelReady.Subscribe(this, &SoundEffects::OnLevelReady);
    // The listener captures nothing, so it holds no pointer to this component.
    engine::ui::Selectable::SetClickListener([](engine::ui::Selectable&) { GameSound::Play(SoundEffect::Click); });
}

// The game logic and the screens are other objects of the scene: all of them are there by now.
void SoundEffects::Start() {
    if (!_listening) return;
    if (GameLogic::IsInstanceCreated()) {
        GameLogic& logic = *GameLogic::Instance();
        // These callbacks capture this, so OnDestroy drops them along with the subscriptions.
        _coinListener = {logic, logic.collectCoinEvent, [this](engine::SceneObject*) { OnCoin(); }};
        _keyListener = {logic, logic.collectKeyEvent,
                        [this](engine::SceneObject*) { GameSound::Play(SoundEffect::Key, 1, 1, 0, PuckPan()); }};
    }
    std::vector<Panel*> panels = engine::World::Get().FindObjectsOfType<Panel>(true);
    for (const EndingScreen& ending : ENDING_SCREENS) {
        const ScreenInfo* screen = FindScreen(ending.screen);
        // A screen name that isn't known is skipped, and the other endings still get their
        // listeners.
        if (!screen) continue;
        for (Panel* panel : panels) {
            if (panel->GetSceneObject().Name() != screen->panelObject) continue;
            // Copied by value into the callback, which runs long after this loop has ended.
            bool won = ending.won;
            _screenListeners.emplace_back(*panel, panel->onShowStart, [this, won] { OnEndingScreen(won); });
        }
    }
}

void SoundEffects::OnDestroy() {
    // When Awake subscribed to nothing, the click listener isn't this component's to clear.
    if (!_listening) return;
    GameEvents::DiskThrow.Unsubscribe(this, &SoundEffects::OnDiskThrow);
    GameEvents::DiskGrabbed.Unsubscribe(this, &SoundEffects::OnDiskGrabbed);
    GameEvents::DiskCollision.Unsubscribe(this, &SoundEffects::OnDiskCollision);
    GameEvents::DiskInGate.Unsubscribe(this, &SoundEffects::OnDiskInGate);
    GameEvents::HitBoss.Unsubscribe(this, &SoundEffects::OnHitBoss);
    GameEvents::BossIsDead.Unsubscribe(this, &SoundEffects::OnBossIsDead);
    GameEvents::LevelReady.Unsubscribe(this, &SoundEffects::OnLevelReady);
    engine::ui::Selectable::SetClickListener(nullptr);
    _coinListener.Reset();
    _keyListener.Reset();
    _screenListeners.clear();
    _listening = false;
}

void SoundEffects::OnDiskThrow(int) { GameSound::Play(SoundEffect::Throw, 1, 1, 0, PuckPan()); }

void SoundEffects::OnDiskGrabbed() { GameSound::Play(SoundEffect::Catch, 1, 1, 0, PuckPan()); }

void SoundEffects::OnDiskCollision(const engine::Collision& collision) {
    // A contact without a scene object is treated as being on the default layer.
    const int layer = collision.sceneObject ? collision.sceneObject->Layer() : engine::DEFAULT_LAYER;
    // The boss's hits have their own sound, played from the boss's own events.
    if (layer == engine::BOSS_LAYER) return;
    // Only the speed along the normal counts, whichever way the normal points: a velocity of (10,
    // 0, 2) against the normal (0, 0, 1) gives 2, however fast the slide.
    const float gain = ImpactGain(std::fabs(glm::dot(collision.relativeVelocity, collision.Normal())));
    if (gain <= 0) return;
    // A harder hit rings a little higher, so a rally off the boards is not one sound repeated.
    const float pitch = 0.92f + 0.16f * gain;
    // Panned by the point of contact, which is read only when there is one; otherwise the puck's
    // own place is used.
    const engine::Camera* camera = engine::Camera::Main();
    const float pan = camera && collision.contactCount
                          ? PanAt(collision.contacts[0].point.x, camera->GetNode().Position().x)
                          : PuckPan();
    // Whatever isn't on the border layer sounds as an obstacle. Pitch runs from about 0.94 for the
    // softest audible hit to 1.08 at full level.
    GameSound::Play(layer == engine::BORDER_LAYER ? SoundEffect::BoardHit : SoundEffect::ObstacleHit, gain, pitch, 0, pan);
}

void SoundEffects::OnDiskInGate() {
    GameSound::Play(SoundEffect::GoalHorn);
    // Requested now with a delay, so the mixer's clock times the cheer and no timer is needed
    // here.
    GameSound::Play(SoundEffect::Cheer, 1, 1, cheerDelay);
}

void SoundEffects::OnHitBoss() { GameSound::Play(SoundEffect::BossHit); }

void SoundEffects::OnBossIsDead() {
    // The lower pitch sets the final blow apart from the hit in OnHitBoss.
    GameSound::Play(SoundEffect::BossHit, 1, 0.8f);
    GameSound::Play(SoundEffect::GoalHorn);
    GameSound::Play(SoundEffect::Cheer, 1, 1, cheerDelay);
}

void SoundEffects::OnLevelReady(LevelType) {
    _endingStung = false;
    _coinRun = 0;
}

void SoundEffects::OnCoin() {
    const double now = engine::Time::NowPrecise();
    // Counts the coins before this one in the run: coins at 0, 0.5, 1.0 and 2.0 s give 0, 1, 2 and
    // 0 with the default 0.8 s, so pitches of 1, 1.12, 1.26 and 1. Each gap is measured from the
    // previous coin, not from the start of the run.
    _coinRun = now - _lastCoin < coinRunSeconds ? _coinRun + 1 : 0;
    _lastCoin = now;
    // Up a whole tone per coin of a run, for an octave at most.
    GameSound::Play(SoundEffect::Coin, 1, std::pow(2.0f, std::min(_coinRun, 6) / 6.0f), 0, PuckPan());
}

void SoundEffects::OnEndingScreen(bool won) {
    // The first ending screen decides the sting: a continue screen followed by level-failed sounds
    // once, until OnLevelReady clears the flag.
    if (_endingStung) return;
    _endingStung = true;
    GameSound::Play(won ? SoundEffect::LevelComplete : SoundEffect::LevelFailed);
}

// Makes the tuning values available to scene data under these names; the listening state and
// counters stay out.
void SoundEffects::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<SoundEffects>("SoundEffects")
        .Field("minImpactSpeed", &SoundEffects::minImpactSpeed)
        .Field("fullImpactSpeed", &SoundEffects::fullImpactSpeed)
        .Field("cheerDelay", &SoundEffects::cheerDelay)
        .Field("coinRunSeconds", &SoundEffects::coinRunSeconds)
        .Field("panWidth", &SoundEffects::panWidth)
        .Field("maxPan", &SoundEffects::maxPan);
}

}  // namespace game
