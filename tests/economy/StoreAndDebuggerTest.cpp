/*
 * Checks two users of the saved state against a temporary folder: the table of item costs, kept as
 * a JSON file there, and the debug operations that change coins and keys. The debug test builds
 * its objects from layout data and then raises game events, so the bindings from event to
 * operation are exercised along with the operations.
 */
#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/GameEvents.h"
#include "core/GameStateListener.h"
#include "economy/Debugger.h"
#include "economy/EconomyComponents.h"
#include "economy/StatisticsManager.h"
#include "economy/StoreConfigManager.h"
#include "engine/data/SceneData.h"
#include "engine/storage/FileWriter.h"
#include "support/FileText.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

using namespace game;

namespace {

class StoreAndDebuggerTest : public testsupport::GameFixture {
protected:
    testsupport::TempDir dir;
    void SetUp() override {
        GameFixture::SetUp();
        StatisticsManager::Configure(engine::DataFolder(dir.Path()), std::make_shared<engine::DirectWriter>());
        RegisterCoreComponents();
        RegisterEconomyComponents();
    }
    void TearDown() override {
        GameFixture::TearDown();
        StatisticsManager::ResetForTests();
    }
};

TEST_F(StoreAndDebuggerTest, CostTableLivesBesideTheSavedState) {
    StoreConfigManager* store = StoreConfigManager::Instance();
    // The path follows the folder given to StatisticsManager::Configure, so that call must come
    // before the table is used.
    EXPECT_EQ(StoreConfigManager::GetJsonPath(), dir / "ItemCostTable.json");
    EXPECT_TRUE(store->GetTable().skinCostDict.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "ItemCostTable.json"));  // created empty on first use
    store->GetTable().skinCostDict["Player03"] = 400;
    store->Save();
    EXPECT_EQ(testsupport::ReadText(dir / "ItemCostTable.json"), R"({"skinCostDict":{"Player03":400}})");
}

TEST_F(StoreAndDebuggerTest, DebugButtonsBoundInSceneDataChangeTheSavedState) {
    // A start listener whose onStart is bound to all three debug operations, as a debug layout would.
    const char* layout = R"({"objects": [
      {"id": "debug", "name": "Debug", "components": [{"type": "Debugger"}]},
      {"id": "l", "name": "Listener", "components": [{"type": "GameStateListener", "fields": {
         "onStart": [{"target": "debug", "component": "Debugger", "operation": "AddCoins"},
                     {"target": "debug", "component": "Debugger", "operation": "Add3Keys"},
                     {"target": "debug", "component": "Debugger", "operation": "Add3Keys"}],
         "onLoose": [{"target": "debug", "component": "Debugger", "operation": "Clear"}]}}]}]})";
    auto r = engine::data::Instantiate(engine::data::ParseSceneData(engine::data::Json::parse(layout), "debug"),
                                       engine::World::Get().ActiveScene());
    // The message is evaluated only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(r.problems.empty()) << r.problems.front();
    GameEvents::OnStart();
    EXPECT_EQ(StatisticsManager::CoinsCount(), 1000);
    // Add3Keys is bound twice to the one event, so 3 + 3 is asked for.
    EXPECT_EQ(StatisticsManager::KeysCount(), 3);  // capped, not 6
    // Puts the balance on disk as well, so the zeros below show that it comes back from neither
    // memory nor file.
    StatisticsManager::Save();
    // The change to Loose fires onLoose, whose binding runs Clear.
    GameEvents::OnGameStateChange(GameState::Loose);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
    EXPECT_EQ(StatisticsManager::KeysCount(), 0);
}

}  // namespace
