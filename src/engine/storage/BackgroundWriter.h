#pragma once
// BackgroundWriter: a FileWriter whose writes happen on a thread of its own.
//
// Requests wait in one queue and are carried out in the order they were made. A write to a
// file that already has a write waiting (not yet started) gives that waiting write the newer
// content instead of queueing a second one: under a burst of saves each file is written once,
// with its last content, and files keep the order in which they were first queued. A deletion
// is never merged, so a write, a deletion and a write of the same file stay three steps.
//
// Flush blocks until the queue is empty and the thread idle; the destructor flushes too, so a
// save made just before the program quits reaches the disk. Call Flush explicitly at quit
// anyway: it makes the moment visible and does not depend on destruction order.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/storage/FileWriter.h"

namespace engine {

class BackgroundWriter final : public FileWriter {
public:
    BackgroundWriter();
    ~BackgroundWriter() override;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Write(const std::filesystem::path& path, std::string content) override;
    void Remove(const std::filesystem::path& path) override;
    void Flush() override;

private:
    struct Job {
        std::filesystem::path path;
        std::optional<std::string> content;  // None: delete the file.
    };

    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;  // The writer thread waits here for work.
    std::condition_variable _idle;  // Flush waits here for an empty queue.
    std::deque<Job> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
