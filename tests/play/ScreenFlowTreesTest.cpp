// The screens' flow of the game scene, through its trees: every ending kind brings up its screen
// or, where its screen is still to come, goes on by itself as that screen's button would; and
// the offers and the coin timer during play.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "PlayFixture.h"
#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "glue/GlobalVariables.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace playtest {
namespace {

using game::GameEvents;
using game::GameLogic;
using game::GameState;
using game::LevelEndType;

bool IsUp(std::string_view screen) {
    auto shown = game::ShownScreens();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const game::ScreenInfo* s) { return s->name == screen; });
}

// A panel's object of the game scene, shown or not.
engine::SceneObject* Find(const std::string& name) {
    for (game::Panel* p : engine::World::Get().FindObjectsOfType<game::Panel>(true))
        if (p->GetSceneObject().Name() == name) return &p->GetSceneObject();
    return nullptr;
}

// The whole game as the program plays it (the game manager moves from level to level); nobody
// presses any button unless a test does.
class FlowTrees : public PlayFixture {
protected:
    // The game up to the first real level in play (the camera has reached it).
    void StartGame() {
        session = std::make_unique<runner::GameSession>(settings);
        loadEnds = std::make_unique<Listen<>>(GameEvents::LoadEnd);
        Listen<game::LevelType> ready(GameEvents::LevelReady);
        session->LoadGameScene(true);
        ASSERT_TRUE(StepUntil([&] { return ready.Count() >= 2; }, 30));
        ASSERT_EQ(loadEnds->Count(), 2u);
        ASSERT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
    }
    // The play's ending as the game logic raises it: the final state, the points, the kind.
    static void End(LevelEndType kind) {
        bool lost = kind == LevelEndType::Loose;
        GameLogic::SetGameState(lost ? GameState::Loose : GameState::WinLevel);
        if (!lost) GameEvents::OnLevelEndProgress(9);
        GameEvents::OnLevelEnd(kind);
    }
    std::unique_ptr<Listen<>> loadEnds;
};

struct EndingCase {
    LevelEndType kind;
    const char* screen;  // the screen that comes up; nullptr: the game goes on by itself
};

class EveryEnding : public FlowTrees, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EveryEnding, ShowsItsScreenOrGoesOnByItselfWithinASecond) {
    const EndingCase& c = GetParam();
    StartGame();
    std::size_t before = loadEnds->Count();
    double endedAt = engine::Time::FrameTime();
    End(c.kind);
    if (c.screen) {
        EXPECT_TRUE(StepUntil([&] { return IsUp(c.screen); }, 1.5)) << c.screen << " never came up";
        StepFor(3);
        EXPECT_TRUE(IsUp(c.screen));
        EXPECT_EQ(loadEnds->Count(), before) << "the game went on past its screen";
    } else {
        ASSERT_TRUE(StepUntil([&] { return loadEnds->Count() > before; }, 3)) << "the game never went on";
        EXPECT_LT(engine::Time::FrameTime() - endedAt, 1.0);
        EXPECT_TRUE(game::ShownScreens().empty());
        StepFor(2);
        EXPECT_EQ(loadEnds->Count(), before + 1) << "it went on once";
    }
}

// The Gift kind is never raised: a gift comes with a won simple level (GiftAvailable, below).
INSTANTIATE_TEST_SUITE_P(Kinds, EveryEnding,
                         ::testing::Values(EndingCase{LevelEndType::Default, "level-complete"},
                                           EndingCase{LevelEndType::Cases, "level-complete"},
                                           EndingCase{LevelEndType::Coins, "bonus-end"},
                                           EndingCase{LevelEndType::Boss, "boss-end"},
                                           EndingCase{LevelEndType::Loose, "level-failed"}),
                         [](const auto& param) { return std::string(game::ToString(param.param.kind)); });

// A won simple level that the game logic marks for a gift brings up the gift screen first, and
// the level-complete screen only once the gift screen has been put away; unmarked, the
// level-complete screen comes at once.
class GiftRoute : public FlowTrees, public ::testing::WithParamInterface<bool> {};

TEST_P(GiftRoute, AMarkedWinShowsTheGiftBeforeTheLevelCompleteScreen) {
    bool marked = GetParam();
    StartGame();
    game::GlobalVariables::Set("GiftAvailable", marked);
    End(LevelEndType::Default);
    if (marked) {
        ASSERT_TRUE(StepUntil([] { return IsUp("gift"); }, 1.5)) << "the gift never came up";
        StepFor(2);
        EXPECT_FALSE(IsUp("level-complete")) << "level complete waits for the gift";
        engine::SceneObject* gift = Find("Gift");
        ASSERT_NE(gift, nullptr);
        gift->GetComponent<game::Panel>()->Hide(false);
    }
    EXPECT_TRUE(StepUntil([] { return IsUp("level-complete"); }, 2));
    EXPECT_FALSE(IsUp("gift"));
}

