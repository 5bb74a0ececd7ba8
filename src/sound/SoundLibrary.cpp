#include "sound/SoundLibrary.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/audio/Synth.h"

namespace game {

using namespace engine::audio;

namespace {

constexpr float PI = 3.14159265f;

// A rise and fall shaped like half a sine squared: a swell without corners.
float Swell(float t, float start, float length) {
    if (t < start || t > start + length) return 0;
    float s = std::sin(PI * (t - start) / length);
    return s * s;
}

// Every recipe ends the same way: at its level, without a step at its end.
std::vector<float> Finish(std::vector<float> s, float peak) {
    Normalise(s, peak);
    FadeOutEnd(s, 0.01f);
    return s;
}

// The stick slaps the puck, which whooshes away: a bright crack and a band of noise sweeping up.
std::vector<float> Throw() {
    std::vector<float> s = Samples(0.36f);
    Noise noise(11);
    BiquadFilter crack = BiquadFilter::HighPass(1500);
    BiquadFilter air = BiquadFilter::BandPass(500, 1.4f);
    Oscillator body;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        float n = noise.White();
        if (i % 32 == 0) air.SetBandPass(Sweep(450, 2600, t / 0.3f), 1.4f);
        float slap = crack.Process(n) * Decay(t, 0.0008f, 0.012f) + 0.6f * body.Sine(170) * Decay(t, 0.001f, 0.025f);
        float whoosh = air.Process(n) * Swell(t, 0.01f, 0.34f) * 2.2f;
        s[i] = slap + whoosh;
    }
    return Finish(std::move(s), 0.9f);
}

// The puck lands on a blade: a soft, low knock with a tick of contact.
std::vector<float> Catch() {
    std::vector<float> s = Samples(0.16f);
    Noise noise(23);
    BiquadFilter tick = BiquadFilter::LowPass(2500);
    Oscillator knock;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        s[i] = knock.Sine(Sweep(280, 150, t / 0.08f)) * Decay(t, 0.001f, 0.035f) +
               0.5f * tick.Process(noise.White()) * Decay(t, 0.0005f, 0.006f);
    }
    return Finish(std::move(s), 0.9f);
}

// The boards: a deep wooden thud, and the glass above them rattling a little longer.
std::vector<float> BoardHit() {
    std::vector<float> s = Samples(0.42f);
    Noise noise(37);
    BiquadFilter wood = BiquadFilter::BandPass(330, 1.5f);
    BiquadFilter glass = BiquadFilter::BandPass(3200, 4.0f);
    Oscillator thud, rattle;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        float n = noise.White();
        float low = thud.Sine(Sweep(125, 70, t / 0.1f)) * Decay(t, 0.001f, 0.07f);
        float board = 1.4f * wood.Process(n) * Decay(t, 0.001f, 0.04f);
        float pane = 0.5f * glass.Process(n) * Decay(t, 0.003f, 0.09f) * (0.6f + 0.4f * rattle.Sine(38));
        s[i] = low + board + pane;
    }
    return Finish(std::move(s), 0.9f);
}

// A hard obstacle: a short, bright clack of a few inharmonic partials.
std::vector<float> ObstacleHit() {
    std::vector<float> s = Samples(0.3f);
    Noise noise(41);
    BiquadFilter click = BiquadFilter::HighPass(2500);
    Oscillator a, b, c;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        s[i] = a.Sine(620) * Decay(t, 0.001f, 0.06f) + 0.6f * b.Sine(1480) * Decay(t, 0.001f, 0.035f) +
               0.35f * c.Sine(2710) * Decay(t, 0.001f, 0.02f) +
               0.7f * click.Process(noise.White()) * Decay(t, 0.0003f, 0.004f);
    }
    return Finish(std::move(s), 0.9f);
}

// The arena's goal horn: a low major chord of detuned saws through a warm low-pass, with the
// blat of its start bending up into pitch and a slow waver while it holds.
std::vector<float> GoalHorn() {
    std::vector<float> s = Samples(1.95f);
    const float notes[] = {146.83f, 185.0f, 220.0f, 293.66f};
    const float levels[] = {1.0f, 0.8f, 0.75f, 0.45f};
    // Three saws a note, a little apart: their beating is the horn's brassy roughness, and the
    // middle one keeps the note from fading in and out where the outer two cancel.
    const float detune[] = {0.996f, 1.0f, 1.004f};
    // Started at spread phases: in step, they would blare together at the start and then fade.
    std::vector<Oscillator> saws;
    for (int k = 0; k < 12; ++k) saws.emplace_back(std::fmod(0.37 * k, 1.0));
    Oscillator waver;
    BiquadFilter warm = BiquadFilter::LowPass(1500, 0.8f);
    BiquadFilter clean = BiquadFilter::HighPass(60);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        float bend = (1 - 0.04f * std::exp(-t / 0.06f)) * (1 + 0.003f * waver.Sine(5.5f));
        float chord = 0;
        for (int k = 0; k < 4; ++k)
            for (int d = 0; d < 3; ++d) chord += levels[k] * saws[static_cast<std::size_t>(3 * k + d)].Saw(notes[k] * bend * detune[d]);
        s[i] = clean.Process(warm.Process(chord)) * Envelope(t, 0.05f, 1.5f, 0.4f);
    }
    return Finish(std::move(s), 0.9f);
}

