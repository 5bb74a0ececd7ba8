#pragma once
// CelebrationEffects: the decoration that makes a goal, a pickup and a boss's fall feel like
// something happened. A goal (the puck in the gates, or the boss's death) throws confetti over
// the gates, flashes the gates and gives the picture a short punch; a coin or key taken from
// the ice sparkles where it lay.
//
// Decoration only: the confetti and sparkles draw from their particle systems' own random
// streams, the punch moves the camera's picture (Camera::shakeOffset), never its node, and the
// flash is a per-renderer colour override. Nothing here is read by play, so a seeded run plays
// the same with or without it. The players' win jump is the game logic's (it starts their
// animators' win state at the goal).
//
// Clock: the punch and the flash run on the frame clock in Update.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class ParticleSystem;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace game {

class CelebrationEffects : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> confetti;  // played over the gates at a goal
    engine::Ref<engine::ParticleSystem> sparkle;   // played where a pickup lay
    float confettiHeight = 2.5f;                   // above the gates
    float punchStrength = 1.2f;                    // world units the picture dips towards the ice
    float punchDuration = 0.35f;                   // seconds
    int punchVibrato = 3;                          // swings of the punch before it settles
    engine::Color flashColor{1, 0.95f, 0.7f, 1};   // emission the gates flash with
    float flashDuration = 0.45f;                   // seconds

    // A goal: confetti over the current stage's gates, their flash and the punch. Bound to the
    // bus's DiskInGate and BossIsDead.
    void PlayGoal();
    // A coin or key taken: sparkles where it lay. Bound in the scene to the game logic's
    // collectCoinEvent and collectKeyEvent.
    void Sparkle(engine::SceneObject* pickup);

    // The punch's offset of the picture `t` seconds into it (zero outside it).
    engine::Vec3 PunchOffset(float t) const;
    bool IsPunching() const { return _punchTime >= 0; }
    bool IsFlashing() const { return _flashTime >= 0; }

    static void Describe();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetFlash(float amount);

    float _punchTime = -1;  // seconds into the punch; negative when none plays
    float _flashTime = -1;
    std::vector<engine::Ref<engine::MeshRenderer>> _flashed;
};

}  // namespace game
