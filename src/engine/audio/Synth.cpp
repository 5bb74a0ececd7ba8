/*
 * Generates and shapes mono sample buffers for sound effects. A caller sizes a buffer with
 * Samples, fills it from oscillators, noise, filters and envelopes, then scales, fades or mixes
 * the whole buffer. Oscillator, Noise and BiquadFilter carry state between calls, each call moving
 * them on by one sample, so the order of calls shapes the result. The envelope and pitch functions
 * depend on their arguments alone.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine::audio {

namespace {

constexpr double PI = 3.14159265358979323846;

// The polyBLEP correction of a step at phase 0 (and 1), `dt` the phase step of a sample.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    // The correction climbs from -1 to 0 just after the step and from 0 to 1 just before it, so a
    // jump passes through its middle. With dt 0.1, t = 0.05 gives 0.5 + 0.5 - 0.25 - 1 = -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

}  // namespace

std::vector<float> Samples(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::max(0.0f, seconds) * SAMPLE_RATE), 0.0f);
}

float SecondsAt(std::size_t i) { return static_cast<float>(static_cast<double>(i) / SAMPLE_RATE); }

double Oscillator::Advance(float frequency) {
    // The phase from before the step is returned, so the first sample sits at the starting phase.
    // Saw and Square must call this before they read _step.
    double now = _phase;
    // Half a cycle per sample is 24000 Hz, the most this rate can carry; a negative frequency
    // stands still.
    _step = std::clamp(static_cast<double>(frequency) / SAMPLE_RATE, 0.0, 0.5);
    _phase += _step;
    _phase -= std::floor(_phase);
    return now;
}

float Oscillator::Sine(float frequency) { return static_cast<float>(std::sin(2 * PI * Advance(frequency))); }

float Oscillator::Triangle(float frequency) {
    double p = Advance(frequency);
    return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

float Oscillator::Saw(float frequency) {
    double p = Advance(frequency);
    return static_cast<float>(2 * p - 1 - PolyBlep(p, _step));
}

float Oscillator::Square(float frequency, float width) {
    double p = Advance(frequency);
    double w = std::clamp(static_cast<double>(width), 0.05, 0.95);
    double v = p < w ? 1.0 : -1.0;
    v += PolyBlep(p, _step);
    // The wave falls at w, so the phase is measured again from there, wrapped, and the correction
    // subtracted instead of added.
    double q = p - w;
    q -= std::floor(q);
    v -= PolyBlep(q, _step);
    return static_cast<float>(v);
}

float Noise::White() {
    // A state of zero would stay zero for good, which is why the constructor replaces a zero seed.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

BiquadFilter BiquadFilter::LowPass(float frequency, float q) {
    BiquadFilter f;
    f.SetLowPass(frequency, q);
    return f;
}

BiquadFilter BiquadFilter::HighPass(float frequency, float q) {
    BiquadFilter f;
    f.SetHighPass(frequency, q);
    return f;
}

BiquadFilter BiquadFilter::BandPass(float frequency, float q) {
    BiquadFilter f;
    f.SetBandPass(frequency, q);
    return f;
}

namespace {

struct Angle {
    double cosw, alpha;
};

Angle AngleOf(float frequency, float q) {
    // Between 10 and 21600 Hz sin(w) stays positive, so alpha does too and the a0 that Set divides
    // by is above 1.
    double f = std::clamp(static_cast<double>(frequency), 10.0, 0.45 * SAMPLE_RATE);
    double w = 2 * PI * f / SAMPLE_RATE;
    return {std::cos(w), std::sin(w) / (2 * std::max(0.05, static_cast<double>(q)))};
}

}  // namespace

void BiquadFilter::SetLowPass(float frequency, float q) {
    Angle a = AngleOf(frequency, q);
    Set((1 - a.cosw) / 2, 1 - a.cosw, (1 - a.cosw) / 2, 1 + a.alpha, -2 * a.cosw, 1 - a.alpha);
}

void BiquadFilter::SetHighPass(float frequency, float q) {
    Angle a = AngleOf(frequency, q);
    Set((1 + a.cosw) / 2, -(1 + a.cosw), (1 + a.cosw) / 2, 1 + a.alpha, -2 * a.cosw, 1 - a.alpha);
}

// Constant peak gain of 0 dB at the centre.
void BiquadFilter::SetBandPass(float frequency, float q) {
    Angle a = AngleOf(frequency, q);
    Set(a.alpha, 0, -a.alpha, 1 + a.alpha, -2 * a.cosw, 1 - a.alpha);
}

// Only the coefficients change; the past samples stay, so a sweep carries on without a restart.
void BiquadFilter::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

float BiquadFilter::Process(float x) {
    double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older value moves first, or both would hold the newest sample.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
}

float Decay(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / std::max(decay, 1e-4f));
}

float Envelope(float t, float attack, float hold, float release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // Hold is counted from time 0, not from the end of the rise: with hold 0.5 and release 0.2,
    // the level at 0.6 is 0.5.
    if (t < hold) return 1;
    if (t < hold + release) return 1 - (t - hold) / release;
    return 0;
}

float Sweep(float from, float to, float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    // Equal steps of k multiply by equal ratios: 440 to 220 is about 311 halfway, not 330. Both
    // ends must be above zero.
    return from * std::pow(to / from, k);
}

float Note(float base, float semitones) { return base * std::pow(2.0f, semitones / 12.0f); }

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

void Normalise(std::vector<float>& samples, float peak) {
    float now = Peak(samples);
    // Silence has no peak to divide by.
    if (now <= 0) return;
    for (float& v : samples) v *= peak / now;
}

void FadeOutEnd(std::vector<float>& samples, float seconds) {
    auto n = std::min(samples.size(), static_cast<std::size_t>(seconds * SAMPLE_RATE));
    // Counts back from the end: with n = 4 the last samples are scaled by 0.75, 0.5, 0.25 and 0.
    for (std::size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / n;
}

void MixInto(std::vector<float>& target, const std::vector<float>& source, float offsetSeconds, float gain) {
    auto offset = static_cast<std::size_t>(std::max(0.0f, offsetSeconds) * SAMPLE_RATE);
    // The target grows but never shrinks, and it must be a different vector from source, which is
    // read while target changes.
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

}  // namespace engine::audio
