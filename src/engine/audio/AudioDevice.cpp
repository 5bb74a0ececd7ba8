/*
 * Connects a Mixer to an SDL audio device and holds the process's single output state. Audio::Open
 * makes the mixer and the device together; SDL's thread then pulls samples through the callback
 * while game code reaches the same mixer through Output. The routed pointer is separate from the
 * owned mixer, so a caller's mixer can take its place without a device.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace engine::audio {

namespace {

// The length is in bytes: with stereo floats of 4 bytes, 8192 bytes make 1024 frames.
void Callback(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    const int frames = length / static_cast<int>(sizeof(float) * OUTPUT_CHANNELS);
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

// The mixer is declared before the device so that at exit the device is destroyed, and its
// callback stopped, first.
struct OutputState {
    std::unique_ptr<Mixer> mixer;  // the opened device's
    AudioDevice device;
    Mixer* routed = nullptr;  // what plays: the device's mixer, a test's, or none
    // Empty means not tried yet; false remembers a failure, so later calls neither retry nor warn
    // until Close.
    std::optional<bool> opened;
    std::uint64_t version = 0;
};

OutputState& TheOutput() {
    static OutputState output;
    return output;
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(Mixer& mixer, const AudioDeviceSettings& settings, std::string& why) {
    Close();
    if (!settings.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("cannot start the audio system: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = OUTPUT_CHANNELS;
    want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 64, 8192));
    want.callback = Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the hardware's, so the mixer always makes
    // the same samples.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        why = std::string("cannot open an audio device: ") + SDL_GetError();
        // Balances the start above, since Close does nothing while the device is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    // SDL opens a device paused; the callback starts here.
    SDL_PauseAudioDevice(_device, 0);
    spdlog::info("audio on '{}': {} Hz, {} frames a callback", _driver, have.freq, have.samples);
    return true;
}

void AudioDevice::Close() {
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::Open(const AudioDeviceSettings& settings) {
    OutputState& o = TheOutput();
    if (o.opened) return *o.opened;
    o.mixer = std::make_unique<Mixer>();
    std::string why;
    o.opened = o.device.Open(*o.mixer, settings, why);
    if (!*o.opened) {
        spdlog::warn("no sound: {}", why);
        o.mixer.reset();
        return false;
    }
    o.routed = o.mixer.get();
    ++o.version;
    return true;
}

void Audio::Close() {
    OutputState& o = TheOutput();
    // The device closes before the mixer is freed, as the callback uses it.
    o.device.Close();
    // A different mixer set through SetOutput stays routed.
    if (o.routed == o.mixer.get()) o.routed = nullptr;
    o.mixer.reset();
    o.opened.reset();
    ++o.version;
}

Mixer* Audio::Output() { return TheOutput().routed; }

void Audio::SetOutput(Mixer* mixer) {
    OutputState& o = TheOutput();
    o.routed = mixer;
    ++o.version;
}

std::uint64_t Audio::OutputVersion() { return TheOutput().version; }

}  // namespace engine::audio
