#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {

// The switch and the master gain move the output in a straight ramp of this length, so turning
// the sound off never cuts a wave mid-swing (a click) and still reaches exact silence soon.
constexpr float GAIN_RAMP_SECONDS = 0.005f;
// The limiter takes a peak down within about a millisecond and lets go over a sixth of a
// second: quick enough that the soft clip rarely has to bend, slow enough not to pump.
constexpr float LIMITER_ATTACK_SECONDS = 0.001f;
constexpr float LIMITER_RELEASE_SECONDS = 0.15f;

float Coefficient(float seconds) { return 1.0f - std::exp(-1.0f / (seconds * SAMPLE_RATE)); }

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

float SoftClip(float x) {
    constexpr float K = Mixer::LIMIT_KNEE;
    float a = std::fabs(x);
    if (std::isnan(x)) return 0.0f;
    if (!(a > K)) return x;
    if (std::isinf(x)) return std::copysign(1.0f, x);
    // u / (1 + u): slope 1 where it leaves the knee, so value and slope are continuous there,
    // and below 1 for every u, so the result never passes 1. Cheaper than tanh, which the
    // audio thread would pay for every sample of a loud passage.
    float u = (a - K) / (1.0f - K);
    float bent = K + (1.0f - K) * (u / (1.0f + u));
    return std::copysign(std::min(bent, 1.0f), x);
}

Mixer::Mixer() : _sounds(std::make_unique<std::vector<float>[]>(MAX_SOUNDS)) {}

Mixer::~Mixer() = default;

SoundId Mixer::AddSound(std::vector<float> samples) {
    int n = _soundCount.load(std::memory_order_relaxed);
    if (samples.empty() || n >= MAX_SOUNDS) return NO_SOUND;
    // Nothing that is not a number reaches the mix: it would pass the limiter's tests unseen.
    for (float& v : samples)
        if (!std::isfinite(v)) v = 0;
    samples.push_back(0.0f);
    _sounds[n] = std::move(samples);
    _soundCount.store(n + 1, std::memory_order_release);
    return n;
}

std::size_t Mixer::SoundLength(SoundId id) const {
    if (id < 0 || id >= SoundCount()) return 0;
    return _sounds[id].size() - 1;
}

bool Mixer::Play(SoundId id, const PlayParams& params) {
    if (id < 0 || id >= SoundCount() || !Enabled()) return false;
    Command c;
    c.type = CommandType::Play;
    c.sound = id;
    c.gain = std::clamp(Finite(params.gain, 1.0f), 0.0f, 4.0f);
    c.pan = std::clamp(Finite(params.pan, 0.0f), -1.0f, 1.0f);
    c.pitch = std::clamp(Finite(params.pitch, 1.0f), 0.25f, 4.0f);
    c.atFrame = params.atFrame.value_or(0);
    return Send(c);
}

bool Mixer::StopAll() {
    Command c;
    c.type = CommandType::StopAll;
    return Send(c);
}

