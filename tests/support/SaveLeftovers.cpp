/*
 * Picks out staged files and the journal by name, looking at the folder's direct entries without
 * descending; the order is the directory's own.
 */
#include "support/SaveLeftovers.h"

#include "engine/storage/SaveSet.h"

namespace testsupport {

std::vector<std::string> SaveLeftovers(const std::filesystem::path& folder) {
    std::vector<std::string> left;
    // Iterating a missing folder would throw; here it counts as having no leftovers.
    if (!std::filesystem::exists(folder)) return left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".new") || name == engine::SaveSet::JOURNAL_FILE_NAME) left.push_back(name);
    }
    return left;
}

}  // namespace testsupport
