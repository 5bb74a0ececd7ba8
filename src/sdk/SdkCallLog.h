#pragma once
// SdkCallLog: the stand-in SDK's record of what the game asked of it (adverts, analytics, the
// rating pop-up), one JSON object per line, appended to a file in the data folder. Lines carry
// a sequence number instead of a time stamp, so two runs of the same play compare byte for byte.
//
// Each line is {"event": EVENT, <the call's fields>, "seq": N}, N counting from 1 per log.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

namespace sdk {

class SdkCallLog {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Lines go to `dataDir`/analytics.jsonl; the folder is created on the first line if needed.
    explicit SdkCallLog(const std::filesystem::path& dataDir);

    // Appends one line. `fields` must be an object; its keys follow "event" in their order.
    // A line that cannot be written is lost with a warning (the game does not depend on it).
    void Append(std::string_view event,
                const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::mutex _mutex;
    std::uint64_t _sequence = 0;
    bool _warned = false;
};

}  // namespace sdk
