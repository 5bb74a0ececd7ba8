#pragma once
// ColorGradient: colours along 0..1, for bars whose colour follows their fill (the puck's
// super-throw progress, an ice hole's swallowed pucks). Keys are blended linearly; before the
// first key and after the last the end colours hold. A gradient without keys is white.
//
// In scene data: {"keys": [{"time": 0, "color": [1, 0, 0, 1]}, {"time": 1, "color": [0, 1, 0, 1]}]}
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace game {

struct GradientKey {
    float time = 0;
    engine::Color color{1, 1, 1, 1};
    friend bool operator==(const GradientKey&, const GradientKey&) = default;
};

class ColorGradient {
public:
    ColorGradient() = default;
    // Keys in any order; they are kept sorted by time.
    explicit ColorGradient(std::vector<GradientKey> keys);

    // The colour at `time` (clamped to [0, 1]).
    engine::Color Evaluate(float time) const;
    const std::vector<GradientKey>& Keys() const { return _keys; }

    friend bool operator==(const ColorGradient&, const ColorGradient&) = default;

private:
    std::vector<GradientKey> _keys;
};

// Scene-data form (see above); a malformed document throws nlohmann::json's type error, which
// the field reader turns into "keep the old value".
void to_json(nlohmann::json& j, const ColorGradient& g);
void from_json(const nlohmann::json& j, ColorGradient& g);

}  // namespace game
