// The key chest in the game scene, shown as the level-complete screen's chest-room row shows it:
// keys open chests one each, coins are credited the moment a chest opens while the counter only
// catches up, a won skin is owned and worn at once, and the rows that follow depend on what is
// left (chests, keys, a rewarded advert for more keys).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "economy/ConcretePrize.h"
#include "economy/Payouts.h"
#include "economy/ScoreManager.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"
#include "runner/GameRunner.h"
#include "ui/ChoosePrizeController.h"
#include "ui/CompleteLevelPanel.h"
#include "ui/LotteryPanelController.h"
#include "ui/MovedItemAnimation.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace playtest {
namespace {

using game::ChoosePrizeController;
using game::LotteryPanelController;
using game::PrizeType;
using game::StatisticsManager;

class KeyChest : public PlayFixture {
protected:
    // The game with the key chest's prizes drawn from `begin`..`end` in steps of `step`.
    void Start(int begin = 10, int end = 50, int step = 5, const char* adverts = "available-success") {
        std::filesystem::path file = temp / "remote.json";
        std::ofstream(file) << nlohmann::json{
            {"game_settings", {{"begin_prize_coin", begin}, {"end_prize_coin", end}, {"stepPrizeCoin", step}}}}
                                   .dump();
        settings.remoteConfig = file;
        settings.advertPolicy = adverts;
        StartStage("test_stage_goal");
        const game::ScreenInfo* info = game::FindScreen("key-chest");
        ASSERT_NE(info, nullptr);
        for (auto* panel : engine::World::Get().FindObjectsOfType<game::Panel>(true))
            if (panel->GetSceneObject().Name() == info->panelObject) screenPanel = panel;
        ASSERT_NE(screenPanel, nullptr) << "the game scene has the key chest";
        screen = screenPanel->GetComponent<LotteryPanelController>();
        ASSERT_NE(screen, nullptr);
    }
    // Shown with `keys` keys and `coins` coins, until every chest has zoomed in.
    void Show(int keys, int coins = 0) {
        StatisticsManager::SetKeysCount(keys);
        StatisticsManager::SetCoinsCount(coins);
        screenPanel->Show(false);
        StepFor(1.5);
        ASSERT_TRUE(screenPanel->IsShown());
        ASSERT_EQ(screen->Chests().size(), 6u);
        ASSERT_EQ(screen->Prizes().size(), 6u);
    }
    ChoosePrizeController& Chest(int i) { return *screen->Chests().at(static_cast<std::size_t>(i)).Get(); }
    PrizeType TypeOf(int i) { return screen->Prizes().at(static_cast<std::size_t>(i))->prizeType; }
    int CoinsOf(int i) {
        return static_cast<const game::CoinPrize&>(*screen->Prizes().at(static_cast<std::size_t>(i))).value;
    }
    // The chests that hold coins, in chest order.
    std::vector<int> CoinChests() {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i)
            if (TypeOf(i) == PrizeType::Coin) out.push_back(i);
        return out;
    }
    // A finger on the chest, as a player opens it.
    void Tap(ChoosePrizeController& chest) {
        engine::Input::Tap(chest.GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
        Step(2);
    }
    // The rows shown, by object name.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (game::ButtonPanelPair* row : {&screen->collectButton, &screen->rewardButton, &screen->continueButton})
            if (row->Panel() && row->Panel()->IsShown()) rows.push_back(row->go->Name());
        return rows;
    }
    static game::Panel& KeysPanel() { return *engine::World::Get().FindObjectOfType<LotteryPanelController>(true)->keysPanel->GetComponent<game::Panel>(); }
    static int CounterShows() { return engine::World::Get().FindObjectOfType<game::ScoreManager>()->GetCoinCount(); }
    static int FlyingIcons() {
        int n = 0;
        for (auto* t : engine::World::Get().FindObjectsOfType<engine::ui::Text>())
            n += t->GetSceneObject().Name() == "ChestCoinIcon";
        return n;
    }
    static void OwnEveryKeySkin() {
        for (const std::string& skin : game::AddressableManager::Instance()->GetPlayerPerKeysList())
            StatisticsManager::Consumable().purchasedPlayerSkins.insert(skin);
    }

    game::Panel* screenPanel = nullptr;
    LotteryPanelController* screen = nullptr;
};

