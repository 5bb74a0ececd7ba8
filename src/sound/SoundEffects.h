#pragma once
// SoundEffects: the game scene's sound hooks. It listens to what happens in play and on the
// screens and plays the matching effect through the sound gate (GameSound):
//   a throw (DiskThrow), a catch (DiskGrabbed), the puck against the boards or the gates' frame
//   and against obstacles (DiskCollision, by the other object's layer; the boss has its own),
//   a goal (DiskInGate: the horn, the crowd's cheer just after), a boss hit (HitBoss) and the
//   boss beaten (BossIsDead: the hit, the horn, the cheer), a coin and a key taken (the game
//   logic's collect events), every click the interface takes, and the sting of a level's
//   ending when its first screen comes up: won on the level-complete, bonus-end or boss-end
//   screen, lost on the continue or level-failed screen (one sting per ending).
//
// A contact's level follows its speed into the surface (the relative velocity along the
// contact's normal): below `minImpactSpeed` it is not heard, from `fullImpactSpeed` it is at
// full level, so a puck sliding along the boards is quiet while a hard shot into them is loud;
// the gate's minimum interval keeps a rattle from starting a hit every step. Coins taken in a
// quick run climb in pitch. What happens on the ice is panned by where it happens across the
// view: a hit on the left boards comes from the left.
//
// Without an audio output (headless runs, screenshots, tests that route none) it subscribes to
// nothing and costs nothing. One per game scene; it hears the interface's clicks while it lives.
#include <vector>

#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace engine {
class SceneObject;
struct Collision;
}  // namespace engine

namespace game {

class SoundEffects : public engine::Component {
public:
    float minImpactSpeed = 1.5f;    // units per second into the surface
    float fullImpactSpeed = 14.0f;
    float cheerDelay = 0.25f;       // seconds after the horn
    float coinRunSeconds = 0.8f;    // coins closer together than this are one run
    float panWidth = 10.0f;         // units from the view's middle that are fully to one side
    float maxPan = 0.6f;            // how far to one side a sound on the ice goes, at most

    // The level of a contact `normalSpeed` fast into the surface: 0 (not heard) to 1.
    float ImpactGain(float normalSpeed) const;
    // The pan of a sound at `x` across the ice, seen from a camera at `cameraX`.
    float PanAt(float x, float cameraX) const;
    bool IsListening() const { return _listening; }

    static void Describe();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDiskThrow(int throws);
    void OnDiskGrabbed();
    void OnDiskCollision(const engine::Collision& collision);
    void OnDiskInGate();
    void OnHitBoss();
    void OnBossIsDead();
    void OnLevelReady(LevelType type);
    void OnCoin();
    void OnEndingScreen(bool won);
    // The pan of a sound made where the puck is now (0 without a puck or a camera).
    float PuckPan() const;

    bool _listening = false;
    bool _endingStung = false;
    int _coinRun = 0;
    double _lastCoin = -1e9;
    engine::ScopedListener<engine::SceneObject*> _coinListener;
    engine::ScopedListener<engine::SceneObject*> _keyListener;
    std::vector<engine::ScopedListener<>> _screenListeners;
};

}  // namespace game
