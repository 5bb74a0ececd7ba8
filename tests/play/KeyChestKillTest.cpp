// The real program opening chests in the key chest, killed at random moments (while a chest's
// payment is saved, while the coins fly and the counter runs up), then read as the next start
// reads its data folder: every chest whose key was spent has paid its coins, and nothing else.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/FileWriter.h"
#include "support/KillAfterSave.h"
#include "support/FileText.h"
#include "support/SaveLeftovers.h"
#include "support/TempDir.h"

using game::StatisticsManager;
namespace fs = std::filesystem;

namespace {

fs::path ProgramPath() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rinkrelay"; }

// The key chest alone, headless, pressing `presses`; its log (with what the chests hold) to `log`.
pid_t StartChest(const fs::path& program, const fs::path& folder, const fs::path& presses, const fs::path& log, int seed) {
    pid_t child = fork();
    if (child != 0) return child;
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::string seedText = std::to_string(seed);
    ::execl(program.c_str(), program.c_str(), "--headless", "--screen", "key-chest", "--seed", seedText.c_str(),
            "--data-dir", folder.c_str(), "--presses", presses.c_str(), "--max-game-seconds", "4", "--log-level",
            "debug", static_cast<char*>(nullptr));
    _exit(127);
}

// The key skins of the packaged catalogue.
std::vector<std::string> KeySkins() {
    std::ifstream in(fs::path(RR_CONTENT_DIR) / "resources" / "Lists" / "PlayerList.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    std::vector<std::string> skins;
    for (const auto& info : catalogue["playerInfoList"])
        if (info["per"] == 1) skins.push_back(info["playerName"]);
    return skins;
}

// The coins the chests hold, in chest order, from the program's log; empty when it was killed
// before the chests were filled (a killed program may not have written its log).
std::vector<int> ChestCoins(const fs::path& log) {
    std::smatch m;
    std::string text = testsupport::ReadText(log);
    std::vector<int> coins;
    if (!std::regex_search(text, m, std::regex("the chests hold((?: [0-9]+)+)\n"))) return coins;
    std::istringstream values(m[1].str());
    for (int v; values >> v;) coins.push_back(v);
    return coins;
}

void Open(const fs::path& folder) {
    StatisticsManager::ResetForTests();
    StatisticsManager::Configure(engine::DataFolder(folder), std::make_shared<engine::DirectWriter>());
}

void Close() {
    StatisticsManager::ResetForTests();
    game::GameEvents::ClearAllListeners();
}

TEST(KeyChestKill, EveryKeySpentHasPaidItsChestWhenTheGameIsKilledMidLottery) {
    const fs::path program = ProgramPath();
    ASSERT_TRUE(fs::exists(program)) << program;
    testsupport::TempDir dir;
    const fs::path folder = dir / "data";
    const fs::path presses = dir / "presses.txt";
    // The three keys go on the first three chests, one after another, each while the coins of
    // the one before are still flying.
    std::ofstream(presses) << "1.4 Chest0\n1.7 Chest1\n2.0 Chest2\n";
    std::ofstream(dir / "none.txt") << "";
    // Every key skin owned: every chest holds coins.
    // What the chests hold follows from the seed and the saved state, which the rounds share but
    // for the coins: a run left to finish on a folder of its own tells it (the log of a killed
    // run may be lost with it).
    const fs::path reference = dir / "reference";
    for (const fs::path& f : {folder, reference}) {
        // The game's own first start makes the folder (a folder without its files is a new game).
        pid_t first = StartChest(program, f, dir / "none.txt", dir / "first.log", 1);
        int firstStatus = 0;
        ASSERT_EQ(::waitpid(first, &firstStatus, 0), first);
        Open(f);
        for (const std::string& skin : KeySkins()) StatisticsManager::Consumable().purchasedPlayerSkins.insert(skin);
        StatisticsManager::Save();
        Close();
    }

    std::mt19937 random(1224);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 6000);
    int midLottery = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const fs::path& f : {folder, reference}) {
            Open(f);
            StatisticsManager::SetKeysCount(3);
            StatisticsManager::Save();
            Close();
        }
        Open(folder);
        const int coinsBefore = StatisticsManager::CoinsCount();
        Close();

        const fs::path log = dir / ("round" + std::to_string(round) + ".log");
        pid_t whole = StartChest(program, reference, presses, log, round + 1);
        int wholeStatus = 0;
        ASSERT_EQ(::waitpid(whole, &wholeStatus, 0), whole);
        const std::vector<int> coins = ChestCoins(log);
        ASSERT_EQ(coins.size(), 6u) << testsupport::ReadText(log);

        const ino_t before = testsupport::InodeOf(folder / "preferences.json");
        pid_t child = StartChest(program, folder, presses, dir / "killed.log", round + 1);
        ASSERT_GT(child, 0);
        // From the first save of this run on (the first chest's), a random moment; bounded by a
        // count, not a clock, so that a slow build still gets there.
        const testsupport::KilledChild killed = testsupport::KillAfterNextSave(
            child, folder / "preferences.json", before, 200, static_cast<unsigned>(killAfterMicroseconds(random)));
        const bool ended = killed.endedByItself;

        Open(folder);
        EXPECT_TRUE(testsupport::SaveLeftovers(folder).empty());
        const int opened = 3 - StatisticsManager::KeysCount();
        ASSERT_GE(opened, 0);
        ASSERT_LE(opened, 3);
        int paid = 0;
        for (int i = 0; i < opened; ++i) paid += coins[static_cast<std::size_t>(i)];
        EXPECT_EQ(StatisticsManager::CoinsCount(), coinsBefore + paid) << opened << " chests opened";
        midLottery += opened > 0 && (opened < 3 || !ended);
        Close();
    }
    // Some kills did land among the openings and flights.
    EXPECT_GT(midLottery, 3);
}

}  // namespace
