#include "engine/storage/BackgroundWriter.h"

#include <exception>
#include <utility>

#include <spdlog/spdlog.h>

namespace engine {

BackgroundWriter::BackgroundWriter() : _thread([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    // The thread drains the queue before it stops, so nothing asked for is dropped.
    _thread.join();
}

void BackgroundWriter::Commit(SaveSet set) {
    if (set.Empty()) return;
    {
        std::lock_guard lock(_mutex);
        // Only the set queued last may take the new one in: joining one further ahead would
        // move these changes before the sets queued between.
        if (_queue.empty() || !_queue.back().Absorb(set)) _queue.push_back(std::move(set));
    }
    _wake.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void BackgroundWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) break;  // Stopping, and everything is written.
        SaveSet set = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        try {
            CommitAndRecord(std::move(set));
        } catch (const std::exception& e) {
            // A failed save must not take the writer down with it: later saves still count.
            spdlog::error("Saving failed: {}", e.what());
        }
        lock.lock();
        _busy = false;
        if (_queue.empty()) _idle.notify_all();
    }
    _idle.notify_all();
}

}  // namespace engine
