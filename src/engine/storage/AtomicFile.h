#pragma once
// AtomicFile: a saved file that is only ever replaced whole, never edited in place.
//
// Write puts the new content in "<name>.new" beside the file, flushes it to the device,
// hard-links the current file as "<name>.bak" and renames the new file over the old one, then
// flushes the folder. Whenever the program dies or the power goes, the file holds either its
// old or its new content, never a mix. The backup is the version before the latest write (the
// writers skip a write of the content a file already holds, so: before its latest change);
// since every file is read (and a damaged one moved aside) before the game writes it, the
// backup is always a version that read back as a valid record.
//
// Read hands the text to a parser that says whether it is a valid record. When the file exists
// but fails, it is moved aside as "<name>.corrupt" (so the data is kept for a look, and the
// path is free), a warning names it, and the backup is tried instead. A missing file with a
// readable backup also reads the backup: Remove deletes the backup first, so that state only
// comes from a damaged file moved aside before a newer one was written. Only a regular file of
// at most MAX_SAVED_FILE_BYTES is read (see FileReading); a FIFO, a device or a folder in its
// place counts as damage, and is moved aside without ever being opened for a blocking read.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    enum class ReadStatus {
        Missing,     // Neither the file nor a usable backup: start from the defaults.
        Ok,          // The file was read.
        FromBackup,  // The file was damaged or gone; its backup was read.
        Damaged,     // The file was damaged (and moved aside), with no usable backup.
    };

    // Gets the whole text of a file; returns true when it is a valid record, otherwise false
    // with a short reason in `why`. It may be called twice (file, then backup): it must not
    // keep anything from a call that failed.
    using Parser = std::function<bool(const std::string& text, std::string& why)>;

    explicit AtomicFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path BackupPath() const { return WithSuffix(".bak"); }
    std::filesystem::path CorruptPath() const { return WithSuffix(".corrupt"); }
    std::filesystem::path TempPath() const { return WithSuffix(".new"); }

    // Replaces the content; creates missing parent folders. False (with a warning) on failure,
    // in which case the file still holds its previous content.
    bool Write(std::string_view content) const;
    // Deletes the backup, then the file. True when both are gone (or were never there).
    bool Remove() const;
    ReadStatus Read(const Parser& parse) const;

    // The steps of Write, for a set of files saved as one (see SaveSet); they say in `why`
    // what failed. Stage puts the content in "<name>.new" and flushes it; Publish keeps the
    // current file as the backup and renames the staged one over it (the hook below runs
    // first); Delete removes the backup, the file and a staged leftover. None of them flushes
    // the folder.
    bool Stage(std::string_view content, std::string& why) const;
    bool Publish(std::string& why) const;
    bool Delete(std::string& why) const;
    // Makes the renames and deletions in `folder` durable.
    static void SyncFolder(const std::filesystem::path& folder);

    // Test seam: called with the file's path after the new content is on disk and before the
    // rename that would publish it (by Write, and by Publish for the files of a SaveSet).
    // Returning false stops the write there, as a crash would, leaving "<name>.new" behind.
    // Called on whichever thread writes. Pass nullptr to clear. (A crash in the middle of a
    // set is SaveSet's own seam.)
    using BeforeRenameHook = std::function<bool(const std::filesystem::path& file)>;
    static void SetBeforeRenameHookForTests(BeforeRenameHook hook);

private:
    enum class Published { Done, Stopped, Failed };  // Stopped: by the test hook.
    Published PublishStaged(std::string& why) const;
    std::filesystem::path WithSuffix(const char* suffix) const;
    bool MakeBackup() const;

    std::filesystem::path _path;
};

const char* ToString(AtomicFile::ReadStatus status);

}  // namespace engine
