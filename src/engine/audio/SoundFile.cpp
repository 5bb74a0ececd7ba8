/*
 * Decodes WAV and OGG Vorbis files into the mixer's samples and writes samples out as a WAV.
 * ReadSoundFile loads the whole file into memory and picks a decoder by extension; both decoders
 * pass their raw PCM to Convert, where format, channels and rate change together. Convert assigns
 * the caller's vector as its last step, so an earlier failure leaves it as it was. The helpers
 * give a bare reason, and ReadSoundFile puts the path in front.
 */
#include "engine/audio/SoundFile.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/audio/Mixer.h"
#include "engine/storage/FileReading.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine::audio {

namespace {

// A sound effect is seconds long; this leaves room for a minute of CD-quality stereo music.
constexpr std::size_t MAX_SOUND_FILE_BYTES = 16 * 1024 * 1024;

// Converts `bytes` of `format` with `channels` at `rate` to mono float at SAMPLE_RATE.
bool Convert(const std::uint8_t* bytes, std::size_t length, SDL_AudioFormat format, int channels, int rate,
             std::vector<float>& samples, std::string& why) {
    if (channels < 1 || rate <= 0) {
        why = "no channels or no rate";
        return false;
    }
    if (!bytes || length == 0) {
        why = "holds no sound";
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, 1, SAMPLE_RATE) < 0) {
        why = std::string("cannot be converted: ") + SDL_GetError();
        return false;
    }
    // SDL converts in place and counts bytes in an int, so the buffer of len_mult times the input
    // must fit one: with len_mult 4, at most 536870911 bytes pass.
    if (length > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) {
        why = "too long";
        return false;
    }
    std::vector<std::uint8_t> buffer(length * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), bytes, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        why = std::string("cannot be converted: ") + SDL_GetError();
        return false;
    }
    // SDL_ConvertAudio is what sets len_cvt; when it was not needed, the input length still holds.
    const int converted = cvt.needed ? cvt.len_cvt : cvt.len;
    // The division drops an incomplete last sample.
    std::vector<float> out(static_cast<std::size_t>(converted) / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    for (float& v : out)
        if (!std::isfinite(v)) v = 0;
    if (out.empty()) {
        why = "holds no sound";
        return false;
    }
    samples = std::move(out);
    return true;
}

bool ReadWav(const std::string& bytes, std::vector<float>& samples, std::string& why) {
    // SDL reads from the string without copying it, so bytes must outlive rw; the 1 passed below
    // makes SDL close rw, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        why = std::string("not a WAV SDL can read: ") + SDL_GetError();
        return false;
    }
    bool ok = Convert(data, length, spec.format, spec.channels, spec.freq, samples, why);
    // Convert has made its own copy by now, so SDL's buffer goes back whether or not it succeeded.
    SDL_FreeWAV(data);
    return ok;
}

bool ReadOgg(const std::string& bytes, std::vector<float>& samples, std::string& why) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &channels, &rate, &data);
    // A stream of no frames can still come with a buffer, hence the free here; free accepts null.
    if (frames <= 0 || !data) {
        std::free(data);
        why = "not an OGG Vorbis file that can be read";
        return false;
    }
    // Frames are counted per channel: 48000 stereo frames are 48000 * 2 * 2 = 192000 bytes.
    std::size_t length = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * sizeof(short);
    bool ok = Convert(reinterpret_cast<const std::uint8_t*>(data), length, AUDIO_S16SYS, channels, rate, samples, why);
    std::free(data);
    return ok;
}

}  // namespace

bool ReadSoundFile(const std::filesystem::path& file, std::vector<float>& samples, std::string& why) {
    std::string bytes;
    switch (ReadRegularFile(file, MAX_SOUND_FILE_BYTES, bytes, why)) {
        case FileReadResult::Ok: break;
        case FileReadResult::Missing: why = file.string() + ": no such file"; return false;
        case FileReadResult::Refused: why = file.string() + ": " + why; return false;
    }
    std::string extension = file.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool ok = false;
    if (extension == ".wav")
        ok = ReadWav(bytes, samples, why);
    else if (extension == ".ogg")
        ok = ReadOgg(bytes, samples, why);
    else
        why = "neither .wav nor .ogg";
    if (!ok) why = file.string() + ": " + why;
    return ok;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, std::string& why) {
    // Shifting puts the low byte first on any machine, as WAV requires.
    auto put16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    auto put32 = [&](std::string& s, std::uint32_t v) {
        put16(s, static_cast<std::uint16_t>(v & 0xffff));
        put16(s, static_cast<std::uint16_t>(v >> 16));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // After this field come 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data chunk's header,
    // so 48000 samples give 96000 + 36 = 96036.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, 1);  // mono
    put32(out, SAMPLE_RATE);
    put32(out, SAMPLE_RATE * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float v : samples) {
        float c = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends inside 16 bits: 1 becomes 32767 and -1 becomes -32767,
        // while 0.5 rounds from 16383.5 to 16384.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) {
        why = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine::audio
