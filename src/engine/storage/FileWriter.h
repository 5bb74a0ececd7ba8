#pragma once
// FileWriter: where the saved files of the game go. The game hands over sets of whole-file
// writes and deletions (SaveSet: all or nothing across the files of one save); an
// implementation decides when they reach the disk. DirectWriter does it at once on the calling
// thread; BackgroundWriter hands it to a thread of its own, so that a save does not stall the
// frame (a flushed atomic write costs milliseconds on a phone's flash).
//
// Every implementation keeps the order of the requests for each file, so the last content
// asked for is the one that stays, and a read through the writer sees every earlier write.
//
// A save that cannot reach the disk (a read-only or full folder, no permission) does not stop
// the game. The writer keeps the set and tries it again, joined with the next one, at the next
// save; it warns once when saving starts to fail and says so when it works again, and Status
// tells whether the last save reached the disk.
//
// A writer remembers what each file holds since it wrote it, so a save that hands it the same
// content again costs nothing: only the files that changed are staged, flushed and renamed. The
// set stays whole (the unchanged files already hold their part of it). Reading a file through
// the writer forgets what it knew of it, since a damaged file is moved aside by the read.
#include <deque>
#include <map>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveSet.h"

namespace engine {

struct SaveStatus {
    bool savedToDisk = true;  // The last save reached the disk (true before any save).
    std::string error;        // Why it did not, when it did not.
};

class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Saves the set as one (see SaveSet).
    virtual void Commit(SaveSet set) = 0;
    // Replaces the whole content of `path` (atomically, see AtomicFile).
    void Write(const std::filesystem::path& path, std::string content);
    // Deletes `path` and its backup.
    void Remove(const std::filesystem::path& path);
    // Returns once every write and deletion asked for before the call is on disk (or has
    // failed, see Status).
    virtual void Flush() = 0;

    // Reads `path` as AtomicFile::Read does, after the writes asked for before it.
    AtomicFile::ReadStatus Read(const std::filesystem::path& path, const AtomicFile::Parser& parse);

    // The outcome of the last save carried out; Flush first to include every save asked for.
    SaveStatus Status() const;

protected:
    // Commits `set` after what is left of an earlier save that failed, and records the outcome.
    // Called by one thread at a time (the one that writes).
    void CommitAndRecord(SaveSet set);

private:
    mutable std::mutex _statusMutex;
    SaveStatus _status;
    // The set without the writes of content a file already holds.
    SaveSet WithoutUnchanged(const SaveSet& set) const;
    void Remember(const SaveSet& set);
    void Forget(const std::filesystem::path& path);

    std::deque<SaveSet> _unsaved;  // Failed saves, in order, tried again with the next one.
    mutable std::mutex _writtenMutex;
    std::map<std::filesystem::path, std::string> _written;  // What this writer last put in each file.
};

// Writes on the calling thread: each call returns when the file is on disk.
class DirectWriter final : public FileWriter {
public:
    void Commit(SaveSet set) override { CommitAndRecord(std::move(set)); }
    void Flush() override {}
};

}  // namespace engine
