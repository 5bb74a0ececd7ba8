#pragma once
// Whole-file text helpers for tests that look at what was saved.
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// The file's bytes, or "<missing>" when it cannot be opened.
std::string ReadText(const std::filesystem::path& path);
// Replaces the file's bytes (plain write: tests use it to plant damaged files).
void WriteText(const std::filesystem::path& path, std::string_view text);

}  // namespace testsupport
