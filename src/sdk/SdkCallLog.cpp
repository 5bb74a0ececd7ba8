/*
 * Writes each event as one JSON line at the end of the log file, numbering lines under a mutex so
 * that numbers and file order agree.
 */
#include "sdk/SdkCallLog.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <system_error>

namespace sdk {

SdkCallLog::SdkCallLog(const std::filesystem::path& dataDir) : _path(dataDir / FILE_NAME) {}

void SdkCallLog::Append(std::string_view event, const nlohmann::ordered_json& fields) {
    std::lock_guard lock(_mutex);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(event);
    for (auto& [key, value] : fields.items()) line[key] = value;
    // Set after the fields, so a field named "seq" cannot replace the number. The count also
    // advances when the write fails, leaving a gap.
    line["seq"] = ++_sequence;

    std::error_code ec;
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    // Placement names come from the game, but a stray invalid UTF-8 byte must not throw here.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
    // Only the first failure warns; later ones stay quiet.
    if (!out && !_warned) {
        _warned = true;
        spdlog::warn("cannot write the SDK call log {}", _path.string());
    }
}

}  // namespace sdk
