#pragma once
// SaveSet: files of one folder saved as one: after a crash at any moment, either every file of
// the set holds its new content or every one its old. Each file alone is atomic (AtomicFile);
// the set is made so by a journal:
//   1. every new content is staged as "<name>.new" and flushed;
//   2. a journal ("saving.journal") naming the files of the set is written and flushed: from
//      here on the set counts as saved;
//   3. each staged file is renamed over its file (and each deletion done), the folder flushed;
//   4. the journal is deleted.
// Recover, at start, finishes a set whose journal is there (the staged files still waiting are
// renamed, the deletions done) and rolls back one whose journal never got written (its staged
// files are deleted). A set of one file needs no journal: its rename is the commit.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileChange {
    std::filesystem::path path;
    std::optional<std::string> content;  // None: delete the file (and its backup).
};

class SaveSet {
public:
    static constexpr const char* JOURNAL_FILE_NAME = "saving.journal";

    SaveSet() = default;
    // A set of one change.
    static SaveSet OfWrite(std::filesystem::path path, std::string content);
    static SaveSet OfRemove(std::filesystem::path path);

    // A later change of the same file replaces the earlier one.
    void Write(const std::filesystem::path& path, std::string content);
    void Remove(const std::filesystem::path& path);

    bool Empty() const { return _changes.empty(); }
    const std::vector<FileChange>& Changes() const { return _changes; }

    // Takes in a set made after this one, when committing the two as one ends where committing
    // them one after the other would. It would not for a write after a deletion (the write
    // would keep the deleted version as its backup): then nothing changes and the answer is no.
    bool Absorb(SaveSet& later);

    // Saves the set; false with the reason when it did not reach the disk, in which case every
    // file still holds its previous content (short of a crash, which Recover mends).
    bool Commit(std::string& why) const;

    // Finishes or rolls back a set that a crash interrupted in `folder`, and deletes staged
    // files ("*.new") that no journal names. Call before anything in the folder is read.
    static void Recover(const std::filesystem::path& folder);

    // Test seam: called at each point where a crash leaves a different state on disk. Returning
    // false stops the commit there, as a crash would (nothing is cleaned up). Called on the
    // thread that commits. Pass nullptr to clear.
    enum class Step {
        Staged,          // One file's new content is flushed as "<name>.new".
        JournalWritten,  // The journal is on disk: the set is saved.
        Published,       // One file renamed (or deleted).
        Finished,        // The journal is gone.
    };
    using StepHook = std::function<bool(Step step, const std::filesystem::path& file)>;
    static void SetStepHookForTests(StepHook hook);

private:
    std::vector<FileChange> _changes;
};

const char* ToString(SaveSet::Step step);

}  // namespace engine
