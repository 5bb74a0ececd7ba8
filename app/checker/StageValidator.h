#pragma once
// StageValidator: the rules every level scene must keep before it ships, checked on a stage as
// the asset layer loaded it (the Level's creation step has run, so its bounds and throw limit
// are measured). Each broken rule is one line of text naming what is wrong; an empty list means
// the stage is sound.
//
//   - exactly one Level, on a root object of the scene;
//   - an ice asset (a descendant named "ai_ice..." or "snowdrift...") with an IceFieldTag;
//   - camera bounds and level bounds of positive width and length;
//   - a begin place and gates that belong to the stage, and a puck template that exists;
//   - the coins tagged "Coin" as many as the CoinContainer declares (a coin stage must have both);
//   - a BossObstacle exactly on a boss stage;
//   - teleports in pairs: each one's partner is another teleport of the stage that points back;
//   - ice holes clear of every place's circle (the grab radius and the hole's reach for the puck).
#include <optional>
#include <string>
#include <vector>

#include "core/GameStates.h"

namespace engine {
class Scene;
}

namespace game {
class Level;
}

namespace checker {

struct StageExpectation {
    // The kind the catalogue lists the scene under; nothing when the scene is not in it.
    std::optional<game::LevelType> levelType;
};

std::vector<std::string> ValidateStage(const engine::Scene& scene, const StageExpectation& expected = {});

// The one Level on a root object of `scene`, or nullptr.
game::Level* FindStageLevel(const engine::Scene& scene);

// A loaded stage with what went wrong while reading and instantiating its file.
struct LoadedStage {
    engine::Scene* scene = nullptr;  // nullptr when the scene is not in the content
    std::vector<std::string> problems;
};

// Loads the stage `name` on the calling thread, as the asset layer does, keeping the problems of
// the data (unknown components, unresolved references) instead of only logging them.
LoadedStage LoadStage(const std::string& name);

}  // namespace checker
