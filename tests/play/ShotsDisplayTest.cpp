// The throws left shown during play, from the game scene's interface.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "runner/GameRunner.h"
#include "ui/ShotsBar.h"

namespace {

class ShotsDisplay : public playtest::PlayFixture {};

TEST_F(ShotsDisplay, TheBarShowsTheLevelsThrowsAndCountsEachThrowDown) {
    StartStage("test_stage_goal");
    game::ShotsBar* bar = engine::World::Get().FindObjectOfType<game::ShotsBar>();
    ASSERT_NE(bar, nullptr) << "the game scene shows the throws left";
    int max = CurrentLevel().MaxShotsCount;
    ASSERT_GT(max, 0);
    EXPECT_EQ(bar->shotsValue->text, std::to_string(max) + "/" + std::to_string(max));
    ASSERT_TRUE(StepUntilHeld());
    Logic().ThrowDisk();
    Step();
    EXPECT_EQ(bar->shotsValue->text, std::to_string(max - 1) + "/" + std::to_string(max));
    StepFor(2);
    EXPECT_NEAR(bar->fillBar->fillAmount, static_cast<float>(max - 1) / static_cast<float>(max), 0.02f);
}

// Coin levels have no throw limit and hide the bar; the next counted level brings it back.
TEST_F(ShotsDisplay, TheBarHidesInACoinLevelAndComesBackAfterIt) {
    session = std::make_unique<runner::GameSession>(settings);
    std::vector<std::pair<game::LevelType, bool>> shown;  // per level: its type, the bar shown
    playtest::Listen<game::LevelType> ready(game::GameEvents::LevelReady);
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = 7;  // simple 10 to 50, coins 10, simple 60
    std::size_t seen = 0;
    session->afterFrame = [&] {
        if (ready.Count() == seen) return;
        seen = ready.Count();
        game::ShotsBar* bar = engine::World::Get().FindObjectOfType<game::ShotsBar>(true);
        if (bar && !game::LevelManager::IsStartingLevel())
            shown.emplace_back(game::LevelManager::LevelType(), bar->GetSceneObject().ActiveSelf());
    };
    runner::GameRunner(*session, run).Run();
    ASSERT_GE(shown.size(), 7u);
    bool sawCoins = false, backAfter = false;
    for (auto [type, active] : shown) {
        if (type == game::LevelType::Coins) {
            sawCoins = true;
            EXPECT_FALSE(active) << "no throw limit to show in a coin level";
        } else {
            EXPECT_TRUE(active);
            backAfter = backAfter || sawCoins;
        }
    }
    EXPECT_TRUE(sawCoins);
    EXPECT_TRUE(backAfter);
}

}  // namespace
