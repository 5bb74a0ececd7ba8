#pragma once
// StageJson: writes the generated stages as text that never changes between runs or machines.
// Keys keep the order the generator put them in, numbers are printed by this writer (integers
// as integers, everything else with at most three decimals), indentation is one space per level
// like the hand-written stages.
#include <string>

#include <nlohmann/json.hpp>

namespace levelgen {

using Json = nlohmann::ordered_json;

// Rounds to the writer's precision so that values compared before writing are the written ones.
double Snap(double value);

std::string WriteStageText(const Json& value);

}  // namespace levelgen
