// The game's synthesised effects and the sound gate: every effect sounds, is short and stays
// inside full scale through the mixer; a goal's sounds mix to the same bytes every time; the
// gate honours the switch, each effect's minimum interval, and costs nothing without an output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <vector>

#include "economy/StatisticsManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/Synth.h"
#include "engine/data/Assets.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DataFolder.h"
#include "sound/GameSound.h"
#include "sound/SoundLibrary.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::audio::Mixer;
using engine::audio::SAMPLE_RATE;
using game::GameSound;
using game::SoundEffect;

// How long each effect may last: a hit is over before the next one, a sting before the screen
// has settled.
struct Bound {
    SoundEffect effect;
    float maxSeconds;
};
constexpr Bound BOUNDS[] = {
    {SoundEffect::Throw, 0.5f},       {SoundEffect::Catch, 0.25f},    {SoundEffect::BoardHit, 0.5f},
    {SoundEffect::ObstacleHit, 0.4f}, {SoundEffect::GoalHorn, 2.5f},  {SoundEffect::Coin, 0.6f},
    {SoundEffect::Key, 0.9f},         {SoundEffect::BossHit, 0.7f},   {SoundEffect::Cheer, 3.0f},
    {SoundEffect::Click, 0.1f},       {SoundEffect::LevelComplete, 2.0f}, {SoundEffect::LevelFailed, 2.5f},
};

float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

std::vector<float> Mix(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int done = 0; done < frames; done += 1024) mixer.Mix(out.data() + 2 * done, std::min(1024, frames - done));
    return out;
}

// With RR_SOUNDS set to a folder, every effect is also written there as NAME.wav, to listen to.
TEST(SoundLibrary, EveryEffectSoundsIsShortAndStaysInsideFullScale) {
    const char* keep = std::getenv("RR_SOUNDS");
    ASSERT_EQ(std::size(BOUNDS), game::SOUND_EFFECT_COUNT) << "every effect has a bound";
    for (const Bound& b : BOUNDS) {
        const game::SoundEffectInfo& info = game::InfoOf(b.effect);
        SCOPED_TRACE(std::string(info.name));
        std::vector<float> s = game::SynthesiseEffect(b.effect);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(static_cast<float>(s.size()) / SAMPLE_RATE, b.maxSeconds);
        EXPECT_GE(static_cast<float>(s.size()) / SAMPLE_RATE, 0.02f);
        EXPECT_LE(engine::audio::Peak(s), 1.0f);
        EXPECT_GE(engine::audio::Peak(s), 0.5f) << "made at a full level";
        EXPECT_GT(Rms(s), 0.03f) << "more than a blip";
        EXPECT_LT(std::fabs(s.back()), 0.01f) << "it ends without a step";
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
        if (keep) {
            std::string why;
            EXPECT_TRUE(engine::audio::WriteWav(std::filesystem::path(keep) / (std::string(info.name) + ".wav"), s, why)) << why;
        }

        // Through the mixer at its level in the game, several at once (a rally), it never clips.
        Mixer mixer;
        auto id = mixer.AddSound(s);
        for (int k = 0; k < 4; ++k)
            mixer.Play(id, {.gain = info.gain * 1.5f, .pan = 0, .pitch = 1, .atFrame = static_cast<std::uint64_t>(k * 300)});
        std::vector<float> out = Mix(mixer, static_cast<int>(s.size()) + 2000);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.2f);
    }
}

TEST(SoundLibrary, TheSameEffectIsTheSameSamplesEveryTime) {
    for (const game::SoundEffectInfo& info : game::SOUND_EFFECTS)
        EXPECT_EQ(game::SynthesiseEffect(info.effect), game::SynthesiseEffect(info.effect)) << info.name;
}

// A goal as the game sounds it: the last throw, a board on the way, the catch, the horn and the
// crowd a moment later, the level-complete sting. Started at given sample times, the mix is the
// same bytes twice, and stays inside full scale where the horn and the cheer overlap.
TEST(SoundLibrary, AGoalMixesToTheSameBytesEveryTime) {
    struct Start {
        SoundEffect effect;
        float seconds;
        float gain;
    };
    const Start goal[] = {{SoundEffect::Throw, 0.0f, 1.0f},       {SoundEffect::BoardHit, 0.21f, 0.8f},
                          {SoundEffect::Catch, 0.5f, 1.0f},       {SoundEffect::Throw, 0.9f, 1.0f},
                          {SoundEffect::GoalHorn, 1.3f, 1.0f},    {SoundEffect::Cheer, 1.55f, 1.0f},
                          {SoundEffect::Click, 2.4f, 1.0f},       {SoundEffect::LevelComplete, 2.9f, 1.0f}};
    auto run = [&] {
        Mixer mixer;
        std::vector<engine::audio::SoundId> ids;
        for (const game::SoundEffectInfo& info : game::SOUND_EFFECTS) ids.push_back(mixer.AddSound(game::SynthesiseEffect(info.effect)));
        for (const Start& s : goal)
            mixer.Play(ids[static_cast<std::size_t>(s.effect)],
                       {.gain = game::InfoOf(s.effect).gain * s.gain, .pan = 0, .pitch = 1,
                        .atFrame = static_cast<std::uint64_t>(s.seconds * SAMPLE_RATE)});
        return Mix(mixer, 5 * SAMPLE_RATE);
    };
    std::vector<float> first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    float peak = 0;
    for (float v : first) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    // The horn is heard where it starts.
    std::vector<float> horn(first.begin() + static_cast<long>(2 * 1.4 * SAMPLE_RATE),
                            first.begin() + static_cast<long>(2 * 1.5 * SAMPLE_RATE));
    EXPECT_GT(Rms(horn), 0.05f);
}

