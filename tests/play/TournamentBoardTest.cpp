// The tournament board of the game scene: it opens in the state before the latest victory and
// moves on once it is up, shows the bosses its list has (a short list or an unknown boss leaves
// places empty), and after the third victory shows the prize the boss-end screen paid: a
// tournament pays once, whichever of the two screens is pressed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/EndBossPanel.h"
#include "ui/Panel.h"
#include "ui/TournamentBoardPanel.h"

namespace {

using game::Payouts;
using game::StatisticsManager;
using game::TournamentBoardPanel;

bool Up(const game::Panel* p) { return p && p->IsShown() && p->GetSceneObject().ActiveInHierarchy(); }

class TournamentBoard : public playtest::PlayFixture {
protected:
    void Start(const std::string& stage = "test_stage_goal") {
        StartStage(stage);
        board = engine::World::Get().FindObjectOfType<TournamentBoardPanel>(true);
        ASSERT_NE(board, nullptr) << "the game scene has the tournament board";
        EXPECT_EQ(board->panel->GetSceneObject().Name(), "Tournament");
        endBoss = engine::World::Get().FindObjectOfType<game::EndBossPanel>(true);
        ASSERT_NE(endBoss, nullptr);
        Payouts::TakeLedger();
    }
    // The game logic's tournament from a saved queue and cup count, as a level's start builds it.
    void Tournament(std::vector<int> queue, int cups) {
        StatisticsManager::BossProgress().levelNumList = std::move(queue);
        // Another count first, so the list is built anew from this queue.
        StatisticsManager::SetCupCount((cups + 1) % 4);
        Logic().FillBossList();
        StatisticsManager::SetCupCount(cups);
        Logic().FillBossList();
        ASSERT_EQ(Logic().DefeatedBossIndex(), cups);
    }
    std::vector<std::string> Names() const {
        return {board->boss1Name->text, board->boss2Name->text, board->boss3Name->text};
    }
    std::vector<std::string> Pictures() const {
        return {board->boss1Icon->sprite, board->boss2Icon->sprite, board->boss3Icon->sprite};
    }
    std::vector<bool> Marks() const {
        std::vector<bool> on;
        for (const auto& m : board->defeatedMarks) on.push_back(m->ActiveSelf());
        return on;
    }
    void Press(game::Panel* row) {
        ASSERT_TRUE(Up(row));
        auto* button = row->GetSceneObject().GetComponentInChildren<engine::ui::Button>();
        ASSERT_TRUE(button && button->IsInteractable());
        engine::Input::Tap(button->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
        Step(2);
    }

    TournamentBoardPanel* board = nullptr;
    game::EndBossPanel* endBoss = nullptr;
};

// After the second victory the board opens on one defeated boss, moves to the second once it is
// up, and offers only OK; the three bosses are shown by picture and name.
TEST_F(TournamentBoard, TheSecondVictoryOpensOnTheFirstAndMovesOn) {
    Start();
    Tournament({1, 2, 3}, 2);
    board->panel->Show(false);
    EXPECT_EQ(board->tournamentBoard->CurrentState(), "Boss State 1");
    Step(2);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(StepUntil([this] { return Up(board->okButton.Get()); }, 2));
    Step(2);
    EXPECT_EQ(board->tournamentBoard->CurrentState(), "Boss State 2");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"The Wall", "Big Mitt", "Iron Pads"}));
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Sprites/Bosses/Boss01", "Sprites/Bosses/Boss02",
                                                    "Sprites/Bosses/Boss03"}));
    EXPECT_FALSE(board->skinContainer->ActiveSelf());
    EXPECT_FALSE(board->coinContainer->ActiveSelf());
    StepFor(0.5);
    Press(board->okButton.Get());
    StepFor(0.5);
    EXPECT_FALSE(board->panel->IsShown());
    EXPECT_TRUE(Payouts::TakeLedger().empty());
}

