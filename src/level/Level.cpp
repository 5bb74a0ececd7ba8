/*
 * Measures a stage as it is created, and registers its component along with a few small ones for
 * coins, collectables and tags. Awake runs in a fixed order: hide the root, choose the ice asset,
 * measure the camera and level boxes from it, then find the goal effect and work out the throw
 * limit. The results replace what the data held; without an ice asset both boxes stay as loaded.
 */
#include "level/Level.h"

#include <fmt/format.h>

#include "actors/GoalTextEffect.h"
#include "actors/PlayerPlace.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"
#include "util/TransformDeepChildExtension.h"

namespace game {

using engine::Bounds;
using engine::SceneObject;
using engine::Vec3;

void Level::Awake() {
    SceneObject& root = GetSceneObject();
    // Hidden and inert until the level manager activates the stage. The searches below look
    // at inactive objects too, since the whole stage is inactive from here on.
    root.SetActive(false);
    if (SceneObject* iceAsset = ActivateAndReturnActiveIceAsset()) {
        // Without an IceFieldTag cameraBounds is neither measured nor widened, so the margins are
        // not added to a box that came from the data.
        if (auto* field = iceAsset->GetComponentInChildren<IceFieldTag>(true)) {
            cameraBounds = CalculateBounds(field->GetSceneObject());
            ExpandBounds(cameraBounds);
        }
        // The extent comes from the first source present: the tagged object, the object in `ice`,
        // then the ice asset itself. No margins are added to it.
        if (auto* tag = root.GetComponentInChildren<LevelBoundsTag>(true))
            levelBounds = CalculateBounds(tag->GetSceneObject());
        else
            levelBounds = CalculateBounds(ice ? *ice.Get() : *iceAsset);
    }
    goalEffect = root.GetComponentInChildren<GoalTextEffect>(true);
    engine::Scene* scene = root.GetScene();
    MaxShotsCount = GetLevelShotsCount(scene ? scene->Name() : std::string());
}

SceneObject* Level::ActivateAndReturnActiveIceAsset() {
    const engine::Node& root = GetNode();
    engine::Node* snowdrift = TransformDeepChildExtension::FindDeepChildNameStartsWith(root, "snowdrift");
    engine::Node* aiIce = TransformDeepChildExtension::FindDeepChildNameStartsWith(root, "ai_ice");
    // An ai_ice object wins over a snowdrift, which is switched off so that the two do not show
    // together; ai_ice keeps the active state it has.
    if (snowdrift) snowdrift->Owner().SetActive(aiIce == nullptr);
    if (aiIce) return &aiIce->Owner();
    return snowdrift ? &snowdrift->Owner() : nullptr;
}

Bounds Level::CalculateBounds(const SceneObject& parent) {
    Bounds box;
    if (auto* own = parent.GetComponent<engine::Renderer>()) box = own->WorldBounds();
    if (parent.GetNode().ChildCount() > 0) {
        auto renderers = parent.GetComponentsInChildren<engine::Renderer>(true);
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            // Moves the box to the first renderer, so that when `parent` has no renderer of its
            // own the box does not grow from the default centre.
            if (i == 0) box.center = renderers[i]->GetNode().Position();
            Bounds b = renderers[i]->WorldBounds();
            box.Encapsulate(b.Min());
            box.Encapsulate(b.Max());
        }
    }
    return box;
}

// A margin of 0 counts as set; only a negative one falls back to the border value, so unisexTop -1
// with topBorder 2 gives 2.
void Level::ExpandBounds(Bounds& b) const {
    float top = unisexTop >= 0 ? unisexTop : topBorder;
    float bottom = unisexBottom >= 0 ? unisexBottom : bottomBorder;
    float left = unisexLeft >= 0 ? unisexLeft : leftBorder;
    float right = unisexRight >= 0 ? unisexRight : rightBorder;
    // Each step grows the box as the previous one left it.
    b.Encapsulate(Vec3(b.center.x, b.center.y, b.center.z + b.extents.z + top));
    // The step before may have moved the centre, so the edge is worked out afresh: z from -10 to
    // 10 with top 2 becomes -10 to 12, centre 1, extent 11; bottom 3 then reaches 1 - (11 + 3) =
    // -13.
    b.Encapsulate(Vec3(b.center.x, b.center.y, b.center.z - (b.extents.z + bottom)));
    b.Encapsulate(Vec3(b.center.x - (b.extents.x + left), b.center.y, b.center.z));
    b.Encapsulate(Vec3(b.center.x + (b.extents.x + right), b.center.y, b.center.z));
}

