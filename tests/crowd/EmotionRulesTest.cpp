// The emotions in whole levels: each rule on its event with the play statistics it reads, the
// per-frame checks with the players' time stamps (carried across a skin change), the boss's
// timing and its registration, and the saved choice of list across a restart.
//
// The reactions are given pictures of their own names (one emotion each), so a bubble's pictures
// say which reactions reached it. A reaction reaches a figure three times in four: each event is
// raised many times, so that one that applies shows and one that does not never does.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "actors/Player.h"
#include "crowd/EmotionController.h"
#include "crowd/EmotionFixture.h"
#include "economy/GameStatistics.h"
#include "economy/StatisticsManager.h"
#include "level/BossObstacle.h"
#include "play/PlayFixture.h"
#include "support/FileText.h"
#include "support/LogCapture.h"

namespace emotiontest {
namespace {

using game::GameStatistics;
using game::ReactionType;
using Names = std::set<std::string>;

constexpr int RAISES = 24;

class EmotionRules : public playtest::PlayFixture {
protected:
    static game::EmotionController& Controller() { return *game::EmotionController::Instance(); }
    static GameStatistics& Stats() { return *GameStatistics::Instance(); }
    static game::BossObstacle* Boss() {
        return CurrentLevel().GetSceneObject().GetComponentInChildren<game::BossObstacle>(true);
    }

    // Each reaction shows one emotion of its own, pictured by the reaction's name.
    static void NamePictures() {
        game::EmotionController& c = Controller();
        game::EmotionList list{"named", {}};
        c.reactions.clear();
        for (ReactionType r : game::AllReactionTypes()) {
            game::EmotionType e = game::AllEmotionTypes().at(static_cast<std::size_t>(r));
            c.reactions.push_back({r, static_cast<std::int32_t>(e)});
            list.emotions.push_back({e, {std::string(game::NameOf(r))}});
        }
        c.CollectReactionEmotions();
        c.SetEmotionList(list);
    }

    // Remembers how many pictures every bubble holds, so that New tells what came after.
    void Mark() {
        _marks.clear();
        for (game::EmotionPanel* panel : Panels()) _marks[panel] = Pictures(*panel).size();
    }
    Names New(game::EmotionPanel& panel) {
        std::vector<std::string> all = Pictures(panel);
        Names out;
        for (std::size_t i = _marks[&panel]; i < all.size(); ++i) out.insert(all[i]);
        return out;
    }
    std::vector<game::EmotionPanel*> Panels() {
        std::vector<game::EmotionPanel*> out;
        for (const auto& ref : CurrentLevel().PlayerPlaceList)
            if (ref && ref->player) out.push_back(&ref->player->EmotionPanel());
        if (game::BossObstacle* boss = Boss()) out.push_back(&boss->EmotionPanel());
        return out;
    }

    // The stage, played: its figures (the skin's, put in as it starts) have had their first
    // frame, and with it their bubbles.
    void Begin(const std::string& stage) {
        StartStage(stage);
        StepFor(0.1);
    }

