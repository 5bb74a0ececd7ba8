// The throws left shown during play, from the game scene's interface: the bar that counts them
// and the panel around it that comes with the first throw and drops when the level is lost.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progression/GameConfig.h"
#include "runner/GameRunner.h"
#include "ui/Panel.h"
#include "ui/ShotsBar.h"
#include "ui/ShotsPanel.h"

namespace {

using engine::Vec3;

const Vec3 GOAL_STAGE_PARK{5, 0.15f, 0};
const Vec3 COIN_STAGE_PARK{-6, 0.15f, -6};

class ShotsDisplay : public playtest::PlayFixture {
protected:
    static game::ShotsBar& Bar() {
        game::ShotsBar* bar = engine::World::Get().FindObjectOfType<game::ShotsBar>(true);
        EXPECT_NE(bar, nullptr) << "the game scene shows the throws left";
        return *bar;
    }
    static game::ShotsPanel& ShotsPanel() {
        game::ShotsPanel* panel = engine::World::Get().FindObjectOfType<game::ShotsPanel>(true);
        EXPECT_NE(panel, nullptr) << "the game scene's throws left sit on a panel";
        return *panel;
    }
    static bool PanelShown() { return ShotsPanel().GetComponent<game::Panel>()->IsShown(); }
    static engine::ui::RectTransform& PanelRect() {
        return *ShotsPanel().GetComponent<engine::ui::RectTransform>();
    }
    // The bar is seen only when it and the panel around it are both up.
    static bool BarSeen() { return Bar().GetSceneObject().ActiveInHierarchy(); }
    // The bar's own switch, whatever the panel around it does.
    static bool BarOn() { return Bar().GetSceneObject().ActiveSelf(); }
};

TEST_F(ShotsDisplay, TheBarShowsTheLevelsThrowsAndCountsEachThrowDown) {
    StartStage("test_stage_goal");
    game::ShotsBar* bar = &Bar();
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

// A level of 5 throws: the panel stays away until the first throw, then both the bar and a
// slider and text given to the panel read the throws left; the slider eases there in 0.2 s.
TEST_F(ShotsDisplay, ThePanelComesWithTheFirstThrowAndReadsLikeTheBar) {
    game::VelorGameConfig config;
    config.game_over_shots = 5;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_EQ(CurrentLevel().MaxShotsCount, 5);
    game::ShotsPanel& panel = ShotsPanel();
    // The layout may give the panel its own count; the game scene leaves that to the bar.
    engine::SceneObject* sliderObject = engine::SceneObject::Create("Slider");
    sliderObject->GetNode().SetParent(&panel.GetNode(), false);
    sliderObject->AddComponent<engine::ui::RectTransform>();
    auto* slider = sliderObject->AddComponent<engine::ui::Image>();
    slider->fillAmount = 1;
    auto* text = sliderObject->AddComponent<engine::ui::Text>();
    panel.shotsSlider = slider;
    panel.shotsText = text;

    ASSERT_TRUE(StepUntilHeld());
    EXPECT_FALSE(PanelShown()) << "no throw yet";
    MakeThrows(2, GOAL_STAGE_PARK);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(BarSeen());
    EXPECT_EQ(Bar().shotsValue->text, "3/5");
    EXPECT_EQ(text->text, "3/5");
    StepFor(0.25);
    EXPECT_FLOAT_EQ(slider->fillAmount, 0.6f);
}

// A lost level: the panel stays up, drops to y -500 and grows to 1.2 over 0.5 s, eased in and
// out (a quarter of the way in time is an eighth of the way down); a won level puts it away.
TEST_F(ShotsDisplay, ThePanelDropsAndGrowsWhenTheThrowsRunOut) {
    game::VelorGameConfig config;
    config.game_over_shots = 2;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(2, GOAL_STAGE_PARK);
    ASSERT_TRUE(PanelShown());
    StepFor(0.5);  // the panel has come in
    const float startY = PanelRect().anchoredPosition.y;
    ASSERT_GT(startY, game::ShotsPanel::GAME_OVER_Y);
    playtest::Listen<game::LevelEndType> ends(game::GameEvents::LevelEnd);
    PlacePuck(Place(0).player->slot->GetNode().Position());
    ASSERT_TRUE(StepUntil([&] { return ends.Count() > 0; }, 3));
    ASSERT_EQ(std::get<0>(ends.calls[0]), game::LevelEndType::Loose);
    const double lostAt = engine::Time::FrameTime();
    StepUntil([&] { return engine::Time::FrameTime() - lostAt >= 0.125; });
    float done = (startY - PanelRect().anchoredPosition.y) / (startY - game::ShotsPanel::GAME_OVER_Y);
    // The loss comes in a physics step and the drop's first update in that frame's tweens, so
    // the drop may be up to one frame ahead of the time since the loss was seen.
    float t = static_cast<float>(engine::Time::FrameTime() - lostAt) / 0.5f;
    float frame = engine::Time::DeltaTime() / 0.5f;
    EXPECT_GE(done, engine::EaseValue(engine::Ease::InOutQuad, t) - 1e-3f) << "at " << t << " of the drop";
    EXPECT_LE(done, engine::EaseValue(engine::Ease::InOutQuad, t + frame) + 1e-3f)
        << "at " << t << " of the drop";
    StepFor(0.5);
    EXPECT_FLOAT_EQ(PanelRect().anchoredPosition.y, game::ShotsPanel::GAME_OVER_Y);
    EXPECT_EQ(PanelRect().GetNode().LocalScale(), Vec3(game::ShotsPanel::GAME_OVER_SCALE));
    EXPECT_TRUE(PanelShown()) << "the dropped panel stays for the player to see";
}

TEST_F(ShotsDisplay, ThePanelGoesAwayWhenTheLevelIsWon) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, GOAL_STAGE_PARK);
    ASSERT_TRUE(PanelShown());
    Score();
    ASSERT_TRUE(StepUntilState(game::GameState::WinLevel, 5));
    StepFor(1);
    EXPECT_FALSE(PanelShown());
}

