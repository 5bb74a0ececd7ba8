#pragma once
// LevelSelectionFixture: a level selection over number lists a test sets (by default those of the
// shipped scene lists), its saved state in real files of a temporary data folder, and the game
// manager's order of calls: Load and LevelNumAfterStarting at the start of a run, CompleteLevel
// and CalculateNextLevelNum after each win. The level "loaded" is what the next choice sees as
// the level just played.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "economy/StatisticsManager.h"
#include "engine/Random.h"
#include "engine/storage/FileWriter.h"
#include "progression/GameConfig.h"
#include "progression/LevelNumberSource.h"
#include "progression/LevelSelectionLogic.h"
#include "progression/SceneNameParsing.h"
#include "progression/VelorGameConfig.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace testsupport {

using Choice = std::pair<game::LevelType, int>;

// The level numbers of a comma-separated scene list, in its order.
inline std::vector<int> SceneNumbers(const std::string& sceneList) {
    std::vector<int> numbers;
    std::stringstream in(sceneList);
    std::string name;
    while (std::getline(in, name, ',')) {
        int number = 0;
        if (game::ParseSceneLevelNumber(name, number)) numbers.push_back(number);
    }
    return numbers;
}

struct FakeLevelNumbers final : game::ILevelNumberSource {
    std::map<game::LevelType, std::vector<int>> lists;
    Choice current{game::LevelType::Simple, 0};  // the starting level

    const std::vector<int>& GetNumberList(game::LevelType type) const override {
        static const std::vector<int> EMPTY;
        auto it = lists.find(type);
        return it == lists.end() ? EMPTY : it->second;
    }
    game::LevelType CurrentLevelType() const override { return current.first; }
    int CurrentLevelNumber() const override { return current.second; }
};

class LevelSelectionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(20240611);
        levels.lists = {
            {game::LevelType::Simple, SceneNumbers(game::VelorGameConfig::DefaultSimpleLevels())},
            {game::LevelType::Coins, SceneNumbers(game::VelorGameConfig::DefaultCoinLevels())},
            {game::LevelType::Boss, SceneNumbers(game::VelorGameConfig::DefaultBossLevels())},
        };
        Restart();
    }
    void TearDown() override { game::StatisticsManager::ResetForTests(); }

    game::VelorGameConfig& Config() { return config.Config(); }

    // A new run of the program on the same data folder: the selection reads what is on disk.
    void Restart() {
        game::StatisticsManager::ResetForTests();
        game::StatisticsManager::Configure(engine::DataFolder(dir.Path()),
                                           std::make_shared<engine::DirectWriter>());
        selection = std::make_unique<game::LevelSelectionLogic>(levels);
        levels.current = {game::LevelType::Simple, 0};
    }

    Choice Start() {
        selection->Load();
        return Loaded(selection->LevelNumAfterStarting());
    }
    Choice Win() {
        selection->CompleteLevel();
        return Loaded(selection->CalculateNextLevelNum());
    }
    // A new run and `count` levels won after the first: every level chosen, in order.
    std::vector<Choice> Play(int count) {
        std::vector<Choice> played{Start()};
        for (int i = 0; i < count; ++i) played.push_back(Win());
        return played;
    }
    Choice Loaded(Choice choice) {
        levels.current = choice;
        return choice;
    }

    static game::LevelProgress& Progress() { return game::StatisticsManager::LevelProgress(); }
    static game::InfoPerLevelType& Info(game::LevelType type) { return Progress().info[type]; }
    static game::BossProgress& Bosses() { return game::StatisticsManager::BossProgress(); }

    TempDir dir;
    LogCapture log;
    game::ScopedGameConfig config{game::VelorGameConfig{}};
    FakeLevelNumbers levels;
    std::unique_ptr<game::LevelSelectionLogic> selection;
};

}  // namespace testsupport

namespace game {
inline void PrintTo(LevelType type, std::ostream* os) { *os << ToString(type); }
}  // namespace game