    std::map<game::EmotionPanel*, std::size_t> _marks;
};

// ---- Events -------------------------------------------------------------------------------

struct EventCase {
    const char* name;
    const char* stage;
    std::function<void(GameStatistics&, game::EmotionController&)> setUp;
    std::function<void()> raise;
    Names current, others, boss;
};

// The state at a grab in which a player caught his own throw `repeats` times in a row, after
// `bounces` bounces.
auto Returned(int repeats, int bounces) {
    return [repeats, bounces](GameStatistics& s, game::EmotionController&) {
        s.repeatCount = repeats;
        s.playerPlaceStatistics.bounceCount = bounces;
        s.wasCurrentPlayerChanged = false;
        s.isKeyWasCollected = false;
        s.wasBossHit = false;
    };
}
auto Bounces(int bounces) {
    return [bounces](GameStatistics& s, game::EmotionController&) { s.playerPlaceStatistics.bounceCount = bounces; };
}
void Goal() { game::GameEvents::OnDiskInGate(); }
void Grab() { game::GameEvents::OnDiskGrabbed(); }

const std::vector<EventCase>& EventCases() {
    static const std::vector<EventCase> cases = {
        {"GoalAfterFewBounces", "test_stage_obstacles", Bounces(3), Goal, {"FastGoalForSelf"}, {"FastGoalForOther"}, {}},
        {"GoalAfterManyBounces", "test_stage_obstacles", Bounces(4), Goal, {"BouncesAndGoalSelf"}, {"BouncesAndGoalOther"}, {}},
        {"GoalInACoinLevel", "test_stage_coins", Bounces(0), Goal, {}, {}, {}},
        {"GoalInABossLevel", "test_stage_boss", Bounces(0), Goal, {}, {}, {}},
        {"FirstReturn", "test_stage_obstacles", Returned(1, 0), Grab, {}, {}, {}},
        {"SecondReturn", "test_stage_obstacles", Returned(2, 0), Grab, {}, {}, {}},
        {"ThirdReturn", "test_stage_obstacles", Returned(3, 0), Grab, {"FastBouncesAndBack"}, {}, {}},
        {"FourthReturn", "test_stage_obstacles", Returned(4, 0), Grab, {}, {}, {}},
        {"SixthReturn", "test_stage_obstacles", Returned(6, 0), Grab, {"FastBouncesAndBack"}, {}, {}},
        {"NinthReturn", "test_stage_obstacles", Returned(9, 0), Grab, {"FastBouncesAndBack"}, {}, {}},
        {"ThirdReturnAfterManyBounces", "test_stage_obstacles", Returned(3, 4), Grab,
         {"FastBouncesAndBack", "BouncesAndBack"}, {}, {}},
        {"ReturnAfterManyBounces", "test_stage_obstacles", Returned(1, 4), Grab, {"BouncesAndBack"}, {}, {}},
        {"ReturnAfterThreeBounces", "test_stage_obstacles", Returned(1, 3), Grab, {}, {}, {}},
        {"GrabByAnotherPlayer", "test_stage_obstacles",
         [](GameStatistics& s, game::EmotionController& c) {
             Returned(3, 4)(s, c);
             s.wasCurrentPlayerChanged = true;
         },
         Grab, {}, {}, {}},
        {"GrabInACoinLevel", "test_stage_coins", Returned(3, 4), Grab, {}, {}, {}},
        {"GrabAfterAKey", "test_stage_obstacles",
         [](GameStatistics& s, game::EmotionController& c) {
             Returned(3, 4)(s, c);
             s.isKeyWasCollected = true;
         },
         Grab, {}, {}, {}},
        {"GrabAfterABossHit", "test_stage_boss",
         [](GameStatistics& s, game::EmotionController& c) {
             Returned(3, 4)(s, c);
             s.wasBossHit = true;
         },
         Grab, {}, {}, {}},
        {"ReturnInABossLevel", "test_stage_boss", Returned(3, 0), Grab, {"FastBouncesAndBack"}, {},
         {"BossReactionOnPlayerFail"}},
        // A designer's (or a remote) count of 0 would divide by zero: it means "never".
        {"ReturnCountZero", "test_stage_obstacles",
         [](GameStatistics& s, game::EmotionController& c) {
             Returned(3, 0)(s, c);
             c.puckReturnCount = 0;
         },
         Grab, {}, {}, {}},
        {"KeyCollected", "test_stage_obstacles", Bounces(0),
         [] { game::GameLogic::Instance()->collectKeyEvent.Invoke(nullptr); }, {"CollectedKey"}, {}, {}},
        {"BossHit", "test_stage_boss", Bounces(0), [] { game::GameEvents::OnHitBoss(); },
         {"PlayerReactionOnHitBossSelf"}, {"PlayerReactionOnHitBossOther"}, {"BossReactionOnHit"}},
        {"BossDeath", "test_stage_boss", Bounces(0), [] { game::GameEvents::OnBossIsDead(); },
         {"PlayerReactionOnBossDeathSelf"}, {"PlayerReactionOnBossDeathOther"}, {"BossReactionOnDeath"}},
    };
    return cases;
}

class EmotionEvents : public EmotionRules, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EmotionEvents, EachFigureShowsTheReactionsOfItsRule) {
    const EventCase& c = GetParam();
    Begin(c.stage);
    ASSERT_GE(CurrentLevel().PlayerPlaceList.size(), 2u);
    NamePictures();
    Stats().currentPlayerPlace = &Place(0);
    Stats().bellowPlayerPlace = &Place(0);
    c.setUp(Stats(), Controller());
    Mark();
    for (int i = 0; i < RAISES; ++i) c.raise();
    EXPECT_EQ(New(Place(0).player->EmotionPanel()), c.current);
    for (std::size_t i = 1; i < CurrentLevel().PlayerPlaceList.size(); ++i)
        EXPECT_EQ(New(Place(i).player->EmotionPanel()), c.others) << "place " << i;
    if (game::BossObstacle* boss = Boss()) {
        EXPECT_EQ(New(boss->EmotionPanel()), c.boss);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, EmotionEvents, ::testing::ValuesIn(EventCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The end of a coin level's timer: by the share of coins collected, 100 % and more than half
// counted from above, exactly half among "some".
struct CoinCase {
    int collected;
    const char* reaction;
};

class EmotionCoins : public EmotionRules, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(EmotionCoins, EveryPlayerShowsTheShareOfCoinsCollected) {
    Begin("test_stage_coins");
    NamePictures();
    std::vector<engine::Collider*> coins;
    for (auto* collider : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(true))
        if (collider->GetSceneObject().CompareTag("Coin")) coins.push_back(collider);
    ASSERT_EQ(CurrentLevel().CoinCount, 6);
    ASSERT_EQ(coins.size(), 6u);
    for (int i = 0; i < GetParam().collected; ++i) Logic().DiskTriggerEnter(coins[static_cast<std::size_t>(i)]);
    ASSERT_EQ(Logic().GetCollectedCoinCount(), GetParam().collected);
    Mark();
    for (int i = 0; i < RAISES; ++i) game::GameEvents::OnTimerStopped();
    for (std::size_t i = 0; i < CurrentLevel().PlayerPlaceList.size(); ++i)
        EXPECT_EQ(New(Place(i).player->EmotionPanel()), Names{GetParam().reaction}) << "place " << i;
}

INSTANTIATE_TEST_SUITE_P(Rules, EmotionCoins,
                         ::testing::Values(CoinCase{0, "BonusCollected0Coins"}, CoinCase{1, "BonusCollectedLess50Coins"},
                                           CoinCase{3, "BonusCollectedLess50Coins"},
                                           CoinCase{4, "BonusCollectedMore50Coins"},
                                           CoinCase{6, "BonusCollected100Coins"}),
                         [](const auto& param) { return "Collected" + std::to_string(param.param.collected); });

// ---- Per-frame checks ---------------------------------------------------------------------

// A spin that lasts too long: the holder's stamp moves to now when the spin and the time since
// the holder's last such reaction both exceed the idle duration (8 s).
TEST_F(EmotionRules, ALongSpinIsNoticedOncePerIdleDuration) {
    StartStage("test_stage_obstacles");
    Stats().currentPlayerPlace = &Place(0);
    game::Player& holder = *Place(0).player;
    struct Case {
        float spin, sinceStamp;
        bool noticed;
    };
    for (Case c : {Case{9, 9, true}, Case{8, 9, false}, Case{9, 8, false}, Case{30, 8.5f, true}}) {
        float now = 100;
        Stats().playerPlaceStatistics.rotationDuration = c.spin;
        holder.BeginBoringEmotionTime = now - c.sinceStamp;
        Controller().AnalyzeRotation(now);
        EXPECT_EQ(holder.BeginBoringEmotionTime == now, c.noticed) << c.spin << " " << c.sinceStamp;
    }
}

// Players without the puck for too long: every one but the holder, each once per duration.
TEST_F(EmotionRules, PlayersWithoutThePuckForLongAreNoticedButNotTheHolder) {
    StartStage("test_stage_obstacles");
    Stats().currentPlayerPlace = &Place(0);
    float now = 100;
    for (std::size_t i = 0; i < 3; ++i) Place(i).player->LastHaveDiskTime = Place(i).player->BeginInactionEmotionTime = now - 9;
    Place(2).player->LastHaveDiskTime = now - 1;  // it threw a moment ago
    Controller().SearchInactionPlayers(now);
    EXPECT_EQ(Place(0).player->BeginInactionEmotionTime, now - 9);
    EXPECT_EQ(Place(1).player->BeginInactionEmotionTime, now);
    EXPECT_EQ(Place(2).player->BeginInactionEmotionTime, now - 9);
    Controller().SearchInactionPlayers(now + 5);  // not again within the duration
    EXPECT_EQ(Place(1).player->BeginInactionEmotionTime, now);
}

// A new skin replaces the figures mid-level; the stamps the old figures had go on with the new
// ones, and those are what the checks read.
TEST_F(EmotionRules, TheStampsCarriedAcrossASkinChangeAreTheOnesRead) {
    StartStage("test_stage_obstacles");
    StepFor(5);  // a clock well past the idle durations, so a figure with fresh stamps would look idle
    Controller().SetEnabled(false);  // only the check below looks
    Stats().currentPlayerPlace = &Place(0);
    float t = engine::Time::Now();
    Place(1).player->LastHaveDiskTime = Place(1).player->BeginInactionEmotionTime = t;   // busy
    Place(2).player->LastHaveDiskTime = Place(2).player->BeginInactionEmotionTime = t - 9;  // idle
    engine::Ref<game::Player> old1(Place(1).player.Get()), old2(Place(2).player.Get());
    game::LevelManager::Instance()->SetSkin("Player00");
    StepFor(0.5);
    ASSERT_FALSE(old1);
    ASSERT_FALSE(old2);
    Controller().SearchInactionPlayers(t + 5);
    EXPECT_EQ(Place(1).player->BeginInactionEmotionTime, t);
    EXPECT_EQ(Place(2).player->BeginInactionEmotionTime, t + 5);
}

// The checks run from LevelReady to LevelEnd only.
TEST_F(EmotionRules, TheChecksRunFromLevelReadyToLevelEnd) {
    StartStage("test_stage_obstacles");
    EXPECT_TRUE(Controller().Enabled());
    game::GameEvents::OnLevelEnd(game::LevelEndType::Default);
    EXPECT_FALSE(Controller().Enabled());
    game::GameEvents::OnLevelReady(game::LevelType::Simple);
    EXPECT_TRUE(Controller().Enabled());
}

// ---- The boss -----------------------------------------------------------------------------

// The boss reacts 2 s after its level begins and then every 4 s until it is first hit; after a
// hit, each time 5 s pass without another.
TEST_F(EmotionRules, TheBossReactsAtTheStartThenWhenNotHitForLong) {
    StartStage("test_stage_boss");
    GameStatistics& s = Stats();
    const float begin = s.beginLevelTime;
    std::vector<float> shown;
    float last = s.lastBossShowBeginLevelReaction;
    while (engine::Time::Now() < begin + 11) {
        Step();
        if (s.lastBossShowBeginLevelReaction != last) shown.push_back((last = s.lastBossShowBeginLevelReaction) - begin);
    }
    ASSERT_EQ(shown.size(), 3u);
    // Each within a frame of its time, plus the frames by which the ones before it were late.
    const float frame = 1.0f / 60;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GT(shown[i], 2.0f + 4.0f * static_cast<float>(i));
        EXPECT_LE(shown[i], 2.0f + 4.0f * static_cast<float>(i) + frame * static_cast<float>(i + 1) + 1e-4f);
    }
    ASSERT_EQ(game::GameLogic::GetGameState(), game::GameState::WaitInput);

    game::GameEvents::OnHitBoss();
    const float hit = s.lastBossHitTime;
    std::vector<float> noHit;
    float lastNoHit = s.lastBossShowNoLongHitReaction;
    float beginShown = s.lastBossShowBeginLevelReaction;
    while (engine::Time::Now() < hit + 11) {
        Step();
        if (s.lastBossShowNoLongHitReaction != lastNoHit) noHit.push_back((lastNoHit = s.lastBossShowNoLongHitReaction) - hit);
    }
    ASSERT_EQ(noHit.size(), 2u);
    EXPECT_GT(noHit[0], 5.0f);
    EXPECT_LE(noHit[0], 5.0f + frame + 1e-4f);
    EXPECT_GT(noHit[1], 10.0f);
    EXPECT_LE(noHit[1], 10.0f + 2 * frame + 1e-4f);
    EXPECT_EQ(s.lastBossShowBeginLevelReaction, beginShown);  // no start reaction after a hit
}

// The boss's registration: the boss of the stage played; gone when the boss is, so nothing
// reaches a destroyed boss; a boss loaded after it keeps its own.
TEST_F(EmotionRules, ADestroyedBossIsNoLongerTheOneThatReacts) {
    Begin("test_stage_boss");
    NamePictures();
    game::BossObstacle* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(Controller().Boss(), boss);
    Mark();
    // Asked to go: its object lives to the end of the frame, but it reacts no more.
    engine::Destroy(&boss->GetSceneObject());
    EXPECT_EQ(Controller().Boss(), nullptr);
    for (int i = 0; i < RAISES; ++i) game::GameEvents::OnHitBoss();
    EXPECT_TRUE(New(boss->EmotionPanel()).empty());
    Step();  // gone now
    EXPECT_EQ(Controller().Boss(), nullptr);
    for (int i = 0; i < RAISES; ++i) {
        game::GameEvents::OnHitBoss();
        Controller().SetIconToBoss(ReactionType::BossReactionOnHit);
        Controller().CheckOnBossReaction(engine::Time::Now() + 100.0f * static_cast<float>(i + 1));
    }
    game::GameEvents::OnBossIsDead();
    StepFor(0.5);
}

TEST_F(EmotionRules, ABossLoadedLaterKeepsItsRegistrationWhenTheFirstGoes) {
    StartStage("test_stage_boss");
    game::BossObstacle* first = Boss();
    ASSERT_NE(first, nullptr);
    engine::SceneObject* second = engine::Assets::Get().Instantiate("Boss", &CurrentLevel().GetNode());
    ASSERT_NE(second, nullptr);
    game::BossObstacle* later = second->GetComponent<game::BossObstacle>();
    EXPECT_EQ(Controller().Boss(), later);
    engine::DestroyImmediate(&first->GetSceneObject());
    EXPECT_EQ(Controller().Boss(), later);
}

// ---- The saved choice ---------------------------------------------------------------------

TEST_F(EmotionRules, TheChosenListIsSavedAndUsedAfterARestart) {
    StartStage("test_stage_obstacles");
    Controller().ChooseEmotionList("Animals");
    session.reset();  // the game quits
    EXPECT_NE(testsupport::ReadText(settings.dataDir / game::StatisticsManager::CONSUMABLE_FILE_NAME)
                  .find(R"("selectedEmotionListName":"Animals")"),
              std::string::npos);

    StartStage("test_stage_obstacles");
    std::set<std::string> animals;
    for (const auto& e : Controller().FindEmotionList("Animals").emotions) animals.insert(e.icon.emoji);
    for (ReactionType r : {ReactionType::CollectedKey, ReactionType::LongNoPass, ReactionType::BossReactionOnHit}) {
        const game::EmotionIcon* icon = Controller().Get(r);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(animals.count(icon->emoji)) << icon->emoji;
    }
}

TEST_F(EmotionRules, ASavedListTheSchemeLacksFallsBackToTheDefault) {
    testsupport::WriteText(settings.dataDir / game::StatisticsManager::CONSUMABLE_FILE_NAME,
                           R"({"selectedPlayerSkin":"Player00","purchasedPlayerSkins":["Player00"],)"
                           R"("selectedEmotionListName":"Robots","purchasedEmotionList":["Default","Robots"]})");
    testsupport::LogCapture log;
    StartStage("test_stage_obstacles");
    EXPECT_TRUE(log.Contains("not found emotion list Robots, use default", spdlog::level::warn));
    std::set<std::string> defaults;
    for (const auto& e : Controller().defaultEmotionList.emotions) defaults.insert(e.icon.emoji);
    const game::EmotionIcon* icon = Controller().Get(ReactionType::CollectedKey);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(defaults.count(icon->emoji));
}

// ---- On the screen ------------------------------------------------------------------------

// A real goal in the game: the players' bubbles come up with pictures of the packaged lists.
TEST_F(EmotionRules, AGoalPutsPicturesInThePlayersBubbles) {
    Begin("test_stage_obstacles");
    Mark();
    for (int i = 0; i < 8; ++i) Goal();
    int shown = 0;
    for (game::EmotionPanel* panel : Panels()) {
        shown += static_cast<int>(New(*panel).size());
        if (!New(*panel).empty()) {
            EXPECT_EQ(panel->State(), game::EmotionPanelState::Showing);
        }
    }
    EXPECT_GT(shown, 0);
    StepFor(0.5);
    for (game::EmotionPanel* panel : Panels())
        if (!Pictures(*panel).empty()) {
            EXPECT_EQ(panel->State(), game::EmotionPanelState::Shown);
        }
}

}  // namespace
}  // namespace emotiontest
