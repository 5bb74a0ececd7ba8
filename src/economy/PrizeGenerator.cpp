#include "economy/PrizeGenerator.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/Random.h"

namespace game {

void PrizeGenerator::Init(const CoinPrizeRange& coins) {
    PrizeInfo group;
    group.randomWeight = 1;
    if (coins.step <= 0) {
        // The walk would never pass the end; an empty group keeps the chest working.
        spdlog::error("stepPrizeCoin must be positive, got {}; the key chest holds no coin prizes",
                      coins.step);
    } else {
        // Counted in 64 bits so that an end near the top of int cannot wrap the walk round.
        for (std::int64_t v = coins.begin; v <= coins.end; v += coins.step) {
            auto prize = std::make_shared<CoinPrize>();
            prize->value = static_cast<int>(v);
            prize->randomWeight = 1;
            prize->buttonTemplateName = COIN_BUTTON_TEMPLATE_NAME;
            group.variants.push_back(std::move(prize));
        }
    }
    _prizeTable.prizeList.push_back(std::move(group));
}

void PrizeGenerator::Analyze() {
    _weights = 0;
    _weightList.clear();
    for (const PrizeInfo& group : _prizeTable.prizeList) {
        _weights += group.randomWeight;
        float sum = 0;
        for (const auto& variant : group.variants) sum += variant->randomWeight;
        _weightList.push_back(sum);
    }
}

std::vector<std::shared_ptr<ConcretePrize>> PrizeGenerator::Generate(int cellCount) {
    std::vector<std::shared_ptr<ConcretePrize>> result;
    // Only groups that Analyze has summed take part: before Analyze nothing can be drawn, and a
    // group appended since the last Analyze has no sum to draw against yet.
    const std::size_t groupCount = std::min(_prizeTable.prizeList.size(), _weightList.size());
    for (int cell = 0; cell < cellCount; ++cell) {
        float r = engine::Random::Range(0.0f, _weights);
        float running = 0;
        std::size_t chosen = groupCount;
        for (std::size_t i = 0; i < groupCount; ++i) {
            running += _prizeTable.prizeList[i].randomWeight;
            if (r <= running) {
                chosen = i;
                break;
            }
        }
        if (chosen == groupCount) continue;

        const PrizeInfo& group = _prizeTable.prizeList[chosen];
        float r2 = engine::Random::Range(0.0f, _weightList[chosen]);
        float variantSum = 0;
        for (const auto& variant : group.variants) {
            variantSum += variant->randomWeight;
            if (variantSum >= r2) {
                result.push_back(variant);
                break;
            }
        }
    }
    return result;
}

void PrizeGenerator::ResetForTests() {
    _prizeTable = PrizeInfoTable{};
    _weights = 0;
    _weightList.clear();
}

}  // namespace game
