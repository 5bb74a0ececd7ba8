#pragma once
// PNG files of RGBA pictures (screenshots, the level checker's pictures), and reading them back
// (tests look at what was drawn).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Rows top to bottom, 4 bytes a pixel. False with the reason in `why` when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& why);
// False with the reason when the file is missing or not a picture.
bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& why);

}  // namespace engine
