#pragma once
// ReadJsonFile: reads one content file (a scene, a template, a resource, a tree, the physics
// settings) as JSON. Content is ours, but a content folder can be given on the command line, so
// it is read the careful way saved files are (engine::ReadRegularFile: a regular file only,
// never a blocking open, up to a limit far above any content file).
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::data {

inline constexpr std::size_t MAX_CONTENT_FILE_BYTES = 64 * 1024 * 1024;

// True with the document in `doc`; otherwise false and `why` says what went wrong, in words
// that follow the file's name ("cannot be read: a FIFO, not a regular file", "is not valid JSON").
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& doc, std::string& why);

}  // namespace engine::data
