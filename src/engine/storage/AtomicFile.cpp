#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "engine/storage/FileReading.h"

namespace engine {

namespace {

std::mutex g_hookMutex;
AtomicFile::BeforeRenameHook g_beforeRename;

std::string ErrnoText(int error) { return std::strerror(error); }

enum class FileRead { Ok, Missing, Error };

// A saved file is read only when it is a regular file of sane size (see FileReading): a FIFO or
// a device put in its place counts as damage, and is moved aside like any other.
FileRead ReadWhole(const std::filesystem::path& path, std::string& text, std::string& why) {
    switch (ReadRegularFile(path, MAX_SAVED_FILE_BYTES, text, why)) {
        case FileReadResult::Ok: return FileRead::Ok;
        case FileReadResult::Missing: return FileRead::Missing;
        case FileReadResult::Refused: break;
    }
    return FileRead::Error;
}

bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `content` to a new file at `path` and flushes it to the device. On failure the
// partial file is deleted and errno describes the failure.
bool WriteDurably(const std::filesystem::path& path, std::string_view content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        errno = error;
    }
    return ok;
}

// A rename is only durable once the folder that holds the names is flushed too. Some file
// systems refuse to sync a folder; the rename is still atomic there, so that is not an error.
void SyncFolderNow(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool UnlinkIfPresent(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : _path(std::move(path)) {}

std::filesystem::path AtomicFile::WithSuffix(const char* suffix) const {
    std::filesystem::path p = _path;
    p += suffix;
    return p;
}

void AtomicFile::SetBeforeRenameHookForTests(BeforeRenameHook hook) {
    std::lock_guard lock(g_hookMutex);
    g_beforeRename = std::move(hook);
}

bool AtomicFile::MakeBackup() const {
    const std::filesystem::path backup = BackupPath();
    const std::filesystem::path staged = WithSuffix(".bak.new");
    UnlinkIfPresent(staged);
    // Only a saved file is worth a backup: whatever else sits at the path (a FIFO, a device)
    // is replaced, and the backup of the last good version stays.
    struct stat info {};
    if (::lstat(_path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return true;
    // A second name for the current file costs no copy and no flush of data.
    if (::link(_path.c_str(), staged.c_str()) != 0) {
        if (errno == ENOENT) return true;  // Nothing to back up yet.
        // File systems without hard links (FAT, the browser's files in memory): copy instead;
        // they may say so before they look for the file, so a missing one is found here.
        std::string text, why;
        FileRead read = ReadWhole(_path, text, why);
        if (read == FileRead::Missing) return true;
        if (read != FileRead::Ok) return false;
        if (!WriteDurably(staged, text)) return false;
    }
    if (::rename(staged.c_str(), backup.c_str()) != 0) {
        int error = errno;
        ::unlink(staged.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool AtomicFile::Stage(std::string_view content, std::string& why) const {
    const std::filesystem::path folder = _path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            why = "cannot create the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    const std::filesystem::path temp = TempPath();
    if (!WriteDurably(temp, content)) {
        why = "cannot write " + temp.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool AtomicFile::Publish(std::string& why) const { return PublishStaged(why) == Published::Done; }

AtomicFile::Published AtomicFile::PublishStaged(std::string& why) const {
    BeforeRenameHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_beforeRename;
    }
    if (hook && !hook(_path)) {
        why = "stopped before the rename of " + _path.string();
        return Published::Stopped;
    }
    if (!MakeBackup()) {
        // The backup is a second line of defence; the write itself is still safe without it.
        spdlog::warn("Cannot keep a backup of {}: {}", _path.string(), ErrnoText(errno));
    }
    const std::filesystem::path temp = TempPath();
    if (::rename(temp.c_str(), _path.c_str()) != 0) {
        // The staged file stays: in a set whose journal is written, the next start still
        // publishes it, so the set ends whole.
        why = "cannot replace " + _path.string() + ": " + ErrnoText(errno);
        return Published::Failed;
    }
    return Published::Done;
}

bool AtomicFile::Delete(std::string& why) const {
    // The backup goes first: a file without its backup is a plain saved file, while a backup
    // without its file would be read back as if the file had been damaged.
    int error = 0;
    for (const std::filesystem::path& p : {BackupPath(), _path, TempPath()})
        if (!UnlinkIfPresent(p) && error == 0) error = errno;
    if (error != 0) why = "cannot delete " + _path.string() + ": " + ErrnoText(error);
    return error == 0;
}

void AtomicFile::SyncFolder(const std::filesystem::path& folder) { SyncFolderNow(folder); }

bool AtomicFile::Write(std::string_view content) const {
    std::string why;
    if (!Stage(content, why)) {
        spdlog::warn("Cannot save {}: {}", _path.string(), why);
        return false;
    }

    switch (PublishStaged(why)) {
        case Published::Done: break;
        case Published::Stopped: return false;  // As a crash would: the staged file stays.
        case Published::Failed:
            ::unlink(TempPath().c_str());
            spdlog::warn("Cannot save {}: {}", _path.string(), why);
            return false;
    }
    SyncFolder(_path.parent_path());
    return true;
}

bool AtomicFile::Remove() const {
    std::string why;
    bool ok = Delete(why);
    if (!ok) spdlog::warn("{}", why);
    SyncFolder(_path.parent_path());
    return ok;
}

AtomicFile::ReadStatus AtomicFile::Read(const Parser& parse) const {
    std::string text, why;
    bool damaged = false;
    switch (ReadWhole(_path, text, why)) {
        case FileRead::Ok:
            if (parse(text, why)) return ReadStatus::Ok;
            damaged = true;
            break;
        case FileRead::Error: damaged = true; break;
        case FileRead::Missing: break;
    }

    if (damaged) {
        const std::filesystem::path aside = CorruptPath();
        if (::rename(_path.c_str(), aside.c_str()) == 0) {
            spdlog::warn("Saved file {} cannot be read ({}); kept it as {}", _path.string(), why,
                         aside.string());
        } else {
            spdlog::warn("Saved file {} cannot be read ({}) nor moved aside: {}", _path.string(), why,
                         ErrnoText(errno));
        }
    }

    const std::filesystem::path backup = BackupPath();
    std::string backupText, backupWhy;
    switch (ReadWhole(backup, backupText, backupWhy)) {
        case FileRead::Ok:
            if (parse(backupText, backupWhy)) {
                spdlog::warn("Saved file {} restored from its backup {}", _path.string(), backup.string());
                return ReadStatus::FromBackup;
            }
            spdlog::warn("Backup {} cannot be read ({})", backup.string(), backupWhy);
            break;
        case FileRead::Error:
            spdlog::warn("Backup {} cannot be read ({})", backup.string(), backupWhy);
            break;
        case FileRead::Missing: break;
    }
    if (damaged) spdlog::warn("Saved file {}: no usable backup, starting from the defaults", _path.string());
    return damaged ? ReadStatus::Damaged : ReadStatus::Missing;
}

const char* ToString(AtomicFile::ReadStatus status) {
    switch (status) {
        case AtomicFile::ReadStatus::Missing: return "Missing";
        case AtomicFile::ReadStatus::Ok: return "Ok";
        case AtomicFile::ReadStatus::FromBackup: return "FromBackup";
        case AtomicFile::ReadStatus::Damaged: return "Damaged";
    }
    return "?";
}

}  // namespace engine