// A level without a throw limit counts nothing: no bar, no panel, no "-3/0", and however many
// throws are made the level is never lost for running out of them. The limit goes away by a
// throw limit of 0, by the remote switch, or because the level collects coins.
TEST_F(ShotsDisplay, ALevelWithoutAThrowLimitShowsNoCountAndNeverRunsOut) {
    struct Case {
        const char* name;
        const char* stage;
        Vec3 park;  // away from every grab radius, coin and hole
        int shots;
        bool gameOver;
    } cases[] = {
        {"a limit of 0", "test_stage_goal", GOAL_STAGE_PARK, 0, true},
        {"a negative limit", "test_stage_goal", GOAL_STAGE_PARK, -4, true},
        {"the limit switched off", "test_stage_goal", GOAL_STAGE_PARK, 10, false},
        {"a coin level", "test_stage_coins", COIN_STAGE_PARK, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::VelorGameConfig config;
        config.game_over_shots = c.shots;
        config.game_over = c.gameOver;
        game::ScopedGameConfig scoped(config);
        settings.dataDir = temp / c.name;
        StartStage(c.stage);
        ASSERT_LE(CurrentLevel().MaxShotsCount, 0);
        ASSERT_TRUE(StepUntilHeld());
        EXPECT_FALSE(BarOn()) << Bar().shotsValue->text;
        for (int i = 0; i < 3; ++i) {
            ThrowAndPark(c.park);
            Regrab(Place(0));
            EXPECT_FALSE(BarOn()) << "after throw " << i + 1 << ": " << Bar().shotsValue->text;
            EXPECT_FALSE(PanelShown()) << "after throw " << i + 1;
        }
        StepPhysics(5);
        EXPECT_NE(game::GameLogic::GetGameState(), game::GameState::Loose) << Logic().LooseDesc();
        session.reset();
    }
}

// A level lost with the panel dropped, then a level without a limit: the old count goes away
// with the new level instead of hanging there all through it.
TEST_F(ShotsDisplay, ADroppedPanelLeavesWithTheNextLevelWhenThatHasNoLimit) {
    game::VelorGameConfig config;
    config.game_over_shots = 1;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, GOAL_STAGE_PARK);
    PlacePuck(Place(0).player->slot->GetNode().Position());
    ASSERT_TRUE(StepUntilState(game::GameState::Loose, 3));
    StepFor(1);
    ASSERT_TRUE(PanelShown());
    scoped.Config().game_over_shots = 0;
    game::LevelManager::Instance()->RestartLevel();
    ASSERT_TRUE(StepUntilState(game::GameState::WaitInput, 10));
    EXPECT_FALSE(PanelShown());
}

// The next stage comes with the camera's glide: the old count leaves as the glide begins, after a
// loss (the dropped panel) as after a win, and the first throw there shows the new stage's.
TEST_F(ShotsDisplay, TheOldCountLeavesDuringTheGlideAndTheNewOneComesBack) {
    game::VelorGameConfig config;
    config.game_over_shots = 3;
    game::ScopedGameConfig scoped(config);
    for (bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "after a loss" : "after a win");
        StartStage("test_stage_goal");
        ASSERT_TRUE(StepUntilHeld());
        if (lost) {
            MakeThrows(3, GOAL_STAGE_PARK);
            PlacePuck(Place(0).player->slot->GetNode().Position());
            ASSERT_TRUE(StepUntilState(game::GameState::Loose, 3));
        } else {
            MakeThrows(1, GOAL_STAGE_PARK);
            ASSERT_TRUE(PanelShown());
            Score();
            ASSERT_TRUE(StepUntilState(game::GameState::WinLevel, 5));
            // A panel that is somehow still up when the next stage comes goes too.
            ShotsPanel().GetComponent<game::Panel>()->Show(true);
        }
        StepFor(1);
        ASSERT_TRUE(PanelShown()) << "the old count is up before the next stage comes";
        playtest::Listen<> loadEnd(game::GameEvents::LoadEnd);
        playtest::Listen<game::LevelType> ready(game::GameEvents::LevelReady);
        game::LevelManager::Instance()->RestartLevel();
        ASSERT_TRUE(StepUntil([&] { return loadEnd.Count() > 0; }, 5));
        ASSERT_EQ(ready.Count(), 0u) << "the glide has begun";
        StepFor(ShotsPanel().GetComponent<game::Panel>()->hideDuration + 0.05);
        EXPECT_FALSE(BarSeen()) << "the old count has left the screen";
        ASSERT_TRUE(StepUntilState(game::GameState::WaitInput, 10));
        EXPECT_FALSE(BarSeen()) << "nothing shown before the new stage's first throw";
        ASSERT_TRUE(StepUntilHeld());
        Logic().ThrowDisk();
        StepFor(0.5);
        EXPECT_TRUE(BarSeen());
        EXPECT_EQ(Bar().shotsValue->text, "2/3") << "the new stage's count";
        EXPECT_EQ(PanelRect().GetNode().LocalScale(), Vec3(1)) << "at its own size, not dropped";
        session.reset();
    }
}

}  // namespace
