#pragma once
// Synth: the small kit sound effects are made from at start-up: oscillators with a running
// phase, seeded noise, envelopes and biquad filters, all on mono float at SAMPLE_RATE.
//
// Everything here is deterministic: the same calls give the same samples on every run (noise
// comes from its seed, never from the clock), so an effect is the same sound on every start and
// the tests can hold it to its bounds. Nothing is made per frame; an effect is a buffer made once.
//
//   std::vector<float> out = Samples(0.3f);
//   Oscillator tone;
//   BiquadFilter body = BiquadFilter::LowPass(1200, 0.7f);
//   for (std::size_t i = 0; i < out.size(); ++i) {
//       float t = SecondsAt(i);
//       out[i] = body.Process(tone.Saw(Sweep(440, 220, t / 0.3f))) * Decay(t, 0.005f, 0.1f);
//   }
//   Normalise(out, 0.7f);
#include <cstdint>
#include <vector>

namespace engine::audio {

// A buffer of `seconds` of silence.
std::vector<float> Samples(float seconds);
// The time of sample `i`.
float SecondsAt(std::size_t i);

// An oscillator keeps its phase, so its frequency may change from sample to sample (a sweep)
// without a jump in the wave. The saw and the square are band-limited (polyBLEP), so high notes
// do not alias into whistles.
class Oscillator {
public:
    explicit Oscillator(double phase = 0) : _phase(phase) {}
    float Sine(float frequency);
    float Triangle(float frequency);
    float Saw(float frequency);
    float Square(float frequency, float width = 0.5f);

private:
    double Advance(float frequency);
    double _phase;  // 0..1
    double _step = 0;
};

// White noise in [-1, 1] from a seed (xorshift).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    float White();

private:
    std::uint32_t _state;
};

// A second-order filter (the RBJ cookbook's forms). Set* may be called between samples to sweep.
class BiquadFilter {
public:
    static BiquadFilter LowPass(float frequency, float q = 0.707f);
    static BiquadFilter HighPass(float frequency, float q = 0.707f);
    static BiquadFilter BandPass(float frequency, float q = 1.0f);
    void SetLowPass(float frequency, float q = 0.707f);
    void SetHighPass(float frequency, float q = 0.707f);
    void SetBandPass(float frequency, float q = 1.0f);
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A percussive envelope: a linear rise over `attack` seconds, then an exponential fall with
// the time constant `decay` (e^(-t/decay) of the top, t counted from the end of the rise).
float Decay(float t, float attack, float decay);
// Attack, hold, release: a linear rise, a flat top until `hold` ends, a linear fall over
// `release`; the shape of held tones (the horn, a sting's last note).
float Envelope(float t, float attack, float hold, float release);
// From `from` to `to` as `k` goes from 0 to 1 (clamped), exponentially: even in pitch.
float Sweep(float from, float to, float k);
// The frequency of the note `semitones` above (or below) `base`.
float Note(float base, float semitones);

// Scales `samples` so their largest magnitude is `peak` (silence stays silence).
void Normalise(std::vector<float>& samples, float peak);
// Fades the last `seconds` out, so a buffer never ends on a step (a click).
void FadeOutEnd(std::vector<float>& samples, float seconds);
// Adds `source` into `target` from `offsetSeconds` on, scaled by `gain` (the target grows to fit).
void MixInto(std::vector<float>& target, const std::vector<float>& source, float offsetSeconds, float gain = 1);
// The largest magnitude.
float Peak(const std::vector<float>& samples);

}  // namespace engine::audio