// A coin: two quick square notes a fourth apart, the second ringing out.
std::vector<float> Coin() {
    std::vector<float> s = Samples(0.45f);
    Oscillator tone, sparkle;
    BiquadFilter soft = BiquadFilter::LowPass(6000);
    const float first = 987.77f, second = 1318.51f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        float f = t < 0.07f ? first : second;
        float level = t < 0.07f ? Envelope(t, 0.002f, 0.065f, 0.005f) : Decay(t - 0.07f, 0.002f, 0.12f);
        s[i] = soft.Process(tone.Square(f) + 0.3f * sparkle.Sine(2 * f)) * level;
    }
    return Finish(std::move(s), 0.9f);
}

// A key: three little bells in a rising run, each with the inharmonic partials of metal.
std::vector<float> Key() {
    std::vector<float> s = Samples(0.75f);
    const float roots[] = {1318.51f, 1567.98f, 2093.0f};
    const float ratios[] = {1.0f, 2.76f, 5.4f};
    const float levels[] = {1.0f, 0.5f, 0.25f};
    const float decays[] = {0.25f, 0.12f, 0.06f};
    for (int bell = 0; bell < 3; ++bell) {
        std::vector<float> strike = Samples(0.6f);
        Oscillator partials[3];
        for (std::size_t i = 0; i < strike.size(); ++i) {
            float t = SecondsAt(i);
            for (int p = 0; p < 3; ++p)
                strike[i] += levels[p] * partials[p].Sine(roots[bell] * ratios[p]) * Decay(t, 0.001f, decays[p]);
        }
        MixInto(s, strike, 0.07f * bell, bell == 2 ? 1.0f : 0.8f);
    }
    s.resize(Samples(0.75f).size());
    return Finish(std::move(s), 0.9f);
}

// The boss takes a hit: a heavy, saturated punch falling in pitch, a burst of grit, a metal ring.
std::vector<float> BossHit() {
    std::vector<float> s = Samples(0.5f);
    Noise noise(53);
    BiquadFilter grit = BiquadFilter::LowPass(3000);
    Oscillator punch, ring;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        if (i % 32 == 0) grit.SetLowPass(Sweep(3000, 300, t / 0.1f));
        float low = std::tanh(2.5f * punch.Sine(Sweep(150, 45, t / 0.15f)) * Decay(t, 0.001f, 0.12f));
        s[i] = low + 0.8f * grit.Process(noise.White()) * Decay(t, 0.001f, 0.03f) +
               0.2f * ring.Sine(420) * Decay(t, 0.002f, 0.15f);
    }
    return Finish(std::move(s), 0.9f);
}

// The crowd: bands of noise, each wavering on its own like a part of the stands, swelling up,
// holding and dying away, with a whistle above it.
std::vector<float> Cheer() {
    std::vector<float> s = Samples(2.4f);
    Noise noise(67);
    const float rates[] = {3.1f, 4.7f, 6.3f, 5.2f};
    BiquadFilter bands[4] = {BiquadFilter::BandPass(480, 0.9f), BiquadFilter::BandPass(850, 1.0f),
                             BiquadFilter::BandPass(1400, 1.1f), BiquadFilter::BandPass(2300, 1.2f)};
    Oscillator waver[4] = {Oscillator(0.0), Oscillator(0.3), Oscillator(0.55), Oscillator(0.8)};
    Oscillator whistle, trill;
    BiquadFilter air = BiquadFilter::LowPass(4000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        float n = noise.White();
        float crowd = 0;
        for (int b = 0; b < 4; ++b) crowd += bands[b].Process(n) * (0.65f + 0.35f * waver[b].Sine(rates[b]));
        float swell = t < 0.4f ? Swell(t, 0.0f, 0.8f) : (t < 1.4f ? 1.0f : Swell(t, 0.6f, 1.6f));
        float pipe = 0.12f * whistle.Sine(Sweep(2200, 2600, (t - 0.3f) / 0.25f) * (1 + 0.01f * trill.Sine(9))) *
                     Swell(t, 0.3f, 0.45f);
        s[i] = air.Process(crowd * 2.5f) * swell + pipe;
    }
    return Finish(std::move(s), 0.9f);
}

