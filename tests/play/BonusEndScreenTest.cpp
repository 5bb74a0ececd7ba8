// The bonus-end screen in the game scene after a real coin level: it shows the reward for the
// throws plus the coins collected, offers to multiply them by the advert, and banks the level's
// coins exactly once, by its own collect, whichever button takes them; the counter runs up from
// what it showed to the new balance, never past it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "economy/Payouts.h"
#include "economy/ScoreManager.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/GameConfig.h"
#include "runner/Presses.h"
#include "support/FileText.h"
#include "ui/EndBonusLevelPanelController.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace playtest {
namespace {

using game::StatisticsManager;

// Between the places and away from the coins.
const engine::Vec3 PARK{-6, 0.15f, -6};
constexpr int REWARD = 30;

// The packaged coin stage with six more coins: twelve to collect.
nlohmann::json TwelveCoinStage() {
    nlohmann::json stage = ReadStage("test_stage_coins");
    for (auto& child : stage["objects"][0]["children"]) {
        if (child.value("name", "") != "Coins") continue;
        for (float z : {-9.0f, -6.0f, -2.0f, 2.0f, 9.0f, 13.0f})
            child["children"].push_back({{"template", "Coin"}, {"position", {-3, 0, z}}});
        child["components"][0]["fields"]["coinCount"] = 12;
    }
    return stage;
}

class BonusEndScreen : public PlayFixture {
protected:
    // A fresh game in its own data folder, on a coin stage worth REWARD for its throws.
    void StartCoinLevel(const std::string& stage, const std::string& advertPolicy) {
        session.reset();
        settings.advertPolicy = advertPolicy;
        settings.dataDir = temp / ("data" + std::to_string(++_games));
        AddStage("test_stage_coins12", TwelveCoinStage());
        StartStage(stage);
        CurrentLevel().rewardRange = {REWARD, REWARD};
        game::Payouts::TakeLedger();
        screen = engine::World::Get().FindObjectOfType<game::EndBonusLevelPanelController>(true);
        ASSERT_NE(screen, nullptr) << "the game scene has the bonus-end screen";
        ASSERT_TRUE(StepUntilHeld());
        MakeThrows(1, PARK);
    }
    // Puts the puck on every coin of the twelve-coin stage. A player may catch the puck on the
    // way and swing it off a coin before the coin has seen it, so the coins left are visited
    // again.
    void VisitEveryCoin() {
        for (int pass = 0; pass < 3 && Logic().GetCollectedCoinCount() < 12; ++pass)
            for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(false))
                if (c->GetSceneObject().CompareTag("Coin") && c->IsTrigger()) {
                    engine::Vec3 at = c->Bounds().center;
                    PlacePuck({at.x, 0.15f, at.z});
                    StepPhysics(2);
                }
    }
    // Collects every coin of the stage, which ends the level, and waits for the screen to take
    // presses.
    void CollectEveryCoin() {
        VisitEveryCoin();
        ASSERT_TRUE(StepUntilState(game::GameState::WinLevel, 2));
        WaitForTheScreen();
    }
    void WaitForTheScreen() {
        ASSERT_TRUE(StepUntil([] { return runner::PressableObject("BonusNoThanksButton") != nullptr; }, 3))
            << "the bonus-end screen never took presses";
    }
    bool Up() { return screen->Panel()->IsShown(); }
    static std::string Counter() { return game::ScoreManager::Instance()->coinsValueText->text; }
    // The coins the ledger shows paid since the level began.
    static std::vector<int> CoinPayments() {
        std::vector<int> paid;
        for (const game::Prize& p : game::Payouts::TakeLedger())
            if (p.kind == "coins") paid.push_back(p.amount);
        return paid;
    }

    game::EndBonusLevelPanelController* screen = nullptr;

private:
    int _games = 0;
};

TEST_F(BonusEndScreen, ShowsTheRewardPlusTheCollectedCoinsWithTheFactorInTheCaption) {
    StartCoinLevel("test_stage_coins12", "available-success");
    CollectEveryCoin();
    EXPECT_EQ(Logic().GetCollectedCoinCount(), 12);
    EXPECT_EQ(screen->coinValueText->text, "42");
    EXPECT_EQ(screen->rewardText->text, "COLLECT X5");
    EXPECT_TRUE(screen->rewardButton.Button()->interactable);
    EXPECT_FALSE(screen->loadingIconGo->ActiveSelf());
    // Nothing banked yet: the counter shows the level's coins on top of the saved balance.
    EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
    EXPECT_EQ(Counter(), "12");
}

TEST_F(BonusEndScreen, WithoutAnAdvertTheMultiplierCannotBePressedAndShowsTheSpinner) {
    StartCoinLevel("test_stage_coins12", "unavailable");
    CollectEveryCoin();
    EXPECT_FALSE(screen->rewardButton.Button()->interactable);
    EXPECT_TRUE(screen->loadingIconGo->ActiveSelf());
    EXPECT_EQ(runner::PressableObject("BonusRewardButton"), nullptr);
}

