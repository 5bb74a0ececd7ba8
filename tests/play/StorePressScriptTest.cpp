// The store through the whole game headless, pressed from a script of named presses (what
// --presses replays): coins granted in a prepared data folder buy a coin skin, which is worn at
// once; the game quits; the next start wears it, with the balance less exactly its price. A
// double press on the buy button buys once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/StatisticsManager.h"
#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"
#include "progression/VelorGameConfig.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

constexpr int GRANTED = 1000;

struct Outcome {
    std::string worn;  // the level manager's skin at the end of the run
    int coins = 0;
    std::vector<std::string> ownedCoinSkins;
};

// A run of the whole game without the bot for `seconds` of game time, with `presses` (a press
// file's text) replayed.
Outcome PlayFor(const std::filesystem::path& dataDir, const std::string& presses, double seconds) {
    testsupport::TempDir scripts;
    testsupport::WriteText(scripts / "presses.txt", presses);
    runner::SessionSettings settings;
    settings.seed = 5;
    settings.dataDir = dataDir;
    Outcome out;
    {
        runner::GameSession session(settings);
        runner::GameRunSettings run;
        run.maxGameSeconds = seconds;
        run.presses.emplace();
        std::string why;
        EXPECT_TRUE(run.presses->Load(scripts / "presses.txt", why)) << why;
        runner::GameRunner(session, run).Run();
        out.worn = game::LevelManager::Instance()->SkinName();
        out.coins = game::StatisticsManager::CoinsCount();
        for (const std::string& s : game::AddressableManager::Instance()->GetPlayerPerCoinsList())
            if (game::StatisticsManager::Consumable().purchasedPlayerSkins.count(s))
                out.ownedCoinSkins.push_back(s);
    }
    game::StatisticsManager::ResetForTests();
    return out;
}

TEST(StorePressScript, ASkinBoughtAndWornIsWornAgainAtTheNextStartAndPaidOnce) {
    testsupport::TempDir temp;
    const auto data = temp / "data";
    testsupport::WriteText(data / "preferences.json", R"({"coin_count":)" + std::to_string(GRANTED) + "}");
    const int price = game::VelorGameConfig{}.costPerSkin;  // the first coin skin after the default one

    Outcome first =
        PlayFor(data,
                "# open the store, buy (pressed twice), close the new skin's pop-up and the store\n"
                "2.0 StoreButton\n"
                "3.0 StoreBuyButton\n"
                "3.0 StoreBuyButton\n"
                "7.0 StoreNewSkinCloseButton\n"
                "8.0 StoreCloseButton\n",
                10);
    ASSERT_EQ(first.ownedCoinSkins.size(), 2u) << "the default skin and one bought";
    const std::string bought =
        first.ownedCoinSkins[0] == "Player00" ? first.ownedCoinSkins[1] : first.ownedCoinSkins[0];
    EXPECT_EQ(first.worn, bought);
    EXPECT_EQ(first.coins, GRANTED - price);

    Outcome second = PlayFor(data, "", 3);
    EXPECT_EQ(second.worn, bought) << "worn again at the next start";
    EXPECT_EQ(second.coins, GRANTED - price);
    EXPECT_EQ(second.ownedCoinSkins, first.ownedCoinSkins);
}

}  // namespace
