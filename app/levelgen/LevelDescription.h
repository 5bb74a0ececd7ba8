#pragma once
// LevelDescription: content/levels/levels.json read into families of levels. A family names its
// scenes and says what its stages hold; a pair [a, b] is a value that grows from a at the
// family's first scene to b at its last, a single number holds for the whole family.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

// [a, b] over a family; At(t) for t from 0 (first scene) to 1 (last scene).
struct Ramp {
    double from = 0;
    double to = 0;
    double At(double t) const { return from + (to - from) * t; }
    int IntAt(double t) const;
};

enum class StageKind { Simple, Coins, Boss };

struct Family {
    std::string name;
    StageKind kind = StageKind::Simple;
    std::vector<std::string> scenes;
    std::string layout;                  // "pass" (a chain of passes), "ring" coin layouts
    Ramp players{3, 3};
    Ramp diagonal{0, 0};                 // share of 45-degree passes
    Ramp sideways{0, 0};                 // share of passes across the ice
    std::map<std::string, Ramp> obstacles;  // template name -> count
    Ramp holes{0, 0};
    Ramp keys{0, 0};
    double keyChanceShare = 0;           // share of keys that appear only by chance
    Ramp teleports{0, 0};                // chance of a teleport pair
    Ramp movingGates{0, 0};              // chance of gates that slide
    Ramp almostGoal{0, 0};               // chance of an almost-goal zone
    Ramp moverSpeed{1, 1};               // speeds of moving and spinning obstacles
    Ramp coins{0, 0};
    std::vector<std::string> coinShapes;     // cycled over the family
    std::vector<std::string> winConditions;  // cycled over the family
    double bonusDuration = 20;
    std::vector<int> bossHealth;         // one per scene
    Ramp frontRows{1, 1};
    Ramp sideRows{1, 1};
};

struct LevelDescription {
    std::uint64_t seed = 1;
    double topBorder = 2, bottomBorder = 2, leftBorder = 1, rightBorder = 1;
    std::vector<Family> families;
    // Per scene: which of the layouts the seed allows was kept (0 when the first one plays well).
    std::map<std::string, int> variants;

    int VariantOf(const std::string& scene) const {
        auto it = variants.find(scene);
        return it == variants.end() ? 0 : it->second;
    }

    // False with `why` naming the first problem.
    bool Read(const nlohmann::json& j, std::string& why);
};

}  // namespace levelgen
