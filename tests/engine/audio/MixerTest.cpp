// The mixer on its own: voices started at sample times, gains, pan and pitch, the limiter that
// keeps the output inside [-1, 1], the switch, and commands handed over from another thread
// while it mixes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

namespace {

using engine::audio::Mixer;
using engine::audio::PlayParams;
using engine::audio::SAMPLE_RATE;
using engine::audio::SoundId;

PlayParams P(float gain, float pan = 0, float pitch = 1, std::optional<std::uint64_t> atFrame = std::nullopt) {
    PlayParams p;
    p.gain = gain;
    p.pan = pan;
    p.pitch = pitch;
    p.atFrame = atFrame;
    return p;
}

// A steady tone of `seconds` at `level`.
std::vector<float> Tone(float seconds, float level, float frequency = 440) {
    std::vector<float> s = engine::audio::Samples(seconds);
    engine::audio::Oscillator osc;
    for (float& v : s) v = level * osc.Sine(frequency);
    return s;
}

// Mixes `frames` in blocks of `block`; interleaved stereo.
std::vector<float> MixFrames(Mixer& mixer, int frames, int block = 512) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int done = 0; done < frames; done += block) {
        int n = std::min(block, frames - done);
        mixer.Mix(out.data() + static_cast<std::size_t>(done) * 2, n);
    }
    return out;
}

float PeakOf(const std::vector<float>& out, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, out.size()); ++i) peak = std::max(peak, std::fabs(out[i]));
    return peak;
}

