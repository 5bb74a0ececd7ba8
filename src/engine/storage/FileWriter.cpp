#include "engine/storage/FileWriter.h"

namespace engine {

AtomicFile::ReadStatus FileWriter::Read(const std::filesystem::path& path, const AtomicFile::Parser& parse) {
    Flush();
    return AtomicFile(path).Read(parse);
}

void DirectWriter::Write(const std::filesystem::path& path, std::string content) {
    AtomicFile(path).Write(content);
}

void DirectWriter::Remove(const std::filesystem::path& path) { AtomicFile(path).Remove(); }

}  // namespace engine
