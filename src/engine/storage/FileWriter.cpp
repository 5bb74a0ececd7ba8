#include "engine/storage/FileWriter.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace engine {

void FileWriter::Write(const std::filesystem::path& path, std::string content) {
    Commit(SaveSet::OfWrite(path, std::move(content)));
}

void FileWriter::Remove(const std::filesystem::path& path) { Commit(SaveSet::OfRemove(path)); }

AtomicFile::ReadStatus FileWriter::Read(const std::filesystem::path& path, const AtomicFile::Parser& parse) {
    Flush();
    return AtomicFile(path).Read(parse);
}

SaveStatus FileWriter::Status() const {
    std::lock_guard lock(_statusMutex);
    return _status;
}

void FileWriter::CommitAndRecord(SaveSet set) {
    // Saves that failed go first; the newer one joins the last of them when the two can be one.
    if (_unsaved.empty() || !_unsaved.back().Absorb(set)) _unsaved.push_back(std::move(set));
    std::string why;
    bool ok = true;
    while (!_unsaved.empty()) {
        if (!_unsaved.front().Commit(why)) {
            ok = false;
            break;
        }
        _unsaved.pop_front();
    }

    bool wasSaved;
    {
        std::lock_guard lock(_statusMutex);
        wasSaved = _status.savedToDisk;
        _status.savedToDisk = ok;
        _status.error = ok ? std::string() : why;
    }
    // One warning for a run of failed saves, not one per file and save.
    if (wasSaved && !ok)
        spdlog::warn("Progress cannot be saved: {}. The game plays on and tries again at each save", why);
    else if (!wasSaved && ok)
        spdlog::info("Progress is saved again");
}

}  // namespace engine
