#pragma once
// ParticleSystem: small CPU particles for the puck's trail and dust and the grab, throw, hit,
// break and teleport effects. It simulates on the frame clock in its Update, in world space,
// so effects keep their shape when the emitter moves on. Each system draws from its own random
// stream, so effects never change the game's shared random sequence.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
public:
    // Settings (scene data).
    float duration = 1;        // one cycle of emission, seconds
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 0.6f;
    float startSpeed = 1;
    float startSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    float rateOverTime = 20;   // particles per second while emitting
    float rateOverDistance = 0;  // particles per unit the emitter moves
    int burstCount = 0;        // particles emitted at once when playing starts
    int maxParticles = 256;
    float shapeRadius = 0.1f;  // particles start inside this sphere
    float spread = 1;          // 0: along the emitter's forward, 1: any direction
    float gravity = 0;         // downwards acceleration
    float endSizeScale = 1;    // size at the end of life relative to the start
    float endAlpha = 0;        // alpha at the end of life
    // When not empty, each particle is born in one of these colours, picked from the system's
    // own random stream (confetti); the alpha still follows startColor and endAlpha.
    std::vector<Color> palette;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);  // stops emitting; live particles fade out
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Play and Stop with children, for designer-event bindings.
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    bool IsPlaying() const { return _playing; }
    bool IsStopped() const { return !_playing && _particles.empty(); }
    bool IsEmitting() const { return _playing && (_cycleTime < duration || looping); }
    std::size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;  // plays when `playOnAwake`, on the first frame
    void Update() override;
    void OnDisable() override;

private:
    float Next01();
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> _particles;
    bool _playing = false;
    float _cycleTime = 0;
    float _emitDebt = 0;
    Vec3 _lastPosition{0, 0, 0};
    bool _hasLastPosition = false;
    std::uint64_t _rng = 0;
};

// World text: shirt numbers, the goal text.
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.1f;
    int fontSize = 48;
    Color color{1, 1, 1, 1};
    int alignment = 1;  // 0 left, 1 centre, 2 right
    // A dark rim round every glyph keeps a label readable on white ice: drawn when its alpha is
    // above zero, `outlineWidth` wide as a fraction of the line height, faded with the text.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.07f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
