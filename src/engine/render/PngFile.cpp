/*
 * Writes and reads RGBA pictures through the stb image libraries, whose function bodies are
 * compiled here by the IMPLEMENTATION macros; defining those in a second source file would
 * duplicate the symbols.
 */
#include "engine/render/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& why) {
    // The sign tests come first because a negative size would turn huge as size_t. A 2 x 2 picture
    // needs 16 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        why = file.string() + ": the picture is empty";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        why = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& why) {
    int channels = 0;
    // The final 4 makes stb expand every picture to RGBA, whatever channel count the file has.
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        why = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return false;
    }
    // Copied so that stb's own buffer can be released; on failure `rgba` is left as it was.
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
