// The store and the settings drawer in the game scene, pressed as a finger presses them: the play
// screen's buttons open them without throwing the puck; coins buy one random coin skin at the
// price of the next one, once per purchase; owned skins are worn by a tap and saved; pages are
// swiped; the drawer switches vibration off and on through the haptics gate.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/GameManager.h"
#include "core/Haptics.h"
#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "runner/Presses.h"
#include "support/FileText.h"
#include "ui/ContinuePanel.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "ui/Screens.h"
#include "ui/SettingsPanelController.h"
#include "ui/SkinSlotButton.h"
#include "ui/StoreByCoinsPanel.h"
#include "ui/StorePanelController.h"

namespace {

using game::StatisticsManager;

class CountingBackend : public game::IHapticsBackend {
public:
    void Light() override { ++light; }
    void Heavy() override { ++heavy; }
    int light = 0;
    int heavy = 0;
};

class StoreScreen : public playtest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        StartStage("test_stage_goal");
        store = engine::World::Get().FindObjectOfType<game::StorePanelController>(true);
        ASSERT_NE(store, nullptr) << "the game scene has the store";
        price = game::GameManager::Instance()->GetCost();
        ASSERT_GT(price, 0);
        game::Payouts::TakeLedger();
    }
    void TearDown() override {
        game::Haptics::SetBackend(nullptr);
        PlayFixture::TearDown();
    }
    // A finger's tap on the named object, and the frames for it to land and come up.
    void Press(const char* name) {
        ASSERT_TRUE(runner::PressObject(name)) << name << " can be pressed";
        Step(3);
    }
    bool Up(const char* screen) {
        for (const game::ScreenInfo* s : game::ShownScreens())
            if (s->name == screen) return true;
        return false;
    }
    game::Panel& StorePanel() { return *store->GetComponent<game::Panel>(); }
    game::StoreByCoinsPanel& CoinPage() { return *store->FindStoreByCoinsPanel(); }
    void OpenStore() {
        Press("StoreButton");
        StepFor(0.5);
        ASSERT_TRUE(Up("store"));
    }
    std::set<std::string> OwnedCoinSkins() {
        std::set<std::string> owned;
        for (const std::string& s : CoinPage().SkinList())
            if (StatisticsManager::Consumable().purchasedPlayerSkins.count(s)) owned.insert(s);
        return owned;
    }
    // A finger put down at `from` (screen pixels), moved to `to` over a few frames, lifted there.
    void Swipe(engine::Vec2 from, engine::Vec2 to) {
        engine::Input::PushPointerDown(0, from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            engine::Input::PushPointerMove(0, from + (to - from) * (static_cast<float>(i) / 4));
            Step();
        }
        engine::Input::PushPointerUp(0, to);
        Step();
    }
    engine::Vec2 PagesCentre() { return store->viewport->ScreenRect().Center(); }
    float PixelsPerPage() { return store->pageWidth * store->viewport->ToScreen().scale.x; }

    game::StorePanelController* store = nullptr;
    int price = 0;
};

// Each of the play screen's buttons opens its screen, the throw count and the held puck stay as
// they were (the press lands on the interface, not on the ice), and while the screen is up both
// buttons are gone.
TEST_F(StoreScreen, ThePlayButtonsOpenTheirScreensWithoutThrowing) {
    struct Case {
        const char* button;
        const char* screen;
        const char* close;
    } cases[] = {{"StoreButton", "store", "StoreCloseButton"},
                 {"SettingsButton", "settings", "SettingsCloseButton"}};
    ASSERT_TRUE(StepUntilHeld());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int thrown = game::GameLogic::ThrownCount();
        Press(c.button);
        StepFor(0.5);
        EXPECT_TRUE(Up(c.screen));
        EXPECT_EQ(game::GameLogic::ThrownCount(), thrown) << "the press threw the puck";
        EXPECT_EQ(game::GameLogic::GetDiskState(), game::DiskState::Rotation);
        EXPECT_EQ(runner::PressableObject("StoreButton"), nullptr);
        EXPECT_EQ(runner::PressableObject("SettingsButton"), nullptr);
        Press(c.close);
        StepFor(0.5);
        EXPECT_FALSE(Up(c.screen));
        EXPECT_NE(runner::PressableObject(c.button), nullptr)
            << "the button is back once the screen is closed";
    }
}

