#pragma once
// Captures what the default logger writes while it lives, to assert on warnings and errors.
#include <memory>
#include <string>
#include <vector>

#include <spdlog/common.h>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // Every message logged at `level` or above, formatted without time stamps.
    std::vector<std::string> Messages(spdlog::level::level_enum level = spdlog::level::trace) const;
    // True when some message at `level` or above contains `text`.
    bool Contains(const std::string& text, spdlog::level::level_enum level = spdlog::level::trace) const;
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace testsupport
