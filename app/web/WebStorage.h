#pragma once
// The saved files in the browser: the save folder is a file system of emscripten kept in the
// browser's IndexedDB. The game writes its files there exactly as on the desktop (staged, then
// renamed over the old ones, with backups: engine/storage/AtomicFile), in memory; copying the
// folder to IndexedDB is one database transaction, so the stored copy changes all at once or
// not at all, and it is taken only between frames, never in the middle of a save. It is taken
// soon after every save and at once when the page is hidden or closed.
#include <atomic>

#include "engine/storage/FileWriter.h"

namespace web {

inline constexpr const char* SAVE_FOLDER = "/save";

// Writes at once, as DirectWriter does, and remembers that something changed since it was last
// asked, so the page knows when to copy the folder to the browser's storage.
class SavedFilesWriter final : public engine::FileWriter {
public:
    void Commit(engine::SaveSet set) override {
        if (set.Empty()) return;
        CommitAndRecord(std::move(set));
        _changed = true;
    }
    void Flush() override {}
    // True once after each change.
    bool TakeChanged() { return _changed.exchange(false); }

private:
    std::atomic<bool> _changed{false};
};

// Mounts the save folder and reads the stored copy into it; calls RinkRelayStorageReady when done.
void MountSavedFiles();
// Copies the save folder to the browser's storage; asked while a copy is under way, another
// follows it (the first may have missed the latest save). Prints "rinkrelay-saved" when done.
void PersistSavedFiles();

}  // namespace web