INSTANTIATE_TEST_SUITE_P(Marked, GiftRoute, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Gift" : "NoGift"; });

// A boss ending: the boss-end screen, then the tournament board, and the game goes on once the
// board is closed. Without the board (or without either screen) it goes on all the same.
struct BossEndingCase {
    const char* name;
    std::vector<const char*> missing;  // panel objects taken out of the game scene
    std::vector<const char*> screens;  // what comes up, in order, each closed in turn
};

class BossEnding : public FlowTrees, public ::testing::WithParamInterface<BossEndingCase> {};

TEST_P(BossEnding, ShowsItsScreensInTurnAndGoesOnOnceAfterTheLast) {
    StartGame();
    for (const char* name : GetParam().missing) {
        engine::SceneObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->SetName(std::string(name) + "Gone");
    }
    std::size_t before = loadEnds->Count();
    End(LevelEndType::Boss);
    for (const char* screen : GetParam().screens) {
        ASSERT_TRUE(StepUntil([&] { return IsUp(screen); }, 1.5)) << screen << " never came up";
        StepFor(1);
        EXPECT_EQ(loadEnds->Count(), before) << "the game went on under " << screen;
        Find(game::FindScreen(screen)->panelObject.data())->GetComponent<game::Panel>()->Hide(true);
    }
    ASSERT_TRUE(StepUntil([&] { return loadEnds->Count() > before; }, 3)) << "the game never went on";
    EXPECT_TRUE(game::ShownScreens().empty());
    StepFor(2);
    EXPECT_EQ(loadEnds->Count(), before + 1) << "it went on once";
}

INSTANTIATE_TEST_SUITE_P(Screens, BossEnding,
                         ::testing::Values(BossEndingCase{"Both", {}, {"boss-end", "tournament"}},
                                           BossEndingCase{"NoBoard", {"Tournament"}, {"boss-end"}},
                                           BossEndingCase{"NoBossEnd", {"BossEnd"}, {"tournament"}},
                                           BossEndingCase{"Neither", {"BossEnd", "Tournament"}, {}}),
                         [](const auto& param) { return std::string(param.param.name); });

// The game scene's continue screen, closed by the test as its "No thanks" would.
class LossOffersContinue : public FlowTrees, public ::testing::WithParamInterface<bool> {};

TEST_P(LossOffersContinue, ALossOffersContinueFirstOnlyWhenTheCoinsPayForASkin) {
    bool affordable = GetParam();
    StartGame();
    game::Panel* panel = nullptr;
    for (game::Panel* p : engine::World::Get().FindObjectsOfType<game::Panel>(true))
        if (p->GetSceneObject().Name() == game::FindScreen("continue")->panelObject) panel = p;
    ASSERT_NE(panel, nullptr) << "the game scene has no continue screen";
    int cost = game::GameManager::Instance()->GetCost();
    game::StatisticsManager::SetCoinsCount(affordable ? cost : cost - 1);
    End(LevelEndType::Loose);
    if (affordable) {
        ASSERT_TRUE(StepUntil([&] { return panel->IsShown(); }, 1.5));
        StepFor(1);
        EXPECT_FALSE(IsUp("level-failed")) << "level failed waits for the continue screen";
        panel->Hide(true);
    }
    EXPECT_TRUE(StepUntil([] { return IsUp("level-failed"); }, 1.5));
    EXPECT_FALSE(panel->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Coins, LossOffersContinue, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Enough" : "Short"; });

// The button of a shown offer, tapped as a player would.
void Press(engine::SceneObject& offer) {
    auto* button = offer.GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
}

TEST_F(FlowTrees, TheSkipOfferComesWithEnableSkipLevelAndGoesWithTheLevel) {
    StartGame();
    engine::SceneObject* offer = Find("SkipOffer");
    ASSERT_NE(offer, nullptr);
    StepFor(1);
    EXPECT_FALSE(offer->ActiveSelf());
    GameEvents::OnEnableSkipLevel();
    EXPECT_TRUE(StepUntil([&] { return offer->ActiveSelf(); }, 1));
    End(LevelEndType::Loose);
    EXPECT_TRUE(StepUntil([&] { return !offer->ActiveSelf(); }, 1.5));
}

TEST_F(FlowTrees, TheBringBackOfferReturnsThePuckToItsThrowerAndGoes) {
    StartGame();
    engine::SceneObject* offer = Find("ReturnPuckOffer");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace* thrower = Logic().sourcePlayerPlace.Get();
    ASSERT_NE(thrower, nullptr);
    // Thrown and parked at rest in open ice, out of every player's reach: it would wait there.
    engine::Vec3 park;
    bool found = false;
    for (float dx = -12; dx <= 12 && !found; dx += 1.5f)
        for (float dz = -12; dz <= 12 && !found; dz += 1.5f) {
            park = CorePos(*thrower) + engine::Vec3(dx, 0, dz);
            park.y = Puck().Transform().Position().y;
            found = std::all_of(
                CurrentLevel().PlayerPlaceList.begin(), CurrentLevel().PlayerPlaceList.end(),
                [&](auto& p) { return glm::length(CorePos(*p.Get()) - park) > 2 * p.Get()->grabRadius; });
        }
    ASSERT_TRUE(found);
    ThrowAndPark(park);
    EXPECT_FALSE(offer->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return offer->ActiveSelf(); }, 15)) << "no offer after a flight too long";
    Press(*offer);
    EXPECT_TRUE(StepUntilHeld(2)) << "the puck came back to be caught";
    EXPECT_EQ(Logic().sourcePlayerPlace.Get(), thrower);
    EXPECT_TRUE(StepUntil([&] { return !offer->ActiveSelf(); }, 1));
}

// In the coin stages, between the places and away from the coins.
const engine::Vec3 COIN_STAGE_PARK{-6, 0.15f, -6};

float Seconds(const std::string& text) {
    return std::stof(text.substr(0, 2)) + std::stof(text.substr(3, 2)) / 100;
}

TEST_F(PlayFixture, TheCoinTimerCountsDownFromTheFirstThrowAndStopsWithTheLevel) {
    session = std::make_unique<runner::GameSession>(settings);
    session->LoadGameScene(false);
    Listen<game::LevelType> ready(GameEvents::LevelReady);
    game::AddressableManager::Instance()->startingLevel = "test_stage_coins_timeout";
    ASSERT_TRUE(StepUntil([&] { return ready.Count() > 0; }, 10));
    StepFor(0.5);  // the trees answer on the frame after the level's start; the fade takes 0.4 s
    engine::SceneObject* timer = Find("CoinTimer");
    ASSERT_NE(timer, nullptr);
    auto* text = timer->GetComponentInChildren<engine::ui::Text>(true);
    auto* group = timer->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_TRUE(text && group);
    // Up from the level's start, with the whole time, faded in by its timeline.
    EXPECT_TRUE(timer->ActiveSelf());
    EXPECT_EQ(text->text, "20:00");
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    ASSERT_TRUE(StepUntilHeld());
    StepFor(1);
    EXPECT_EQ(text->text, "20:00") << "the clock waits for the first throw";

    Listen<> stopped(GameEvents::TimerStopped);
    MakeThrows(1, COIN_STAGE_PARK);
    StepFor(5);
    EXPECT_NEAR(Seconds(text->text), 15.0f, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return stopped.Count() > 0; }, 16));
    Step();
    std::string atStop = text->text;
    EXPECT_LT(Seconds(atStop), 0.1f);
    // Stopped with the level, then put away.
    StepFor(0.3);
    EXPECT_EQ(text->text, atStop);
    EXPECT_TRUE(timer->ActiveSelf());
    StepFor(0.5);
    EXPECT_FALSE(timer->ActiveSelf());
}

TEST_F(PlayFixture, TheCoinTimerFadesInThroughItsTimeline) {
    session = std::make_unique<runner::GameSession>(settings);
    session->LoadGameScene(false);
    game::AddressableManager::Instance()->startingLevel = "test_stage_coins";
    engine::SceneObject* timer = Find("CoinTimer");
    ASSERT_NE(timer, nullptr);
    auto* group = timer->GetComponent<engine::ui::CanvasGroup>();
    auto* director = timer->GetComponent<engine::timeline::PlayableDirector>();
    ASSERT_TRUE(group && director);
    ASSERT_TRUE(StepUntil([&] { return timer->ActiveSelf(); }, 10));
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_LT(group->alpha, 0.2f);
    StepFor(0.2);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.9f);
    StepFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(PlayFixture, NoCoinTimerInASimpleLevel) {
    StartStage("test_stage_goal");
    StepFor(2);
    engine::SceneObject* timer = Find("CoinTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->ActiveSelf());
}

}  // namespace
}  // namespace playtest
