// The economy of a whole game, as its ledger tells it: every coin on the saved balance was paid
// by a level's ending or its screens (and the report says which), every skin won is owned, keys
// are spent at the chest, and a tournament pays its prize once before the cups start again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/StatisticsManager.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace {

using runner::LevelReport;

struct Played {
    std::vector<LevelReport> levels;
    std::set<std::string> owned;
    int coins = 0;
    int cups = 0;
};

Played PlayGame(const std::filesystem::path& dataDir, int levels, std::uint64_t seed, const std::string& adverts) {
    runner::SessionSettings settings;
    settings.seed = seed;
    settings.dataDir = dataDir;
    settings.advertPolicy = adverts;
    runner::GameSession session(settings);
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = levels;
    Played out;
    out.levels = runner::GameRunner(session, run).Run();
    const auto& owned = game::StatisticsManager::Consumable().purchasedPlayerSkins;
    out.owned = owned;
    out.coins = game::StatisticsManager::CoinsCount();
    out.cups = game::StatisticsManager::CupCount();
    return out;
}

int Count(const LevelReport& l, const char* screen) {
    return static_cast<int>(std::count(l.screens.begin(), l.screens.end(), screen));
}

class RewardsLedger : public ::testing::TestWithParam<const char*> {};

TEST_P(RewardsLedger, TheSavedBalanceIsWhatTheEndingsPaidAndEveryPrizeIsKept) {
    testsupport::TempDir temp;
    const std::string adverts = GetParam();
    Played game = PlayGame(temp.Path() / "data", 100, 3, adverts);
    ASSERT_GE(game.levels.size(), 100u);

    int banked = 0, spent = 0, keysSpentAtChest = 0;
    std::map<std::string, int> seen;
    std::vector<std::string> skinsWon;
    int tournamentPrizes = 0, cupsWon = 0;
    for (const LevelReport& l : game.levels) {
        banked += l.coinsBanked;
        spent += l.coinsSpent;
        if (Count(l, "key-chest") > 0) keysSpentAtChest += l.keysSpent;
        for (const std::string& s : l.screens) ++seen[s];
        for (const game::Prize& p : l.prizes) {
            if (p.kind == "skin") skinsWon.push_back(p.name);
            if (p.kind == "cups") ++cupsWon;
        }
        // A coin level's coins are banked once, with its reward, by the bonus-end screen.
        if (l.type == "Coins" && l.result == "won") {
            int payments = 0;
            for (const game::Prize& p : l.prizes) payments += p.kind == "coins";
            EXPECT_EQ(payments, 1) << l.scene << ": one banking of the level's coins";
            EXPECT_GE(l.coinsBanked, l.coins) << l.scene;
        }
        // A tournament's end: the third cup's prize, on the boss-end screen or the board.
        if (Count(l, "boss-end") > 0 && cupsWon % 3 == 0) {
            int paid = 0;
            for (const game::Prize& p : l.prizes) paid += p.kind == "coins" || p.kind == "skin";
            EXPECT_EQ(paid, 1) << l.scene << ": the third cup pays its prize once";
            ++tournamentPrizes;
        }
    }
    EXPECT_EQ(game.coins, banked - spent) << "every coin on the balance was paid (and reported) once";
    EXPECT_GT(game.coins, 0);
    for (const std::string& skin : skinsWon) EXPECT_EQ(game.owned.count(skin), 1u) << skin;
    EXPECT_GT(tournamentPrizes, 0);
    EXPECT_EQ(game.cups, cupsWon % 3 == 0 ? 0 : cupsWon % 3) << "the cups start again after each tournament";
    if (adverts == "available-success") {
        for (const char* screen : {"level-complete", "key-chest", "boss-end", "tournament", "bonus-end", "gift"})
            EXPECT_GT(seen[screen], 0) << screen;
        EXPECT_GT(game.owned.size(), 1u);
        EXPECT_GE(keysSpentAtChest, 3) << "the chest takes the keys it opens";
    }
}

INSTANTIATE_TEST_SUITE_P(Adverts, RewardsLedger, ::testing::Values("available-success", "unavailable"));

}  // namespace