TEST(Mixer, ASoundStartsAtItsFrameAndEnds) {
    Mixer mixer;
    SoundId id = mixer.AddSound(std::vector<float>(1000, 0.5f));
    ASSERT_NE(id, engine::audio::NO_SOUND);
    ASSERT_TRUE(mixer.Play(id, P(1, 0, 1, 700)));
    std::vector<float> out = MixFrames(mixer, 4000, 256);
    EXPECT_EQ(PeakOf(out, 0, 700 * 2), 0.0f) << "nothing before its frame";
    EXPECT_GT(out[700 * 2], 0.3f) << "it starts on its frame, in a later block than it was sent";
    EXPECT_GT(out[1699 * 2], 0.3f);
    EXPECT_EQ(PeakOf(out, 1700 * 2), 0.0f) << "and ends with its samples";
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// Each voice's gain, pan and pitch, as a table of what one constant sound comes out as.
TEST(Mixer, GainPanAndPitchShapeTheVoice) {
    struct Case {
        PlayParams params;
        float left, right;
        int frames;  // how long it sounds
    };
    const float centre = 0.5f * std::sqrt(0.5f);
    const Case cases[] = {
        {P(1, 0, 1, 0), centre, centre, 1000},
        {P(0.5f, 0, 1, 0), centre / 2, centre / 2, 1000},
        {P(1, -1, 1, 0), 0.5f, 0.0f, 1000},
        {P(1, 1, 1, 0), 0.0f, 0.5f, 1000},
        {P(1, 0, 2, 0), centre, centre, 500},
        {P(1, 0, 0.5f, 0), centre, centre, 2000},
    };
    for (const Case& c : cases) {
        Mixer mixer;
        SoundId id = mixer.AddSound(std::vector<float>(1000, 0.5f));
        ASSERT_TRUE(mixer.Play(id, c.params));
        std::vector<float> out = MixFrames(mixer, 3000);
        SCOPED_TRACE(testing::Message() << "gain " << c.params.gain << " pan " << c.params.pan << " pitch " << c.params.pitch);
        EXPECT_NEAR(out[100 * 2], c.left, 1e-3f);
        EXPECT_NEAR(out[100 * 2 + 1], c.right, 1e-3f);
        EXPECT_NE(PeakOf(out, (c.frames - 3) * 2, (c.frames - 2) * 2), 0.0f) << "still sounding just before its end";
        EXPECT_EQ(PeakOf(out, (c.frames + 1) * 2), 0.0f) << "silent after";
    }
}

// However many loud voices sound at once, the output stays inside [-1, 1]; a quiet sound
// passes unchanged.
TEST(Mixer, TheLimiterKeepsEveryVoiceTogetherInsideFullScale) {
    Mixer mixer;
    SoundId loud = mixer.AddSound(Tone(0.5f, 1.0f, 110));
    for (int i = 0; i < Mixer::VOICES; ++i)
        ASSERT_TRUE(mixer.Play(loud, P(4, 0, 1.0f + i * 0.01f, i * 7u)));
    std::vector<float> out = MixFrames(mixer, SAMPLE_RATE / 2);
    EXPECT_LE(PeakOf(out), 1.0f);
    EXPECT_GT(PeakOf(out), 0.7f) << "limited, not silenced";
    for (float v : out) ASSERT_TRUE(std::isfinite(v));

    Mixer quiet;
    SoundId soft = quiet.AddSound(std::vector<float>(100, 0.3f));
    quiet.Play(soft, P(1, -1, 1));
    EXPECT_NEAR(MixFrames(quiet, 10)[0], 0.3f, 1e-6f) << "below the knee nothing is touched";
}

TEST(Mixer, TheSoftClipBendsAboveTheKneeAndNeverPassesOne) {
    const float values[] = {0.0f, 0.5f, 0.8f, 0.81f, 1.0f, 2.0f, 10.0f, 1e6f, INFINITY};
    float last = 0;
    for (float x : values) {
        float y = engine::audio::SoftClip(x);
        SCOPED_TRACE(x);
        if (x <= Mixer::LIMIT_KNEE) {
            EXPECT_EQ(y, x);
        }
        EXPECT_LE(y, 1.0f);
        EXPECT_GE(y, last) << "it keeps the order of levels";
        EXPECT_EQ(engine::audio::SoftClip(-x), -y);
        last = y;
    }
    EXPECT_EQ(engine::audio::SoftClip(NAN), 0.0f);
}

// Off, the output is exact silence within a few milliseconds, nothing new starts, and nothing
// of what was playing comes back when it is switched on again.
TEST(Mixer, TheSwitchSilencesTheOutput) {
    Mixer mixer;
    SoundId tone = mixer.AddSound(Tone(2.0f, 0.6f));
    mixer.Play(tone);
    EXPECT_GT(PeakOf(MixFrames(mixer, 4800)), 0.4f);
    mixer.SetEnabled(false);
    std::vector<float> fading = MixFrames(mixer, 4800);
    EXPECT_EQ(PeakOf(fading, 2 * SAMPLE_RATE / 100), 0.0f) << "silent from 10 ms on";
    EXPECT_FALSE(mixer.Play(tone)) << "a sound started while off is dropped";
    EXPECT_EQ(PeakOf(MixFrames(mixer, 4800)), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    mixer.SetEnabled(true);
    EXPECT_EQ(PeakOf(MixFrames(mixer, 4800)), 0.0f) << "the tone cut off does not resume";
    EXPECT_TRUE(mixer.Play(tone));
    EXPECT_GT(PeakOf(MixFrames(mixer, 4800)), 0.4f);
}

TEST(Mixer, ASoundPastTheLastVoiceTakesTheOldest) {
    Mixer mixer;
    SoundId quiet = mixer.AddSound(std::vector<float>(10000, 0.01f));
    SoundId oldest = mixer.AddSound(std::vector<float>(10000, 0.02f));
    mixer.Play(oldest, P(1, -1, 1));
    for (int i = 1; i < Mixer::VOICES; ++i) mixer.Play(quiet, P(1, 1, 1));
    MixFrames(mixer, 100);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::VOICES);
    std::vector<float> before = MixFrames(mixer, 1);
    EXPECT_NEAR(before[0], 0.02f, 1e-6f) << "the oldest voice sounds on the left";
    mixer.Play(quiet, P(1, 1, 1));
    std::vector<float> after = MixFrames(mixer, 1);
    EXPECT_NEAR(after[0], 0.0f, 1e-6f) << "the oldest voice was taken";
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::VOICES);
}

