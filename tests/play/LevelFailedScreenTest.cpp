// The level-failed screen: it comes up after a loss with one emoji, and its retry button —
// pressed through the interface, as a finger does — plays the level again.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "economy/StatisticsManager.h"
#include "engine/ui/Graphic.h"
#include "progression/GameConfig.h"
#include "ui/LevelFailedPanel.h"
#include "runner/GameRunner.h"
#include "ui/Panel.h"

namespace {

class LevelFailedScreen : public playtest::PlayFixture {};

// The whole game with the bot: a lost level brings the screen up, the runner taps its retry
// button through the interface, and the same level is played again.
TEST_F(LevelFailedScreen, ALostLevelIsRetriedThroughTheScreensButton) {
    settings.seed = 9;
    session = std::make_unique<runner::GameSession>(settings);
    int retries = 0, shownWithEmoji = 0;
    bool hooked = false;
    session->afterFrame = [&] {
        auto* screen = engine::World::Get().FindObjectOfType<game::LevelFailedPanel>(true);
        if (!screen || hooked) return;
        hooked = true;
        auto* retry = screen->GetSceneObject().GetComponentInChildren<engine::ui::Button>(true);
        ASSERT_NE(retry, nullptr);
        retry->onClick.AddListener([screen, &retries, &shownWithEmoji] {
            ++retries;
            if (screen->ShownEmoji() && screen->GetComponent<game::Panel>()->IsShown()) ++shownWithEmoji;
        });
    };
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = 45;
    run.maxGameSeconds = 1500;
    std::vector<runner::LevelReport> played = runner::GameRunner(*session, run).Run();
    int losses = 0;
    for (std::size_t i = 0; i + 1 < played.size(); ++i) {
        if (played[i].result != "lost") continue;
        ++losses;
        EXPECT_EQ(played[i + 1].scene, played[i].scene) << "a lost level is played again";
    }
    ASSERT_GT(losses, 0);
    EXPECT_EQ(retries, losses) << "each retry went through the screen's button";
    EXPECT_EQ(shownWithEmoji, losses);
}

// A player stuck on a level takes the skip: with the skip taken from the first loss on, every
// lost level is passed over (its advert plays) and counts towards the goal; without adverts the
// skip does nothing and the level is retried instead.
TEST_F(LevelFailedScreen, AStuckPlayerSkipsTheLevelWhenTheAdvertPlays) {
    for (const char* policy : {"available-success", "unavailable"}) {
        SCOPED_TRACE(policy);
        settings.seed = 13;  // the bot loses a few levels on the way, with adverts or without
        settings.advertPolicy = policy;
        settings.dataDir = temp / policy;
        session = std::make_unique<runner::GameSession>(settings);
        runner::GameRunSettings run;
        run.bot = true;
        run.levels = 45;
        run.maxGameSeconds = 1500;
        run.skipAfterLossesInARow = 1;
        std::vector<runner::LevelReport> played = runner::GameRunner(*session, run).Run();
        bool adverts = std::string(policy) == "available-success";
        int won = 0, skipped = 0, lost = 0;
        for (std::size_t i = 0; i < played.size(); ++i) {
            const runner::LevelReport& l = played[i];
            won += l.result == "won";
            skipped += l.result == "skipped";
            lost += l.result == "lost";
            if (i + 1 < played.size() && l.result != "won") {
                EXPECT_EQ(played[i + 1].scene != l.scene, l.result == "skipped") << l.scene;
            }
        }
        if (adverts) {
            EXPECT_GT(skipped, 0);
            EXPECT_EQ(lost, 0) << "every loss was skipped";
        } else {
            EXPECT_EQ(skipped, 0);
            EXPECT_GT(lost, 0);
        }
        EXPECT_EQ(won + skipped, 45);
        EXPECT_EQ(game::StatisticsManager::CompletedLevelCount(), 45) << "a skip counts as a completed level";
        session.reset();
    }
}

TEST_F(LevelFailedScreen, ShowsOneEmojiAndSkipsMissingOnes) {
    StartStage("test_stage_goal");
    auto* screen = engine::World::Get().FindObjectOfType<game::LevelFailedPanel>(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->emoji.size(), 2u);
    engine::DestroyImmediate(screen->emoji[0].Get());
    for (int i = 0; i < 20; ++i) {
        screen->BeginShow();
        ASSERT_NE(screen->ShownEmoji(), nullptr);
        int active = 0;
        for (const auto& e : screen->emoji)
            if (e) active += e->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
    }
    screen->emoji.clear();
    screen->BeginShow();
    EXPECT_EQ(screen->ShownEmoji(), nullptr);
    // A skip switched its button off; the next showing offers it again.
    ASSERT_TRUE(screen->skipButton);
    screen->skipButton->SetActive(false);
    screen->BeginShow();
    EXPECT_TRUE(screen->skipButton->ActiveSelf());
}

// The skip button: an advert, then the next level, the screen gone once it is ready.
TEST_F(LevelFailedScreen, TheSkipButtonPlaysTheNextLevelAfterAnAdvert) {
    session = std::make_unique<runner::GameSession>(settings);
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = 1;
    runner::GameRunner(*session, run).Run();  // the first level won: the game is under way
    auto* screen = engine::World::Get().FindObjectOfType<game::LevelFailedPanel>(true);
    ASSERT_NE(screen, nullptr);
    auto* panel = screen->GetComponent<game::Panel>();
    int before = game::LevelManager::CurrentLevelNumber();
    playtest::Listen<> loadEnd(game::GameEvents::LoadEnd);
    panel->Show(true);
    screen->BeginShow();
    Step(2);
    auto* skip = screen->skipButton->GetComponent<engine::ui::Button>();
    ASSERT_NE(skip, nullptr);
    engine::Input::Tap(skip->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
    StepFor(0.5);  // the stand-in's advert closes with success on a later frame
    EXPECT_FALSE(screen->skipButton->ActiveSelf()) << "the skip is used up";
    ASSERT_TRUE(StepUntil([&] { return loadEnd.Count() > 0 && game::GameLogic::GetGameState() == game::GameState::WaitInput; }, 20));
    EXPECT_NE(game::LevelManager::CurrentLevelNumber(), before);
    StepFor(1);
    EXPECT_FALSE(panel->IsShown()) << "the screen goes once the next level is ready";
}

// The screen says why the level was lost, for each way of losing: the throws ran out, or an ice
// hole swallowed the last puck. A level lost the other way next time says its own reason.
TEST_F(LevelFailedScreen, SaysWhyTheLevelWasLost) {
    struct Loss {
        const char* stage;
        engine::Vec3 park;  // where each throw is left: open ice, or an ice hole
        int throws;
        bool hole;  // the puck sinks in a hole and comes back, or waits on open ice
        const char* reason;
    } losses[] = {
        {"test_stage_goal", {5, 0.15f, 0}, 3, false, "out of shots!"},
        {"test_stage_devices", {6, 0.15f, -6}, 3, true, "disk fell under the ice!"},
    };
    game::VelorGameConfig config;
    config.game_over_shots = 3;
    game::ScopedGameConfig scoped(config);
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.reason);
        StartStage(loss.stage);
        auto* screen = engine::World::Get().FindObjectOfType<game::LevelFailedPanel>(true);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->reasonText.Get(), nullptr) << "the game scene's screen has a place for the reason";
        ASSERT_TRUE(StepUntilHeld());
        for (int i = 0; i < loss.throws; ++i) {
            ThrowAndPark(loss.park);
            if (i + 1 == loss.throws) break;
            if (loss.hole) ASSERT_TRUE(StepUntilHeld(3)) << "the hole gives the puck back";
            else Regrab(Place(0));
        }
        // Out of shots, the loss comes at the grab after the last throw.
        if (!loss.hole) PlacePuck(Place(0).player->slot->GetNode().Position());
        ASSERT_TRUE(StepUntilState(game::GameState::Loose, 3));
        auto* panel = screen->GetComponent<game::Panel>();
        ASSERT_TRUE(StepUntil([&] { return panel->IsShown(); }, 5)) << "the screen comes up after the loss";
        EXPECT_EQ(screen->reasonText->text, loss.reason);
        EXPECT_TRUE(screen->reasonText->GetSceneObject().ActiveInHierarchy());
    }
}

// The level-failed screen's skip, pressed (or bound) while a level is being played, would count
// that level as won and move on: it is refused, advert and all, until the level has ended.
TEST_F(LevelFailedScreen, TheSkipIsRefusedWhileALevelIsPlayed) {
    StartStage("test_stage_obstacles");
    auto* screen = engine::World::Get().FindObjectOfType<game::LevelFailedPanel>(true);
    ASSERT_NE(screen, nullptr);
    playtest::Listen<> loadEnd(game::GameEvents::LoadEnd);
    game::GameManager::Instance()->SkipLevel(screen->skipButton.Get());
    StepFor(1);
    EXPECT_EQ(game::GameLogic::GetGameState(), game::GameState::WaitInput);
    EXPECT_EQ(loadEnd.Count(), 0u) << "no level was loaded in its place";
    EXPECT_TRUE(screen->skipButton->ActiveSelf()) << "the skip is not used up";
}

}  // namespace
