/*
 * Swaps spdlog's default logger for one that writes to an in-memory sink, and puts the old one
 * back on destruction. Log calls reach the sink under its mutex; queries take a snapshot under the
 * same mutex and filter the copy, so other threads may keep logging meanwhile.
 */
#include "support/LogCapture.h"

#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace testsupport {

namespace {
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::pair<spdlog::level::level_enum, std::string>> Snapshot() {
        std::lock_guard lock(mutex_);
        return lines;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        lines.clear();
    }

    std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;

protected:
    // The base sink calls this with its mutex already held, so locking here would deadlock. The
    // payload is a view into the message, hence the copy.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};
}  // namespace

struct LogCapture::Impl {
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    std::shared_ptr<spdlog::logger> previous;
    spdlog::level::level_enum previousLevel;
};

LogCapture::LogCapture() : _impl(std::make_unique<Impl>()) {
    _impl->previous = spdlog::default_logger();
    // Read before the swap, while the previous logger is still the default.
    _impl->previousLevel = spdlog::get_level();
    auto logger = std::make_shared<spdlog::logger>("capture", _impl->sink);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() {
    spdlog::set_default_logger(_impl->previous);
    spdlog::set_level(_impl->previousLevel);
}

std::vector<std::string> LogCapture::Messages(spdlog::level::level_enum level) const {
    std::vector<std::string> out;
    // Levels rise from trace to critical, so asking for warn also gives errors.
    for (auto& [lvl, text] : _impl->sink->Snapshot())
        if (lvl >= level) out.push_back(text);
    return out;
}

bool LogCapture::Contains(const std::string& text, spdlog::level::level_enum level) const {
    for (auto& m : Messages(level))
        if (m.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    _impl->sink->Reset();
}

}  // namespace testsupport
