#pragma once
// BackgroundWriter: a FileWriter whose saves happen on a thread of its own.
//
// Sets wait in one queue and are committed in the order they were made. A set made while the
// last one queued is still waiting (not yet started) joins it instead of queueing a second
// one, when the two saved as one end where they would one after the other (SaveSet::Absorb):
// under a burst of saves each file is written once, with its last content, files keep the
// order in which they were first queued, and a set is never split. A write after a deletion
// of the same file never joins it, so a write, a deletion and a write stay three steps.
//
// Flush blocks until the queue is empty and the thread idle; the destructor flushes too, so a
// save made just before the program quits reaches the disk. Call Flush explicitly at quit
// anyway: it makes the moment visible and does not depend on destruction order.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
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

    void Commit(SaveSet set) override;
    void Flush() override;

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;  // The writer thread waits here for work.
    std::condition_variable _idle;  // Flush waits here for an empty queue.
    std::deque<SaveSet> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
