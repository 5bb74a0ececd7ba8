// Every stage the catalogue names, loaded through the real asset layer from the packaged content,
// holds what a stage must hold for the game to play it.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "actors/ActorComponents.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "actors/Teleport.h"
#include "core/CoreComponents.h"
#include "crowd/CrowdComponentsRegistration.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/physics/Collider.h"
#include "level/BossObstacle.h"
#include "level/GeneratedUnisexHelper.h"
#include "level/Level.h"
#include "level/LevelComponents.h"
#include "progression/ProgressionComponents.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "util/TransformDeepChildExtension.h"

using namespace game;
using engine::Assets;
using engine::SceneObject;

namespace {

nlohmann::json ReadResource(const std::string& path) {
    std::ifstream in(std::string(RR_CONTENT_DIR) + "/resources/" + path);
    return nlohmann::json::parse(in);
}

struct CatalogueStage {
    std::string scene;
    LevelType type;
};

std::vector<CatalogueStage> CatalogueStages() {
    nlohmann::json list = ReadResource("Lists/LevelList.json");
    std::vector<CatalogueStage> out{{list["startingLevel"].get<std::string>(), LevelType::Simple}};
    for (auto [key, type] : {std::pair{"simpleLevels", LevelType::Simple}, std::pair{"coinsLevels", LevelType::Coins},
                             std::pair{"bossLevels", LevelType::Boss}})
        for (const auto& name : list[key]) out.push_back({name.get<std::string>(), type});
    return out;
}

int CountTagged(const SceneObject& root, const std::string& tag) {
    int n = root.CompareTag(tag) ? 1 : 0;
    for (engine::Node* child : root.GetNode().Children()) n += CountTagged(child->Owner(), tag);
    return n;
}

bool HasTargetTrigger(const SceneObject& gates) {
    for (auto* c : gates.GetComponentsInChildren<engine::Collider>(true))
        if (c->IsTrigger() && c->GetSceneObject().CompareTag("Target")) return true;
    return false;
}

class CatalogueStagesTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::RegisterEngineComponents();
        RegisterCoreComponents();
        RegisterActorComponents();
        RegisterLevelComponents();
        RegisterProgressionComponents();
        RegisterCrowdComponents();
        Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
    void TearDown() override {
        Assets::Get().Clear();
        GameFixture::TearDown();
    }
};

}  // namespace

