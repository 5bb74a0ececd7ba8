/*
 * Ends a child process soon after a watched file is replaced, telling a replacement by the changed
 * inode number, and reaps the child on both ways out.
 */
#include "support/KillAfterSave.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ino_t InodeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

KilledChild KillAfterNextSave(pid_t child, const std::filesystem::path& watched, ino_t before,
                              unsigned pollMicroseconds, unsigned delayMicroseconds) {
    KilledChild result;
    for (int wait = 0; wait < 60000 && InodeOf(watched) == before; ++wait) {
        // WNOHANG returns 0 while the child runs; a match means it has ended and been reaped, so
        // its pid must not be signalled any more.
        if (::waitpid(child, &result.status, WNOHANG) == child) {
            result.endedByItself = true;
            return result;
        }
        ::usleep(pollMicroseconds);
    }
    ::usleep(delayMicroseconds);
    ::kill(child, SIGKILL);
    ::waitpid(child, &result.status, 0);
    return result;
}

}  // namespace testsupport
