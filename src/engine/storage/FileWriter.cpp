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
    // A damaged file is moved aside by the read: the next save must put the file back.
    Forget(path);
    return AtomicFile(path).Read(parse);
}

SaveSet FileWriter::WithoutUnchanged(const SaveSet& set) const {
    std::lock_guard lock(_writtenMutex);
    SaveSet out;
    for (const FileChange& c : set.Changes()) {
        if (!c.content) {
            out.Remove(c.path);
            continue;
        }
        auto it = _written.find(c.path);
        if (it == _written.end() || it->second != *c.content) out.Write(c.path, *c.content);
    }
    return out;
}

void FileWriter::Remember(const SaveSet& set) {
    std::lock_guard lock(_writtenMutex);
    for (const FileChange& c : set.Changes()) {
        if (c.content)
            _written[c.path] = *c.content;
        else
            _written.erase(c.path);
    }
}

void FileWriter::Forget(const std::filesystem::path& path) {
    std::lock_guard lock(_writtenMutex);
    _written.erase(path);
}

SaveStatus FileWriter::Status() const {
    std::lock_guard lock(_statusMutex);
    return _status;
}

void FileWriter::CommitAndRecord(SaveSet set) {
    // What the files already hold is left out; not behind a failed save, though, which may
    // still change them first.
    if (_unsaved.empty()) {
        set = WithoutUnchanged(set);
        if (set.Empty()) {
            std::lock_guard lock(_statusMutex);
            _status = {};
            return;
        }
    }
    // Saves that failed go first; the newer one joins the last of them when the two can be one.
    if (_unsaved.empty() || !_unsaved.back().Absorb(set)) _unsaved.push_back(std::move(set));
    std::string why;
    bool ok = true;
    while (!_unsaved.empty()) {
        if (!_unsaved.front().Commit(why)) {
            ok = false;
            // What the files of a failed set hold is not known for sure any more.
            for (const SaveSet& failed : _unsaved)
                for (const FileChange& c : failed.Changes()) Forget(c.path);
            break;
        }
        Remember(_unsaved.front());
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
