#pragma once
// Mixer: the game's sound output, mixed by ourselves on top of SDL2's bare audio callback.
//
//   Mixer mixer;
//   SoundId horn = mixer.AddSound(std::move(samples));   // main thread, at start-up
//   mixer.Play(horn, {.gain = 0.8f});                    // main thread, any frame
//   mixer.Mix(out, frames);                              // the audio thread, in its callback
//
// Why not SDL_mixer: it would be a new dependency for a handful of short effects; our own mixer
// is deterministic (the same commands at the same sample times give the same bytes, which the
// tests compare), its voices, gains and limiter are ours to tune, and it builds unchanged for
// the browser, where only SDL2's audio itself is there.
//
// Threads. One producer thread (the main thread) adds sounds and sends commands; one consumer
// (the audio callback, or a test) mixes. They never share a lock: commands go through a
// fixed ring that the producer fills and the mixer empties at the start of each mix, so a frame
// never waits for the audio thread nor the audio thread for a frame. A full ring drops the
// command (a sound not played), it never blocks. Sounds are added once and never removed while
// the mixer lives: a voice reads its samples without any hand-over of ownership.
//
// Sound. Sounds are mono float samples at SAMPLE_RATE; the output is interleaved stereo float.
// There are VOICES voices; a sound started while all are busy takes the voice started longest
// ago. Each voice has its gain, pan and playback rate (pitch, linearly interpolated). The sum
// goes through the master gain, a limiter (fast attack, slow release, linked stereo) and a soft
// clip above LIMIT_KNEE, so the output never leaves [-1, 1] however many voices sound at once.
//
// The switch (SetEnabled): off, the output fades to exact silence within a few milliseconds
// and every voice is let go; sounds started while off are dropped.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::audio {

inline constexpr int SAMPLE_RATE = 48000;
inline constexpr int OUTPUT_CHANNELS = 2;

// A sound added to a mixer; NO_SOUND is none.
using SoundId = int;
inline constexpr SoundId NO_SOUND = -1;

struct PlayParams {
    float gain = 1;   // linear, 0..4
    float pan = 0;    // -1 left, 0 centre, 1 right
    float pitch = 1;  // playback rate, 0.25..4
    // The mixer frame the sound starts at (FramesMixed counts them); none: at the next mix. A
    // frame already mixed also starts at the next mix.
    std::optional<std::uint64_t> atFrame;
};

class Mixer {
public:
    static constexpr int VOICES = 24;
    static constexpr int MAX_SOUNDS = 128;
    static constexpr std::size_t QUEUE_CAPACITY = 256;
    // The output's level above which the soft clip bends, and the limiter's target.
    static constexpr float LIMIT_KNEE = 0.8f;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- Producer side (one thread: the main thread) ----
    // Keeps `samples` (mono, SAMPLE_RATE) for playing; NO_SOUND when empty or when MAX_SOUNDS
    // are held.
    SoundId AddSound(std::vector<float> samples);
    int SoundCount() const { return _soundCount.load(std::memory_order_acquire); }
    // Length in frames of a sound added (0 for an unknown id).
    std::size_t SoundLength(SoundId id) const;
    // Starts `id`; false when it was dropped (unknown, switched off, or the ring full).
    bool Play(SoundId id, const PlayParams& params = {});
    // Lets every voice go at the next mix.
    bool StopAll();
    void SetMasterGain(float gain) { _masterGain.store(gain, std::memory_order_relaxed); }
    float MasterGain() const { return _masterGain.load(std::memory_order_relaxed); }
    void SetEnabled(bool enabled) { _enabled.store(enabled, std::memory_order_relaxed); }
    bool Enabled() const { return _enabled.load(std::memory_order_relaxed); }
    // Frames mixed so far (read from any thread).
    std::uint64_t FramesMixed() const { return _framesMixed.load(std::memory_order_acquire); }
    // Commands dropped because the ring was full, and commands the mixer has taken.
    std::uint64_t Dropped() const { return _dropped.load(std::memory_order_relaxed); }
    std::uint64_t Taken() const { return _taken.load(std::memory_order_acquire); }

    // ---- Consumer side (one thread: the audio callback) ----
    // Takes the commands sent so far, then writes `frames` interleaved stereo frames to `out`.
    void Mix(float* out, int frames);
    // Voices playing or waiting for their start (consumer side).
    int ActiveVoices() const;

private:
    enum class CommandType : std::uint8_t { Play, StopAll };
    struct Command {
        CommandType type = CommandType::Play;
        SoundId sound = NO_SOUND;
        float gain = 1, pan = 0, pitch = 1;
        std::uint64_t atFrame = 0;
    };
    struct Voice {
        SoundId sound = NO_SOUND;
        // In the sound's frames, fixed point 32.32: exact and the same on every machine, and
        // cheaper per sample than a double.
        std::uint64_t position = 0;
        std::uint64_t step = 1ull << 32;
        float gainLeft = 0, gainRight = 0;
        std::uint64_t startFrame = 0;
        std::uint64_t serial = 0;  // order of starting, for taking the oldest voice
    };

    bool Send(const Command& command);
    void TakeCommands(std::uint64_t blockStart);
    void StartVoice(const Command& command, std::uint64_t blockStart);
    void MixVoice(Voice& voice, float* out, int frames, std::uint64_t blockStart);
    // The output stage sample by sample: the gain's ramp, the limiter and the soft clip.
    void MixLimited(float* out, int frames, float target);

    // Sounds: slots written once by the producer before the count that makes them visible.
    // Each holds one zero past its end, so interpolating at the last sample needs no test.
    std::unique_ptr<std::vector<float>[]> _sounds;
    std::atomic<int> _soundCount{0};

    // The ring: the producer writes `_tail`, the consumer `_head`; each only reads the other's.
    std::array<Command, QUEUE_CAPACITY> _ring{};
    std::atomic<std::size_t> _head{0};
    std::atomic<std::size_t> _tail{0};

    std::atomic<float> _masterGain{1.0f};
    std::atomic<bool> _enabled{true};
    std::atomic<std::uint64_t> _framesMixed{0};
    std::atomic<std::uint64_t> _dropped{0};
    std::atomic<std::uint64_t> _taken{0};

    // Consumer-only state.
    std::array<Voice, VOICES> _voices{};
    std::uint64_t _nextSerial = 1;
    float _outputGain = 1;   // follows master gain and the switch, smoothed
    float _limiterGain = 1;  // the limiter's gain reduction, 1 = none
};

// The soft clip of the output: the identity up to LIMIT_KNEE, then bending towards 1, which it
// never passes.
float SoftClip(float x);

}  // namespace engine::audio
