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

void BackgroundWriter::Write(const std::filesystem::path& path, std::string content) {
    {
        std::lock_guard lock(_mutex);
        // Only the latest request for this path may absorb the new content: merging past a
        // deletion would bring back the file that the deletion removed.
        for (auto it = _queue.rbegin(); it != _queue.rend(); ++it) {
            if (it->path != path) continue;
            if (it->content) {
                it->content = std::move(content);
                return;
            }
            break;
        }
        _queue.push_back(Job{path, std::move(content)});
    }
    _wake.notify_one();
}

void BackgroundWriter::Remove(const std::filesystem::path& path) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(Job{path, std::nullopt});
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
        Job job = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        try {
            AtomicFile file(job.path);
            if (job.content)
                file.Write(*job.content);
            else
                file.Remove();
        } catch (const std::exception& e) {
            // A failed save must not take the writer down with it: later saves still count.
            spdlog::error("Saving {} failed: {}", job.path.string(), e.what());
        }
        lock.lock();
        _busy = false;
        if (_queue.empty()) _idle.notify_all();
    }
    _idle.notify_all();
}

}  // namespace engine
