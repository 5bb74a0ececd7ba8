// The boss-end screen of the game scene: the cup flying into the row, the gift's ring, OK before
// the third cup and the claim with it, and the tournament's prize paid once through the payouts
// (a skin worn at once, or coins credited at the claim that then fly to the counter). Shown as
// the flow shows it; buttons pressed as a finger would.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixture.h"
#include "economy/Payouts.h"
#include "economy/ScoreManager.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/GameConfig.h"
#include "ui/CupPanel.h"
#include "ui/EndBossPanel.h"
#include "ui/Panel.h"

namespace {

using game::EndBossPanel;
using game::Payouts;
using game::StatisticsManager;
using PrizeType = game::TournamentPrize::PrizeType;

class BossEndScreen : public playtest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        StartStage("test_stage_goal");
        screen = engine::World::Get().FindObjectOfType<EndBossPanel>(true);
        ASSERT_NE(screen, nullptr) << "the game scene has the boss-end screen";
        ASSERT_NE(screen->panel.Get(), nullptr);
        EXPECT_EQ(screen->panel->GetSceneObject().Name(), "BossEnd");
        Payouts::TakeLedger();
    }
    // Shown as the flow shows it, `cups` saved; steps until the gift comes up.
    void Open(int cups) {
        StatisticsManager::SetCupCount(cups);
        screen->panel->Show(false);
        ASSERT_TRUE(StepUntil([this] { return Up(screen->giftIcon); }, 5)) << "the gift never came up";
    }
    static bool Up(const engine::Ref<game::Panel>& p) {
        return p && p->IsShown() && p->GetSceneObject().ActiveInHierarchy();
    }
    float Ring() const { return screen->giftIconProgress->fillAmount; }
    std::string GiftState() const {
        return screen->giftIcon->GetComponent<engine::Animator>()->CurrentState();
    }
    // Taps the button of a row as a finger would.
    void Press(const engine::Ref<game::Panel>& row) {
        ASSERT_TRUE(Up(row));
        auto* button = row->GetSceneObject().GetComponentInChildren<engine::ui::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsInteractable());
        engine::Input::Tap(button->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
        Step(2);
    }
    void OwnAllCupSkins() {
        for (const std::string& skin : game::AddressableManager::Instance()->GetPlayerPerCupsList())
            StatisticsManager::Consumable().purchasedPlayerSkins.insert(skin);
    }
    static int FlyingCoins() {
        int n = 0;
        for (auto* t : engine::World::Get().FindObjectsOfType<engine::ui::Text>())
            if (t->GetSceneObject().Name() == "BossPrizeCoin") ++n;
        return n;
    }
    static std::string Counter() { return game::ScoreManager::Instance()->coinsValueText->text; }
    // The claim and, two seconds later, OK.
    void ClaimAndWaitForOk() {
        Press(screen->claimButton);
        ASSERT_TRUE(StepUntil([this] { return Up(screen->okButton); }, 3));
        StepFor(0.4);  // OK's row has grown and takes presses
    }

    EndBossPanel* screen = nullptr;
};

// The first cup of a tournament: the ring fills from nothing to a third, the arrow points at the
// gift, OK is offered and there is nothing to claim.
TEST_F(BossEndScreen, TheFirstCupFillsAThirdAndOffersOnlyOk) {
    Open(1);
    EXPECT_FLOAT_EQ(Ring(), 0.0f);
    EXPECT_EQ(GiftState(), EndBossPanel::GIFT_IDLE_STATE);
    StepFor(1.5);
    EXPECT_NEAR(Ring(), 1.0f / 3, 1e-4);
    EXPECT_TRUE(Up(screen->okButton));
    EXPECT_FALSE(Up(screen->claimButton));
    EXPECT_FALSE(Up(screen->lightStreaks));
    EXPECT_EQ(GiftState(), EndBossPanel::GIFT_IDLE_STATE);
    EXPECT_FLOAT_EQ(screen->arrow.image->color.a, 1.0f);
    EXPECT_EQ(screen->arrow.rectTransform->anchoredPosition, engine::Vec2(0, 0));
    // The cup has landed in the first slot of the row.
    engine::Vec2 cup = screen->achievedCup.rectTransform->ScreenRect().Center();
    EXPECT_LT(glm::length(cup - screen->cupPanel->UnopenedPosition()), 1.0f);
    screen->OnClaim();
    EXPECT_EQ(screen->GetPrizeType(), PrizeType::Undef);
    Press(screen->okButton);
    StepFor(0.6);
    EXPECT_FALSE(screen->panel->IsShown());
    EXPECT_TRUE(Payouts::TakeLedger().empty());
    EXPECT_EQ(StatisticsManager::CupCount(), 1);
}

// The third cup: the ring fills from two thirds to full, the gift turns ready, the rays and the
// claim come up without OK; OK comes only two seconds after the claim.
TEST_F(BossEndScreen, TheThirdCupReadiesTheGiftAndOkWaitsTwoSecondsAfterTheClaim) {
    Open(3);
    EXPECT_NEAR(Ring(), 2.0f / 3, 1e-4);
    StepFor(1.5);
    EXPECT_FLOAT_EQ(Ring(), 1.0f);
    EXPECT_EQ(GiftState(), EndBossPanel::GIFT_READY_STATE);
    EXPECT_TRUE(Up(screen->lightStreaks));
    EXPECT_TRUE(Up(screen->claimButton));
    EXPECT_FALSE(Up(screen->okButton));
    Press(screen->claimButton);
    StepFor(1.8);
    EXPECT_FALSE(Up(screen->okButton));
    StepFor(0.4);
    EXPECT_TRUE(Up(screen->okButton));
}

