#pragma once
// BossProgress: the saved queue of upcoming boss levels and the position of the current one.
// Kept in "BossProgress.tmp".
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct BossProgress {
    int currentIndex = 0;
    std::vector<int> levelNumList;
};

nlohmann::ordered_json ToJson(const BossProgress& record);
bool FromJson(const nlohmann::json& object, BossProgress& record, std::string& why);

// A negative queue position becomes 0 (the queue's first boss), described in `notes`.
void MendImpossibleValues(BossProgress& record, std::vector<std::string>& notes);

}  // namespace game
