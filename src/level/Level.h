#pragma once
// Level: the description of one stage, on the root object of the stage's scene. What kind of
// level it is, where the gates and the starting player are, which puck to use, the limits and
// rewards, and two boxes measured when the stage is created: the camera bounds (the playing
// field plus margins, handed to the camera) and the level bounds (the extent used to place the
// next stage). Once the level manager activates the stage it also holds the live puck, the
// player places and the number of coins.
//
// A stage is created hidden: its root deactivates itself, and everything in it stays inert
// until the level manager activates it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "util/FloatMinMax.h"

namespace engine {
class SceneObject;
class Node;
namespace data {
class FieldChecker;
}
}  // namespace engine

namespace game {

class Disk;
class PlayerPlace;
class GoalTextEffect;

enum class WinConditionType : std::int32_t { CollectCoins = 0, TimeOut = 1 };

class Level : public engine::Component {
public:
    // Defaults of a new stage, also what content that cannot be used falls back to.
    static constexpr Korvex::FloatMinMax THROWN_COUNT_RANGE{1, 10};
    static constexpr int BOSS_HEALTH = 10;

    LevelType levelType = LevelType::Simple;
    float bonusDuration = 20;
    Korvex::FloatMinMax thrownCountRange = THROWN_COUNT_RANGE;  // not empty (checked where content loads)
    Korvex::FloatMinMax rewardRange{20, 20};
    WinConditionType winCondition = WinConditionType::CollectCoins;
    int MaxShotsCount = 0;  // 0 or less: no throw limit; computed on creation
    int bossHealth = BOSS_HEALTH;  // at least 1 (checked where content loads)
    engine::Ref<engine::SceneObject> gates;
    std::string diskTemplate;
    engine::Ref<PlayerPlace> beginPlayerPlace;
    engine::Ref<engine::SceneObject> ice;
    float topBorder = 0, bottomBorder = 0, leftBorder = 0, rightBorder = 0;
    float unisexTop = -1, unisexBottom = -1, unisexLeft = -1, unisexRight = -1;
    engine::Bounds cameraBounds;
    engine::Bounds levelBounds;
    engine::Ref<GoalTextEffect> goalEffect;

    // Set by the level manager and the game logic.
    engine::Ref<game::Disk> Disk;
    engine::Ref<game::Disk> OriginalDisk;
    std::vector<engine::Ref<PlayerPlace>> PlayerPlaceList;
    int CoinCount = 0;

    // The slot of the player at the begin place, or nothing without a begin place.
    engine::SceneObject* BeginSlot() const;
    // The throw limit of the stage of scene `lvlName`: -1 for a coin stage or when the
    // configuration turns the limit off; else the remote per-level count when positive, else
    // the configured default for the stage's kind.
    int GetLevelShotsCount(const std::string& lvlName) const;

    // The box around the renderers of `parent`'s subtree, as the stage measures its field.
    static engine::Bounds CalculateBounds(const engine::SceneObject& parent);

    static void Describe();
    // Reports and replaces the designer numbers the stage cannot work with (see FieldChecker).
    static void CheckDesignerNumbers(Level& level, engine::data::FieldChecker& check);

protected:
    void Awake() override;

private:
    engine::SceneObject* ActivateAndReturnActiveIceAsset();
    void ExpandBounds(engine::Bounds& bounds) const;
};

// Declares how many coins a coin stage holds (written to the level manager as the stage comes
// to life).
class CoinContainer : public engine::Component {
public:
    int coinCount = 0;

protected:
    void Awake() override;
};

// Makes a collectable appear only with the configured key chance.
class CollectableChance : public engine::Component {
protected:
    void Start() override;
};

// Marks the object whose subtree defines the level bounds.
class LevelBoundsTag : public engine::Component {};
// Marks, inside an ice asset, the object whose subtree defines the playing field.
class IceFieldTag : public engine::Component {};

}  // namespace game
