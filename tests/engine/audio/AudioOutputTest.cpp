// The audio output: sound files read into the mixer's format (real files in a temporary folder),
// and the device opened on SDL's dummy driver on purpose, or failing to open.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/Synth.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::audio::SAMPLE_RATE;

// A 16-bit PCM WAV of `channels` at `rate`, every sample `value`, written by hand so the
// reader is not tested against its own writer alone.
std::string Wav16(int channels, int rate, int frames, std::int16_t value) {
    std::string s;
    auto u16 = [&](unsigned v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    unsigned data = static_cast<unsigned>(frames * channels * 2);
    s += "RIFF";
    u32(36 + data);
    s += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<unsigned>(channels));
    u32(static_cast<unsigned>(rate));
    u32(static_cast<unsigned>(rate * channels * 2));
    u16(static_cast<unsigned>(channels * 2));
    u16(16);
    s += "data";
    u32(data);
    for (int i = 0; i < frames * channels; ++i) u16(static_cast<std::uint16_t>(value));
    return s;
}

TEST(SoundFile, AWavWrittenIsReadBackAsItWas) {
    testsupport::TempDir dir;
    std::vector<float> tone = engine::audio::Samples(0.1f);
    engine::audio::Oscillator osc;
    for (float& v : tone) v = 0.5f * osc.Sine(440);
    std::string why;
    ASSERT_TRUE(engine::audio::WriteWav(dir / "tone.wav", tone, why)) << why;
    std::vector<float> back;
    ASSERT_TRUE(engine::audio::ReadSoundFile(dir / "tone.wav", back, why)) << why;
    ASSERT_EQ(back.size(), tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(back[i], tone[i], 1.0f / 16000) << i;
}

// Another rate and stereo come out at the mixer's rate, mixed down to mono.
TEST(SoundFile, OtherRatesAndStereoAreConvertedToTheMixersFormat) {
    testsupport::TempDir dir;
    testsupport::WriteText(dir / "STEREO.WAV", Wav16(2, 24000, 2400, 16384));
    std::vector<float> samples;
    std::string why;
    ASSERT_TRUE(engine::audio::ReadSoundFile(dir / "STEREO.WAV", samples, why)) << why;
    EXPECT_NEAR(static_cast<double>(samples.size()), 4800.0, 64.0) << "0.1 s at 48 kHz";
    EXPECT_NEAR(samples[samples.size() / 2], 0.5f, 0.02f);
}

TEST(SoundFile, WhatIsNoSoundIsRefusedNamingTheFile) {
    testsupport::TempDir dir;
    testsupport::WriteText(dir / "noise.wav", "RIFF but not really a wave");
    testsupport::WriteText(dir / "noise.ogg", "OggS and then nothing of Vorbis");
    testsupport::WriteText(dir / "noise.mp3", Wav16(1, 48000, 100, 1000));
    testsupport::WriteText(dir / "empty.wav", Wav16(1, 48000, 0, 0));
    for (const char* name : {"noise.wav", "noise.ogg", "noise.mp3", "empty.wav", "missing.wav"}) {
        std::vector<float> samples{1.0f};
        std::string why;
        EXPECT_FALSE(engine::audio::ReadSoundFile(dir / name, samples, why)) << name;
        EXPECT_NE(why.find(name), std::string::npos) << why;
        EXPECT_EQ(samples, std::vector<float>{1.0f}) << "left as it was";
    }
}

// The device pulls from the mixer on SDL's audio thread (the dummy driver plays to nowhere, at
// the pace of real time); closed, the process has no output again.
TEST(AudioOutput, TheDeviceMixesFromItsOwnThread) {
    ASSERT_EQ(engine::audio::Audio::Output(), nullptr) << "nothing opens audio unless asked";
    ASSERT_TRUE(engine::audio::Audio::Open({.driver = "dummy", .bufferFrames = 512}));
    engine::audio::Mixer* mixer = engine::audio::Audio::Output();
    ASSERT_NE(mixer, nullptr);
    engine::audio::SoundId id = mixer->AddSound(std::vector<float>(480, 0.5f));
    EXPECT_TRUE(mixer->Play(id));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer->Taken() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(mixer->Taken(), 1u);
    EXPECT_GT(mixer->FramesMixed(), 0u);
    engine::audio::Audio::Close();
    EXPECT_EQ(engine::audio::Audio::Output(), nullptr);
}

TEST(AudioOutput, WithoutADeviceTheGameGoesOnSilentWithOneWarning) {
    testsupport::LogCapture log;
    std::uint64_t version = engine::audio::Audio::OutputVersion();
    EXPECT_FALSE(engine::audio::Audio::Open({.driver = "no-such-driver", .bufferFrames = 512}));
    EXPECT_FALSE(engine::audio::Audio::Open({.driver = "no-such-driver", .bufferFrames = 512})) << "tried once";
    EXPECT_EQ(engine::audio::Audio::Output(), nullptr);
    EXPECT_EQ(log.Messages(spdlog::level::warn).size(), 1u);
    EXPECT_TRUE(log.Contains("no sound", spdlog::level::warn));
    EXPECT_EQ(engine::audio::Audio::OutputVersion(), version) << "no output came or went";
    engine::audio::Audio::Close();
}

}  // namespace