bool Mixer::Send(const Command& command) {
    std::size_t tail = _tail.load(std::memory_order_relaxed);
    std::size_t head = _head.load(std::memory_order_acquire);
    if (tail - head >= QUEUE_CAPACITY) {
        _dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    _ring[tail % QUEUE_CAPACITY] = command;
    _tail.store(tail + 1, std::memory_order_release);
    return true;
}

void Mixer::TakeCommands(std::uint64_t blockStart) {
    std::size_t head = _head.load(std::memory_order_relaxed);
    std::size_t tail = _tail.load(std::memory_order_acquire);
    if (head == tail) return;
    _taken.fetch_add(tail - head, std::memory_order_release);
    for (; head != tail; ++head) {
        const Command& c = _ring[head % QUEUE_CAPACITY];
        if (c.type == CommandType::StopAll)
            for (Voice& v : _voices) v.sound = NO_SOUND;
        else
            StartVoice(c, blockStart);
    }
    _head.store(head, std::memory_order_release);
}

void Mixer::StartVoice(const Command& command, std::uint64_t blockStart) {
    Voice* voice = nullptr;
    for (Voice& v : _voices)
        if (v.sound == NO_SOUND) {
            voice = &v;
            break;
        }
    if (!voice)
        voice = &*std::min_element(_voices.begin(), _voices.end(),
                                   [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
    // Equal power across the stereo field: a sound keeps its loudness wherever it is panned.
    float angle = (command.pan + 1.0f) * 0.25f * 3.14159265f;
    voice->sound = command.sound;
    voice->position = 0;
    voice->step = static_cast<std::uint64_t>(static_cast<double>(command.pitch) * 4294967296.0);
    voice->gainLeft = command.gain * std::cos(angle);
    voice->gainRight = command.gain * std::sin(angle);
    voice->startFrame = std::max(command.atFrame, blockStart);
    voice->serial = _nextSerial++;
}

// The audio thread's inner loop: worth the vectoriser, which GCC runs at -O2 only for loops that
// need no remainder (these always do).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
void Mixer::MixVoice(Voice& voice, float* out, int frames, std::uint64_t blockStart) {
    if (voice.startFrame >= blockStart + static_cast<std::uint64_t>(frames)) return;  // starts later
    const std::vector<float>& samples = _sounds[voice.sound];
    const float* __restrict data = samples.data();
    const std::uint64_t length = samples.size() - 1;  // without the zero past the end
    const int first = static_cast<int>(voice.startFrame > blockStart ? voice.startFrame - blockStart : 0);
    // The frames left before the position passes the end, so the loops test nothing else.
    const std::uint64_t end = length << 32;
    const std::uint64_t left = voice.position < end ? (end - voice.position + voice.step - 1) / voice.step : 0;
    const int n = static_cast<int>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(frames - first)));
    // The output and the sound never overlap; saying so lets the compiler vectorise the copy.
    float* __restrict o = out + 2 * first;
    const float gl = voice.gainLeft, gr = voice.gainRight;
    if (voice.step == (1ull << 32)) {
        // At its own pitch (most sounds): a straight copy.
        const float* __restrict src = data + (voice.position >> 32);
        for (int k = 0; k < n; ++k) {
            o[2 * k] += src[k] * gl;
            o[2 * k + 1] += src[k] * gr;
        }
        voice.position += static_cast<std::uint64_t>(n) << 32;
    } else {
        std::uint64_t pos = voice.position;
        for (int k = 0; k < n; ++k, pos += voice.step) {
            const std::uint64_t index = pos >> 32;
            const float frac = static_cast<float>(pos & 0xffffffffu) * (1.0f / 4294967296.0f);
            const float v = data[index] + (data[index + 1] - data[index]) * frac;
            o[2 * k] += v * gl;
            o[2 * k + 1] += v * gr;
        }
        voice.position = pos;
    }
    if (voice.position >= end) voice.sound = NO_SOUND;
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const std::uint64_t blockStart = _framesMixed.load(std::memory_order_relaxed);
    TakeCommands(blockStart);
    const std::size_t count = static_cast<std::size_t>(frames) * OUTPUT_CHANNELS;
    std::fill(out, out + count, 0.0f);
    const bool enabled = Enabled();
    const float target = enabled ? std::clamp(Finite(MasterGain(), 1.0f), 0.0f, 4.0f) : 0.0f;

    if (!enabled && _outputGain == 0.0f) {
        for (Voice& v : _voices) v.sound = NO_SOUND;
    } else {
        bool any = false;
        for (Voice& v : _voices)
            if (v.sound != NO_SOUND) {
                MixVoice(v, out, frames, blockStart);
                any = true;
            }
        float peak = 0;
        if (any)
            for (std::size_t k = 0; k < count; ++k) peak = std::max(peak, std::fabs(out[k]));
        if (_outputGain == target && _limiterGain == 1.0f && peak * target <= LIMIT_KNEE) {
            // The usual block: steady gain, nothing near full scale, so neither the limiter nor
            // the soft clip would change a sample (both are the identity below the knee).
            if (any && target != 1.0f)
                for (std::size_t k = 0; k < count; ++k) out[k] *= target;
        } else {
            MixLimited(out, frames, target);
        }
        // Switched off and faded out: nothing is left to resume when it comes back on.
        if (!enabled && _outputGain == 0.0f)
            for (Voice& v : _voices) v.sound = NO_SOUND;
    }
    _framesMixed.store(blockStart + static_cast<std::uint64_t>(frames), std::memory_order_release);
}

void Mixer::MixLimited(float* out, int frames, float target) {
    const float step = 1.0f / (GAIN_RAMP_SECONDS * SAMPLE_RATE);
    static const float attack = Coefficient(LIMITER_ATTACK_SECONDS);
    static const float release = Coefficient(LIMITER_RELEASE_SECONDS);
    const bool ramping = _outputGain != target;
    // Kept in locals: the output could alias the members as far as the compiler knows, which
    // would store them back at every sample.
    float gain = _outputGain, limiter = _limiterGain;
    for (int i = 0; i < frames; ++i) {
        if (ramping) {
            if (gain < target)
                gain = std::min(gain + step, target);
            else if (gain > target)
                gain = std::max(gain - step, target);
        }
        float l = out[2 * i] * gain;
        float r = out[2 * i + 1] * gain;
        float peak = std::max(std::fabs(l), std::fabs(r));
        float wanted = peak > LIMIT_KNEE ? LIMIT_KNEE / peak : 1.0f;
        limiter += (wanted - limiter) * (wanted < limiter ? attack : release);
        l *= limiter;
        r *= limiter;
        // Most samples of even a limited passage are below the knee, where the clip changes nothing.
        out[2 * i] = std::fabs(l) <= LIMIT_KNEE ? l : SoftClip(l);
        out[2 * i + 1] = std::fabs(r) <= LIMIT_KNEE ? r : SoftClip(r);
    }
    _outputGain = gain;
    // Once the limiter has all but let go, it has let go: the usual block's quick way applies again.
    _limiterGain = limiter > 0.9999f ? 1.0f : limiter;
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.sound != NO_SOUND; }));
}

}  // namespace engine::audio