// The buy button takes the price of the next coin skin and gives one coin skin not yet owned,
// worn at once and saved; the pop-up presents it and, closed, brings the buy button back at the
// next price.
TEST_F(StoreScreen, CoinsBuyOneNewCoinSkinWornAtOnce) {
    StatisticsManager::SetCoinsCount(price + 50);
    OpenStore();
    const std::set<std::string> before = OwnedCoinSkins();
    Press("StoreBuyButton");
    StepFor(4);
    const std::set<std::string> after = OwnedCoinSkins();
    ASSERT_EQ(after.size(), before.size() + 1);
    std::string bought;
    for (const std::string& s : after)
        if (!before.count(s)) bought = s;
    EXPECT_EQ(StatisticsManager::CoinsCount(), 50);
    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, bought);
    EXPECT_EQ(game::LevelManager::Instance()->SkinName(), bought);
    std::vector<game::Prize> ledger = game::Payouts::TakeLedger();
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].kind, "spent");
    EXPECT_EQ(ledger[0].amount, price);
    EXPECT_EQ(ledger[1].kind, "skin");
    EXPECT_EQ(ledger[1].name, bought);
    EXPECT_EQ(runner::PressableObject("StoreBuyButton"), nullptr) << "hidden until the pop-up goes";
    Press("StoreNewSkinCloseButton");
    StepFor(1);
    EXPECT_FALSE(CoinPage().IsBuying());
    EXPECT_EQ(CoinPage().costValueText->text, std::to_string(game::GameManager::Instance()->GetCost()));
    EXPECT_GT(game::GameManager::Instance()->GetCost(), price) << "the next skin costs more";
    EXPECT_TRUE(CoinPage().buyButton->GetComponent<game::Panel>()->IsShown());
}

// The last coin skin bought, nothing is left to sell: the buy button stays away after the
// pop-up, and a purchase asked for anyway takes nothing.
TEST_F(StoreScreen, AfterTheLastCoinSkinTheBuyButtonStaysHidden) {
    const std::vector<std::string>& skins = game::AddressableManager::Instance()->GetPlayerPerCoinsList();
    ASSERT_GE(skins.size(), 2u);
    for (std::size_t i = 0; i + 1 < skins.size(); ++i)
        StatisticsManager::Consumable().purchasedPlayerSkins.insert(skins[i]);
    StatisticsManager::SetCoinsCount(100000);
    OpenStore();
    StepFor(0.5);
    Press("StoreBuyButton");
    StepFor(4);
    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, skins.back());
    Press("StoreNewSkinCloseButton");
    StepFor(1);
    EXPECT_FALSE(CoinPage().buyButton->GetComponent<game::Panel>()->IsShown());
    const int coins = StatisticsManager::CoinsCount();
    CoinPage().TryBuy();
    StepFor(4);
    EXPECT_EQ(StatisticsManager::CoinsCount(), coins);
    store->Close();
    StepFor(1);
    OpenStore();
    StepFor(1);
    EXPECT_FALSE(CoinPage().buyButton->GetComponent<game::Panel>()->IsShown())
        << "nor when the store opens again";
}

