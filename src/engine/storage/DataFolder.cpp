/*
 * Works out which folder holds the saved files, from a given value, the environment or the
 * password database, and only builds paths.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset, since the path built on it would be relative.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services and some containers run without HOME; the password database still knows.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

DataFolder::DataFolder(std::filesystem::path root) : _root(std::move(root)) {}

DataFolder DataFolder::FromOption(const std::string& dataDir) {
    if (dataDir.empty()) return PlatformDefault();
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dataDir, ec);
    // Made absolute now, so a later change of working directory does not move the folder; if that
    // fails, the value is kept as given.
    return DataFolder(ec ? std::filesystem::path(dataDir) : absolute);
}

DataFolder DataFolder::PlatformDefault() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return DataFolder(base / APP_FOLDER_NAME);
    }
    return DataFolder(HomeFolder() / ".local" / "share" / APP_FOLDER_NAME);
}

}  // namespace engine