// A cup skin not owned yet is the prize: worn at the claim, the tournament's cups back to 0; OK
// then closes the screen without any coin flying.
TEST_F(BossEndScreen, ASkinPrizeIsWornAtOnceAndOkClosesWithoutAFlight) {
    const std::string skin = game::AddressableManager::Instance()->GetPlayerPerCupsList().front();
    Open(3);
    StepFor(1.5);
    ClaimAndWaitForOk();
    EXPECT_EQ(screen->GetPrizeType(), PrizeType::Skin);
    EXPECT_EQ(StatisticsManager::Consumable().purchasedPlayerSkins.count(skin), 1u);
    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, skin);
    EXPECT_EQ(game::LevelManager::Instance()->SkinName(), skin);
    EXPECT_EQ(StatisticsManager::CupCount(), 0);
    EXPECT_TRUE(Up(screen->skinIcon));
    Press(screen->okButton);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(Payouts::CoinsInFlight(), 0);
    StepFor(0.6);
    EXPECT_FALSE(screen->panel->IsShown());
    auto paid = Payouts::TakeLedger();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].kind, "skin");
    EXPECT_EQ(paid[0].name, skin);
}

// Every cup skin owned: the prize is coins from boss_coin_min up to boss_coin_max, credited once
// at the claim; the counter holds them back until they fly in after OK; the screen closes a
// second after the last coin, and pressing again on the way pays and flies nothing more.
TEST_F(BossEndScreen, ACoinPrizeIsCreditedOnceAtTheClaimAndFliesInAfterOk) {
    game::VelorGameConfig config;
    config.boss_coin_min = 100;
    config.boss_coin_max = 200;
    game::ScopedGameConfig scoped(config);
    OwnAllCupSkins();
    StatisticsManager::SetCoinsCount(40);
    Open(3);
    StepFor(1.5);
    ClaimAndWaitForOk();
    ASSERT_EQ(screen->GetPrizeType(), PrizeType::Coins);
    const int prize = screen->ClaimedPrize().coins;
    EXPECT_GE(prize, 100);
    EXPECT_LT(prize, 200);
    EXPECT_EQ(screen->RewardCoinCount(), prize);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 40 + prize);
    EXPECT_EQ(Payouts::CoinsInFlight(), prize);
    EXPECT_EQ(Counter(), "40");
    EXPECT_EQ(StatisticsManager::CupCount(), 3) << "the next level's start begins the new tournament";

    Press(screen->okButton);
    EXPECT_EQ(FlyingCoins(), EndBossPanel::FLYING_COINS);
    StepFor(0.8);
    EXPECT_GT(Payouts::CoinsInFlight(), 0);
    EXPECT_LT(Payouts::CoinsInFlight(), prize);
    screen->OnOk();
    screen->OnClaim();
    StepFor(1.2);
    EXPECT_EQ(Payouts::CoinsInFlight(), 0);
    EXPECT_EQ(screen->RewardCoinCount(), 0);
    EXPECT_EQ(Counter(), std::to_string(40 + prize));
    EXPECT_EQ(StatisticsManager::CoinsCount(), 40 + prize);
    EXPECT_TRUE(screen->panel->IsShown());
    StepFor(1.5);
    EXPECT_FALSE(screen->panel->IsShown());
    EXPECT_EQ(FlyingCoins(), 0);
    auto paid = Payouts::TakeLedger();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].kind, "coins");
    EXPECT_EQ(paid[0].amount, prize);
}

// What one showing claimed is not the next one's: a later first cup's OK pays and flies nothing,
// and a later tournament's third cup can be claimed again, once.
TEST_F(BossEndScreen, EachShowingPaysOnlyWhatItClaimed) {
    OwnAllCupSkins();
    Open(3);
    StepFor(1.5);
    ClaimAndWaitForOk();
    ASSERT_EQ(screen->GetPrizeType(), PrizeType::Coins);
    // Closed before its OK (the coins are credited already, and land).
    screen->panel->Hide(true);
    Step(2);
    EXPECT_EQ(Payouts::CoinsInFlight(), 0);
    ASSERT_EQ(Payouts::TakeLedger().size(), 1u);
    const int coins = StatisticsManager::CoinsCount();

    Open(1);
    StepFor(1.5);
    EXPECT_EQ(screen->GetPrizeType(), PrizeType::Undef);
    Press(screen->okButton);
    EXPECT_EQ(FlyingCoins(), 0);
    StepFor(0.6);
    EXPECT_FALSE(screen->panel->IsShown());
    EXPECT_EQ(StatisticsManager::CoinsCount(), coins);

    Open(3);
    StepFor(1.5);
    ClaimAndWaitForOk();
    EXPECT_EQ(screen->GetPrizeType(), PrizeType::Coins);
    screen->OnClaim();
    auto paid = Payouts::TakeLedger();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(StatisticsManager::CoinsCount(), coins + paid[0].amount);
}

}  // namespace
