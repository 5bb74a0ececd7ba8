#pragma once
// ILevelNumberSource: what the level selection needs to know about the catalogue and the stage
// being played: the level numbers of each type in catalogue order, and the type and number of
// the level loaded now. The game reads both from the level manager (LevelManagerNumberSource);
// tests hand in lists of their own, so the selection runs without loading a scene.
#include <vector>

#include "core/GameStates.h"

namespace game {

class ILevelNumberSource {
public:
    virtual ~ILevelNumberSource() = default;
    // The numbers of `type` in catalogue order (empty when the catalogue has none).
    virtual const std::vector<int>& GetNumberList(LevelType type) const = 0;
    // The level loaded now: the starting level (Simple, 0) until the first real one.
    virtual LevelType CurrentLevelType() const = 0;
    virtual int CurrentLevelNumber() const = 0;
};

// The level manager's index and current level; empty lists and (Simple, 0) while there is no
// level manager.
class LevelManagerNumberSource final : public ILevelNumberSource {
public:
    const std::vector<int>& GetNumberList(LevelType type) const override;
    LevelType CurrentLevelType() const override;
    int CurrentLevelNumber() const override;
};

}  // namespace game
