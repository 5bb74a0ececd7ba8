#pragma once
// What an unfinished save leaves in a data folder: staged "<name>.new" files and the save
// set's journal. A folder the game has started from (or finished a save in) has none.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

std::vector<std::string> SaveLeftovers(const std::filesystem::path& folder);

}  // namespace testsupport