// The one banking path for a level's coins: whichever way the screen is left, the balance grows
// by (reward + collected), times the factor when the advert paid, credited when the payout
// starts; the counter runs up to it and never past it; a second press and the level's own
// banking afterwards add nothing.
TEST_F(BonusEndScreen, BanksTheLevelsCoinsOnceWhicheverButtonTakesThem) {
    struct Case {
        const char* advertPolicy;
        const char* button;
        int paid;
        int multiplyCoins = 5;
    } cases[] = {
        {"available-success", "BonusRewardButton", (REWARD + 12) * 5},
        {"available-failure", "BonusRewardButton", REWARD + 12},
        {"available-success", "BonusNoThanksButton", REWARD + 12},
        {"unavailable", "BonusNoThanksButton", REWARD + 12},
        {"available-success", "BonusRewardButton", (REWARD + 12) * 3, 3},
        // A factor configured below 1 never makes the advert pay less than declining it.
        {"available-success", "BonusRewardButton", REWARD + 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.advertPolicy) + " " + c.button + " x" + std::to_string(c.multiplyCoins));
        game::VelorGameConfig config;
        config.multiplyCoins = c.multiplyCoins;
        game::ScopedGameConfig scoped(config);
        StartCoinLevel("test_stage_coins12", c.advertPolicy);
        CollectEveryCoin();
        EXPECT_EQ(screen->rewardText->text, "COLLECT X" + std::to_string(std::max(c.multiplyCoins, 1)));
        ASSERT_EQ(StatisticsManager::CoinsCount(), 0);
        ASSERT_TRUE(runner::PressObject(c.button));
        ASSERT_TRUE(StepUntil([] { return StatisticsManager::CoinsCount() > 0; }, 1)) << "nothing was paid";
        EXPECT_EQ(StatisticsManager::CoinsCount(), c.paid) << "all of it, before the flight";
        // From the level's coins, which it showed already, up to the new balance.
        int lowest = c.paid, highest = 0;
        ASSERT_TRUE(StepUntil(
            [&] {
                lowest = std::min(lowest, std::stoi(Counter()));
                highest = std::max(highest, std::stoi(Counter()));
                return !Up();
            },
            5));
        EXPECT_EQ(lowest, 12) << "the counter never drops the level's coins to bring them again";
        EXPECT_EQ(highest, c.paid) << "the counter never shows the level's coins twice";
        EXPECT_EQ(Counter(), std::to_string(c.paid));
        screen->CollectCoins();
        screen->OnReward();
        Logic().SaveCollectedCoins();
        StepFor(0.5);
        EXPECT_EQ(StatisticsManager::CoinsCount(), c.paid);
        EXPECT_EQ(CoinPayments(), (std::vector<int>{c.paid}));
    }
}

TEST_F(BonusEndScreen, ALevelThatEarnedNothingHidesTheScreenAndPaysNothing) {
    StartCoinLevel("test_stage_coins_timeout", "available-success");
    CurrentLevel().rewardRange = {0, 0};
    // The clock runs out with every coin left on the ice.
    ASSERT_TRUE(StepUntilState(game::GameState::WinLevel, 25));
    WaitForTheScreen();
    EXPECT_EQ(screen->coinValueText->text, "0");
    ASSERT_TRUE(runner::PressObject("BonusNoThanksButton"));
    EXPECT_TRUE(StepUntil([&] { return !Up(); }, 1));
    EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
    EXPECT_TRUE(CoinPayments().empty());
}

// A game scene without the screen still banks the coin level's coins, once, as it goes on.
TEST_F(BonusEndScreen, WithoutTheScreenTheFlowBanksTheCollectedCoinsOnce) {
    std::filesystem::path templateFile =
        CopyContent() / "templates" / "screens" / "BonusEndScreen.prefab.json";
    std::string text = testsupport::ReadText(templateFile);
    std::string from = "\"name\": \"BonusEnd\"";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"name\": \"NotTheBonusEnd\"");
    testsupport::WriteText(templateFile, text);
    StartCoinLevel("test_stage_coins12", "available-success");
    VisitEveryCoin();
    ASSERT_TRUE(StepUntilState(game::GameState::WinLevel, 2));
    EXPECT_TRUE(StepUntil([] { return StatisticsManager::CoinsCount() > 0; }, 1)) << "never banked";
    StepFor(2);
    EXPECT_TRUE(game::ShownScreens().empty());
    EXPECT_EQ(StatisticsManager::CoinsCount(), 12);
    Logic().SaveCollectedCoins();
    EXPECT_EQ(StatisticsManager::CoinsCount(), 12);
    EXPECT_EQ(CoinPayments(), (std::vector<int>{12}));
}

}  // namespace
}  // namespace playtest