// A purchase is one purchase however often it is asked for while it runs, and never takes
// coins the balance does not hold.
TEST_F(StoreScreen, APurchaseTakesThePriceOnceAndOnlyFromABalanceThatCoversIt) {
    struct Case {
        const char* what;
        int coinsOverPrice;
        int asks;  // TryBuy calls in a row, then BeginBuy calls in a row
        bool begin;
        int skinsBought;
    } cases[] = {
        {"a double press", 1000, 2, false, 1},
        {"a double press through the button's delay", 1000, 2, true, 1},
        {"a balance just short of the price", -1, 1, false, 0},
        {"a balance just short, pressed twice", -1, 2, true, 0},
        {"the exact price, pressed twice", 0, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cost = game::GameManager::Instance()->GetCost();
        const int coins = cost + c.coinsOverPrice;
        StatisticsManager::SetCoinsCount(coins);
        store->PrepareAndRefresh();
        const std::size_t owned = OwnedCoinSkins().size();
        for (int i = 0; i < c.asks; ++i) {
            if (c.begin)
                CoinPage().BeginBuy();
            else
                CoinPage().TryBuy();
            Step();
        }
        StepFor(4);
        EXPECT_EQ(OwnedCoinSkins().size(), owned + static_cast<std::size_t>(c.skinsBought));
        EXPECT_EQ(StatisticsManager::CoinsCount(), coins - c.skinsBought * cost);
        EXPECT_GE(StatisticsManager::CoinsCount(), 0);
        // The pop-up of a skin bought goes; the page is ready for the next purchase.
        if (auto* popup = CoinPage().openSkinPanel.Get()) popup->panel->Hide(true);
        Step(2);
        EXPECT_FALSE(CoinPage().IsBuying());
    }
}

// A tap on an owned skin wears it and saves; a tap on a locked one selects nothing; a tap on the
// skin worn closes the store.
TEST_F(StoreScreen, ATapWearsAnOwnedSkinAndATapOnTheWornOneCloses) {
    game::Consumable& saved = StatisticsManager::Consumable();
    const std::vector<std::string>& skins = game::AddressableManager::Instance()->GetPlayerPerCoinsList();
    ASSERT_GE(skins.size(), 3u);
    saved.purchasedPlayerSkins.insert(skins[1]);
    saved.selectedPlayerSkin = skins[0];
    OpenStore();
    const std::string slot1 = "StoreCoinsSlot1";
    engine::Input::Tap(
        CoinPage().Slots()[2]->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
    StepFor(0.5);
    EXPECT_EQ(CoinPage().Selected(), nullptr) << "a locked slot is not selected";
    EXPECT_EQ(saved.selectedPlayerSkin, skins[0]);
    EXPECT_FALSE(saved.purchasedPlayerSkins.count(skins[2]));
    Press(slot1.c_str());
    StepFor(0.5);
    EXPECT_EQ(saved.selectedPlayerSkin, skins[1]);
    EXPECT_EQ(game::LevelManager::Instance()->SkinName(), skins[1]);
    StatisticsManager::Flush();
    auto file = nlohmann::json::parse(
        testsupport::ReadText(settings.dataDir / StatisticsManager::CONSUMABLE_FILE_NAME));
    EXPECT_EQ(file["selectedPlayerSkin"], skins[1]) << "worn and saved";
    EXPECT_TRUE(CoinPage().Slots()[1]->toggle->isOn) << "the worn slot is lit";
    EXPECT_FALSE(CoinPage().Slots()[0]->toggle->isOn);
    EXPECT_TRUE(Up("store"));
    Press(slot1.c_str());
    StepFor(0.6);
    EXPECT_FALSE(Up("store")) << "a tap on the worn skin closes the store";
}

// A swipe to the left moves on one page and brings that page's elements (the key row of the key
// page); a swipe right on the first page, or left on the last, stays; a dot picks its page.
TEST_F(StoreScreen, SwipesAndTheIndicatorMoveBetweenPages) {
    OpenStore();
    const engine::Vec2 centre = PagesCentre();
    const engine::Vec2 quarter{PixelsPerPage() * 0.6f, 0};
    Swipe(centre, centre + quarter);
    StepFor(0.5);
    EXPECT_FLOAT_EQ(store->ScrollValue(), 0) << "nothing lies to the left of the first page";
    Swipe(centre, centre - quarter);
    StepFor(1);
    EXPECT_FLOAT_EQ(store->ScrollValue(), 1.0f / 3);
    EXPECT_EQ(store->StorePanelIndex(store->ScrollValue()), 1);
    EXPECT_EQ(runner::PressableObject("StoreBuyButton"), nullptr)
        << "the coin page's button went with its page";
    EXPECT_NE(runner::PressableObject("StoreKeyRow"), nullptr) << "the key page shows its key row";
    Press("StorePageDot3");
    StepFor(0.5);
    EXPECT_FLOAT_EQ(store->ScrollValue(), 1);
    Swipe(centre, centre - quarter);
    StepFor(0.5);
    EXPECT_FLOAT_EQ(store->ScrollValue(), 1) << "nothing lies to the right of the last page";
    const engine::Vec2 nudge{PixelsPerPage() * 0.02f, 0};
    Swipe(centre, centre + nudge);
    StepFor(0.5);
    EXPECT_FLOAT_EQ(store->ScrollValue(), 1) << "a short swipe goes back";
}

// The continue screen's offer opens the store and buys there, on the coin page.
TEST_F(StoreScreen, TheContinueScreensOfferBuysInTheStore) {
    StatisticsManager::SetCoinsCount(price);
    store->SetScrollValue(1);
    engine::World::Get().FindObjectOfType<game::ContinuePanel>(true)->TryBuy();
    StepFor(4);
    EXPECT_TRUE(Up("store"));
    EXPECT_EQ(store->StorePanelIndex(store->ScrollValue()), 0);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 0);
    EXPECT_EQ(OwnedCoinSkins().size(), 2u);
}

// The drawer's switch is on exactly while vibration is off: switched off it saves the setting
// and closes the haptics gate without a vibration; switched back on it saves, opens the gate and
// plays one heavy vibration.
TEST_F(StoreScreen, TheDrawerSwitchesVibrationOffAndOnThroughTheGate) {
    auto backend = std::make_shared<CountingBackend>();
    game::Haptics::SetBackend(backend);
    ASSERT_TRUE(game::GameManager::IsVibrationActive());
    auto* drawer = engine::World::Get().FindObjectOfType<game::SettingsPanelController>(true);
    ASSERT_NE(drawer, nullptr);
    Press("SettingsButton");
    StepFor(0.1);
    EXPECT_FALSE(drawer->IsOpened()) << "still sliding";
    StepFor(0.2);
    ASSERT_TRUE(drawer->IsOpened());
    auto* rect = drawer->GetComponent<engine::ui::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x - drawer->InitAnchoredPosition().x,
                    drawer->vibrationRect->sizeDelta.x);
    EXPECT_FALSE(drawer->vibrationToggle->isOn);

    Press("SettingsVibrationToggle");
    EXPECT_TRUE(drawer->vibrationToggle->isOn);
    EXPECT_FALSE(game::GameManager::IsVibrationActive());
    EXPECT_FALSE(game::Haptics::IsVibrationActive());
    EXPECT_FALSE(StatisticsManager::VibrationActive());
    EXPECT_EQ(backend->heavy, 0);

    Press("SettingsVibrationToggle");
    EXPECT_FALSE(drawer->vibrationToggle->isOn);
    EXPECT_TRUE(game::GameManager::IsVibrationActive());
    EXPECT_TRUE(game::Haptics::IsVibrationActive());
    EXPECT_TRUE(StatisticsManager::VibrationActive());
    EXPECT_EQ(backend->heavy, 1);

    Press("SettingsCloseButton");
    StepFor(0.3);
    EXPECT_FALSE(drawer->IsOpened());
    EXPECT_FALSE(Up("settings"));
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, drawer->InitAnchoredPosition().x);
}