// Three keys, six chests: each opening takes a key; once they are gone the player is offered
// three more for an advert, or to leave. A closed chest pressed without a key stays closed.
TEST_F(KeyChest, ThreeKeysOpenThreeChestsThenTheRewardAndContinueRowsCome) {
    Start();
    OwnEveryKeySkin();
    Show(3);
    EXPECT_TRUE(Rows().empty());
    for (int i = 0; i < 3; ++i) {
        Tap(Chest(i));
        EXPECT_FALSE(Chest(i).IsShown());
        EXPECT_TRUE(Chest(i).Prize()->IsShown());
        EXPECT_EQ(StatisticsManager::KeysCount(), 2 - i);
        if (i < 2) {
            EXPECT_TRUE(Rows().empty()) << "keys are left after chest " << i;
        }
    }
    StepFor(0.5);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ChestMoreKeysButton", "ChestContinueButton"}));
    EXPECT_TRUE(screen->rewardButton.Button()->interactable) << "the stand-in has an advert ready";
    EXPECT_EQ(screen->ShownCount(), 3);

    const int coins = StatisticsManager::CoinsCount();
    Tap(Chest(3));
    EXPECT_TRUE(Chest(3).IsShown()) << "no key: the chest stays closed";
    EXPECT_EQ(StatisticsManager::KeysCount(), 0);
    EXPECT_EQ(StatisticsManager::CoinsCount(), coins);
}

// Two coin chests opened quickly over 1000 saved coins: both prizes are saved the moment each
// chest opens; the counter shows 1000, runs to 1000 + a, is caught there by the second chest and
// runs on to the sum, never backwards. The first chest sends 8 icons, the second 16.
TEST_F(KeyChest, CoinsAreSavedAtOnceWhileTheCounterRunsUpAndMoreIconsFlyForEachChest) {
    Start();
    OwnEveryKeySkin();
    Show(3, 1000);
    const std::vector<int> coinChests = CoinChests();
    ASSERT_GE(coinChests.size(), 2u);
    const int a = coinChests[0], b = coinChests[1];

    Tap(Chest(a));
    EXPECT_EQ(StatisticsManager::CoinsCount(), 1000 + CoinsOf(a)) << "credited as the chest opens";
    EXPECT_EQ(StatisticsManager::CoinsCount() - game::Payouts::CoinsInFlight(), CounterShows());
    EXPECT_LE(CounterShows(), 1000 + CoinsOf(a) / 4) << "the counter has only begun";
    EXPECT_EQ(screen->CoinFlight(a)->animatedCnt, 8);
    EXPECT_EQ(FlyingIcons(), 8);

    std::vector<int> shown;
    for (int i = 0; i < 18; ++i) {  // about 0.6 s
        Step();
        shown.push_back(CounterShows());
    }
    EXPECT_GT(shown.back(), 1000);
    EXPECT_LT(shown.back(), 1000 + CoinsOf(a));

    Tap(Chest(b));
    const int total = 1000 + CoinsOf(a) + CoinsOf(b);
    EXPECT_EQ(StatisticsManager::CoinsCount(), total);
    EXPECT_EQ(screen->RewardedCoinCount(), total);
    EXPECT_EQ(screen->CoinFlight(b)->animatedCnt, 16);
    EXPECT_EQ(FlyingIcons(), 8 + 16) << "the first chest's icons are still on their way";
    const double end = engine::Time::FrameTime() + 1.3;  // the new count-up takes 1.2 s
    while (engine::Time::FrameTime() < end) {
        Step();
        shown.push_back(CounterShows());
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the counter never runs backwards";
    EXPECT_EQ(shown.back(), total);
    EXPECT_EQ(game::Payouts::CoinsInFlight(), 0);
    EXPECT_EQ(StatisticsManager::CoinsCount(), total);
}

// Leaving while the counter still runs lands what is left on it: nothing is held back after.
TEST_F(KeyChest, LeavingMidCountLandsTheRestOnTheCounter) {
    Start();
    OwnEveryKeySkin();
    Show(1, 200);
    Tap(Chest(0));
    const int total = 200 + CoinsOf(0);
    StepFor(0.5);
    screen->OnContinue();
    EXPECT_EQ(game::Payouts::CoinsInFlight(), 0);
    EXPECT_EQ(CounterShows(), total);
    EXPECT_EQ(StatisticsManager::CoinsCount(), total);
}

// The skin chest: owned and worn the moment it opens, its icon in the pop-up, and what follows
// (here the reward and continue rows: its key was the last) is decided only once the pop-up is
// closed.
TEST_F(KeyChest, TheSkinChestIsOwnedAndWornAtOnceAndTheRowsWaitForThePopUp) {
    Start();
    Show(1);
    int skinChest = -1;
    for (int i = 0; i < 6; ++i)
        if (TypeOf(i) == PrizeType::Skin) skinChest = i;
    ASSERT_NE(skinChest, -1) << "a key skin is still to be won: one chest holds it";
    EXPECT_EQ(std::count_if(screen->Prizes().begin(), screen->Prizes().end(),
                            [](const auto& p) { return p->prizeType == PrizeType::Skin; }),
              1);
    const std::string skin = static_cast<const game::SkinPrize&>(*screen->Prizes()[static_cast<std::size_t>(skinChest)]).skinName;
    const std::string icon = game::AddressableManager::Instance()->Get(skin)->iconSprite;
    EXPECT_EQ(screen->TopPrizeSprite(), icon);
    EXPECT_EQ(screen->topPrizeImage->sprite, icon);

    Tap(Chest(skinChest));
    EXPECT_TRUE(StatisticsManager::Consumable().purchasedPlayerSkins.count(skin));
    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, skin);
    EXPECT_EQ(game::LevelManager::Instance()->SkinName(), skin);
    StepFor(1);
    game::Panel& popup = *screen->openSkinPanel->panel.Get();
    EXPECT_TRUE(popup.IsShown());
    EXPECT_EQ(screen->openSkinPanel->iconImage->sprite, icon);
    EXPECT_TRUE(Rows().empty()) << "nothing is decided while the pop-up is up";

    popup.Hide(false);
    StepFor(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ChestMoreKeysButton", "ChestContinueButton"}));
}

// With every key skin owned (and a saved skin the catalogue no longer has), no skin is offered:
// every chest holds coins and the top prize is the coin picture.
TEST_F(KeyChest, WithEveryKeySkinOwnedEveryChestHoldsCoinsUnderTheCoinPicture) {
    Start();
    OwnEveryKeySkin();
    StatisticsManager::Consumable().purchasedPlayerSkins.insert("PlayerGoneFromTheCatalogue");
    for (int showing = 0; showing < 3; ++showing) {
        screenPanel->Hide(true);
        Show(3);
        EXPECT_EQ(CoinChests().size(), 6u);
        EXPECT_EQ(screen->TopPrizeSprite(), "Sprites/Icons/Coin");
        EXPECT_EQ(screen->topPrizeImage->sprite, "Sprites/Icons/Coin");
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(CoinsOf(i), 10);
            EXPECT_LE(CoinsOf(i), 50);
            EXPECT_EQ(CoinsOf(i) % 5, 0);
            EXPECT_EQ(Chest(i).Prize()->GetSceneObject().GetComponentInChildren<engine::ui::Text>(true)->text, std::to_string(CoinsOf(i)));
        }
    }
}