// A press: a tiny, dry tick.
std::vector<float> Click() {
    std::vector<float> s = Samples(0.05f);
    Noise noise(71);
    BiquadFilter edge = BiquadFilter::HighPass(4000);
    Oscillator tick;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = SecondsAt(i);
        s[i] = tick.Sine(1800) * Decay(t, 0.0005f, 0.008f) + 0.3f * edge.Process(noise.White()) * Decay(t, 0.0002f, 0.002f);
    }
    return Finish(std::move(s), 0.9f);
}

// A level won: a bright major arpeggio up to the octave, which holds with a little vibrato over
// a soft chord.
std::vector<float> LevelComplete() {
    std::vector<float> s = Samples(1.6f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k) {
        bool last = k == 3;
        std::vector<float> note = Samples(last ? 1.3f : 0.5f);
        Oscillator body, shine, vibrato;
        for (std::size_t i = 0; i < note.size(); ++i) {
            float t = SecondsAt(i);
            float f = notes[k] * (last ? 1 + 0.004f * vibrato.Sine(5.5f) * std::min(1.0f, t / 0.3f) : 1);
            float level = last ? Envelope(t, 0.008f, 0.85f, 0.4f) : Decay(t, 0.005f, 0.18f);
            note[i] = (body.Triangle(f) + 0.3f * shine.Sine(2 * f)) * level;
        }
        MixInto(s, note, 0.1f * k, last ? 1.0f : 0.8f);
    }
    std::vector<float> pad = Samples(1.25f);
    Oscillator c, e, g;
    for (std::size_t i = 0; i < pad.size(); ++i) {
        float t = SecondsAt(i);
        pad[i] = (c.Triangle(261.63f) + e.Triangle(329.63f) + g.Triangle(392.0f)) * Envelope(t, 0.1f, 0.7f, 0.55f);
    }
    MixInto(s, pad, 0.3f, 0.25f);
    s.resize(Samples(1.6f).size());
    return Finish(std::move(s), 0.9f);
}

// A level lost: a muted brass falling by semitones, each note opening and closing like a wah,
// the last one long and wobbling.
std::vector<float> LevelFailed() {
    std::vector<float> s = Samples(1.85f);
    const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};
    for (int k = 0; k < 4; ++k) {
        bool last = k == 3;
        float length = last ? 0.95f : 0.32f;
        std::vector<float> note = Samples(length);
        Oscillator brass, wobble;
        BiquadFilter wah = BiquadFilter::LowPass(400, 2.0f);
        for (std::size_t i = 0; i < note.size(); ++i) {
            float t = SecondsAt(i);
            float f = notes[k] * (last ? 1 + 0.012f * wobble.Sine(6) * std::min(1.0f, t / 0.2f) : 1);
            if (i % 32 == 0) wah.SetLowPass(400 + 1300 * Swell(t, 0.0f, last ? 0.6f : length), 2.0f);
            note[i] = wah.Process(brass.Saw(f)) * Envelope(t, 0.02f, length - 0.12f, 0.1f);
        }
        MixInto(s, note, 0.3f * k);
    }
    s.resize(Samples(1.85f).size());
    return Finish(std::move(s), 0.9f);
}

}  // namespace

const SoundEffectInfo& InfoOf(SoundEffect effect) {
    for (const SoundEffectInfo& info : SOUND_EFFECTS)
        if (info.effect == effect) return info;
    throw std::out_of_range("not a sound effect");
}

std::vector<float> SynthesiseEffect(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::Throw: return Throw();
        case SoundEffect::Catch: return Catch();
        case SoundEffect::BoardHit: return BoardHit();
        case SoundEffect::ObstacleHit: return ObstacleHit();
        case SoundEffect::GoalHorn: return GoalHorn();
        case SoundEffect::Coin: return Coin();
        case SoundEffect::Key: return Key();
        case SoundEffect::BossHit: return BossHit();
        case SoundEffect::Cheer: return Cheer();
        case SoundEffect::Click: return Click();
        case SoundEffect::LevelComplete: return LevelComplete();
        case SoundEffect::LevelFailed: return LevelFailed();
    }
    throw std::out_of_range("not a sound effect");
}

}  // namespace game
