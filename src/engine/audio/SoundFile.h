#pragma once
// SoundFile: a sound a designer drops into content/, read into the mixer's format (mono float at
// SAMPLE_RATE). WAV goes through SDL (SDL_LoadWAV_RW, then SDL_AudioCVT to float and to our
// rate), so any WAV that SDL reads works: 8/16/32-bit integer or float, any rate, mono or
// stereo. OGG Vorbis goes through stb_vorbis (part of stb, which the renderer uses already).
// Stereo and more channels are mixed down to mono: the game's effects are panned by the mixer.
//
// Also writes a WAV (16-bit mono), for looking at and listening to the synthesised effects.
#include <filesystem>
#include <string>
#include <vector>

namespace engine::audio {

// Reads `file` (by its extension: .wav or .ogg); false with the reason, `samples` untouched.
bool ReadSoundFile(const std::filesystem::path& file, std::vector<float>& samples, std::string& why);

// Writes mono `samples` at SAMPLE_RATE as a 16-bit WAV; false with the reason.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, std::string& why);

}  // namespace engine::audio