// The drawer's quality switch shows the quality the game draws in and, flipped, sets it as the
// player's choice, saved for the next start.
TEST_F(StoreScreen, TheDrawersQualitySwitchSetsAndSavesTheQuality) {
    Press("SettingsButton");
    StepFor(0.4);
    engine::SceneObject* object = nullptr;
    for (auto* toggle : engine::World::Get().FindObjectsOfType<engine::ui::Toggle>(true))
        if (toggle->GetSceneObject().Name() == "SettingsQualityToggle") object = &toggle->GetSceneObject();
    ASSERT_NE(object, nullptr);
    auto* toggle = object->GetComponent<engine::ui::Toggle>();
    const bool before = game::GameManager::Instance()->HighQuality();
    EXPECT_EQ(toggle->isOn, before) << "it shows the quality drawn";
    EXPECT_FALSE(StatisticsManager::HighQualityChoice().has_value()) << "showing it chose nothing";
    for (bool high : {!before, before}) {
        Press("SettingsQualityToggle");
        EXPECT_EQ(toggle->isOn, high);
        EXPECT_EQ(game::GameManager::Instance()->HighQuality(), high);
        EXPECT_EQ(StatisticsManager::HighQualityChoice(), std::optional<bool>(high)) << "saved as the player's choice";
    }
}

}  // namespace

// A game started with vibration switched off shows the drawer's switch on.
TEST(SettingsDrawer, AGameStartedWithVibrationOffShowsTheSwitchOn) {
    testsupport::TempDir temp;
    testsupport::WriteText(temp / "data" / "preferences.json", R"({"vibration":0})");
    runner::SessionSettings settings;
    settings.dataDir = temp / "data";
    runner::GameSession session(settings);
    session.LoadGameScene(false);
    for (int i = 0; i < 30; ++i) session.Step();
    auto* drawer = engine::World::Get().FindObjectOfType<game::SettingsPanelController>(true);
    ASSERT_NE(drawer, nullptr);
    ASSERT_FALSE(game::GameManager::IsVibrationActive());
    drawer->ToggleSettings();
    for (int i = 0; i < 30; ++i) session.Step();
    EXPECT_TRUE(drawer->vibrationToggle->isOn);
    game::StatisticsManager::ResetForTests();
}
