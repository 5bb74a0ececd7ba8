#pragma once
// Logging goes through spdlog's default logger; this sets it up once per program.
// Game code logs with spdlog::info / warn / error directly, worded as the game's messages.
#include <spdlog/spdlog.h>

#include <string_view>

namespace engine {

// Sets the default logger's level from a name ("trace", "debug", "info", "warn", "error", "off").
// Unknown names leave the level unchanged and return false.
bool SetLogLevel(std::string_view level);

}  // namespace engine
