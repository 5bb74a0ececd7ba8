// The whole game headless, as the program runs it: the first scene, the starting stage, then
// level after level with the bot, pressing on after each ending.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/EventList.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/input/Input.h"
#include "progression/GameConfig.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "runner/StageRunner.h"
#include "support/TempDir.h"

namespace {

using runner::LevelReport;

std::vector<LevelReport> PlayGame(const std::filesystem::path& dataDir, int levels, std::uint64_t seed = 7) {
    runner::SessionSettings settings;
    settings.seed = seed;
    settings.dataDir = dataDir;
    runner::GameSession session(settings);
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = levels;
    return runner::GameRunner(session, run).Run();
}

// The levels won, as "Type number", in order.
std::vector<std::string> Won(const std::vector<LevelReport>& played) {
    std::vector<std::string> out;
    for (const LevelReport& l : played)
        if (l.result == "won") out.push_back(l.type + " " + std::to_string(l.number));
    return out;
}

TEST(WholeGame, AFreshGamePlaysTheChapterOrderAndRepeatsLostLevelsInPlace) {
    testsupport::TempDir temp;
    std::vector<LevelReport> played = PlayGame(temp.Path() / "data", 9);
    EXPECT_EQ(Won(played), (std::vector<std::string>{"Simple 10", "Simple 20", "Simple 30", "Simple 40", "Simple 50",
                                                     "Coins 10", "Boss 1", "Simple 60", "Simple 70"}));
    // A lost level comes straight back, the same one.
    for (std::size_t i = 0; i + 1 < played.size(); ++i) {
        if (played[i].result != "lost") continue;
        EXPECT_EQ(played[i + 1].scene, played[i].scene) << i;
    }
    EXPECT_EQ(played.front().scene, "level_0010");
    EXPECT_EQ(played.back().result, "won");
    // Counted and saved: nine levels, seven of them simple.
    EXPECT_EQ(game::StatisticsManager::CompletedLevelCount(), 9);
    EXPECT_EQ(game::StatisticsManager::CompletedSimpleLevelCount(), 7);
}

// Three boss levels make a tournament: each brings up the boss-end screen and the board, the
// third pays the tournament's prize once (the first cup skin), and its cups are done.
TEST(WholeGame, ATournamentOfThreeBossesPaysItsPrizeOnce) {
    testsupport::TempDir temp;
    std::vector<LevelReport> played = PlayGame(temp.Path() / "data", 25, 3);
    std::vector<int> cupsWon;
    std::vector<game::Prize> prizes;
    for (const LevelReport& l : played) {
        for (const game::Prize& p : l.prizes) {
            if (p.kind == "cups") cupsWon.push_back(l.number);
            if (p.kind == "skin" && l.type == "Boss") prizes.push_back(p);  // the tournament's
        }
        if (l.type != "Boss" || l.result != "won") continue;
        EXPECT_EQ(l.screens, (std::vector<std::string>{"boss-end", "tournament"})) << l.scene;
    }
    EXPECT_EQ(cupsWon, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0].name, "Player14") << "the first skin won with cups";
    EXPECT_EQ(game::StatisticsManager::CupCount(), 0);
    EXPECT_EQ(game::StatisticsManager::Consumable().purchasedPlayerSkins.count(prizes[0].name), 1u);
}

TEST(WholeGame, QuittingAndStartingAgainWithTheSameDataResumesTheSelection) {
    testsupport::TempDir temp;
    std::vector<LevelReport> first = PlayGame(temp.Path() / "data", 6);
    ASSERT_EQ(Won(first).back(), "Coins 10");
    game::StatisticsManager::ResetForTests();
    std::vector<LevelReport> second = PlayGame(temp.Path() / "data", 3);
    EXPECT_EQ(Won(second), (std::vector<std::string>{"Boss 1", "Simple 60", "Simple 70"}));
    EXPECT_EQ(game::StatisticsManager::CompletedLevelCount(), 9);
}

