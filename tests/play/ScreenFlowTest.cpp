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
// continue screen's names, its retry as the "no thanks". The bonus-end screen is answered by its
// advert button; the gift screen, with no advert to open it, by its "no thanks".
TEST_F(ScreenFlow, EachScreenIsAnsweredByTheButtonOfItsRow) {
    struct Case {
        const char* screen;
        std::map<std::string, std::string> renames;
        const char* advertPolicy = "available-success";
    } cases[] = {
        {"level-complete", {}},
        {"level-failed", {}},
        {"tournament", {}},
        {"continue", {{"LevelFailed", "Continue"}, {"RetryButton", "NoThanksButton"}}},
        {"bonus-end", {}},
        {"gift", {}, "unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        settings.seed = 9;  // the bot loses a few levels on the way
        settings.advertPolicy = c.advertPolicy;
        settings.dataDir = temp / c.screen;
        if (!c.renames.empty()) RenameInGameScene(CopyContent(), c.renames);
        session = std::make_unique<runner::GameSession>(settings);
        const runner::ScreenPresses* row = runner::FindScreenPresses(c.screen);
        ASSERT_NE(row, nullptr);
        // The level-complete screen's new-skin pop-up is closed by a press of its own.
        std::vector<const char*> rowButtons;
        for (const char* b : row->buttons)
            if (std::string_view(b) != "CloseButton") rowButtons.push_back(b);
        CountClicks(rowButtons);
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

// The report's screens: a simple level won shows the level-complete screen (after the gift
// screen when a gift was due: every tenth simple level, from the first; and before the key chest
// once three keys are held), a coin level the bonus-end screen, a lost one the level-failed
// screen (after the continue screen once the coins pay for a skin); each only after its own
// ending, and the last level (the goal reached) none, as the run ends there.
TEST_F(ScreenFlow, TheReportListsTheScreensAfterEachEnding) {
    settings.seed = 9;
    session = std::make_unique<runner::GameSession>(settings);
    std::vector<runner::LevelReport> played = Play(45);
    ASSERT_FALSE(played.empty());
    int lost = 0, gifts = 0, simpleWon = 0, chests = 0;
    for (std::size_t i = 0; i + 1 < played.size(); ++i) {
        const runner::LevelReport& l = played[i];
        SCOPED_TRACE(l.scene + " " + l.result);
        if (l.result == "lost") {
            ++lost;
            // The continue screen first once the banked coins pay for a skin.
            if (l.screens.size() == 2) {
                EXPECT_EQ(l.screens.front(), "continue");
            }
            EXPECT_EQ(l.screens.back(), "level-failed");
            EXPECT_LE(l.screens.size(), 2u);
        } else if (l.type == "Simple" && l.result == "won") {
            bool gift = simpleWon++ % 10 == 0;
            gifts += gift;
            std::vector<std::string> expected;
            if (gift) expected.push_back("gift");
            expected.push_back("level-complete");
            const bool chest = l.screens.size() == expected.size() + 1 && l.screens.back() == "key-chest";
            chests += chest;
            if (chest) expected.push_back("key-chest");
            EXPECT_EQ(l.screens, expected);
        } else if (l.type == "Coins" && l.result == "won") {
            EXPECT_EQ(l.screens, (std::vector<std::string>{"bonus-end"}));
        }
    }
    EXPECT_GT(lost, 0);
    EXPECT_GT(gifts, 1);
    EXPECT_GT(chests, 0) << "the bot's keys lead to the key chest";
    EXPECT_TRUE(played.back().screens.empty());
}

// A screen on which the runner finds nothing to press (its row's buttons are not there: here the
// level-complete screen under another screen's name) stops the run: the runner cannot tell what a
// player would press there, and guessing would report a game nobody played.
TEST_F(ScreenFlow, AScreenWithoutARowStopsTheRunSayingWhichAndWhere) {
    RenameInGameScene(CopyContent(), {{"CompleteLevel", "Settings"}});
    settings.seed = 7;
    session = std::make_unique<runner::GameSession>(settings);
    std::vector<runner::LevelReport> played = Play(5);
    EXPECT_TRUE(stalled);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].result, "won");
    // The first simple level won brings a gift, then the screen that stops the run.
    EXPECT_EQ(played[0].screens, (std::vector<std::string>{"gift", "settings"}));
    EXPECT_NE(stopReason.find("\"settings\""), std::string::npos) << stopReason;
    EXPECT_NE(stopReason.find("level_0010"), std::string::npos) << stopReason;
}

}  // namespace
