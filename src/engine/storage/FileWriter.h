#pragma once
// FileWriter: where the saved files of the game go. The game asks for whole-file writes and
// deletions; an implementation decides when they reach the disk. DirectWriter does it at once
// on the calling thread; BackgroundWriter hands it to a thread of its own, so that a save does
// not stall the frame (a flushed atomic write costs milliseconds on a phone's flash).
//
// Every implementation keeps the order of the requests for each file, so the last content
// asked for is the one that stays, and a read through the writer sees every earlier write.
#include <filesystem>
#include <string>

#include "engine/storage/AtomicFile.h"

namespace engine {

class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Replaces the whole content of `path` (atomically, see AtomicFile).
    virtual void Write(const std::filesystem::path& path, std::string content) = 0;
    // Deletes `path` and its backup.
    virtual void Remove(const std::filesystem::path& path) = 0;
    // Returns once every write and deletion asked for before the call is on disk.
    virtual void Flush() = 0;

    // Reads `path` as AtomicFile::Read does, after the writes asked for before it.
    AtomicFile::ReadStatus Read(const std::filesystem::path& path, const AtomicFile::Parser& parse);
};

// Writes on the calling thread: each call returns when the file is on disk.
class DirectWriter final : public FileWriter {
public:
    void Write(const std::filesystem::path& path, std::string content) override;
    void Remove(const std::filesystem::path& path) override;
    void Flush() override {}
};

}  // namespace engine