TEST(WholeGame, TheBackKeyTwiceQuitsAndTheStateIsSavedForTheNextStart) {
    testsupport::TempDir temp;
    {
        runner::SessionSettings settings;
        settings.seed = 7;
        settings.dataDir = temp.Path() / "data";
        runner::GameSession session(settings);
        runner::GameRunSettings run;
        run.bot = true;
        run.levels = 100;
        int wins = 0;
        auto key = game::CallbackKey::Make(&wins, &engine::Application::ResetQuit);
        // Two quick presses of the back key once two levels are won.
        game::GameEvents::LevelEnd.Subscribe(key, [&wins](game::LevelEndType kind) {
            if (kind != game::LevelEndType::Loose && ++wins == 2) {
                engine::Input::PushBackKey();
                engine::Input::PushBackKey();
            }
        });
        std::vector<LevelReport> played = runner::GameRunner(session, run).Run();
        game::GameEvents::LevelEnd.Unsubscribe(key);
        EXPECT_TRUE(engine::Application::IsQuitRequested());
        EXPECT_EQ(Won(played).size(), 2u);
    }
    game::StatisticsManager::ResetForTests();
    std::vector<LevelReport> again = PlayGame(temp.Path() / "data", 1);
    EXPECT_EQ(Won(again), (std::vector<std::string>{"Simple 30"}));
}

// The won level's bookkeeping (the gift check against the simple levels completed before it)
// runs before the game manager counts the level.
TEST(WholeGame, TheGiftCheckReadsTheCountWithoutTheLevelJustWon) {
    testsupport::TempDir temp;
    game::VelorGameConfig config;
    config.gift_per_level = 2;
    game::ScopedGameConfig scoped(config);
    runner::SessionSettings settings;
    settings.seed = 7;
    settings.dataDir = temp.Path() / "data";
    runner::GameSession session(settings);
    std::vector<bool> gifts;
    std::vector<int> countsAtEnd;
    auto key = game::CallbackKey::Make(&gifts, &engine::Application::ResetQuit);
    game::GameEvents::GameStateChange.Subscribe(key, [&](game::GameState state) {
        if (state == game::GameState::WinLevel) countsAtEnd.push_back(game::StatisticsManager::CompletedSimpleLevelCount());
    });
    auto endKey = game::CallbackKey::Make(&countsAtEnd, &engine::Application::ResetQuit);
    game::GameEvents::LevelEnd.Subscribe(endKey, [&](game::LevelEndType) {
        gifts.push_back(game::GameLogic::Instance()->IsGiftAvailable());
    });
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = 3;
    std::vector<LevelReport> played = runner::GameRunner(session, run).Run();
    game::GameEvents::GameStateChange.Unsubscribe(key);
    game::GameEvents::LevelEnd.Unsubscribe(endKey);
    EXPECT_EQ(gifts, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(countsAtEnd, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(game::StatisticsManager::CompletedSimpleLevelCount(), 3);
}

// The game asks for an interstitial every time it moves on and for the rating pop-up after
// every level from the third; the SDK paces both, as a publisher's does.
TEST(WholeGame, AdvertsArePacedNoneInTheFirstLevelsAndTheRatingPopUpOnce) {
    testsupport::TempDir temp;
    std::vector<LevelReport> played = PlayGame(temp.Path() / "data", 12);
    ASSERT_EQ(Won(played).size(), 12u);
    std::ifstream in(temp.Path() / "data" / "analytics.jsonl");
    int levelStarted = 0, shown = 0, declined = 0, rateShown = 0, rateDeclined = 0;
    std::vector<int> shownAtLevel;
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line);
        const std::string name = event["event"];
        if (name == "level_started") levelStarted = event["level"];
        if (name == "interstitial") ++shown, shownAtLevel.push_back(levelStarted);
        if (name == "interstitial_declined") ++declined;
        if (name == "rate_app") ++rateShown;
        if (name == "rate_app_declined") ++rateDeclined;
    }
    // Asked for at every move on (and retry): far fewer shown than asked for, none early.
    EXPECT_GE(shown, 1);
    EXPECT_GT(declined, shown);
    ASSERT_FALSE(shownAtLevel.empty());
    EXPECT_GT(shownAtLevel.front(), 3);
    EXPECT_EQ(rateShown, 1);
    EXPECT_GE(rateDeclined, 1);
}

