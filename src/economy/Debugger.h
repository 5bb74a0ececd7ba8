#pragma once
// Debugger: the operations behind the debug buttons (bound in scene data, left out of release
// layouts): three keys, a thousand coins, or a clean slate.
#include "engine/Component.h"

namespace game {

class Debugger : public engine::Component {
public:
    void Add3Keys();   // capped at the key limit like any key gain
    void AddCoins();   // 1000 coins
    void Clear();      // erases all saved state
};

}  // namespace game
