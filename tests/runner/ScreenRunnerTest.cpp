// One screen opened alone over the starting stage, with the saved state of the data folder, and
// presses on its buttons replayed from a script.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/LevelManager.h"
#include "runner/GameSession.h"
#include "runner/PressScript.h"
#include "runner/ScreenRunner.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "ui/CompleteLevelPanel.h"

namespace {

class ScreenRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { settings.dataDir = temp / "data"; }
    void TearDown() override { game::StatisticsManager::ResetForTests(); }

    runner::ScreenRun Open(const std::string& screen, double seconds = 5, const std::string& presses = "") {
        runner::GameSession session(settings);
        _hooked = false;
        runner::ScreenSettings open;
        open.screen = screen;
        open.maxGameSeconds = seconds;
        if (!presses.empty()) {
            std::ofstream(temp / "presses.txt") << presses;
            runner::PressScript script;
            std::string why;
            EXPECT_TRUE(script.Load(temp / "presses.txt", why)) << why;
            open.presses = std::move(script);
        }
        // Counts the clicks of the buttons by their object's or their row's name.
        session.afterFrame = [this] {
            if (_hooked) return;
            for (auto* button : engine::World::Get().FindObjectsOfType<engine::ui::Button>(true)) {
                engine::SceneObject& o = button->GetSceneObject();
                engine::Node* parent = o.GetNode().Parent();
                std::string name = o.Name() == "Button" && parent ? parent->Owner().Name() : o.Name();
                button->onClick.AddListener([this, name] { clicked.push_back(name); });
                _hooked = true;
            }
        };
        runner::ScreenRun run = runner::ScreenRunner(session, open).Run();
        levelAtEnd = game::LevelManager::CurrentLevelNumber();
        startingAtEnd = game::LevelManager::IsStartingLevel();
        if (auto* complete = engine::World::Get().FindObjectOfType<game::CompleteLevelPanel>(true))
            if (complete->headerLevelNum) header = complete->headerLevelNum->text;
        return run;
    }

    testsupport::TempDir temp;
    runner::SessionSettings settings;
    std::vector<std::string> clicked;
    int levelAtEnd = -1;
    bool startingAtEnd = false;
    std::string header;

private:
    bool _hooked = false;
};

// The screen comes up and stays; the game does not go on to the first level under it.
TEST_F(ScreenRunnerTest, OpensEachScreenAloneOverTheStartingStage) {
    for (const char* screen : {"level-complete", "level-failed"}) {
        SCOPED_TRACE(screen);
        settings.dataDir = temp / screen;
        runner::ScreenRun run = Open(screen);
        EXPECT_EQ(run.stage, "level_0000");
        EXPECT_EQ(run.cameUp, (std::vector<std::string>{screen}));
        EXPECT_EQ(run.upAtEnd, (std::vector<std::string>{screen}));
        EXPECT_TRUE(startingAtEnd) << "the starting stage is still the one played";
        EXPECT_EQ(levelAtEnd, 0);
        EXPECT_EQ(game::StatisticsManager::CompletedLevelCount(), 0);
        game::StatisticsManager::ResetForTests();
    }
}

// The screen reads the saved state of the data folder, as it does in the game.
TEST_F(ScreenRunnerTest, TheLevelCompleteScreenShowsTheSavedProgress) {
    {
        runner::GameSession session(settings);
        game::StatisticsManager::SetCompletedLevelCount(7);
        session.Save();
    }
    game::StatisticsManager::ResetForTests();
    runner::ScreenRun run = Open("level-complete");
    EXPECT_EQ(run.upAtEnd, (std::vector<std::string>{"level-complete"}));
    EXPECT_EQ(header, "level 7");
}

// The tournament's screens open as after a boss victory: with no cup saved yet, as after the
// third, so the boss-end screen offers its gift's claim; the board comes up after that claim
// (which paid the prize); a saved count of 1 to 3 is the one shown.
TEST_F(ScreenRunnerTest, TheTournamentsScreensOpenAsAfterAVictory) {
    runner::ScreenRun run = Open("boss-end", 6, "5.5 BossEndClaimButton\n");
    EXPECT_EQ(run.upAtEnd, (std::vector<std::string>{"boss-end"}));
    EXPECT_EQ(clicked, (std::vector<std::string>{"BossEndClaimButton"}));
    EXPECT_EQ(game::StatisticsManager::CupCount(), 0) << "the prize, a skin, ends the tournament";
    EXPECT_EQ(game::StatisticsManager::Consumable().purchasedPlayerSkins.count("Player14"), 1u);
    game::StatisticsManager::ResetForTests();

    settings.dataDir = temp / "board";
    run = Open("tournament", 3);
    EXPECT_EQ(run.upAtEnd, (std::vector<std::string>{"tournament"}));
    EXPECT_EQ(game::StatisticsManager::Consumable().selectedPlayerSkin, "Player14");
    game::StatisticsManager::ResetForTests();

    {
        settings.dataDir = temp / "second";
        runner::GameSession session(settings);
        game::StatisticsManager::SetCupCount(1);
        session.Save();
    }
    game::StatisticsManager::ResetForTests();
    clicked.clear();
    run = Open("boss-end", 6, "5.5 BossEndClaimButton\n5.5 BossEndOkButton\n");
    EXPECT_EQ(clicked, (std::vector<std::string>{"BossEndOkButton"})) << "nothing to claim with one cup";
    EXPECT_EQ(game::StatisticsManager::CupCount(), 1);
}

TEST_F(ScreenRunnerTest, AnUnknownNameOrAScreenNotInTheGameSceneIsRefused) {
    struct Case {
        const char* screen;
        const char* why;
    } cases[] = {
        {"bogus", "\"bogus\" is not one of the game's screens"},
        {"settings", "the screen \"settings\" is not in the game scene"},
    };
    // A game scene without the settings' object (a content that lacks a screen).
    std::filesystem::copy(RR_CONTENT_DIR, temp / "content", std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = temp / "content" / "scenes" / "Game.scene.json";
    std::string text = testsupport::ReadText(scene);
    const std::string from = "\"template\": \"SettingsScreen\"";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"template\": \"SettingsScreen\", \"name\": \"SettingsGone\"");
    std::ofstream(scene) << text;
    settings.contentDir = temp / "content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::string message;
        try {
            Open(c.screen);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
}

// A press lands on a shown button as a finger would; on one that is not shown it does nothing.
TEST_F(ScreenRunnerTest, PressesOnNamedObjectsAreReplayed) {
    struct Case {
        const char* screen;
        const char* presses;
        std::vector<std::string> clicked;
        std::vector<std::string> upAtEnd;
    } cases[] = {
        {"level-failed", "2.5 RetryButton\n", {"RetryButton"}, {}},
        {"level-failed", "2.5 NextRow\n", {}, {"level-failed"}},
        {"level-complete", "1 NextRow  # not up yet\n5 NextRow\n", {"NextRow"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ": " + c.presses);
        settings.dataDir = temp / "data";
        std::filesystem::remove_all(settings.dataDir);
        clicked.clear();
        runner::ScreenRun run = Open(c.screen, 7, c.presses);
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_EQ(run.upAtEnd, c.upAtEnd);
        game::StatisticsManager::ResetForTests();
    }
}

}  // namespace
