#pragma once
// OpenedFiles: every path the process opens while one lives, whoever opens it — our code, the
// standard library's streams, FreeType, stb. A test linking this file takes the C library's
// open and fopen calls in its program (the program's own definitions come first in the dynamic
// linker's order) and hands each on to the real one; nothing changes for the code under test.
// Tests use it to show that a run reads and writes only where it should.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class OpenedFiles {
public:
    OpenedFiles();
    ~OpenedFiles();
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // The paths opened so far, as given (relative ones made absolute against the working folder).
    std::vector<std::filesystem::path> Paths() const;
    // The paths that are not inside any of `folders` (compared after resolving "." and "..").
    std::vector<std::filesystem::path> Outside(const std::vector<std::filesystem::path>& folders) const;
};

}  // namespace testsupport
