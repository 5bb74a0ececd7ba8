#pragma once
// Preferences: the key-value store of saved integers, kept as one JSON object in a file of the
// data folder ("preferences.json"), keys in alphabetical order.
//
// The file is read on the first call that needs it. Setters change memory only; Save writes
// the file (through the FileWriter, so atomically) when something changed since the last
// write. DeleteAll erases every key and the file itself, with its backup.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/FileWriter.h"

namespace engine {

class Preferences {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "preferences.json";

    Preferences(std::filesystem::path file, std::shared_ptr<FileWriter> writer);

    // The stored value, or `defaultValue` when the key is absent (nothing is stored then).
    int GetInt(std::string_view key, int defaultValue = 0);
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();
    // The same two for a save of several files as one: the change joins `set` instead of
    // going to the writer alone. AddTo adds nothing when nothing changed.
    void DeleteAll(SaveSet& set);
    void AddTo(SaveSet& set);

    const std::filesystem::path& File() const { return _file; }

private:
    void EnsureLoaded();

    std::filesystem::path _file;
    std::shared_ptr<FileWriter> _writer;
    std::map<std::string, int, std::less<>> _values;
    bool _loaded = false;
    bool _dirty = false;
};

}  // namespace engine