// A prize range the draw cannot fill (begin above end): every chest still holds a prize, the
// range's lower bound, and opening it pays that.
TEST_F(KeyChest, AnEmptyPrizeRangeFillsEveryChestWithItsLowerBound) {
    Start(60, 50, 5);
    OwnEveryKeySkin();
    Show(1, 0);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(TypeOf(i), PrizeType::Coin);
        EXPECT_EQ(CoinsOf(i), 60);
    }
    Tap(Chest(4));
    EXPECT_EQ(StatisticsManager::CoinsCount(), 60);
}

// A successful key advert gives exactly three keys and shows the key display again; the chests
// stay as they were. One that fails brings the rows back and gives nothing.
TEST_F(KeyChest, TheKeyAdvertGivesThreeKeysAndLeavesTheChestsAsTheyWere) {
    struct Case {
        const char* adverts;
        int keysAfter;
        std::vector<std::string> rowsAfter;
    } cases[] = {{"available-success", 3, {}},
                 {"available-failure", 0, {"ChestMoreKeysButton", "ChestContinueButton"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adverts);
        session.reset();
        Start(10, 50, 5, c.adverts);
        OwnEveryKeySkin();
        Show(1);
        Tap(Chest(2));
        StepFor(0.5);
        ASSERT_EQ(Rows(), (std::vector<std::string>{"ChestMoreKeysButton", "ChestContinueButton"}));
        const auto prizes = screen->Prizes();
        screen->OnReward();
        StepFor(0.6);
        EXPECT_EQ(StatisticsManager::KeysCount(), c.keysAfter);
        EXPECT_EQ(Rows(), c.rowsAfter);
        EXPECT_EQ(KeysPanel().IsShown(), c.keysAfter > 0);
        EXPECT_EQ(screen->Prizes(), prizes);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Chest(i).IsShown(), i != 2) << "chest " << i;
    }
}

