// The coin and key display of the play screen: the coin counter's texts, the key icons lit for a
// count, and the flight of a collected key from where it lay into its slot. A real canvas with the
// manager's parts built as the layout builds them, the real key icon of the content, the saved
// state in a temporary folder, the real tweens stepped by the loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "economy/EconomyComponents.h"
#include "economy/Payouts.h"
#include "economy/ScoreManager.h"
#include "economy/StatisticsManager.h"
#include "engine/Camera.h"
#include "engine/data/Assets.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/TempDir.h"
#include "ui/MovedItemAnimation.h"
#include "ui/Panel.h"
#include "ui/UiFixture.h"

namespace {

using game::MovedItemAnimation;
using game::Panel;
using game::ScoreManager;
using game::StatisticsManager;

constexpr int SLOTS = 3;

class ScoreDisplay : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        game::GameEvents::ClearAllListeners();
        game::RegisterEconomyComponents();
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        StatisticsManager::ResetForTests();
        StatisticsManager::Configure(engine::DataFolder(temp.Path()),
                                     std::make_shared<engine::DirectWriter>());

        engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->GetNode().SetPosition({0, 12, -8});
        cameraObject->GetNode().SetEulerAngles({55, 0, 0});
        key = engine::SceneObject::Create("Key");
        key->GetNode().SetPosition({1.5f, 0.4f, 2});
    }
    void TearDown() override {
        UiFixture::TearDown();
        game::Payouts::Reset();
        engine::Assets::Get().Clear();
        StatisticsManager::ResetForTests();
        game::GameEvents::ClearAllListeners();
    }

    // The manager with a coin text, a key panel that fades in and out, and three key slots in a
    // row near the top of the screen, made active only once it is wired, as a scene load does.
    void Build() {
        engine::SceneObject* root = engine::SceneObject::Create("Score");
        root->SetActive(false);
        root->GetNode().SetParent(&canvasObject->GetNode(), false);
        auto* rootRect = root->AddComponent<engine::ui::RectTransform>();
        rootRect->anchorMin = {0, 0};
        rootRect->anchorMax = {1, 1};
        rootRect->sizeDelta = {0, 0};
        score = root->AddComponent<ScoreManager>();
        score->canvasTransform = canvasRect;
        score->keyIconTemplate = "KeyIcon";
        score->coinsValueText = Element("Coins", root)->GetSceneObject().AddComponent<engine::ui::Text>();

        engine::ui::RectTransform* keysRect = Element("Keys", root, {300, 800}, {300, 100});
        engine::SceneObject& keys = keysRect->GetSceneObject();
        keys.SetActive(false);
        panel = keys.AddComponent<Panel>();
        panel->canvasGroup = keys.AddComponent<engine::ui::CanvasGroup>();
        panel->animationType = Panel::AnimationType::Fade;
        panel->showDuration = 0.25f;
        panel->hideDuration = 0.3f;
        // Bound in the layout's data in the game.
        panel->onShowEnd.AddListener([this] { score->OnKeysPanelEndShow(); });
        score->keysPanel = panel;
        for (int i = 0; i < SLOTS; ++i) {
            engine::ui::RectTransform* slot =
                Element("Slot", &keys, {-100.0f + 100.0f * static_cast<float>(i), 0}, {80, 80});
            auto* toggle = slot->GetSceneObject().AddComponent<engine::ui::Toggle>();
            toggle->graphic =
                Element("Lit", &slot->GetSceneObject())->GetSceneObject().AddComponent<engine::ui::Text>();
            score->keyIconArr.emplace_back(toggle);
            slots.push_back(toggle);
        }
        root->SetActive(true);
        loop.Step();  // laid out
    }

    std::vector<bool> Lit() const {
        std::vector<bool> out;
        for (auto* t : slots) out.push_back(t->isOn && t->graphic->GetSceneObject().ActiveSelf());
        return out;
    }
    std::vector<engine::ui::RectTransform*> KeyIcons() const {
        std::vector<engine::ui::RectTransform*> out;
        for (engine::Node* child : canvasObject->GetNode().Children())
            if (child->Owner().Name() == "KeyIcon" && !child->Owner().IsDestroying())
                out.push_back(child->Owner().GetComponent<engine::ui::RectTransform>());
        return out;
    }
    // Where the key on the ice shows on the canvas.
    engine::Vec2 KeyOnScreen() const {
        engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(key->GetNode().Position());
        engine::Vec3 p = MovedItemAnimation::ScreenToPosition({s.x, s.y}, *canvasRect);
        return {p.x, p.y};
    }

    testsupport::TempDir temp;
    ScoreManager* score = nullptr;
    Panel* panel = nullptr;
    std::vector<engine::ui::Toggle*> slots;
    engine::SceneObject* key = nullptr;
};

