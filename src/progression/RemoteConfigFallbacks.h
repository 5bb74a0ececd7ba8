#pragma once
// The remote configuration is outside input: a bad value must not hang or crash the game. Most
// values are used as they come; these three would break it, and fall back with a warning that
// names the key:
//
// - a `stepPrizeCoin` that is not positive (the key chest's prize list would never end) takes
//   its default;
// - a non-empty `stageTemplate` without a single letter b, c or s (the chapter would be empty)
//   becomes "sssssc", the template the level selection uses for an empty one;
// - a scene list that leaves a level type the template uses without any scene the level
//   manager could index becomes the shipped list of that type.
//
// Scene names that could open a file outside the content folder (engine::IsSafeContentName)
// are logged as errors here, where they enter; they are left in the list for the catalogue to
// drop, and count as unusable for the check above.
#include <string_view>

#include "progression/VelorGameConfig.h"

namespace game {

// The template the level selection falls back to when `stageTemplate` is empty.
inline constexpr std::string_view STAGE_TEMPLATE_FALLBACK = "sssssc";

// Applies the fallbacks above to `config` in place. `startingScene` is the catalogue's starting
// scene, which is never indexed as a level.
void ApplyRemoteConfigFallbacks(VelorGameConfig& config, std::string_view startingScene = "level_0000");

}  // namespace game
