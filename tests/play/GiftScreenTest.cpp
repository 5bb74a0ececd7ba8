// The gift screen in the game scene: the coins drawn when it is shown, the advert that opens it,
// the skin or the coins it holds, and the ways out; and the gift's place in the whole game,
// before the level-complete screen of every few won simple levels.
#include <gtest/gtest.h>

#include <set>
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
#include "runner/GameRunner.h"
#include "runner/Presses.h"
#include "support/FileText.h"
#include "ui/GiftPanel.h"
#include "ui/Panel.h"

namespace playtest {
namespace {

using game::StatisticsManager;

class GiftScreen : public PlayFixture {
protected:
    void Start(const std::string& advertPolicy, float skinChance) {
        game::VelorGameConfig c;
        c.gift_coin_min = 50;
        c.gift_coin_max = 100;
        c.gift_skin_chance = skinChance;
        // Scopes nest: the one of an earlier start goes first, or the new one would restore it.
        config.reset();
        config = std::make_unique<game::ScopedGameConfig>(c);
        settings.advertPolicy = advertPolicy;
        StartStage("test_stage_goal");
        gift = engine::World::Get().FindObjectOfType<game::GiftPanel>(true);
        ASSERT_NE(gift, nullptr) << "the game scene has the gift screen";
        game::Payouts::TakeLedger();
    }
    void TearDown() override {
        PlayFixture::TearDown();
        config.reset();
    }
    // Shown as the flow shows it, until it takes presses.
    void Show() {
        gift->panel->Show(false);
        ASSERT_TRUE(StepUntil([] { return runner::PressableObject("GiftCloseButton") != nullptr; }, 2));
    }
    // The open button pressed; true once the advert has answered (the gift is open or gone).
    bool Open() {
        if (!runner::PressObject("GiftOpenButton")) return false;
        return StepUntil([&] { return gift->IsOpened() || !Up(); }, 2);
    }
    void Collect() {
        ASSERT_TRUE(StepUntil([] { return runner::PressableObject("GiftCollectButton") != nullptr; }, 2));
        ASSERT_TRUE(runner::PressObject("GiftCollectButton"));
    }
    bool Up() { return gift->panel->IsShown(); }
    static std::set<std::string> Owned() { return StatisticsManager::Consumable().purchasedPlayerSkins; }
    static const std::vector<std::string>& Catalogue() {
        return game::AddressableManager::Instance()->GetAllSkins();
    }
    static int FlyingCoins() {
        int n = 0;
        for (auto* o : engine::World::Get().FindObjectsOfType<engine::ui::Text>())
            n += o->GetSceneObject().Name() == "FlyingCoin";
        return n;
    }

    std::unique_ptr<game::ScopedGameConfig> config;
    game::GiftPanel* gift = nullptr;
};

// The coins are drawn when the screen is shown, from 50 up to but not including 100, and the
// advert opens exactly that amount; collecting pays it at once, flies it in, and the screen
// hides a second after the flight.
TEST_F(GiftScreen, TheCoinGiftIsDrawnWhenShownAndIsWhatTheAdvertOpens) {
    Start("available-success", 0);
    const std::set<std::string> ownedBefore = Owned();
    std::set<int> amounts;
    int balance = 0;
    for (int showing = 0; showing < 6; ++showing) {
        SCOPED_TRACE(showing);
        Show();
        const int amount = gift->RewardCoinCount();
        EXPECT_GE(amount, 50);
        EXPECT_LT(amount, 100);
        amounts.insert(amount);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(gift->coinContainer->IsShown());
        EXPECT_FALSE(gift->skinIcon->IsShown());
        EXPECT_EQ(gift->coinValueText->text, std::to_string(amount));
        EXPECT_EQ(gift->RewardCoinCount(), amount) << "the advert does not draw again";
        Collect();
        balance += amount;
        ASSERT_TRUE(StepUntil([&] { return StatisticsManager::CoinsCount() == balance; }, 1))
            << "paid at once";
        ASSERT_TRUE(StepUntil([] { return FlyingCoins() > 0; }, 1)) << "no coins flew";
        ASSERT_TRUE(StepUntil([] { return FlyingCoins() == 0; }, 3));
        StepFor(0.8);
        EXPECT_TRUE(Up()) << "it waits a second after the flight";
        ASSERT_TRUE(StepUntil([&] { return !Up(); }, 1));
        EXPECT_EQ(game::ScoreManager::Instance()->coinsValueText->text, std::to_string(balance));
    }
    EXPECT_GT(amounts.size(), 1u) << "drawn anew at every showing";
    EXPECT_EQ(Owned(), ownedBefore) << "a chance of 0 is never a skin";
    std::vector<int> paid;
    for (const game::Prize& p : game::Payouts::TakeLedger())
        paid.push_back(p.kind == "coins" ? p.amount : -1);
    EXPECT_EQ(paid.size(), 6u);
}

// With a chance of 1 the gift is a skin not owned yet: owned, worn and saved as the gift opens,
// its picture shown; collecting only hides the screen, no coins fly and none are paid.
TEST_F(GiftScreen, ASkinGiftIsWornAtOnceAndCollectingHidesWithoutAFlight) {
    Start("available-success", 1);
    const std::set<std::string> ownedBefore = Owned();
    Show();
    ASSERT_TRUE(Open());
    const std::string skin = gift->GiftSkin();
    ASSERT_FALSE(skin.empty());
    EXPECT_EQ(ownedBefore.count(skin), 0u);
    EXPECT_EQ(Owned().count(skin), 1u);
    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, skin);
    EXPECT_EQ(game::LevelManager::Instance()->SkinName(), skin);
    EXPECT_TRUE(gift->skinIcon->IsShown() || StepUntil([&] { return gift->skinIcon->IsShown(); }, 1));
    EXPECT_EQ(gift->skinIconImage->sprite, game::AddressableManager::Instance()->Get(skin)->iconSprite);
    Collect();
    EXPECT_TRUE(StepUntil([&] { return !Up(); }, 0.6)) << "a skin gift hides at once";
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
    std::vector<game::Prize> paid = game::Payouts::TakeLedger();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].kind, "skin");
    EXPECT_EQ(paid[0].name, skin);
}