TEST_F(ScoreDisplay, TheCoinCounterShortensLargeBalances) {
    Build();
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"},         {999, "999"},     {1000, "1000"},  {1001, "1.0k"},  {1299, "1.2k"},
                 {12345, "12.3k"}, {99000, "99.0k"}, {99001, "99k+"}, {150000, "99k+"}};
    for (const Case& c : cases) {
        score->ShowCoinCount(c.value);
        EXPECT_EQ(score->coinsValueText->text, c.text) << c.value;
    }
}

TEST_F(ScoreDisplay, TheKeyIconsLightForTheCountWithinTheirNumber) {
    Build();
    struct Case {
        int value;
        std::vector<bool> lit;
    } cases[] = {{5, {true, true, true}},    {3, {true, true, true}},     {2, {true, true, false}},
                 {0, {false, false, false}}, {-1, {false, false, false}}, {1, {true, false, false}}};
    for (const Case& c : cases) {
        score->ShowKeyCount(c.value);
        EXPECT_EQ(Lit(), c.lit) << c.value;
    }
}

TEST_F(ScoreDisplay, ItStartsWithTheSavedBalances) {
    StatisticsManager::SetCoinsCount(1500);
    StatisticsManager::SetKeysCount(2);
    Build();
    EXPECT_EQ(score->coinsValueText->text, "1.5k");
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
    ASSERT_EQ(score->MovedKeyInfoList().size(), static_cast<std::size_t>(SLOTS)) << "one flight per slot";
    EXPECT_FLOAT_EQ(score->MovedKeyInfoList()[0]->flyDuration, score->upliftDuration);
}

// The key counted (saved here, as the level's collected count is in the game) flies from the ice
// into its slot, which is dark during the flight and lit when it lands; the panel leaves after.
class KeyFlight : public ScoreDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(KeyFlight, ACollectedKeyFliesFromTheIceIntoItsSlot) {
    const int keys = GetParam();
    StatisticsManager::SetKeysCount(keys - 1);
    Build();
    StatisticsManager::SetKeysCount(keys);  // the new key is counted before it is shown
    const auto k = static_cast<std::size_t>(keys - 1);
    score->CollectKey(key);
    ASSERT_EQ(KeyIcons().size(), 1u) << "the key's icon shows where the key was";
    EXPECT_NEAR(glm::length(KeyIcons()[0]->anchoredPosition - KeyOnScreen()), 0, 0.5f);
    EXPECT_TRUE(score->IsWaitingForKeysPanel());

    loop.Step();  // the panel is shown: the flight begins
    EXPECT_FALSE(score->IsWaitingForKeysPanel());
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(Lit()[k]) << "dark until the key lands";
    const engine::Vec3 target =
        MovedItemAnimation::PositionOf(*slots[k]->GetComponent<engine::ui::RectTransform>(), *canvasRect);
    EXPECT_EQ(score->MovedKeyInfoList()[k]->endPos, target);

