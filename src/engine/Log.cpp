/*
 * Sets spdlog's global level by name.
 */
#include "engine/Log.h"

#include <string>

namespace engine {

bool SetLogLevel(std::string_view level) {
    auto parsed = spdlog::level::from_str(std::string(level));
    // from_str also answers off for unknown names, so only a literal "off" may pass.
    if (parsed == spdlog::level::off && level != "off") return false;
    spdlog::set_level(parsed);
    return true;
}

}  // namespace engine
