#pragma once
// The catalogue's view of the level scenes. SceneInfo is one entry of the catalogue's scene
// list (all simple levels, then all coin levels, then all boss levels); LevelInfo is what the
// level manager keeps for one level number of its index.
#include <string>

#include "core/GameStates.h"

namespace game {

struct SceneInfo {
    std::string sceneName;
    LevelType levelType = LevelType::Simple;

    bool operator==(const SceneInfo&) const = default;
};

struct LevelInfo {
    std::string sceneName;
};

}  // namespace game
