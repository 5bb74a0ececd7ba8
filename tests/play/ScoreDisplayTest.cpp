// The coins and keys on the play screen, from the game scene's interface as its data binds it:
// keys taken on the ice fly into their slots, banked keys stay lit, and the coin counter follows
// the coins taken and the saved balance.
#include <gtest/gtest.h>

#include <vector>

#include "PlayFixture.h"
#include "economy/ScoreManager.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/Panel.h"

namespace playtest {
namespace {

using game::GameState;
using game::ScoreManager;
using game::StatisticsManager;

// At rest in open ice, inside no grab radius, gates, key or coin.
const engine::Vec3 DEVICES_STAGE_PARK{5, 0.15f, 0};
const engine::Vec3 COIN_STAGE_PARK{-6, 0.15f, -6};

class ScoreDisplay : public PlayFixture {
protected:
    static ScoreManager& Display() {
        ScoreManager* score = engine::World::Get().FindObjectOfType<ScoreManager>();
        EXPECT_NE(score, nullptr) << "the game scene shows the coins and keys";
        return *score;
    }
    static std::vector<bool> Lit() {
        std::vector<bool> out;
        for (const auto& icon : Display().keyIconArr) out.push_back(icon.Get() && icon->isOn);
        return out;
    }
    static game::Panel& KeysPanel() { return *Display().keysPanel.Get(); }
    // Sends the held puck onto the first key of the stage still on the ice.
    void TakeKey() {
        engine::Collider* key = FindTrigger("Key");
        ASSERT_NE(key, nullptr);
        key->GetSceneObject().SetActive(true);  // whatever the key chance decided
        engine::Vec3 c = key->Bounds().center;
        MakeThrows(1, {c.x, 0.15f, c.z});
        StepPhysics(2);
    }
};

TEST_F(ScoreDisplay, AKeyTakenOnTheIceFliesIntoTheNextSlotAndStaysLitOnceBanked) {
    StartStage("test_stage_devices");
    ASSERT_TRUE(StepUntilHeld());
    StatisticsManager::SetKeysCount(1);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false})) << "the saved keys, as the saved count changes";
    EXPECT_FALSE(KeysPanel().IsShown()) << "the key panel is away during play";

    TakeKey();
    ASSERT_EQ(Logic().GetCollectedKeyCount(), 1);
    EXPECT_TRUE(KeysPanel().IsShown());
    EXPECT_FALSE(Lit()[1]) << "the slot lights only when the key lands";
    ASSERT_TRUE(StepUntil([]() -> bool { return Lit()[1]; }, 1.0));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(StepUntil([] { return !KeysPanel().IsShown(); }, 2.0))
        << "the panel leaves after the landing";

    Regrab(Place(0));
    MakeThrows(1, DEVICES_STAGE_PARK);
    Score();
    ASSERT_TRUE(StepUntilState(GameState::WinLevel, 2));
    EXPECT_EQ(StatisticsManager::KeysCount(), 2);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
}

TEST_F(ScoreDisplay, AFourthKeyFliesToTheLastSlotWhichStaysLit) {
    StartStage("test_stage_devices");
    ASSERT_TRUE(StepUntilHeld());
    StatisticsManager::SetKeysCount(3);
    TakeKey();
    ASSERT_EQ(Logic().GetCollectedKeyCount(), 1);
    ASSERT_TRUE(KeysPanel().IsShown());
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(Lit(), (std::vector<bool>{true, true, true})) << "frame " << frame;
        Step();
    }
}

TEST_F(ScoreDisplay, TheCoinCounterFollowsTheCoinsTakenAndTheSavedBalance) {
    StartStage("test_stage_coins");
    ASSERT_TRUE(StepUntilHeld());
    StatisticsManager::SetCoinsCount(999);
    EXPECT_EQ(Display().coinsValueText->text, "999");
    std::vector<engine::Collider*> coins;
    for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(false))
        if (c->GetSceneObject().CompareTag("Coin") && c->IsTrigger()) coins.push_back(c);
    ASSERT_GE(coins.size(), 3u);
    MakeThrows(1, COIN_STAGE_PARK);
    const char* texts[] = {"1000", "1.0k"};
    for (int i = 0; i < 2; ++i) {
        engine::Vec3 c = coins[static_cast<std::size_t>(i)]->Bounds().center;
        PlacePuck({c.x, 0.15f, c.z});
        StepPhysics(2);
        EXPECT_EQ(Display().coinsValueText->text, texts[i]) << "coin " << i + 1;
    }
    StatisticsManager::SetCoinsCount(150000);
    EXPECT_EQ(Display().coinsValueText->text, "99k+");
}

}  // namespace
}  // namespace playtest
