#pragma once
// Physics layers: every scene object sits on one layer, 0..31 (SceneObject::Layer()). A
// collision matrix of the project says which layers pass through each other. It is project
// configuration, loaded from content/project/physics.json (Physics::LoadSettings):
//
//   {"layers": {"8": "Obstacle", ...},
//    "ignore": [["GhostPuck", "Obstacle"], [16, 10], ...]}      (names or numbers)
//
// An object's layer may change at any time (the puck's mode switches it); the physics world
// picks the change up at its next step. The matrix filters solid contacts only. A trigger entry is reported whatever the layers of
// the two objects, so coins, keys, gates, ice holes and teleports work for the puck in every
// mode. (A collision between two layers that ignore each other is simply never made; nothing is
// delivered for it.)
//
// The layers of the game and what the two special pucks pass through:
//
//   layer  name        holds                                        ghost puck  super puck
//   0      Default     the normal puck, triggers, player places     -           -
//   8      Obstacle    boxes, cylinders, sticks, meshes, moving     passes      passes
//                      obstacles, hinged sticks
//   9      Border      rink boards and the gates' frame             hits        hits
//   10     Breakable   health and destructible obstacles            passes      hits
//   11     Boss        the boss's blocking collider                 passes      hits
//   16     GhostPuck   the puck steered back to the nearest player
//   17     SuperPuck   the puck of a super throw
//
// Why: the ghost puck has been sent in a straight line to the nearest player after enough
// bounces and is never redirected again in that flight, so anything it could bounce off on the
// way would send it astray for the rest of the flight; it is out of play until caught, so it
// also must not break or hit anything. Only the boards keep it on the rink. The super puck is
// the reward of a series of throws: for that one flight the fixed obstacles no longer stand in
// the way, but it still has to hit what is meant to be hit (breakables break, the boss loses a
// point) and the boards and the gates' frame still hold it, so it cannot enter the gates from
// behind.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int LAYER_COUNT = 32;
inline constexpr int DEFAULT_LAYER = 0;
inline constexpr int OBSTACLE_LAYER = 8;
inline constexpr int BORDER_LAYER = 9;
inline constexpr int BREAKABLE_LAYER = 10;
inline constexpr int BOSS_LAYER = 11;
inline constexpr int GHOST_PUCK_LAYER = 16;
inline constexpr int SUPER_PUCK_LAYER = 17;
inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

// The mask bit of a layer; none for a number outside 0..31.
inline constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? 1u << static_cast<unsigned>(layer) : 0u;
}

class LayerMatrix {
public:
    LayerMatrix();
    bool Ignores(int a, int b) const { return (_ignore[Index(a)] & LayerBit(Index(b))) != 0; }
    void SetIgnore(int a, int b, bool ignore);
    void Clear();  // every layer collides with every layer
    std::uint32_t CollisionMask(int layer) const { return ~_ignore[Index(layer)]; }

    const std::string& Name(int layer) const { return _names[Index(layer)]; }
    void SetName(int layer, std::string name);
    int FromName(std::string_view name) const;  // -1 when no layer has that name

    // Replaces everything with the file's content. False (logged) when the file cannot be read
    // or is not a JSON object; bad entries are logged and skipped.
    bool Load(const std::filesystem::path& path);

private:
    // An object on a number outside 0..31 counts as on the default layer.
    static int Index(int layer) { return layer >= 0 && layer < LAYER_COUNT ? layer : DEFAULT_LAYER; }
    std::array<std::uint32_t, LAYER_COUNT> _ignore{};
    std::array<std::string, LAYER_COUNT> _names;
};

}  // namespace engine
