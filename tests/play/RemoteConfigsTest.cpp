// The whole game headless under remote configurations nobody would send on purpose: the ones that
// once hung the game or hit undefined behaviour (tests/data/remote-configs), and random ones made
// from every key of the record with values of the right and the wrong types, numbers at and
// beyond the ends of int, odd strings and scene lists. With each, the levels asked for end
// normally (won or skipped) within bounded game time, and nothing is opened outside the content,
// the run's data folder and the configuration file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "economy/StatisticsManager.h"
#include "progression/VelorGameConfig.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"
#include "support/opened/OpenedFiles.h"

namespace {

namespace fs = std::filesystem;
using runner::LevelReport;

const fs::path CONFIG_FOLDER = fs::path(__FILE__).parent_path().parent_path() / "data" / "remote-configs";

// Game time allowed for each level asked for: a level lost again and again until its skip is
// taken (ten losses) fits several times over; a level that never ends does not.
constexpr double GAME_SECONDS_PER_LEVEL = 600;

struct RunOutcome {
    std::vector<LevelReport> played;
    bool stalled = false;
    int finished = 0;  // won or skipped
    double gameSeconds = 0;
    // Files the run opened outside the content, its data folder and its configuration file.
    std::vector<fs::path> openedElsewhere;
};

// What a run may open besides the content, its data folder and the configuration it was given:
// the operating system's own descriptions of the machine, which the graphics quality reads.
const std::vector<fs::path> SYSTEM_FOLDERS = {"/proc", "/sys"};

// Plays `levels` levels as `rinkrelay --headless --bot --levels L --seed S --data-dir D
// --remote-config F` does. Every run of this file goes through here, so a check of what the
// game touches (the files it opens, say) can be put around the run in one place.
RunOutcome PlayWithRemoteConfig(const fs::path& remoteConfig, std::uint64_t seed, int levels,
                                const fs::path& dataDir) {
    game::StatisticsManager::ResetForTests();
    runner::SessionSettings settings;
    settings.seed = seed;
    settings.dataDir = dataDir;
    settings.remoteConfig = remoteConfig;
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = levels;
    run.maxGameSeconds = GAME_SECONDS_PER_LEVEL * levels;
    RunOutcome outcome;
    {
        testsupport::OpenedFiles opened;
        {
            runner::GameSession session(settings);
            runner::GameRunner runner(session, run);
            outcome.played = runner.Run();
            outcome.stalled = runner.Stalled();
        }
        std::vector<fs::path> allowed = {RR_CONTENT_DIR, dataDir, remoteConfig};
        allowed.insert(allowed.end(), SYSTEM_FOLDERS.begin(), SYSTEM_FOLDERS.end());
        outcome.openedElsewhere = opened.Outside(allowed);
        // A watch that saw nothing would pass every run: the content at least is always read.
        EXPECT_FALSE(opened.Paths().empty()) << "the watch saw no file opened";
    }
    for (const LevelReport& level : outcome.played) {
        if (level.result == "won" || level.result == "skipped") ++outcome.finished;
        outcome.gameSeconds += level.gameSeconds;
    }
    return outcome;
}

std::string Describe(const RunOutcome& outcome) {
    std::string out;
    for (const LevelReport& l : outcome.played)
        out += l.scene + " " + l.result + " (" + std::to_string(l.gameSeconds) + " s)\n";
    return out;
}

// ---- The configurations that once broke the game ---------------------------------------------

std::vector<std::string> ConfigFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CONFIG_FOLDER))
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RemoteConfigReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(RemoteConfigReplay, FiveLevelsEndNormally) {
    const std::string& file = GetParam();
    testsupport::TempDir temp;
    // The seed is the file's number, as the configuration was found with.
    std::uint64_t seed = std::stoull(fs::path(file).stem().string());
    RunOutcome outcome;
    ASSERT_NO_THROW(outcome = PlayWithRemoteConfig(CONFIG_FOLDER / file, seed, 5, temp / "data"));
    EXPECT_FALSE(outcome.stalled) << Describe(outcome);
    EXPECT_EQ(outcome.finished, 5) << Describe(outcome);
    EXPECT_LE(outcome.gameSeconds, GAME_SECONDS_PER_LEVEL * 5);
    EXPECT_EQ(outcome.openedElsewhere, std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(Files, RemoteConfigReplay, ::testing::ValuesIn(ConfigFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return "config_" + fs::path(param.param).stem().string();
                         });

// ---- Random configurations -------------------------------------------------------------------

class RandomGameSettings {
public:
    explicit RandomGameSettings(std::uint64_t seed) : _random(seed) {}

    // Every key of the record, each present with a chance of two in three, with a value of its
    // own type (often extreme) or of another type.
    nlohmann::json Make() {
        nlohmann::json settings = nlohmann::json::object();
        const nlohmann::ordered_json defaults = game::VelorGameConfig().ToJson();
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            if (Below(3) == 0) continue;
            settings[it.key()] = Below(4) == 0 ? OtherType() : OwnType(it.key(), nlohmann::json(*it));
        }
        // A few keys the record does not have.
        if (Below(2) == 0) settings["Stagetemplate" + std::to_string(Below(100))] = OtherType();
        return settings;
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
    }

    nlohmann::json OwnType(const std::string& key, const nlohmann::json& defaultValue) {
        if (defaultValue.is_boolean()) return Below(2) == 0;
        if (defaultValue.is_number_integer()) return Integer();
        if (defaultValue.is_number_float())
            return Pick(std::vector<double>{0.0, 1.0, 0.5, -1.0, 1e39, -1e308, 1e-308, 3.5});
        if (key == "simple_levels" || key == "coin_levels" || key == "boss_levels") return SceneList();
        if (key == "stageTemplate") return Letters("sScCbBx ", Below(3) == 0 ? 400 : 1 + Below(12));
        if (key == "levels_shots_count") return ShotsList();
        return OddString();
    }

    nlohmann::json Integer() {
        constexpr std::int64_t INT_MAX_ = std::numeric_limits<int>::max();
        constexpr std::int64_t INT_MIN_ = std::numeric_limits<int>::min();
        switch (Below(4)) {
            case 0:
                return Pick(std::vector<std::int64_t>{
                    0, 1, -1, 2, 3, 7, 100, INT_MAX_, INT_MIN_, INT_MAX_ + 1, INT_MIN_ - 1,
                    std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()});
            case 1:
                return std::numeric_limits<std::uint64_t>::max();
            case 2:
                return std::uniform_int_distribution<std::int64_t>(INT_MIN_, INT_MAX_)(_random);
            default:
                return Below(30) - 5;
        }
    }

    nlohmann::json OtherType() {
        switch (Below(7)) {
            case 0:
                return nullptr;
            case 1:
                return "12";
            case 2:
                return 1.5;
            case 3:
                return nlohmann::json::array({1, 2});
            case 4:
                return nlohmann::json::object({{"game_settings", nlohmann::json::object()}});
            case 5:
                return 1e30;
            default:
                return Below(2) == 0;
        }
    }

    std::string OddString() {
        return Pick(std::vector<std::string>{"", " ", "../", "/etc/passwd", "level_0010", "é中😀\u200b",
                                             std::string("a\0b", 3), "%s%n%x", std::string(3000, 'x'), "\n"});
    }

    std::string Letters(std::string_view alphabet, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += alphabet[static_cast<std::size_t>(Below(static_cast<int>(alphabet.size())))];
        return out;
    }

    // Names of every kind a list could hold, joined by commas with or without white space.
    std::string SceneList() {
        static const std::vector<std::string> names = {"level_0010",
                                                       "level_0020",
                                                       "level_0490",
                                                       "level_1013",
                                                       "coins_level_0010",
                                                       "coins_level_0130",
                                                       "boss_level_0001",
                                                       "boss_level_0032",
                                                       "level_0000",
                                                       "level_9990",
                                                       "level_-10",
                                                       "level_2147483647",
                                                       "level_default",
                                                       "Game",
                                                       "Boot",
                                                       "test_stage_goal",
                                                       "level_0010/../level_0020",
                                                       "../../etc/passwd",
                                                       "C:level_0050",
                                                       "level",
                                                       "level_",
                                                       "level_0010.scene.json",
                                                       "",
                                                       " ",
                                                       "level_0010\n"};
        static const std::vector<std::string> separators = {",", ", ", " ,", ",\t", ",,"};
        std::string out;
        int count = Below(6);
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += Pick(separators);
            out += Pick(names);
        }
        return out;
    }

    std::string ShotsList() {
        std::string out;
        int count = Below(4);
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += ",";
            out += Pick(
                std::vector<std::string>{"level_0010", "level_0020", "boss_level_0001", " level_0010", ""});
            out += Pick(std::vector<std::string>{"=", "==", "=-", ""});
            out += Pick(std::vector<std::string>{"1", "3", "0", "-5", "2147483647", "-2147483648",
                                                 "99999999999", "x", ""});
        }
        return out;
    }

    std::mt19937_64 _random;
};

class RandomRemoteConfig : public ::testing::TestWithParam<int> {};

TEST_P(RandomRemoteConfig, ThreeLevelsEndNormally) {
    const int seed = GetParam();
    testsupport::TempDir temp;
    nlohmann::json settings = RandomGameSettings(static_cast<std::uint64_t>(seed)).Make();
    const fs::path file = temp / "remote_config.json";
    std::ofstream(file, std::ios::binary) << nlohmann::json{{"game_settings", settings}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    SCOPED_TRACE(settings.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace).substr(0, 2000));
    RunOutcome outcome;
    ASSERT_NO_THROW(outcome = PlayWithRemoteConfig(file, static_cast<std::uint64_t>(seed), 3, temp / "data"));
    EXPECT_FALSE(outcome.stalled) << Describe(outcome);
    EXPECT_EQ(outcome.finished, 3) << Describe(outcome);
    EXPECT_EQ(outcome.openedElsewhere, std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRemoteConfig, ::testing::Range(1, 41));

}  // namespace
