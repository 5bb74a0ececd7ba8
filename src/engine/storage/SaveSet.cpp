#include "engine/storage/SaveSet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileReading.h"

namespace engine {

namespace {

std::mutex g_hookMutex;
SaveSet::StepHook g_stepHook;

bool Continue(SaveSet::Step step, const std::filesystem::path& file) {
    SaveSet::StepHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_stepHook;
    }
    return !hook || hook(step, file);
}

const char* const STAGED_SUFFIX = ".new";

bool IsStaged(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    return name.size() > std::string_view(STAGED_SUFFIX).size() && name.ends_with(STAGED_SUFFIX);
}

// The journal: the names of the set's files in its folder, and whether each is written or
// deleted. It is written whole (staged, then renamed) like any saved file.
std::string JournalText(const std::vector<FileChange>& changes) {
    nlohmann::json files = nlohmann::json::array();
    for (const FileChange& c : changes)
        files.push_back({{"name", c.path.filename().string()}, {"write", c.content.has_value()}});
    return nlohmann::json{{"files", files}}.dump();
}

struct JournalEntry {
    std::string name;
    bool write = false;
};

bool ParseJournal(const std::string& text, std::vector<JournalEntry>& out) {
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object() || !j.contains("files") || !j["files"].is_array()) return false;
    std::vector<JournalEntry> entries;
    for (const auto& f : j["files"]) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("write") ||
            !f["write"].is_boolean())
            return false;
        std::string name = f["name"].get<std::string>();
        // Only plain names of this folder: a damaged journal must not reach anywhere else.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
        entries.push_back({std::move(name), f["write"].get<bool>()});
    }
    out = std::move(entries);
    return true;
}

