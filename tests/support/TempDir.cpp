/*
 * Makes a uniquely named folder on construction and deletes its tree on destruction.
 */
#include "support/TempDir.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rinkrelay-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    _path = tmpl;
}

TempDir::~TempDir() {
    // The error code overload reports failure without throwing from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace testsupport
