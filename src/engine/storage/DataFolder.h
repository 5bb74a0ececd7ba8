#pragma once
// DataFolder: where the game keeps what it saves. Chosen once at start-up: the folder given
// with --data-dir, otherwise the platform's per-user data folder ($XDG_DATA_HOME/rinkrelay,
// or ~/.local/share/rinkrelay). Nothing is created here: the folder appears the first time a
// file is written into it (AtomicFile creates missing parent folders).
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    static constexpr const char* APP_FOLDER_NAME = "rinkrelay";

    explicit DataFolder(std::filesystem::path root);

    // The folder given on the command line, or the platform default when `dataDir` is empty.
    static DataFolder FromOption(const std::string& dataDir);
    // $XDG_DATA_HOME/rinkrelay when that variable holds an absolute path (relative values are
    // ignored, as the XDG rules ask), else ~/.local/share/rinkrelay.
    static DataFolder PlatformDefault();

    const std::filesystem::path& Root() const { return _root; }
    // The full path of a file of the game in this folder.
    std::filesystem::path File(std::string_view fileName) const { return _root / fileName; }

private:
    std::filesystem::path _root;
};

}  // namespace engine
