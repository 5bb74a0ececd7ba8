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
    if (!(a > K)) return std::isfinite(x) ? x : 0.0f;
    // Continuous in value and slope at the knee; tanh stays below 1, so the result never passes 1.
    float bent = K + (1.0f - K) * std::tanh((a - K) / (1.0f - K));
    return std::copysign(std::min(bent, 1.0f), x);
}

Mixer::Mixer() : _sounds(std::make_unique<std::vector<float>[]>(MAX_SOUNDS)) {}

Mixer::~Mixer() = default;

SoundId Mixer::AddSound(std::vector<float> samples) {
    int n = _soundCount.load(std::memory_order_relaxed);
    if (samples.empty() || n >= MAX_SOUNDS) return NO_SOUND;
    _sounds[n] = std::move(samples);
    _soundCount.store(n + 1, std::memory_order_release);
    return n;
}

std::size_t Mixer::SoundLength(SoundId id) const {
    if (id < 0 || id >= SoundCount()) return 0;
    return _sounds[id].size();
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
    voice->rate = command.pitch;
    voice->gainLeft = command.gain * std::cos(angle);
    voice->gainRight = command.gain * std::sin(angle);
    voice->startFrame = std::max(command.atFrame, blockStart);
    voice->serial = _nextSerial++;
}

void Mixer::MixVoice(Voice& voice, float* out, int frames, std::uint64_t blockStart) {
    if (voice.startFrame >= blockStart + static_cast<std::uint64_t>(frames)) return;  // starts later
    const std::vector<float>& samples = _sounds[voice.sound];
    const std::size_t length = samples.size();
    int i = static_cast<int>(voice.startFrame > blockStart ? voice.startFrame - blockStart : 0);
    for (; i < frames; ++i) {
        auto index = static_cast<std::size_t>(voice.position);
        if (index >= length) break;
        float frac = static_cast<float>(voice.position - static_cast<double>(index));
        float a = samples[index];
        float b = index + 1 < length ? samples[index + 1] : 0.0f;
        float v = a + (b - a) * frac;
        out[2 * i] += v * voice.gainLeft;
        out[2 * i + 1] += v * voice.gainRight;
        voice.position += voice.rate;
    }
    if (static_cast<std::size_t>(voice.position) >= length) voice.sound = NO_SOUND;
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const std::uint64_t blockStart = _framesMixed.load(std::memory_order_relaxed);
    TakeCommands(blockStart);
    std::fill(out, out + static_cast<std::size_t>(frames) * OUTPUT_CHANNELS, 0.0f);
    const bool enabled = Enabled();
    const float target = enabled ? std::clamp(Finite(MasterGain(), 1.0f), 0.0f, 4.0f) : 0.0f;

    if (!enabled && _outputGain == 0.0f) {
        for (Voice& v : _voices) v.sound = NO_SOUND;
    } else {
        for (Voice& v : _voices)
            if (v.sound != NO_SOUND) MixVoice(v, out, frames, blockStart);
        const float step = 1.0f / (GAIN_RAMP_SECONDS * SAMPLE_RATE);
        static const float attack = Coefficient(LIMITER_ATTACK_SECONDS);
        static const float release = Coefficient(LIMITER_RELEASE_SECONDS);
        for (int i = 0; i < frames; ++i) {
            if (_outputGain < target)
                _outputGain = std::min(_outputGain + step, target);
            else if (_outputGain > target)
                _outputGain = std::max(_outputGain - step, target);
            float l = out[2 * i] * _outputGain;
            float r = out[2 * i + 1] * _outputGain;
            float peak = std::max(std::fabs(l), std::fabs(r));
            float wanted = peak > LIMIT_KNEE ? LIMIT_KNEE / peak : 1.0f;
            _limiterGain += (wanted - _limiterGain) * (wanted < _limiterGain ? attack : release);
            out[2 * i] = SoftClip(l * _limiterGain);
            out[2 * i + 1] = SoftClip(r * _limiterGain);
        }
        // Switched off and faded out: nothing is left to resume when it comes back on.
        if (!enabled && _outputGain == 0.0f)
            for (Voice& v : _voices) v.sound = NO_SOUND;
    }
    _framesMixed.store(blockStart + static_cast<std::uint64_t>(frames), std::memory_order_release);
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.sound != NO_SOUND; }));
}

}  // namespace engine::audio
