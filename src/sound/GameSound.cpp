/*
 * Puts the effects into the audio output and decides which requests to play them get through. Play
 * checks the switch, lets Prepare fill the output if needed, applies the effect's minimum
 * interval, then hands the mixer the id stored in the bank. The bank lasts as long as the process,
 * while the switch, last starts and counts sit in a session object that Reset replaces.
 */
#include "sound/GameSound.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

#include "economy/StatisticsManager.h"
#include "engine/SessionState.h"
#include "engine/Time.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/data/Assets.h"

namespace game {

namespace {

// What was put into the output: it belongs to the output, not to a session, so a second session
// in the same process (the level checker, tests) finds it there.
struct Bank {
    std::uint64_t outputVersion = 0;
    bool filled = false;
    std::array<engine::audio::SoundId, SOUND_EFFECT_COUNT> ids{};
};

struct Session {
    // Empty until IsSoundActive first reads the saved setting; from then on the session's own
    // value counts.
    std::optional<bool> active;
    std::array<double, SOUND_EFFECT_COUNT> lastStart{};
    std::array<int, SOUND_EFFECT_COUNT> played{};
    // Far in the past, so the first request passes even at time 0, when zeros would hold it back.
    Session() { lastStart.fill(-1e9); }
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

Session& S() {
    static Session session;
    return session;
}

const engine::SessionState::Member soundStatics("GameSound", engine::SessionState::Stage::Game,
                                                [] { GameSound::Reset(); });

std::size_t IndexOf(SoundEffect effect) { return static_cast<std::size_t>(effect); }

// A designer's recording of the effect, when content has one that can be read.
std::optional<std::vector<float>> Recording(const SoundEffectInfo& info) {
    const std::filesystem::path folder = engine::Assets::Get().ContentRoot() / "resources" / "Sounds";
    // A .wav wins over an .ogg, and one that can't be read still leaves the .ogg to be tried.
    for (const char* extension : {".wav", ".ogg"}) {
        std::filesystem::path file = folder / (std::string(info.name) + extension);
        // With an error code, a failed lookup counts as no file instead of throwing.
        std::error_code error;
        if (!std::filesystem::exists(file, error)) continue;
        std::vector<float> samples;
        std::string why;
        if (engine::audio::ReadSoundFile(file, samples, why)) return samples;
        spdlog::warn("{}; the {} sound is made by the game instead", why, info.name);
    }
    return std::nullopt;
}

}  // namespace

void GameSound::Prepare() {
    engine::audio::Mixer* output = engine::audio::Audio::Output();
    if (!output) return;
    Bank& bank = TheBank();
    const std::uint64_t version = engine::audio::Audio::OutputVersion();
    // Ids are only good for the output that gave them, so a new version means adding every effect
    // again.
    if (!bank.filled || bank.outputVersion != version) {
        for (const SoundEffectInfo& info : SOUND_EFFECTS) {
            std::optional<std::vector<float>> samples = Recording(info);
            bank.ids[IndexOf(info.effect)] = output->AddSound(samples ? std::move(*samples) : SynthesiseEffect(info.effect));
        }
        // Marked only after the loop: if adding a sound throws, the next Prepare fills again.
        bank.outputVersion = version;
        bank.filled = true;
    }
    output->SetEnabled(IsSoundActive());
}

void GameSound::Play(SoundEffect effect, float gain, float pitch, float delaySeconds, float pan) {
    engine::audio::Mixer* output = engine::audio::Audio::Output();
    if (!output || !IsSoundActive()) return;
    Prepare();
    Session& s = S();
    const std::size_t i = IndexOf(effect);
    const SoundEffectInfo& info = InfoOf(effect);
    const double now = engine::Time::NowPrecise();
    // A dropped request leaves the last start alone, so a steady stream is thinned, not silenced:
    // board hits at 0, 0.05 and 0.10 s against an interval of 0.08 play the first and third. Time
    // counts from the request, not from a delayed start.
    if (now - s.lastStart[i] < info.minInterval) return;
    s.lastStart[i] = now;
    s.played[i] += 1;
    engine::audio::PlayParams params;
    params.gain = info.gain * gain;
    params.pitch = pitch;
    params.pan = pan;
    if (delaySeconds > 0)
        params.atFrame = output->FramesMixed() + static_cast<std::uint64_t>(delaySeconds * engine::audio::SAMPLE_RATE);
    output->Play(TheBank().ids[i], params);
}

bool GameSound::IsSoundActive() {
    Session& s = S();
    if (!s.active) s.active = StatisticsManager::SoundActive();
    return *s.active;
}

void GameSound::SetSoundActive(bool active) {
    S().active = active;
    if (engine::audio::Mixer* output = engine::audio::Audio::Output()) output->SetEnabled(active);
}

void GameSound::SetSoundActiveByPlayer(bool active) {
    SetSoundActive(active);
    // Compared with the saved value, not the session's, so an unchanged choice writes nothing.
    if (StatisticsManager::SoundActive() != active) {
        StatisticsManager::SetSoundActive(active);
        StatisticsManager::Save();
    }
}

int GameSound::PlayedCount(SoundEffect effect) { return S().played[IndexOf(effect)]; }

void GameSound::Reset() { S() = Session{}; }

}  // namespace game