// Every chest open: the collect row, which leaves the screen; its hide goes on to the next level.
TEST_F(KeyChest, WithEveryChestOpenCollectLeavesForTheNextLevel) {
    Start();
    OwnEveryKeySkin();
    Show(3);
    for (int i = 0; i < 3; ++i) Tap(Chest(i));
    screen->OnReward();
    StepFor(1);
    for (int i = 3; i < 6; ++i) Tap(Chest(i));
    StepFor(0.5);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ChestCollectButton"}));
    engine::Input::Tap(screen->collectButton.go->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
    EXPECT_TRUE(StepUntil([&] { return !screenPanel->IsShown(); }, 2));
    // What follows is the scene's: the game manager's next level.
    const auto bindings = screenPanel->onHideEnd.Bindings();
    EXPECT_TRUE(std::any_of(bindings.begin(), bindings.end(), [](const engine::Binding& b) {
        return b.component == "GameManager" && b.operation == "Next";
    }));
}

// A chest whose place in the list has no prize this showing (the layout gained a chest after
// the prizes were drawn) opens without paying or reading past the prizes.
TEST_F(KeyChest, AChestWithoutAPrizeOpensAndPaysNothing) {
    Start();
    OwnEveryKeySkin();
    Show(2, 100);
    Chest(5).SetIndex(42);
    Tap(Chest(5));
    EXPECT_FALSE(Chest(5).IsShown());
    EXPECT_EQ(StatisticsManager::KeysCount(), 1);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 100);
    EXPECT_TRUE(Rows().empty()) << "a key is left";
}

// Shown without a key, no chest can open: the offer of more keys and the way out come at once, so
// the screen can always be left.
TEST_F(KeyChest, ShownWithoutAKeyItOffersMoreKeysAndAWayOutAtOnce) {
    Start();
    Show(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ChestMoreKeysButton", "ChestContinueButton"}));
}

// The headless runner on the key chest: every won level goes straight to the chest (the level
// flow shows it instead of the level-complete screen), and the runner plays it as a player who
// takes every advert would: more keys once a showing, the chests, then out. It never loops, with
// adverts or without, and the game reaches its goal.
class KeyChestRunner : public PlayFixture {
protected:
    void RouteWinsToTheChest() {
        std::filesystem::path content = CopyContent();
        std::filesystem::path tree = content / "behaviour" / "LevelCompleteFlow.tree.json";
        nlohmann::json flow = nlohmann::json::parse(std::ifstream(tree));
        auto& steps = flow["root"]["children"];
        for (auto it = steps.begin(); it != steps.end();) {
            if ((*it)["task"] == "CallOperations") {
                it = steps.erase(it);  // the level-complete screen is not prepared
                continue;
            }
            if ((*it)["task"] == "ShowPanel") (*it)["fields"]["panel"]["ref"] = "keyChest";
            ++it;
        }
        std::ofstream(tree) << flow.dump(1);
    }
    // Counts the clicks of the buttons named in `counts`, and the key chest's showings, once the
    // game scene is there.
    void CountClicks(std::map<std::string, int>& counts) {
        session->afterFrame = [this, &counts] {
            if (_hooked) return;
            for (auto* button : engine::World::Get().FindObjectsOfType<engine::ui::Button>(true))
                if (auto it = counts.find(button->GetSceneObject().Name()); it != counts.end()) {
                    int* count = &it->second;
                    button->onClick.AddListener([count] { ++*count; });
                    _hooked = true;
                }
            if (auto* chest = engine::World::Get().FindObjectOfType<LotteryPanelController>(true))
                chest->GetComponent<game::Panel>()->onShowStart.AddListener([this] { ++showings; });
        };
    }
    bool _hooked = false;
    int showings = 0;
};

TEST_F(KeyChestRunner, PressesMoreKeysOnceAShowingAndAlwaysLeaves) {
    struct Case {
        const char* adverts;
        bool moreKeysPressed;
    } cases[] = {{"available-success", true}, {"unavailable", false}, {"available-failure", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adverts);
        RouteWinsToTheChest();
        settings.seed = 3;
        settings.advertPolicy = c.adverts;
        settings.dataDir = temp / c.adverts;
        session = std::make_unique<runner::GameSession>(settings);
        std::map<std::string, int> clicks{{"ChestMoreKeysButton", 0}, {"ChestContinueButton", 0}, {"ChestCollectButton", 0}};
        _hooked = false;
        showings = 0;
        CountClicks(clicks);
        runner::GameRunSettings run;
        run.bot = true;
        run.levels = 6;
        run.maxGameSeconds = 600;
        runner::GameRunner runner(*session, run);
        std::vector<runner::LevelReport> played = runner.Run();
        EXPECT_FALSE(runner.Stalled()) << runner.StopReason();
        int won = 0;
        for (const runner::LevelReport& l : played) won += l.result == "won";
        EXPECT_EQ(won, 6);
        EXPECT_GE(showings, 5);
        EXPECT_EQ(clicks["ChestMoreKeysButton"], c.moreKeysPressed ? showings : 0);
        EXPECT_EQ(clicks["ChestContinueButton"] + clicks["ChestCollectButton"], showings) << "left once a showing";
        session.reset();
    }
}

}  // namespace
}  // namespace playtest