TEST_F(CatalogueStagesTest, EveryCatalogueStageLoadsWithWhatThePlayNeeds) {
    const auto stages = CatalogueStages();
    ASSERT_EQ(stages.size(), 1u + 98u + 13u + 15u);
    for (const CatalogueStage& stage : stages) {
        SCOPED_TRACE(stage.scene);
        testsupport::LogCapture log;
        ASSERT_TRUE(Assets::Get().HasScene(stage.scene));
        engine::Scene* scene = Assets::Get().LoadScene(stage.scene);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(log.Messages(spdlog::level::warn).empty()) << log.Messages(spdlog::level::warn).front();

        // One Level, on the one root.
        ASSERT_EQ(scene->RootObjects().size(), 1u);
        SceneObject& root = *scene->RootObjects()[0];
        ASSERT_EQ(root.GetComponentsInChildren<Level>(true).size(), 1u);
        Level* level = root.GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->levelType, stage.type);

        // The ice asset the level measures, with its field tag; boxes of real size.
        engine::Node* ice = TransformDeepChildExtension::FindDeepChildNameStartsWith(root.GetNode(), "ai_ice");
        if (!ice) ice = TransformDeepChildExtension::FindDeepChildNameStartsWith(root.GetNode(), "snowdrift");
        ASSERT_NE(ice, nullptr);
        EXPECT_NE(ice->Owner().GetComponentInChildren<IceFieldTag>(true), nullptr);
        ASSERT_TRUE(level->ice);
        for (const engine::Bounds* box : {&level->cameraBounds, &level->levelBounds}) {
            EXPECT_GT(box->Size().x, 0);
            EXPECT_GT(box->Size().z, 0);
        }
        // Margins make the camera's box at least the field's.
        EXPECT_GE(level->cameraBounds.Size().z, level->levelBounds.Size().z - 2.0f);
        // The generated geometry's tags are in the data when the level measures itself (its
        // helpers only check them on their first frame): the stage's extent is the rink with
        // its boards, not the wide ground around it.
        auto generated = root.GetComponentsInChildren<GeneratedUnisexHelper>(true);
        EXPECT_FALSE(generated.empty());
        for (GeneratedUnisexHelper* helper : generated) EXPECT_TRUE(helper->HasItsTag()) << helper->GetSceneObject().Name();
        EXPECT_NEAR(level->levelBounds.Size().z, 42, 1e-3);
        EXPECT_NEAR(level->levelBounds.Size().x, 22, 1e-3);

        // Who starts, where the goal is, what plays on a goal.
        ASSERT_TRUE(level->beginPlayerPlace);
        EXPECT_NE(level->beginPlayerPlace->player.Get(), nullptr);
        ASSERT_TRUE(level->gates);
        EXPECT_TRUE(HasTargetTrigger(*level->gates));
        EXPECT_TRUE(level->goalEffect);
        EXPECT_EQ(level->diskTemplate, "Disk");
        EXPECT_NE(TransformDeepChildExtension::FindDeepChildNameStartsWith(root.GetNode(), "Tribuna"), nullptr);

        // Places on the ice, each with its player.
        auto places = root.GetComponentsInChildren<PlayerPlace>(true);
        EXPECT_GE(places.size(), 2u);
        for (PlayerPlace* place : places) {
            engine::Vec3 at = place->GetNode().Position();
            EXPECT_LT(std::abs(at.x), 10.0f);
            EXPECT_LT(std::abs(at.z), 20.0f);
            EXPECT_NE(place->player.Get(), nullptr);
        }

        // Coins: a coin stage declares exactly the coins it holds; other stages hold none.
        auto containers = root.GetComponentsInChildren<CoinContainer>(true);
        const int coins = CountTagged(root, "Coin");
        if (stage.type == LevelType::Coins) {
            ASSERT_EQ(containers.size(), 1u);
            EXPECT_EQ(containers[0]->coinCount, coins);
            EXPECT_GT(coins, 0);
            EXPECT_TRUE(level->winCondition == WinConditionType::CollectCoins ||
                        level->winCondition == WinConditionType::TimeOut);
        } else {
            EXPECT_TRUE(containers.empty());
            EXPECT_EQ(coins, 0);
        }

        // A boss exactly where the type says so, with hit points.
        const auto bosses = root.GetComponentsInChildren<BossObstacle>(true);
        EXPECT_EQ(bosses.size(), stage.type == LevelType::Boss ? 1u : 0u);
        if (stage.type == LevelType::Boss) {
            EXPECT_GT(level->bossHealth, 0);
        }

        // Teleports in pairs: each names its partner, which names it back, with the same key.
        for (Teleport* t : root.GetComponentsInChildren<Teleport>(true)) {
            ASSERT_TRUE(t->connected);
            EXPECT_EQ(t->connected->connected.Get(), t);
            EXPECT_EQ(t->connected->type, t->type);
        }
        Assets::Get().Clear();
    }
}

TEST_F(CatalogueStagesTest, EverySkinIsAPlayerTemplateWithAnIcon) {
    nlohmann::json skins = ReadResource("Lists/PlayerList.json")["playerInfoList"];
    std::map<int, int> perKind;
    for (const auto& skin : skins) {
        const std::string name = skin["templateName"].get<std::string>();
        SCOPED_TRACE(name);
        ++perKind[skin["per"].get<int>()];
        SceneObject* figure = Assets::Get().Instantiate(name);
        ASSERT_NE(figure, nullptr);
        Player* player = figure->GetComponent<Player>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->iconSprite, skin["iconSprite"].get<std::string>());
        EXPECT_NE(Assets::Get().LoadResource(skin["iconSprite"].get<std::string>()), nullptr);
    }
    EXPECT_GE(perKind[0], 6);  // "Player00" and five bought with coins
    EXPECT_GE(perKind[1], 4);
    EXPECT_GE(perKind[2], 4);
    EXPECT_GE(perKind[3], 3);
}
