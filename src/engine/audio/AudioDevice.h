#pragma once
// AudioDevice and Audio: the platform's audio output (SDL2), fed by a Mixer, and the one output
// of the process that game code plays through.
//
// Audio is closed unless the program opens it: headless runs, screenshots and tests never open
// a device and never make a sound; Audio::Output() is then null and whatever plays a sound does
// nothing. The windowed game opens it once at start-up; without a usable device it says why in
// one warning and plays on in silence. A test may route the output to a mixer of its own with
// SetOutput (no device), or open SDL's "dummy" or "disk" driver on purpose.
//
// The device asks for interleaved stereo float at SAMPLE_RATE and lets SDL convert to whatever
// the hardware takes; SDL's audio thread calls Mixer::Mix, which never waits for the main thread.
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace engine::audio {

struct AudioDeviceSettings {
    std::string driver;        // empty: SDL's choice (or the SDL_AUDIODRIVER setting)
    int bufferFrames = 1024;   // frames per callback: about 21 ms at 48 kHz
};

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device and starts pulling from `mixer`, which must outlive it; false with the reason.
    bool Open(Mixer& mixer, const AudioDeviceSettings& settings, std::string& why);
    // Stops the callback (it has returned when this does) and closes the device.
    void Close();
    bool IsOpen() const { return _device != 0; }
    const std::string& Driver() const { return _driver; }

private:
    std::uint32_t _device = 0;
    std::string _driver;
};

class Audio {
public:
    // Opens the process's output once: a mixer and a device. False (with one warning) when no
    // device can be opened; the game then stays silent. A second call returns the first result.
    static bool Open(const AudioDeviceSettings& settings = {});
    // Closes the device and lets the mixer go (the end of the program, tests).
    static void Close();
    // The mixer that sounds are played through, or null when there is no output.
    static Mixer* Output();
    // Routes the output to `mixer` without a device (tests), or back to none with null. The
    // caller keeps `mixer` alive while it is set.
    static void SetOutput(Mixer* mixer);
    // Counts changes of the output (opened, closed, routed), so that what keeps sounds in a
    // mixer can tell a new one from the one it filled.
    static std::uint64_t OutputVersion();
};

}  // namespace engine::audio
