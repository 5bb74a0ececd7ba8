#pragma once
// ReadRegularFile: the one way the game reads a file it did not write in this run (saved
// files, the remote configuration, a taps file). Anything can sit at such a path: a FIFO that
// would block the open for ever, a device that never ends (/dev/zero), a folder, a file of
// gigabytes. Only a regular file is read, and only up to a limit:
//   - the open never blocks (O_NONBLOCK), so a FIFO is recognised and refused, not waited on;
//   - the kind is checked on the opened descriptor (fstat), so the file cannot be swapped
//     between the check and the read;
//   - at most `maxBytes` are read, even from a file that grows while it is read.
// The reason of a refusal is short and plain ("a FIFO, not a regular file"); the caller puts
// the file's name in front of it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Saved files and configuration are a few kilobytes; this leaves room for a hundredfold
// growth and still refuses what cannot be one of them.
inline constexpr std::size_t MAX_SAVED_FILE_BYTES = 4 * 1024 * 1024;

enum class FileReadResult {
    Ok,       // `text` holds the whole file.
    Missing,  // Nothing at the path (or a folder of the path is missing).
    Refused,  // Something is there but cannot be read as one: `why` says what.
};

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                               std::string& why);

}  // namespace engine
