#pragma once
// PrizeGenerator: what lies in the chests of the key chest. A two-level weighted lottery: a
// group is drawn by the groups' weights, then one of its prizes by the prizes' weights.
//
// Init adds one group of coin prizes built from the remote configuration; Analyze sums the
// weights (call it after the table changes); Generate draws once per chest. All draws come from
// the shared engine::Random generator.
#include <memory>
#include <vector>

#include "economy/PrizeInfo.h"
#include "engine/SessionState.h"

namespace game {

// The coin amounts of the key chest: begin, begin + step, ... while not above end. The fields
// are `begin_prize_coin`, `end_prize_coin` and `stepPrizeCoin` of the remote configuration;
// the defaults here are that configuration's own.
struct CoinPrizeRange {
    int begin = 10;
    int end = 50;
    int step = 5;
};

class PrizeGenerator {
public:
    PrizeGenerator() = delete;

    static constexpr const char* COIN_BUTTON_TEMPLATE_NAME = "CoinPrizeButton";
    static constexpr const char* SKIN_BUTTON_TEMPLATE_NAME = "SkinPrizeButton";

    // Appends a group of weight 1 holding one coin prize of weight 1 per amount of `coins`.
    // Each call appends another group; the table is never cleared. A step that is not positive
    // cannot walk from begin to end: the group is appended empty and an error logged.
    static void Init(const CoinPrizeRange& coins);
    // Sums the group weights, and each group's prize weights, in table order.
    static void Analyze();
    // One draw per cell; a cell whose draw finds nothing yields nothing, so the list may be
    // shorter than `cellCount` (empty before Analyze or with an empty table). The same prize
    // record may come out more than once.
    static std::vector<std::shared_ptr<ConcretePrize>> Generate(int cellCount);

    static PrizeInfoTable& PrizeTable() { return _prizeTable; }
    static float Weights() { return _weights; }
    static const std::vector<float>& WeightList() { return _weightList; }

    // Empties the table and the sums.
    static void ResetForTests();

private:
    static inline PrizeInfoTable _prizeTable;
    static inline float _weights = 0;
    static inline std::vector<float> _weightList;
    // The table is built up by Init during a session.
    static inline const engine::SessionState::Member _sessionTable{
        "PrizeGenerator", engine::SessionState::Stage::Game, [] { ResetForTests(); }};
};

}  // namespace game
