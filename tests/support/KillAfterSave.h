#pragma once
// Kills a child game at a random moment of its play: once the child's first save has renamed a
// new file over `watched` (each save puts a new inode in its place), it is killed `delay`
// microseconds later, unless it ended by itself first. The wait is bounded by a count of polls,
// not a clock, so that a slow build (a sanitizer's, a loaded machine) still gets there.
#include <sys/types.h>

#include <filesystem>

namespace testsupport {

// The file's inode, 0 when there is none.
ino_t InodeOf(const std::filesystem::path& path);

struct KilledChild {
    bool endedByItself = false;
    int status = 0;  // as waitpid gives it
};

// `before` is the inode of `watched` before the child started; polls every `pollMicroseconds`.
KilledChild KillAfterNextSave(pid_t child, const std::filesystem::path& watched, ino_t before,
                              unsigned pollMicroseconds, unsigned delayMicroseconds);

}  // namespace testsupport
