/*
 * Loads a content file through ReadRegularFile and hands its text to the JSON parser, turning each
 * failure into a message for the caller.
 */
#include "engine/data/JsonFile.h"

#include "engine/storage/FileReading.h"

namespace engine::data {

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& doc, std::string& why) {
    std::string text;
    switch (ReadRegularFile(path, MAX_CONTENT_FILE_BYTES, text, why)) {
        case FileReadResult::Ok: break;
        case FileReadResult::Missing: why = "cannot be read: there is no such file"; return false;
        case FileReadResult::Refused: why = "cannot be read: " + why; return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value.
    doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "is not valid JSON";
        return false;
    }
    return true;
}

}  // namespace engine::data