// What counts as owned is the catalogue's skins in the saved set: a saved name the catalogue no
// longer has is no skin. So one catalogue skin left is the gift even when the saved set is as
// large as the catalogue, and with every catalogue skin owned the gift is coins, never a pick
// from an empty list.
TEST_F(GiftScreen, OnlyTheCatalogueSkinsCountAsOwned) {
    Start("available-success", 1);
    struct Case {
        const char* what;
        int leftOut;  // catalogue skins not owned, from the end of the list
        bool skin;
    } cases[] = {{"one left", 1, true}, {"none left", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string>& owned = StatisticsManager::Consumable().purchasedPlayerSkins;
        owned.clear();
        const auto& skins = Catalogue();
        ASSERT_GT(skins.size(), 1u);
        for (std::size_t i = 0; i + static_cast<std::size_t>(c.leftOut) < skins.size(); ++i)
            owned.insert(skins[i]);
        owned.insert("RetiredSkin");  // saved by an older game, gone from the catalogue
        Show();
        ASSERT_TRUE(Open());
        EXPECT_EQ(!gift->GiftSkin().empty(), c.skin);
        if (c.skin) {
            EXPECT_EQ(gift->GiftSkin(), skins.back());
        }
        EXPECT_EQ(
            gift->coinContainer->IsShown() || StepUntil([&] { return gift->coinContainer->IsShown(); }, 1),
            !c.skin);
        Collect();
        ASSERT_TRUE(StepUntil([&] { return !Up(); }, 5));
    }
}

// With no advert ready the gift cannot be opened (the button takes no presses and shows the
// spinner) and "no thanks" leaves; an advert that fails closes the screen. Neither gives a gift.
TEST_F(GiftScreen, WithoutAPaidAdvertTheScreenClosesWithoutAGift) {
    struct Case {
        const char* advertPolicy;
        bool openable;
    } cases[] = {{"unavailable", false}, {"available-failure", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advertPolicy);
        session.reset();
        settings.dataDir = temp / c.advertPolicy;
        Start(c.advertPolicy, 1);
        const std::set<std::string> ownedBefore = Owned();
        Show();
        EXPECT_EQ(gift->openButton->interactable, c.openable);
        EXPECT_EQ(gift->loadingIconGo->ActiveSelf(), !c.openable);
        EXPECT_EQ(runner::PressableObject("GiftOpenButton") != nullptr, c.openable);
        if (c.openable)
            ASSERT_TRUE(Open());
        else
            ASSERT_TRUE(runner::PressObject("GiftCloseButton"));
        EXPECT_TRUE(StepUntil([&] { return !Up(); }, 1));
        EXPECT_FALSE(gift->IsOpened());
        EXPECT_EQ(Owned(), ownedBefore);
        EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
        EXPECT_TRUE(game::Payouts::TakeLedger().empty());
    }
}

// The whole game with a gift every second simple level (remote configuration): the gift screen
// comes up, before the level-complete screen, after the won simple levels whose count before
// them is even, and what it gave is in the report.
TEST_F(PlayFixture, InAWholeGameTheGiftComesBeforeTheLevelCompleteScreenOfEverySecondSimpleLevel) {
    testsupport::WriteText(temp / "remote.json", R"({"game_settings": {"gift_per_level": 2}})");
    settings.remoteConfig = temp / "remote.json";
    settings.seed = 7;
    session = std::make_unique<runner::GameSession>(settings);
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = 5;  // the first five levels of the chapter are simple
    std::vector<runner::LevelReport> played = runner::GameRunner(*session, run).Run();
    int simple = 0;
    for (const runner::LevelReport& l : played) {
        if (l.result != "won") continue;
        SCOPED_TRACE(l.scene);
        ASSERT_EQ(l.type, "Simple");
        if (&l == &played.back()) break;  // the goal reached: the run ends at the ending
        bool due = simple++ % 2 == 0;
        EXPECT_EQ(l.screens, due ? (std::vector<std::string>{"gift", "level-complete"})
                                 : (std::vector<std::string>{"level-complete"}));
        EXPECT_EQ(!l.prizes.empty(), due);
    }
    EXPECT_EQ(simple, 4);
}

}  // namespace
}  // namespace playtest