// The gate, with a mixer of the test's own as the output and the saved state in a temporary folder.
class SoundGate : public ::testing::Test {
protected:
    void SetUp() override {
        game::StatisticsManager::Configure(engine::DataFolder::FromOption((temp / "data").string()),
                                           std::make_shared<engine::BackgroundWriter>());
        GameSound::Reset();
    }
    void TearDown() override {
        engine::audio::Audio::SetOutput(nullptr);
        GameSound::Reset();
        game::StatisticsManager::ResetForTests();
    }
    testsupport::TempDir temp;
    Mixer mixer;
};

TEST_F(SoundGate, WithoutAnOutputNothingIsMadeOrCounted) {
    GameSound::Prepare();
    GameSound::Play(SoundEffect::GoalHorn);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::GoalHorn), 0);
    EXPECT_EQ(mixer.SoundCount(), 0);
}

TEST_F(SoundGate, ThePreparedOutputHoldsEveryEffectOnce) {
    engine::audio::Audio::SetOutput(&mixer);
    GameSound::Prepare();
    GameSound::Prepare();
    EXPECT_EQ(mixer.SoundCount(), static_cast<int>(game::SOUND_EFFECT_COUNT));
    Mixer another;
    engine::audio::Audio::SetOutput(&another);
    GameSound::Play(SoundEffect::Coin);
    EXPECT_EQ(another.SoundCount(), static_cast<int>(game::SOUND_EFFECT_COUNT)) << "a new output is filled again";
    std::vector<float> out = Mix(another, 4800);
    EXPECT_GT(Rms(out), 0.01f) << "the coin sounds from the new output";
}

// A burst of requests (a puck rattling along the boards, one contact a physics step) starts one
// sound per minimum interval.
TEST_F(SoundGate, RepeatsCloserThanTheirIntervalAreDropped) {
    engine::audio::Audio::SetOutput(&mixer);
    // Game time stands still here, so every request after the first is too soon.
    for (int i = 0; i < 60; ++i) GameSound::Play(SoundEffect::BoardHit);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::BoardHit), 1);
    GameSound::Play(SoundEffect::ObstacleHit);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::ObstacleHit), 1) << "each effect has its own interval";
    Mix(mixer, 256);
    EXPECT_EQ(mixer.Taken(), 2u);
}

// Off, requests are dropped and the output is silent; the choice is saved as the "sound"
// preference, which a new start reads back (real files in the temporary folder).
TEST_F(SoundGate, TheSwitchSilencesAndIsSavedForTheNextStart) {
    engine::audio::Audio::SetOutput(&mixer);
    EXPECT_TRUE(GameSound::IsSoundActive()) << "on by default";
    GameSound::Prepare();
    EXPECT_EQ(testsupport::ReadText(temp / "data" / "preferences.json").find("sound"), std::string::npos)
        << "reading the switch saves nothing";
    GameSound::SetSoundActiveByPlayer(false);
    EXPECT_FALSE(mixer.Enabled());
    GameSound::Play(SoundEffect::GoalHorn);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::GoalHorn), 0);
    EXPECT_EQ(Rms(Mix(mixer, 4800)), 0.0f);

    game::StatisticsManager::Flush();
    EXPECT_NE(testsupport::ReadText(temp / "data" / "preferences.json").find(R"("sound":0)"), std::string::npos);
    // A restart: the saved state is read again from the files.
    game::StatisticsManager::ResetForTests();
    game::StatisticsManager::Configure(engine::DataFolder::FromOption((temp / "data").string()),
                                       std::make_shared<engine::BackgroundWriter>());
    GameSound::Reset();
    EXPECT_FALSE(GameSound::IsSoundActive());
    Mixer next;
    engine::audio::Audio::SetOutput(&next);
    GameSound::Prepare();
    EXPECT_FALSE(next.Enabled()) << "the new output starts silent";
    GameSound::SetSoundActiveByPlayer(true);
    EXPECT_TRUE(next.Enabled());
    GameSound::Play(SoundEffect::GoalHorn);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::GoalHorn), 1);
}

// A designer's recording in content/resources/Sounds/ replaces the synthesised effect; one that
// cannot be read leaves the game's own, with a warning.
TEST_F(SoundGate, ARecordingInTheContentReplacesTheEffect) {
    engine::audio::Audio::SetOutput(&mixer);
    std::filesystem::path content = temp / "content";
    std::filesystem::create_directories(content / "resources" / "Sounds");
    std::string why;
    ASSERT_TRUE(engine::audio::WriteWav(content / "resources" / "Sounds" / "coin.wav", std::vector<float>(480, 0.25f), why)) << why;
    testsupport::WriteText(content / "resources" / "Sounds" / "key.wav", "not a wave");
    std::filesystem::path before = engine::Assets::Get().ContentRoot();
    engine::Assets::Get().SetContentRoot(content);
    testsupport::LogCapture log;
    GameSound::Prepare();
    EXPECT_TRUE(log.Contains("key.wav", spdlog::level::warn));
    engine::Assets::Get().SetContentRoot(before);
    EXPECT_EQ(mixer.SoundLength(static_cast<int>(SoundEffect::Coin)), 480u);
    EXPECT_EQ(mixer.SoundLength(static_cast<int>(SoundEffect::Key)), game::SynthesiseEffect(SoundEffect::Key).size());
}

}  // namespace
