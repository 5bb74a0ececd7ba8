// The whole game headless, through the real screens: after every ending the runner presses, on
// whatever screen is up, the button a player presses there, and the report lists the screens
// that came up. A screen the runner does not know stops the run with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "engine/World.h"
#include "engine/ui/Selectable.h"
#include "runner/GameRunner.h"

namespace {

// Renames objects of the game scene in the fixture's copy of the content.
void RenameInGameScene(const std::filesystem::path& content, const std::map<std::string, std::string>& names) {
    std::filesystem::path file = content / "scenes" / "Game.scene.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& j) {
        if (j.is_object()) {
            if (auto n = j.find("name"); n != j.end() && n->is_string())
                if (auto to = names.find(n->get<std::string>()); to != names.end()) *n = to->second;
            for (auto& [key, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (auto& value : j) walk(value);
        }
    };
    walk(scene);
    std::ofstream(file) << scene.dump(1);
}

class ScreenFlow : public playtest::PlayFixture {
protected:
    // Counts the clicks of every button named `names` (its object or its row), once the game
    // scene is there.
    void CountClicks(const std::vector<const char*>& names) {
        clicks = 0;
        _hooked = false;
        session->afterFrame = [this, names] {
            if (_hooked) return;
            for (auto* button : engine::World::Get().FindObjectsOfType<engine::ui::Button>(true)) {
                engine::SceneObject& o = button->GetSceneObject();
                engine::Node* parent = o.GetNode().Parent();
                for (const char* name : names)
                    if (o.Name() == name || (parent && parent->Owner().Name() == name)) {
                        button->onClick.AddListener([this] { ++clicks; });
                        _hooked = true;
                    }
            }
        };
    }
    std::vector<runner::LevelReport> Play(int levels) {
        runner::GameRunSettings run;
        run.bot = true;
        run.levels = levels;
        run.maxGameSeconds = 1500;
        runner::GameRunner runner(*session, run);
        std::vector<runner::LevelReport> played = runner.Run();
        stalled = runner.Stalled();
        stopReason = runner.StopReason();
        return played;
    }

    int clicks = 0;
    bool stalled = false;
    std::string stopReason;

private:
    bool _hooked = false;
};

// Each screen the runner knows is answered by its row's button, once each time it comes up, and
// the game goes on to the goal. The continue screen is played by the level-failed one under the
// continue screen's names, its retry as the "no thanks".
TEST_F(ScreenFlow, EachScreenIsAnsweredByTheButtonOfItsRow) {
    struct Case {
        const char* screen;
        std::map<std::string, std::string> renames;
    } cases[] = {
        {"level-complete", {}},
        {"level-failed", {}},
        {"continue", {{"LevelFailed", "Continue"}, {"RetryButton", "NoThanksButton"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        settings.seed = 3;  // the bot loses a few levels on the way
        settings.dataDir = temp / c.screen;
        if (!c.renames.empty()) RenameInGameScene(CopyContent(), c.renames);
        session = std::make_unique<runner::GameSession>(settings);
        const runner::ScreenPresses* row = runner::FindScreenPresses(c.screen);
        ASSERT_NE(row, nullptr);
        CountClicks(row->buttons);
        std::vector<runner::LevelReport> played = Play(45);
        int showings = 0;
        for (const runner::LevelReport& l : played)
            showings += static_cast<int>(std::count(l.screens.begin(), l.screens.end(), c.screen));
        EXPECT_GT(showings, 0);
        EXPECT_EQ(clicks, showings) << "one press a showing";
        EXPECT_FALSE(stalled) << stopReason;
        int won = 0;
        for (const runner::LevelReport& l : played) won += l.result == "won" || l.result == "skipped";
        EXPECT_EQ(won, 45);
        session.reset();
        settings.contentDir.clear();
        std::filesystem::remove_all(temp / "content");
    }
}

// The report's screens: a simple level won shows the level-complete screen (and after it the key
// chest, once three keys are held), a lost one the level-failed screen; each only after its own
// ending, and the last level (the goal reached) none, as the run ends there.
TEST_F(ScreenFlow, TheReportListsTheScreensAfterEachEnding) {
    settings.seed = 3;
    session = std::make_unique<runner::GameSession>(settings);
    std::vector<runner::LevelReport> played = Play(45);
    ASSERT_FALSE(played.empty());
    int lost = 0, chests = 0;
    for (std::size_t i = 0; i + 1 < played.size(); ++i) {
        const runner::LevelReport& l = played[i];
        SCOPED_TRACE(l.scene + " " + l.result);
        if (l.result == "lost") {
            ++lost;
            EXPECT_EQ(l.screens, (std::vector<std::string>{"level-failed"}));
        } else if (l.type == "Simple" && l.result == "won") {
            const bool chest = l.screens == std::vector<std::string>{"level-complete", "key-chest"};
            chests += chest;
            if (!chest) {
                EXPECT_EQ(l.screens, (std::vector<std::string>{"level-complete"}));
            }
        }
    }
    EXPECT_GT(lost, 0);
    EXPECT_GT(chests, 0) << "the bot's keys lead to the key chest";
    EXPECT_TRUE(played.back().screens.empty());
}

// A screen without a row stops the run at once: the runner cannot tell what a player would
// press there, and guessing would report a game nobody played.
TEST_F(ScreenFlow, AScreenWithoutARowStopsTheRunSayingWhichAndWhere) {
    RenameInGameScene(CopyContent(), {{"CompleteLevel", "Settings"}});
    settings.seed = 7;
    session = std::make_unique<runner::GameSession>(settings);
    std::vector<runner::LevelReport> played = Play(5);
    EXPECT_TRUE(stalled);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].result, "won");
    EXPECT_EQ(played[0].screens, (std::vector<std::string>{"settings"}));
    EXPECT_NE(stopReason.find("\"settings\""), std::string::npos) << stopReason;
    EXPECT_NE(stopReason.find("level_0010"), std::string::npos) << stopReason;
}

}  // namespace