// Stages the journal and renames it into place; it needs no backup.
bool WriteJournal(const AtomicFile& journal, const std::vector<FileChange>& changes, std::string& why) {
    if (!journal.Stage(JournalText(changes), why)) return false;
    if (std::rename(journal.TempPath().c_str(), journal.Path().c_str()) != 0) {
        why = "cannot write " + journal.Path().string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Undoes step 1 of a commit that cannot go on: the staged files are deleted.
void DropStaged(const std::vector<FileChange>& changes) {
    for (const FileChange& c : changes) {
        std::error_code ec;
        if (c.content) std::filesystem::remove(AtomicFile(c.path).TempPath(), ec);
    }
}

// Makes one change of a set final: a staged file is renamed over its file, a deletion done.
bool Apply(const AtomicFile& file, bool write, std::string& why) {
    if (!write) return file.Delete(why);
    return file.Publish(why);
}

}  // namespace

SaveSet SaveSet::OfWrite(std::filesystem::path path, std::string content) {
    SaveSet set;
    set._changes.push_back(FileChange{std::move(path), std::move(content)});
    return set;
}

SaveSet SaveSet::OfRemove(std::filesystem::path path) {
    SaveSet set;
    set._changes.push_back(FileChange{std::move(path), std::nullopt});
    return set;
}

void SaveSet::Write(const std::filesystem::path& path, std::string content) {
    for (FileChange& c : _changes) {
        if (c.path == path) {
            c.content = std::move(content);
            return;
        }
    }
    _changes.push_back(FileChange{path, std::move(content)});
}

void SaveSet::Remove(const std::filesystem::path& path) {
    for (FileChange& c : _changes) {
        if (c.path == path) {
            c.content.reset();
            return;
        }
    }
    _changes.push_back(FileChange{path, std::nullopt});
}

bool SaveSet::Absorb(SaveSet& later) {
    for (const FileChange& c : later._changes) {
        auto it = std::find_if(_changes.begin(), _changes.end(), [&](const FileChange& e) { return e.path == c.path; });
        if (it != _changes.end() && !it->content && c.content) return false;
        // One folder per set: the journal lives there.
        if (!_changes.empty() && c.path.parent_path() != _changes.front().path.parent_path()) return false;
    }
    for (FileChange& c : later._changes) {
        if (c.content)
            Write(c.path, std::move(*c.content));
        else
            Remove(c.path);
    }
    later._changes.clear();
    return true;
}

bool SaveSet::Commit(std::string& why) const {
    if (_changes.empty()) return true;
    const std::filesystem::path folder = _changes.front().path.parent_path();
    for (const FileChange& c : _changes) {
        if (c.path.parent_path() != folder) {
            why = "the files of one save are not in one folder";
            return false;
        }
    }

    // 1. Stage every new content. A failure here leaves every file as it was.
    for (const FileChange& c : _changes) {
        if (!c.content) continue;
        if (!AtomicFile(c.path).Stage(*c.content, why)) {
            DropStaged(_changes);
            return false;
        }
        if (!Continue(Step::Staged, c.path)) return false;
    }

    // 2. The journal: one change needs none, its rename is atomic by itself.
    const bool journaled = _changes.size() > 1;
    const AtomicFile journal(folder / JOURNAL_FILE_NAME);
    if (journaled) {
        if (!WriteJournal(journal, _changes, why)) {
            DropStaged(_changes);
            return false;
        }
        AtomicFile::SyncFolder(folder);
        if (!Continue(Step::JournalWritten, journal.Path())) return false;
    }

    // 3. Publish. A failure from here on is mended by Recover at the next start, which finds
    // the journal and finishes the set.
    bool ok = true;
    for (const FileChange& c : _changes) {
        std::string failure;
        if (!Apply(AtomicFile(c.path), c.content.has_value(), failure) && ok) {
            ok = false;
            why = failure;
        }
        if (!Continue(Step::Published, c.path)) return false;
    }
    AtomicFile::SyncFolder(folder);
    if (!ok) return false;

    // 4. Done: the journal goes, durably, so that it is never replayed over a later set.
    if (journaled) {
        std::string failure;
        journal.Delete(failure);
        AtomicFile::SyncFolder(folder);
        if (!Continue(Step::Finished, journal.Path())) return false;
    }
    return true;
}

void SaveSet::Recover(const std::filesystem::path& folder) {
    const AtomicFile journal(folder / JOURNAL_FILE_NAME);
    std::string text, why;
    switch (ReadRegularFile(journal.Path(), MAX_SAVED_FILE_BYTES, text, why)) {
        case FileReadResult::Missing: break;
        case FileReadResult::Refused:
            spdlog::warn("Save journal {} cannot be read ({}); the interrupted save is dropped",
                         journal.Path().string(), why);
            break;
        case FileReadResult::Ok: {
            std::vector<JournalEntry> entries;
            if (!ParseJournal(text, entries)) {
                spdlog::warn("Save journal {} is damaged; the interrupted save is dropped", journal.Path().string());
                break;
            }
            // The set was saved when the program stopped: what is still staged is published.
            int finished = 0;
            for (const JournalEntry& e : entries) {
                AtomicFile file(folder / e.name);
                std::error_code ec;
                if (e.write && !std::filesystem::exists(file.TempPath(), ec)) continue;
                std::string failure;
                if (Apply(file, e.write, failure))
                    ++finished;
                else
                    spdlog::warn("Finishing an interrupted save: {}", failure);
            }
            AtomicFile::SyncFolder(folder);
            spdlog::info("An interrupted save in {} was finished ({} of {} files still to do)", folder.string(),
                         finished, entries.size());
            break;
        }
    }
    std::string failure;
    journal.Delete(failure);

    // Staged files that no journal names belong to a save that never counted: roll it back.
    std::error_code ec;
    int dropped = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (!IsStaged(it->path()) || !it->is_regular_file(kindError)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) ++dropped;
    }
    if (dropped > 0) spdlog::info("An unfinished save in {} was rolled back ({} staged files deleted)", folder.string(), dropped);
    AtomicFile::SyncFolder(folder);
}

void SaveSet::SetStepHookForTests(StepHook hook) {
    std::lock_guard lock(g_hookMutex);
    g_stepHook = std::move(hook);
}

const char* ToString(SaveSet::Step step) {
    switch (step) {
        case SaveSet::Step::Staged: return "Staged";
        case SaveSet::Step::JournalWritten: return "JournalWritten";
        case SaveSet::Step::Published: return "Published";
        case SaveSet::Step::Finished: return "Finished";
    }
    return "?";
}

}  // namespace engine
