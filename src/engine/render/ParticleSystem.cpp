/*
 * Emits, moves and expires particles on the CPU. Awake seeds a private random stream, Start may
 * begin playing, and each Update runs Simulate, which ages the live particles first and then,
 * while playing, works out how many new ones to Emit. Stopping therefore ends only emission, and
 * the remaining particles live out their time. Enabling and disabling add and remove the component
 * in the Renderables registry, as TextMesh does too.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/Renderables.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Seeds follow the order in which systems wake, which a seeded run repeats from its start.
constexpr std::uint64_t FIRST_SEED = 0x2545F4914F6CDD1Dull;
std::uint64_t g_nextSeed = FIRST_SEED;
const SessionState::Member particleState("ParticleSystem seeds", SessionState::Stage::Engine,
                                         [] { g_nextSeed = FIRST_SEED; });
}  // namespace

float ParticleSystem::Next01() {
    // xorshift64*: private to this system.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    std::uint64_t r = _rng * 2685821657736338717ull;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Awake() {
    g_nextSeed = g_nextSeed * 6364136223846793005ull + 1442695040888963407ull;
    // The low bit is forced on because a zero state would make xorshift return 0 for ever.
    _rng = g_nextSeed | 1;
}

void ParticleSystem::Start() {
    // Does nothing if playback or particles were already started by other code. Children are left
    // out because each runs its own Start.
    if (playOnAwake && !_playing && _particles.empty()) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return GetSceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        // A system already playing is not restarted and gives no second burst.
        if (p->_playing) continue;
        p->_playing = true;
        p->_cycleTime = 0;
        p->_emitDebt = 0;
        // Forgets the old position so that a move made between two plays does not count towards
        // rateOverDistance.
        p->_hasLastPosition = false;
        if (p->burstCount > 0) p->Emit(p->burstCount);
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->_playing = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->_particles.clear();
}

// Particles beyond maxParticles are dropped, not queued.
void ParticleSystem::Emit(int count) {
    Node& n = GetNode();
    Vec3 origin = n.Position();
    Vec3 forward = n.Forward();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Vec3 random(Next01() * 2 - 1, Next01() * 2 - 1, Next01() * 2 - 1);
        Vec3 dir = Normalize(forward * (1 - spread) + random * spread);
        Particle p;
        // Offset and direction share one random vector, so with spread 1 particles fly straight
        // away from the emitter.
        p.position = origin + random * shapeRadius;
        p.velocity = dir * startSpeed;
        // Varies the lifetime by a quarter either way: 0.6 gives 0.45 to 0.75. The floor keeps the
        // division by lifetime in Simulate valid.
        p.lifetime = std::max(startLifetime * (0.75f + 0.5f * Next01()), 0.01f);
        p.size = startSize;
        p.color = startColor;
        if (!palette.empty()) {
            auto pick = static_cast<std::size_t>(Next01() * static_cast<float>(palette.size()));
            const Color& c = palette[std::min(pick, palette.size() - 1)];
            p.color = {c.r, c.g, c.b, startColor.a};
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Computed from the start values each time, so the scaling does not compound from frame to
        // frame.
        p.size = startSize * (1 + (endSizeScale - 1) * t);
        p.color.a = startColor.a * (1 + (endAlpha - 1) * t);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;
    _cycleTime += dt;
    if (_cycleTime >= duration && !looping) {
        _playing = false;
        return;
    }
    // The duration test matters because fmod by zero gives NaN.
    if (looping && duration > 0) _cycleTime = std::fmod(_cycleTime, duration);
    Vec3 pos = GetNode().Position();
    float moved = _hasLastPosition ? glm::length(pos - _lastPosition) : 0.0f;
    _lastPosition = pos;
    _hasLastPosition = true;
    // Carries fractions between frames: 20 per second at 0.016 s adds 0.32, so the fourth frame
    // reaches 1.28, emits one and keeps 0.28.
    _emitDebt += rateOverTime * dt + rateOverDistance * moved;
    int whole = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::OnEnable() { Renderables<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { Renderables<ParticleSystem>::Remove(this); }

void TextMesh::OnEnable() { Renderables<TextMesh>::Add(this); }
void TextMesh::OnDisable() { Renderables<TextMesh>::Remove(this); }

}  // namespace engine
