#pragma once
// ConcretePrize: one prize a chest of the key chest can hold: coins, a skin or a puck. Each
// kind sets its own prize type; the button template name tells the chest how to show it.
#include <cstdint>
#include <string>

namespace game {

enum class PrizeType : std::int32_t { Coin = 0, Skin = 1, Disk = 2 };

class ConcretePrize {
public:
    virtual ~ConcretePrize() = default;

    PrizeType prizeType;
    std::string prizeName;   // Not set by the game.
    float randomWeight = 0;  // Weight within its group.
    std::string buttonTemplateName;

protected:
    explicit ConcretePrize(PrizeType type) : prizeType(type) {}
    ConcretePrize(const ConcretePrize&) = default;
    ConcretePrize& operator=(const ConcretePrize&) = default;
};

class CoinPrize : public ConcretePrize {
public:
    CoinPrize() : ConcretePrize(PrizeType::Coin) {}
    int value = 0;  // Coins.
};

class SkinPrize : public ConcretePrize {
public:
    SkinPrize() : ConcretePrize(PrizeType::Skin) {}
    std::string skinName;  // A skin of the catalogue.
};

class DiskPrize : public ConcretePrize {
public:
    DiskPrize() : ConcretePrize(PrizeType::Disk) {}
    std::string diskName;
};

const char* ToString(PrizeType type);

}  // namespace game
