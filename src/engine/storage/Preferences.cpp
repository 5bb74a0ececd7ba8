/*
 * Keeps integers in a sorted map, filled from its file on first use and written back whole. One
 * flag says the map already stands for the file, the other that it holds changes not yet put in a
 * save set. Sets go to the shared writer, or stay with a caller who must commit them. Nothing here
 * locks, so calls must not overlap.
 */
#include "engine/storage/Preferences.h"

#include <utility>

#include "engine/storage/JsonFields.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file, std::shared_ptr<FileWriter> writer)
    : _file(std::move(file)), _writer(std::move(writer)) {}

void Preferences::EnsureLoaded() {
    if (_loaded) return;
    // Set whatever the read brings: a missing file counts as an empty store and is not looked for
    // again at each call.
    _loaded = true;
    std::map<std::string, int, std::less<>> loaded;
    AtomicFile::ReadStatus status =
        _writer->Read(_file, [&loaded](const std::string& text, std::string& why) {
            nlohmann::json object;
            if (!JsonFields::ParseObject(text, object, why)) return false;
            // Filled aside, so a text rejected halfway leaves no partial entries in the result.
            std::map<std::string, int, std::less<>> values;
            for (const auto& [key, value] : object.items()) {
                int n = 0;
                if (!JsonFields::AsInt(value, n)) {
                    why = "\"" + key + "\" is not a 32-bit integer";
                    return false;
                }
                values.emplace(key, n);
            }
            loaded = std::move(values);
            return true;
        });
    _values = std::move(loaded);
    // A file read from its backup, or damaged and moved aside, is written again at the next
    // Save, so the damage is not met again at the next start.
    _dirty = status == AtomicFile::ReadStatus::FromBackup || status == AtomicFile::ReadStatus::Damaged;
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), value);
    } else if (it->second == value) {
        // Setting 5 over 5 does not mark the store dirty, so it causes no write by itself.
        return;
    } else {
        it->second = value;
    }
    _dirty = true;
}

bool Preferences::HasKey(std::string_view key) {
    EnsureLoaded();
    return _values.find(key) != _values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void Preferences::DeleteAll() {
    SaveSet set;
    DeleteAll(set);
    _writer->Commit(std::move(set));
}

void Preferences::DeleteAll(SaveSet& set) {
    // Nothing of the old file matters any more, so it is not read first.
    _loaded = true;
    _values.clear();
    // With the flag cleared, a Save right after adds no write that would bring the deleted file
    // back.
    _dirty = false;
    set.Remove(_file);
}

void Preferences::Save() {
    SaveSet set;
    AddTo(set);
    if (!set.Empty()) _writer->Commit(std::move(set));
}

void Preferences::AddTo(SaveSet& set) {
    if (!_dirty) return;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _values) object[key] = value;
    set.Write(_file, JsonFields::Dump(object));
    // Cleared once the write is in the set, not on disk: if the caller drops the set, later saves
    // skip these values until something changes again.
    _dirty = false;
}

}  // namespace engine