TEST(WholeGame, TheSameSeedPlaysTheSameGame) {
    testsupport::TempDir a, b;
    std::vector<LevelReport> first = PlayGame(a.Path() / "data", 15, 11);
    game::StatisticsManager::ResetForTests();
    std::vector<LevelReport> second = PlayGame(b.Path() / "data", 15, 11);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].scene, second[i].scene) << i;
        EXPECT_EQ(first[i].result, second[i].result) << i;
        EXPECT_EQ(first[i].throws, second[i].throws) << i;
        EXPECT_EQ(first[i].gameSeconds, second[i].gameSeconds) << i;
    }
    // The whole report, the screens after each ending with it.
    runner::RunReport firstReport, secondReport;
    firstReport.levels = first;
    secondReport.levels = second;
    EXPECT_EQ(firstReport.ToJson().dump(), secondReport.ToJson().dump());
}

}  // namespace

namespace {

// On the starting stage's LoadEnd the level selection is set up (FirstLoadEnd) before the game
// logic starts the stage's play (the puck set going).
TEST(WholeGame, TheFirstLoadEndRunsBeforeThePlayOfTheStartingStageBegins) {
    testsupport::TempDir temp;
    runner::SessionSettings settings;
    settings.seed = 7;
    settings.dataDir = temp.Path() / "data";
    runner::GameSession session(settings);
    std::vector<game::DiskState> atFirstLoadEnd;
    int loadEnds = 0;
    auto key = game::CallbackKey::Make(&atFirstLoadEnd, &engine::Application::ResetQuit);
    game::GameEvents::FirstLoadEnd.Subscribe(key, [&] { atFirstLoadEnd.push_back(game::GameLogic::GetDiskState()); });
    auto loadKey = game::CallbackKey::Make(&loadEnds, &engine::Application::ResetQuit);
    game::GameEvents::LoadEnd.Subscribe(loadKey, [&] { ++loadEnds; });
    runner::GameRunSettings run;
    run.bot = true;
    run.levels = 1;
    std::vector<LevelReport> played = runner::GameRunner(session, run).Run();
    game::GameEvents::FirstLoadEnd.Unsubscribe(key);
    game::GameEvents::LoadEnd.Unsubscribe(loadKey);
    EXPECT_EQ(atFirstLoadEnd, (std::vector<game::DiskState>{game::DiskState::Halted}));
    EXPECT_GE(loadEnds, 2);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front().scene, "level_0010");
}

}  // namespace

namespace {

// A run counts the keys collected through a listener on the game logic, which outlives the run
// (the session plays on); the listener goes with the run, so nothing reaches the run's frame
// once it has returned.
TEST(WholeGame, ARunTakesItsListenerOnTheGameLogicWithItWhenItEnds) {
    struct Case {
        const char* what;
        std::function<void(runner::GameSession&)> play;
    } cases[] = {
        {"the whole game",
         [](runner::GameSession& session) {
             runner::GameRunSettings run;
             run.bot = true;
             run.levels = 1;
             runner::GameRunner(session, run).Run();
         }},
        {"one stage",
         [](runner::GameSession& session) {
             runner::StageSettings stage;
             stage.stage = "test_stage_goal";
             stage.bot = true;
             stage.maxGameSeconds = 60;
             runner::StageRunner(session, stage).Run();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir temp;
        runner::SessionSettings settings;
        settings.seed = 7;
        settings.dataDir = temp.Path() / "data";
        runner::GameSession session(settings);
        c.play(session);
        ASSERT_TRUE(game::GameLogic::IsInstanceCreated());
        EXPECT_EQ(game::GameLogic::Instance()->collectKeyEvent.ListenerCount(), 0u);
        game::StatisticsManager::ResetForTests();
    }
}

}  // namespace