    bool sawStart = false;
    for (int f = 0; f < 60 && !Lit()[k]; ++f) {
        std::vector<engine::ui::RectTransform*> icons = KeyIcons();
        ASSERT_LE(icons.size(), 1u);
        if (!icons.empty() && glm::length(icons[0]->anchoredPosition - KeyOnScreen()) < 0.5f) sawStart = true;
        loop.Step();
    }
    EXPECT_TRUE(sawStart) << "the flight leaves from the key's place";
    std::vector<bool> expected(SLOTS, false);
    for (std::size_t i = 0; i <= k; ++i) expected[i] = true;
    EXPECT_EQ(Lit(), expected);
    loop.Step();
    EXPECT_TRUE(KeyIcons().empty());
    EXPECT_TRUE(panel->IsShown()) << "the lit key stays in view a moment";
    loop.RunFor(ScoreManager::KEYS_PANEL_LINGER + panel->hideDuration + 0.1);
    EXPECT_FALSE(panel->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Slots, KeyFlight, ::testing::Values(1, 2, 3));

TEST_F(ScoreDisplay, ASecondKeyWhileThePanelComesInReplacesTheFirstsIcon) {
    StatisticsManager::SetKeysCount(1);
    Build();
    engine::SceneObject* second = engine::SceneObject::Create("Key");
    second->GetNode().SetPosition({-2, 0.4f, 5});
    score->CollectKey(key);
    score->CollectKey(second);
    loop.RunFor(1.0);
    EXPECT_TRUE(KeyIcons().empty()) << "the first key's icon is not left behind on the screen";
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
}

// A reward screen's coins are credited and on disk the moment it pays; the counter holds them
// back and runs up as each flight lands its own share, so a game closed mid-flight has them all
// and no flight can land another's coins.
TEST_F(ScoreDisplay, PaidCoinsAreSavedAtOnceAndLandOnTheCounterFlightByFlight) {
    using game::CoinLanding;
    using game::Payouts;
    StatisticsManager::SetCoinsCount(500);
    Build();
    Payouts::PayCoins(50);
    Payouts::PayCoins(100);
    EXPECT_EQ(StatisticsManager::CoinsCount(), 650);
    EXPECT_EQ(score->coinsValueText->text, "500") << "nothing has landed yet";
    StatisticsManager::Configure(engine::DataFolder(temp.Path()), std::make_shared<engine::DirectWriter>());
    EXPECT_EQ(StatisticsManager::CoinsCount(), 650) << "a fresh read of the folder has every coin paid";

    CoinLanding first(50), second(100);
    first.Arrived(20);
    EXPECT_EQ(score->coinsValueText->text, "520");
    first.Arrived(10);  // a count never takes back what has landed
    second.Arrived(500);
    EXPECT_EQ(second.Landed(), 100) << "a landing lands its own amount at most";
    EXPECT_EQ(score->coinsValueText->text, "620");
    EXPECT_EQ(Payouts::CoinsInFlight(), 30);
    first.Finish();
    first.Finish();
    EXPECT_EQ(Payouts::CoinsInFlight(), 0);
    EXPECT_EQ(Payouts::CoinsShown(), 650);

    std::vector<game::Prize> ledger = Payouts::TakeLedger();
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].amount + ledger[1].amount, 150);
    EXPECT_TRUE(Payouts::TakeLedger().empty()) << "the ledger is emptied by a look";
}

// Amounts that pay nothing (zero, negative) leave the balance and the ledger alone; a balance at
// the top of int stays there and what it could not take is not held back as in flight.
TEST_F(ScoreDisplay, PaymentsOutsideWhatABalanceCanTakePayWhatItCan) {
    using game::Payouts;
    struct Case {
        int saved;
        int amount;
        int after;
        std::size_t ledgerEntries;
    } cases[] = {{10, 0, 10, 0}, {10, -5, 10, 0}, {2147483600, 100, 2147483647, 1}, {2147483647, 5, 2147483647, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved << " + " << c.amount);
        StatisticsManager::SetCoinsCount(c.saved);
        Payouts::PayCoins(c.amount);
        EXPECT_EQ(StatisticsManager::CoinsCount(), c.after);
        EXPECT_EQ(Payouts::CoinsInFlight(), c.after - c.saved);
        EXPECT_EQ(Payouts::TakeLedger().size(), c.ledgerEntries);
        Payouts::LandAllCoins();
    }
}

// A purchase takes exactly its price, saved at once and written to the ledger as spent; a price
// the balance does not cover (or a negative one) takes nothing, so the balance never falls
// below zero. Coins still in flight are part of the balance, and never more of them land than
// the balance still holds.
TEST_F(ScoreDisplay, SpendingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    using game::Payouts;
    struct Case {
        int saved;
        int price;
        bool paid;
        int after;
    } cases[] = {{500, 200, true, 300}, {200, 200, true, 0}, {199, 200, false, 199},
                 {0, 1, false, 0},      {50, 0, true, 50},   {50, -10, false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved << " - " << c.price);
        StatisticsManager::SetCoinsCount(c.saved);
        StatisticsManager::Save();
        EXPECT_EQ(Payouts::SpendCoins(c.price), c.paid);
        EXPECT_EQ(StatisticsManager::CoinsCount(), c.after);
        StatisticsManager::Configure(engine::DataFolder(temp.Path()), std::make_shared<engine::DirectWriter>());
        EXPECT_EQ(StatisticsManager::CoinsCount(), c.after) << "what a purchase took is on disk";
        std::vector<game::Prize> ledger = Payouts::TakeLedger();
        if (c.paid && c.price > 0) {
            ASSERT_EQ(ledger.size(), 1u);
            EXPECT_EQ(ledger[0].kind, "spent");
            EXPECT_EQ(ledger[0].amount, c.price);
        } else {
            EXPECT_TRUE(ledger.empty());
        }
    }
    StatisticsManager::SetCoinsCount(100);
    Build();
    Payouts::PayCoins(150);
    ASSERT_TRUE(Payouts::SpendCoins(200));
    EXPECT_EQ(Payouts::CoinsInFlight(), 50) << "only what the balance still holds can land";
    Payouts::LandAllCoins();
    EXPECT_EQ(score->coinsValueText->text, "50");
}

}  // namespace
