#pragma once
// ColorScheme: the colours a crowd is dressed in, a packaged resource:
//
//   {"crowdColors": [[0.85, 0.15, 0.15, 1], [0.95, 0.95, 0.95, 1]]}
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace game {

struct ColorScheme {
    std::string name;  // the resource path it was read from
    std::vector<engine::Color> crowdColors;

    // The scheme at resource path `path`; nullptr (logged) when it is missing or holds no colour.
    static std::shared_ptr<const ColorScheme> Load(const std::string& path);
};

}  // namespace game
