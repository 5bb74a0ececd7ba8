#pragma once
// PrizeInfo and PrizeInfoTable: the table the key chest draws from. A group has its own weight
// among the groups and holds concrete prizes, each weighted within the group. Prizes are
// shared: a draw hands out the table's own prize records, not copies.
#include <memory>
#include <vector>

#include "economy/ConcretePrize.h"

namespace game {

struct PrizeInfo {
    float randomWeight = 0;
    std::vector<std::shared_ptr<ConcretePrize>> variants;
};

struct PrizeInfoTable {
    std::vector<PrizeInfo> prizeList;
};

}  // namespace game