// Gives null as soon as one link is missing: the place, its player or the player's slot.
SceneObject* Level::BeginSlot() const {
    PlayerPlace* place = beginPlayerPlace.Get();
    if (!place) return nullptr;
    Player* player = place->player.Get();
    return player ? player->slot.Get() : nullptr;
}

int Level::GetLevelShotsCount(const std::string& lvlName) const {
    const VelorGameConfig& config = GameConfig();
    int remote = config.GetRemoteShotsCount(lvlName);
    if (levelType == LevelType::Coins) return -1;
    bool boss = levelType == LevelType::Boss;
    bool enabled = boss ? config.game_over_boss : config.game_over;
    if (!enabled) return -1;
    // Comes after the on/off switch, so a remote count cannot bring back a limit that is turned
    // off; 0 or less falls through to the default for the kind.
    if (remote > 0) return remote;
    return boss ? config.game_over_boss_shots : config.game_over_shots;
}

// Writes the manager's shared static count, so with several containers the last one to wake wins.
void CoinContainer::Awake() { LevelManager::CoinCount = coinCount; }

void CollectableChance::Start() {
    // With keyChance 0.3 a roll of 0.7 hides the object, while a roll of 0.3 or less keeps it.
    if (engine::Random::Value() > GameConfig().keyChance) GetSceneObject().SetActive(false);
}

void Level::CheckDesignerNumbers(Level& level, engine::data::FieldChecker& check) {
    // The coin reward is mapped from the throw count over this range: it needs a width.
    if (level.thrownCountRange.IsEmpty()) {
        const Korvex::FloatMinMax sound = THROWN_COUNT_RANGE;
        check.Report("thrownCountRange", fmt::format("is empty ({} to {}): the reward has no throw counts to be mapped "
                                                     "from; {} to {} is used",
                                                     level.thrownCountRange.min, level.thrownCountRange.max, sound.min,
                                                     sound.max));
        // Replaced only after the report, which quotes the rejected limits.
        level.thrownCountRange = sound;
    }
    // A boss without hit points could never be beaten.
    check.AtLeast("bossHealth", level.bossHealth, 1, BOSS_HEALTH);
}

void Level::Describe() {
    auto& r = engine::data::ComponentRegistry::Get();
    r.Add<Level>("Level")
        .Field("levelType", &Level::levelType)
        .Field("bonusDuration", &Level::bonusDuration)
        .Field("thrownCountRange", &Level::thrownCountRange)
        .Field("rewardRange", &Level::rewardRange)
        .Field("winCondition", &Level::winCondition)
        .Field("MaxShotsCount", &Level::MaxShotsCount)
        .Field("bossHealth", &Level::bossHealth)
        .Field("gates", &Level::gates)
        .Field("diskTemplate", &Level::diskTemplate)
        .Field("beginPlayerPlace", &Level::beginPlayerPlace)
        .Field("ice", &Level::ice)
        .Field("topBorder", &Level::topBorder)
        .Field("bottomBorder", &Level::bottomBorder)
        .Field("leftBorder", &Level::leftBorder)
        .Field("rightBorder", &Level::rightBorder)
        .Field("unisexTop", &Level::unisexTop)
        .Field("unisexBottom", &Level::unisexBottom)
        .Field("unisexLeft", &Level::unisexLeft)
        .Field("unisexRight", &Level::unisexRight)
        .Field("cameraBounds", &Level::cameraBounds)
        .Field("levelBounds", &Level::levelBounds)
        .Check(CheckDesignerNumbers);
    r.Add<CoinContainer>("CoinContainer").Field("coinCount", &CoinContainer::coinCount);
    r.Add<CollectableChance>("CollectableChance");
    r.Add<LevelBoundsTag>("LevelBoundsTag");
    r.Add<IceFieldTag>("IceFieldTag");
}

}  // namespace game