TEST(Mixer, RefusesWhatItCannotPlay) {
    Mixer mixer;
    EXPECT_EQ(mixer.AddSound({}), engine::audio::NO_SOUND);
    EXPECT_FALSE(mixer.Play(0));
    EXPECT_FALSE(mixer.Play(engine::audio::NO_SOUND));
    SoundId id = mixer.AddSound({0.5f});
    for (int i = 1; i < Mixer::MAX_SOUNDS; ++i) mixer.AddSound({0.1f});
    EXPECT_EQ(mixer.AddSound({0.1f}), engine::audio::NO_SOUND) << "the bank is full";
    // Values that make no sense are brought back into range, never into the output.
    EXPECT_TRUE(mixer.Play(id, P(NAN, INFINITY, -3)));
    std::vector<float> out = MixFrames(mixer, 4);
    for (float v : out) EXPECT_TRUE(std::isfinite(v));
    // A full ring drops, it does not block.
    for (std::size_t i = 0; i < Mixer::QUEUE_CAPACITY; ++i) mixer.Play(id);
    EXPECT_FALSE(mixer.Play(id));
    EXPECT_EQ(mixer.Dropped(), 1u);
}

// The same commands at the same frames give the same bytes, whatever the blocks the device
// asks for.
TEST(Mixer, TheOutputIsTheSameBytesWhateverTheBlockSize) {
    auto run = [](int block) {
        Mixer mixer;
        SoundId a = mixer.AddSound(Tone(0.4f, 0.9f, 220));
        SoundId b = mixer.AddSound(Tone(0.3f, 0.9f, 330));
        const std::uint64_t starts[] = {0, 1111, 4800, 5000, 9000, 9001, 20000};
        for (std::uint64_t at : starts) mixer.Play(at % 2 ? a : b, P(1.5f, 0.3f, 1.1f, at));
        return MixFrames(mixer, SAMPLE_RATE, block);
    };
    std::vector<float> first = run(512);
    for (int block : {512, 441, 1024, 4096}) {
        std::vector<float> again = run(block);
        ASSERT_EQ(again.size(), first.size());
        EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(float)), 0) << "block " << block;
    }
}

// The main thread hands sounds and commands over while the audio thread mixes: every command
// sent is taken exactly once, none blocks, and the output stays finite and inside full scale.
TEST(Mixer, CommandsHandedOverFromAnotherThreadWhileMixing) {
    Mixer mixer;
    SoundId first = mixer.AddSound(Tone(0.05f, 1.0f));
    std::atomic<bool> producing{true};
    std::atomic<bool> bad{false};
    std::thread audio([&] {
        std::vector<float> block(256 * 2);
        while (producing.load()) {
            mixer.Mix(block.data(), 256);
            for (float v : block)
                if (!std::isfinite(v) || std::fabs(v) > 1.0f) bad = true;
        }
        mixer.Mix(block.data(), 256);  // takes what was sent last
    });
    std::uint64_t sent = 0;
    engine::audio::Noise random(7);
    std::vector<SoundId> ids{first};
    for (int i = 0; i < 40000; ++i) {
        if (i % 5000 == 0) ids.push_back(mixer.AddSound(Tone(0.02f, 0.5f, 300.0f + i / 100.0f)));
        SoundId id = ids[static_cast<std::size_t>(i) % ids.size()];
        float r = random.White();
        if (mixer.Play(id, P(2 + r, r, 1 + r / 2))) ++sent;
        if (i % 1000 == 0) mixer.SetMasterGain(1 + r);
        if (i % 7 == 0) std::this_thread::yield();
    }
    producing = false;
    audio.join();
    EXPECT_FALSE(bad);
    EXPECT_EQ(mixer.Taken(), sent) << "every command sent was taken once";
    EXPECT_EQ(mixer.Taken() + mixer.Dropped(), 40000u);
    EXPECT_GT(sent, 0u);
}

}  // namespace