// A board over fewer bosses than its three places, or over a boss level that has no boss record
// (an entry without a boss), shows the bosses it has and leaves the other places unnamed.
TEST_F(TournamentBoard, ShowsTheBossesItsListHasAndNoMore) {
    // A catalogue whose boss list lacks the boss of boss level 2.
    std::filesystem::path root = CopyContent();
    std::filesystem::path list = root / "resources" / "Lists" / "BossList.json";
    nlohmann::json bosses = nlohmann::json::parse(std::ifstream(list));
    auto& records = bosses["bossInfoList"];
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const nlohmann::json& b) { return b["sceneName"] == "boss_level_0002"; }),
                  records.end());
    std::ofstream(list) << bosses.dump();
    Start();
    const std::string wall = "Sprites/Bosses/Boss01";
    struct Case {
        std::vector<int> queue;
        std::size_t listed;
        std::vector<std::string> names;
        std::vector<std::string> pictures;
    } cases[] = {
        {{1, 3}, 2, {"The Wall", "Iron Pads", "?"}, {wall, "Sprites/Bosses/Boss03", ""}},
        {{1, 2}, 2, {"The Wall", "?", "?"}, {wall, "", ""}},
        {{2, 1, 2}, 3, {"?", "The Wall", "?"}, {"", wall, ""}},
        {{}, 0, {"?", "?", "?"}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.size());
        Tournament(c.queue, 1);
        ASSERT_EQ(Logic().BossList().size(), c.listed);
        board->panel->Hide(true);
        board->panel->Show(false);
        ASSERT_TRUE(StepUntil([this] { return Up(board->okButton.Get()); }, 2));
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(board->tournamentBoard->CurrentState(), "Boss State 1");
    }
}

// The third victory through the game's own flow: the boss-end screen claims the prize and pays it;
// the board then shows that prize with only OK, and pressing through both screens pays the
// tournament once. Its cups are done: none are left counting towards a next prize.
class ThirdVictory : public TournamentBoard, public ::testing::WithParamInterface<bool> {};

TEST_P(ThirdVictory, ATournamentPaysOnce) {
    const bool skinLeft = GetParam();
    StatisticsManager::Configure(engine::DataFolder(settings.dataDir),
                                 std::make_shared<engine::DirectWriter>());
    StatisticsManager::SetCupCount(2);
    StatisticsManager::BossProgress().levelNumList = {1, 2, 3};
    StatisticsManager::Save();
    StatisticsManager::ResetForTests();
    Start("test_stage_boss");
    if (!skinLeft)
        for (const std::string& skin : game::AddressableManager::Instance()->GetPlayerPerCupsList())
            StatisticsManager::Consumable().purchasedPlayerSkins.insert(skin);
    const int coinsBefore = StatisticsManager::CoinsCount();
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, {0, 0.15f, 4});
    game::GameEvents::OnBossIsDead();
    ASSERT_TRUE(StepUntil([this] { return Up(endBoss->claimButton.Get()); }, 10))
        << "no claim on the boss-end screen";
    StepFor(0.4);
    Press(endBoss->claimButton.Get());
    ASSERT_TRUE(StepUntil([this] { return Up(endBoss->okButton.Get()); }, 3));
    StepFor(0.4);
    Press(endBoss->okButton.Get());
    ASSERT_TRUE(StepUntil([this] { return Up(board->okButton.Get()); }, 6)) << "the board never came up";
    Step(2);
    EXPECT_EQ(board->ShownDefeated(), 3);
    EXPECT_EQ(board->tournamentBoard->CurrentState(), "Gift Claimed");
    const game::TournamentPrize& prize = endBoss->ClaimedPrize();
    if (skinLeft) {
        EXPECT_TRUE(board->skinContainer->ActiveSelf());
        EXPECT_FALSE(board->coinContainer->ActiveSelf());
        EXPECT_EQ(board->skinIcon->sprite,
                  game::AddressableManager::Instance()->Get(prize.skinName)->iconSprite);
        EXPECT_EQ(StatisticsManager::CupCount(), 0);
    } else {
        EXPECT_TRUE(board->coinContainer->ActiveSelf());
        EXPECT_EQ(board->coinValue->text, std::to_string(prize.coins));
    }
    StepFor(0.5);
    Press(board->okButton.Get());
    StepFor(1);
    EXPECT_FALSE(board->panel->IsShown());
    int prizes = 0;
    for (const game::Prize& p : Payouts::TakeLedger())
        if (p.kind != "cups") {
            ++prizes;
            EXPECT_EQ(p.kind, skinLeft ? "skin" : "coins");
        }
    EXPECT_EQ(prizes, 1);
    EXPECT_EQ(StatisticsManager::CoinsCount(), coinsBefore + (skinLeft ? 0 : prize.coins));
}

INSTANTIATE_TEST_SUITE_P(Prizes, ThirdVictory, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Skin" : "Coins"; });

}  // namespace
