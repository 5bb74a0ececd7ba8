#include "engine/storage/FileReading.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

std::string Bytes(std::size_t n) {
    if (n >= 1024 * 1024 && n % (1024 * 1024) == 0) return std::to_string(n / (1024 * 1024)) + " MB";
    return std::to_string(n) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                               std::string& why) {
    text.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that may never
    // come. O_NOCTTY: a terminal named by mistake does not become ours.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileReadResult::Missing;
        why = std::strerror(errno);
        return FileReadResult::Refused;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        why = std::strerror(errno);
        return FileReadResult::Refused;
    }
    if (!S_ISREG(info.st_mode)) {
        why = std::string(KindOf(info.st_mode)) + ", not a regular file";
        return FileReadResult::Refused;
    }
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes) {
        why = "larger than " + Bytes(maxBytes) + " (" + std::to_string(info.st_size) + " bytes)";
        return FileReadResult::Refused;
    }
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16 * 1024];
    for (;;) {
        // One byte past the limit is enough to tell a file that grew beyond it.
        std::size_t room = maxBytes + 1 - text.size();
        ssize_t n = ::read(file.fd, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > maxBytes) {
                text.clear();
                why = "larger than " + Bytes(maxBytes);
                return FileReadResult::Refused;
            }
        } else if (n == 0) {
            return FileReadResult::Ok;
        } else if (errno != EINTR) {
            why = std::strerror(errno);
            text.clear();
            return FileReadResult::Refused;
        }
    }
}

}  // namespace engine
