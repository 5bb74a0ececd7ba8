/*
 * Builds small stages as JSON text in a temporary content folder, loads them as scenes and checks
 * what the Level component holds afterwards. Each test composes its text with the string helpers,
 * and the fixture's loader writes it under levels/, points the asset store at the folder and
 * returns the Level. Stages come back hidden, so tests of coins, keys and the goal effect activate
 * them first. The game configuration, the random state and the coin count live outside the stage,
 * so tests that depend on them set them before loading.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "actors/ActorComponents.h"
#include "actors/GoalTextEffect.h"
#include "engine/EngineComponents.h"
#include "engine/Random.h"
#include "engine/data/Assets.h"
#include "engine/render/Animator.h"
#include "level/Level.h"
#include "level/LevelComponents.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

using namespace game;
using engine::Assets;
using engine::SceneObject;

namespace {

// A box of ice `w` wide and `l` long centred at `z`, named `name`, with the field tag inside it.
std::string IceAsset(const std::string& name, float w, float l, float z) {
    // The position goes on the root and the mesh size on the child, so `z` is the middle of the
    // field. With l = 20 and z = 5 the ice runs from z = -5 to 15.
    return R"({"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) + R"(],
      "children": [{"name": "Field", "components": [
        {"type": "IceFieldTag"},
        {"type": "MeshFilter", "fields": {"kind": 1, "size": [)" + std::to_string(w) + ", 0.2, " + std::to_string(l) + R"(]}},
        {"type": "MeshRenderer"}]}]})";
}

// Both arguments are pasted in verbatim: `levelFields` is the inside of a JSON object and
// `children` the inside of an array, so the caller supplies the commas between entries. Empty
// strings give {} and [], which still parse.
std::string Stage(const std::string& levelFields, const std::string& children) {
    return R"({"objects": [{"name": "Stage", "components": [{"type": "Level", "fields": {)" + levelFields +
           R"(}}], "children": [)" + children + "]}]}";
}

class LevelTest : public testsupport::GameFixture {
protected:
    // A member of the fixture, so the folder outlives TearDown and each test gets its own.
    testsupport::TempDir dir;
    void SetUp() override {
        GameFixture::SetUp();
        engine::RegisterEngineComponents();
        RegisterActorComponents();
        RegisterLevelComponents();
        // An ofstream does not create missing directories, so both folders must exist before
        // anything is written.
        std::filesystem::create_directories(dir / "levels");
        std::filesystem::create_directories(dir / "templates");
        // The stream is a temporary, closed at the end of the statement, so the template is
        // complete on disk before a test loads it.
        std::ofstream(dir / "templates/GoalText.prefab.json")
            << R"({"objects": [{"name": "GoalText", "components": [{"type": "Animator"}]}]})";
    }
    void TearDown() override {
        Assets::Get().Clear();
        GameFixture::TearDown();
    }
    // Returns null when the scene does not load, has no root object, or its first root carries no
    // Level. The scene name becomes the file name, and the shot limit cases also match their
    // configuration entries against it.
    Level* Load(const std::string& scene, const std::string& text) {
        std::ofstream(dir / ("levels/" + scene + ".scene.json")) << text;
        Assets::Get().SetContentRoot(dir.Path());
        engine::Scene* s = Assets::Get().LoadScene(scene);
        return s && !s->RootObjects().empty() ? s->RootObjects()[0]->GetComponent<Level>() : nullptr;
    }
};

// The two fields differ in size so the result shows which was measured: the ai_ice gives a half
// width of 10 / 2 = 5, where the snowdrift would give 15.
TEST_F(LevelTest, AiIceWinsOverSnowdriftAndTheStageStartsHidden) {
    Level* level = Load("level_0010", Stage(R"("topBorder": 2)",
                                            IceAsset("snowdrift_big", 30, 60, 0) + "," + IceAsset("ai_ice_small", 10, 20, 5) +
                                                R"(, {"name": "GoalRoot", "children": [{"name": "Goal", "components": [{"type": "GoalTextEffect"}]}]})"));
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->GetSceneObject().ActiveSelf());
    SceneObject* snow = level->GetNode().Find("snowdrift_big") ? &level->GetNode().Find("snowdrift_big")->Owner() : nullptr;
    ASSERT_NE(snow, nullptr);
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_NEAR(level->cameraBounds.extents.x, 5, 1e-4);
    EXPECT_NEAR(level->cameraBounds.Max().z, 15 + 2, 1e-4);  // +z side grown by the top border
    EXPECT_NEAR(level->cameraBounds.Min().z, -5, 1e-4);
    EXPECT_NEAR(level->levelBounds.extents.z, 10, 1e-4);  // no bounds tag: measured without margins
    EXPECT_NE(level->goalEffect.Get(), nullptr);
    EXPECT_EQ(level->MaxShotsCount, 10);
}

// Here the snowdrift is the only ice, so its width of 12 gives the half width of 6.
TEST_F(LevelTest, OnlySnowdriftIsActivatedAndUsed) {
    Level* level = Load("level_0020", Stage("", IceAsset("snowdrift", 12, 40, 0)));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->GetNode().Find("snowdrift")->Owner().ActiveSelf());
    EXPECT_NEAR(level->cameraBounds.extents.x, 6, 1e-4);
}

TEST_F(LevelTest, WithoutIceTheAuthoredBoxesStayAndTheRestIsStillSet) {
    Level* level = Load("level_0030", Stage(R"("cameraBounds": {"center": [1, 0, 2], "extents": [3, 0, 4]})",
                                            R"({"name": "Goal", "components": [{"type": "GoalTextEffect"}]})"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->cameraBounds.center, engine::Vec3(1, 0, 2));
    EXPECT_EQ(level->levelBounds.extents, engine::Vec3(0));
    EXPECT_NE(level->goalEffect.Get(), nullptr);
    EXPECT_EQ(level->MaxShotsCount, 10);
}

// The ice spans x from -5 to 5 and z from -10 to 10. At the top the margin 0 is used as it is and
// leaves 10, where the border would give 15; on the left -1 counts as unset, so -5 - 2 = -7.
TEST_F(LevelTest, UnisexMarginsOverrideBordersOnlyWhenNotNegative) {
    Level* level = Load("level_0040", Stage(R"("topBorder": 5, "unisexTop": 0, "leftBorder": 2, "unisexLeft": -1)",
                                            IceAsset("ai_ice", 10, 20, 0) +
                                                R"(, {"name": "Bounds", "components": [{"type": "LevelBoundsTag"},
                                                   {"type": "MeshFilter", "fields": {"kind": 1, "size": [10, 1, 30]}},
                                                   {"type": "MeshRenderer"}]})"));
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(level->cameraBounds.Max().z, 10, 1e-4);   // 0 overrides 5
    EXPECT_NEAR(level->cameraBounds.Min().x, -7, 1e-4);   // -1 lets the border of 2 apply
    EXPECT_NEAR(level->levelBounds.extents.z, 15, 1e-4);  // the bounds tag's extent
}

// `levelType` is JSON text pasted into the stage, `remote` has the form scene=count, and an
// expected -1 means no limit.
struct ShotsCase {
    const char* scene;
    const char* levelType;
    bool gameOverBoss;
    const char* remote;
    int expected;
};

class LevelShotsTest : public LevelTest, public ::testing::WithParamInterface<ShotsCase> {};

TEST_P(LevelShotsTest, ThrowLimitFromTheConfiguration) {
    const ShotsCase& c = GetParam();
    VelorGameConfig config;
    config.game_over_boss = c.gameOverBoss;
    config.game_over_boss_shots = 8;
    config.levels_shots_count = c.remote;
    // In force before the stage is loaded and until the test ends. The boss default of 8 differs
    // from the remote 7 and the general 10, so the number found tells which source was used.
    ScopedGameConfig scoped(config);
    Level* level = Load(c.scene, Stage(std::string(R"("levelType": )") + c.levelType, ""));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->MaxShotsCount, c.expected);
}

// The first case has an entry for its own scene and still expects -1, so the stage type outranks
// the entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelShotsTest,
    ::testing::Values(ShotsCase{"coins_level_0010", "1", true, "coins_level_0010=4", -1},  // coin stages: unlimited
                      ShotsCase{"boss_level_0010", "2", false, "", -1},                    // boss limit off
                      ShotsCase{"boss_level_0010", "2", true, "boss_level_0010=7", 7},     // remote entry
                      ShotsCase{"boss_level_0020", "2", true, "boss_level_0010=7", 8},     // other boss: default
                      ShotsCase{"level_0050", "0", true, "level_0050=0", 10},              // 0 falls back
                      ShotsCase{"level_0060", "0", true, "level_0060=-3", 10}));           // negative too

TEST_F(LevelTest, CoinCountIsWrittenAsTheStageComesToLifeAndInherited) {
    // The count is static and outlives a stage, so it is reset here to keep an earlier value from
    // hiding a write during loading.
    LevelManager::CoinCount = 0;
    Level* coins = Load("coins_level_0010", Stage(R"("levelType": 1)",
                                                  R"({"name": "Coins", "components": [{"type": "CoinContainer", "fields": {"coinCount": 12}}]})"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(LevelManager::CoinCount, 0);  // the stage is still hidden
    coins->GetSceneObject().SetActive(true);
    EXPECT_EQ(LevelManager::CoinCount, 12);
    Level* simple = Load("level_0070", Stage("", ""));
    simple->GetSceneObject().SetActive(true);
    EXPECT_EQ(LevelManager::CoinCount, 12);  // no container: the last value stays
}

// At exactly 1 and 0 the outcome must not depend on the draws, so all 20 keys or none have to
// remain.
TEST_F(LevelTest, CollectableChanceAtOneAndZero) {
    for (float chance : {1.0f, 0.0f}) {
        VelorGameConfig config;
        config.keyChance = chance;
        ScopedGameConfig scoped(config);
        // The fixed seed makes both passes repeatable.
        engine::Random::InitState(11);
        std::string keys;
        for (int i = 0; i < 20; ++i)
            keys += std::string(i ? "," : "") + R"({"name": "Key", "components": [{"type": "CollectableChance"}]})";
        Level* level = Load(chance > 0 ? "level_0080" : "level_0090", Stage("", keys));
        level->GetSceneObject().SetActive(true);
        loop.Step();
        int shown = 0;
        // A bool adds 0 or 1, so this counts the direct children still active after the first
        // frame.
        for (engine::Node* k : level->GetNode().Children()) shown += k->Owner().ActiveSelf();
        EXPECT_EQ(shown, chance > 0 ? 20 : 0) << chance;
    }
}

TEST_F(LevelTest, GoalEffectPlaysTheTemplateAnimator) {
    Level* level = Load("level_0100", Stage("", R"({"name": "Goal", "components": [{"type": "GoalTextEffect"}]})"));
    level->GetSceneObject().SetActive(true);
    loop.Step();
    // No frame runs between this call and the checks, so the trigger is seen as the call left it.
    level->goalEffect->PlayGoalEffect();
    auto* animator = level->goalEffect->GetSceneObject().GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsTriggerSet("SetGoal"));
    // The stage gives Goal no children, so this child can only come from the template written in
    // SetUp.
    EXPECT_EQ(level->goalEffect->GetNode().GetChild(0)->Owner().Name(), "GoalText");
}

}  // namespace
