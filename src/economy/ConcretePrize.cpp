/*
 * Gives a prize type's name as text, or "?" for a value outside the enum.
 */
#include "economy/ConcretePrize.h"

namespace game {

const char* ToString(PrizeType type) {
    switch (type) {
        case PrizeType::Coin: return "Coin";
        case PrizeType::Skin: return "Skin";
        case PrizeType::Disk: return "Disk";
    }
    return "?";
}

}  // namespace game
