// The continue screen in the game scene: shown as the flow shows it, it offers the next coin skin
// only when the saved coins cover its price, and its buttons answer a finger's tap.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/ContinuePanel.h"
#include "ui/Panel.h"
#include "ui/Screens.h"
#include "ui/OpenSkinPanel.h"
#include "ui/StoreByCoinsPanel.h"
#include "ui/StorePanelController.h"

namespace {

class ContinueScreen : public playtest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        StartStage("test_stage_goal");
        const game::ScreenInfo* info = game::FindScreen("continue");
        ASSERT_NE(info, nullptr);
        for (auto* panel : engine::World::Get().FindObjectsOfType<game::Panel>(true))
            if (panel->GetSceneObject().Name() == info->panelObject) object = &panel->GetSceneObject();
        ASSERT_NE(object, nullptr) << "the game scene has the continue screen";
        screen = object->GetComponent<game::ContinuePanel>();
        ASSERT_NE(screen, nullptr);
        price = game::GameManager::Instance()->GetCost();
        ASSERT_GT(price, 0);
    }
    engine::ui::Button* ButtonNamed(const char* name) {
        for (auto* b : object->GetComponentsInChildren<engine::ui::Button>(true))
            if (b->GetSceneObject().Name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    void Tap(engine::ui::Button* button) {
        engine::Input::Tap(button->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
        Step(2);
    }
    game::Panel& Panel() { return *object->GetComponent<game::Panel>(); }

    engine::SceneObject* object = nullptr;
    game::ContinuePanel* screen = nullptr;
    int price = 0;
};

TEST_F(ContinueScreen, IsHiddenUntilTheFlowShowsIt) { EXPECT_FALSE(Panel().IsShown()); }

// The buy button is there exactly when the coins reach the price, whichever way the coins moved
// since the screen was last shown; the price is written on it either way.
TEST_F(ContinueScreen, OffersTheSkinOnlyWhenTheCoinsCoverThePrice) {
    struct Case {
        int coinsBelowPrice;  // the saved coins are the price minus this
        bool offered;
    } cases[] = {{10, false}, {0, true}, {-50, true}, {1, false}, {price, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coinsBelowPrice);
        game::StatisticsManager::SetCoinsCount(price - c.coinsBelowPrice);
        Panel().Hide(true);
        screen->Show();
        StepFor(1);
        ASSERT_TRUE(Panel().IsShown());
        ASSERT_TRUE(screen->buyButton);
        EXPECT_EQ(screen->buyButton->IsShown(), c.offered);
        EXPECT_EQ(screen->priceText->text, std::to_string(price));
    }
}

// The flow's own way in: a plain show of the screen's panel (as a behaviour tree's ShowPanel
// does) checks the coins too, through the scene's binding.
TEST_F(ContinueScreen, APlainShowOfItsPanelChecksTheCoins) {
    game::StatisticsManager::SetCoinsCount(price - 10);
    Panel().Show(false);
    StepFor(1);
    EXPECT_FALSE(screen->buyButton->IsShown());
    game::StatisticsManager::SetCoinsCount(price);
    Panel().Hide(true);
    Panel().Show(false);
    StepFor(1);
    EXPECT_TRUE(screen->buyButton->IsShown());
}

// A tap on the buy button hands the purchase on, once, while the coins cover it; a tap on
// "No thanks" puts the screen away.
TEST_F(ContinueScreen, ItsButtonsBuyAndDecline) {
    int purchases = 0;
    screen->onBuy.AddListener([&purchases] { ++purchases; });
    game::StatisticsManager::SetCoinsCount(price);
    screen->Show();
    StepFor(1);
    Tap(ButtonNamed("BuyButton"));
    EXPECT_EQ(purchases, 1);
    // The offer is bought in the store, which comes up over the screen; closed once the skin is
    // presented, it leaves the screen in front again.
    auto* store = engine::World::Get().FindObjectOfType<game::StorePanelController>(true);
    ASSERT_NE(store, nullptr);
    StepFor(4);
    EXPECT_TRUE(store->GetComponent<game::Panel>()->IsShown());
    EXPECT_EQ(game::StatisticsManager::CoinsCount(), 0);
    store->FindStoreByCoinsPanel()->openSkinPanel->panel->Hide(true);
    store->Close();
    StepFor(1);
    // Coins spent elsewhere meanwhile: the button still up is no licence to buy.
    game::StatisticsManager::SetCoinsCount(price - 1);
    screen->TryBuy();
    EXPECT_EQ(purchases, 1);
    Tap(ButtonNamed("NoThanksButton"));
    StepFor(1);
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_EQ(purchases, 1);
}

}  // namespace
