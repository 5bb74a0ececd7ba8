// The crowd of real generated stages in the whole game's set-up: seats from the stands, viewers
// in the frame after their requests, a stage's crowd moving with it when the next stage joins
// on and going when its stage goes, and the jump following the current stage.
#include <gtest/gtest.h>

#include <map>

#include "crowd/CrowdComponents.h"
#include "crowd/CrowdController.h"
#include "crowd/CrowdSystems.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityWorld.h"
#include "play/PlayFixture.h"

namespace playtest {
namespace {

using namespace engine::ecs;
using game::CrowdGroup;
using game::CrowdSpawnData;
using game::ViewerData;

EntityManager& Entities() { return EntityWorld::Default().Entities(); }

template <class T>
int CountOf() {
    int n = 0;
    Entities().ForEach<T>([&](Entity, T&) { ++n; });
    return n;
}

int GroupCount(std::int32_t group) {
    int n = 0;
    Entities().ForEach<CrowdGroup>([&](Entity, CrowdGroup& g) { n += g.value == group; });
    return n;
}

std::int32_t GroupOf(const game::Level& level) { return static_cast<std::int32_t>(level.GetInstanceId()); }

class CrowdStage : public PlayFixture {};

TEST_F(CrowdStage, AGeneratedStageSeatsItsCrowdAndItsViewersAppearTheFrameAfterTheirRequests) {
    session = std::make_unique<runner::GameSession>(settings);
    session->LoadGameScene(false);
    game::AddressableManager::Instance()->startingLevel = "level_0010";
    ASSERT_TRUE(StepUntil([] { return CountOf<CrowdSpawnData>() > 0; }, 5));
    EXPECT_EQ(CountOf<ViewerData>(), 0);  // the requests were handled this frame, nobody sits yet
    const int seats = CountOf<CrowdSpawnData>();
    auto* crowd = CurrentLevel().GetSceneObject().GetComponentInChildren<game::CrowdController>(true);
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(seats, static_cast<int>(crowd->viewersPositions.size()));
    EXPECT_GT(seats, 36);  // the stands have steps
    Step();
    EXPECT_EQ(CountOf<ViewerData>(), seats);
    EXPECT_EQ(CountOf<CrowdSpawnData>(), 0);
    // A viewer and a shadow a seat, and the culling blocks of the seats.
    const int blocks = (seats + static_cast<int>(game::CrowdController::SEATS_PER_CULL_BLOCK) - 1) /
                       static_cast<int>(game::CrowdController::SEATS_PER_CULL_BLOCK);
    EXPECT_EQ(CountOf<engine::ecs::CullBounds>(), blocks);
    EXPECT_EQ(GroupCount(GroupOf(CurrentLevel())), 2 * seats + blocks);
    EXPECT_EQ(game::CrowdSystems::Jump().currentLevel.Get(), &CurrentLevel());
    // Drawn: one template per colour of the stage's scheme, and the viewers bounce.
    EXPECT_EQ(crowd->ViewerTemplates().size(), crowd->crowdColors.size());
    std::map<std::uint32_t, float> heights;
    Entities().ForEach<ViewerData, Position>([&](Entity e, ViewerData&, Position& p) { heights[e.index] = p.value.y; });
    Step(10);
    int moved = 0;
    Entities().ForEach<ViewerData, Position>([&](Entity e, ViewerData&, Position& p) { moved += p.value.y != heights[e.index]; });
    EXPECT_EQ(moved, seats);
}

// A viewer culled with its block must never be in view: through its jumps, every viewer and
// shadow, with its mesh, stays inside the sphere of its culling block.
TEST_F(CrowdStage, EveryViewerAndShadowStaysInsideItsCullingBlock) {
    StartStage("boss_level_0032");  // the most rows
    StepFor(1);
    EntityManager& em = Entities();
    int checked = 0;
    for (int frame = 0; frame < 90; ++frame) {
        em.ForEach<engine::ecs::CullGroup, Position>([&](Entity e, engine::ecs::CullGroup& g, Position& p) {
            const Position* center = em.Get<Position>(g.block);
            const auto* sphere = em.Get<engine::ecs::CullBounds>(g.block);
            ASSERT_TRUE(center && sphere);
            const auto* scale = em.Get<engine::ecs::Scale>(e);
            const auto* mesh = em.Get<engine::ecs::RenderBounds>(e);
            ASSERT_TRUE(scale && mesh);
            const float reach = (glm::length(mesh->center) + mesh->radius) * std::abs(scale->value);
            EXPECT_LE(glm::distance(p.value, center->value) + reach, sphere->radius + 1e-4f) << "entity " << e.index;
            ++checked;
        });
        Step();
    }
    EXPECT_GT(checked, 90 * 100);
}

TEST_F(CrowdStage, AStageBehindTakesItsCrowdAlongAndItsCrowdGoesWithIt) {
    StartStage("level_0010");
    // The camera settles on the stage, as it has by the time a level is won: the next stage then
    // counts as reached only once the camera has glided on to it.
    StepFor(2);
    engine::Ref<game::Level> first(&CurrentLevel());
    const std::int32_t firstGroup = GroupOf(*first);
    ASSERT_TRUE(StepUntil([&] { return GroupCount(firstGroup) > 0; }, 1));
    std::map<std::uint32_t, float> zBefore;
    Entities().ForEach<CrowdGroup, Position>([&](Entity e, CrowdGroup&, Position& p) { zBefore[e.index] = p.value.z; });
    const float rootZ = first->GetSceneObject().GetNode().Position().z;
    ASSERT_GT(GroupCount(firstGroup), 0);

    Listen<> loadEnds(game::GameEvents::LoadEnd);
    game::LevelManager::Instance()->LoadLevel(game::LevelType::Simple, 20);
    game::LevelManager::ActivateNextLevel();
    ASSERT_TRUE(StepUntil([&] { return loadEnds.Count() > 0; }, 5));
    Step();
    ASSERT_TRUE(first);
    const float dZ = first->GetSceneObject().GetNode().Position().z - rootZ;
    ASSERT_NE(dZ, 0);
    game::Level& second = CurrentLevel();
    EXPECT_EQ(game::CrowdSystems::Jump().currentLevel.Get(), &second);
    // Only the first stage's crowd moved, and by as much as its stage.
    Entities().ForEach<CrowdGroup, Position>([&](Entity e, CrowdGroup& g, Position& p) {
        if (g.value == firstGroup) {
            EXPECT_NEAR(p.value.z, zBefore.at(e.index) + dZ, 1e-3f);
        }
    });
    ASSERT_TRUE(StepUntil([&] { return GroupCount(GroupOf(second)) > 0; }, 5));

    // When the camera has reached the new stage the one behind is unloaded, and its crowd with it.
    ASSERT_TRUE(StepUntil([&] { return !first; }, 10));
    ASSERT_TRUE(StepUntil([&] { return GroupCount(firstGroup) == 0; }, 1));
    EXPECT_GT(GroupCount(GroupOf(second)), 0);
}

TEST_F(CrowdStage, TheCrowdFollowsThePuckToTheGatesOrInACoinLevelTheCoinsCollected) {
    StartStage("level_0010");
    engine::Vec3 puck, gates;
    float reference = 0;
    ASSERT_TRUE(game::CrowdJumpSystem::ReferencePoints(CurrentLevel(), puck, gates, reference));
    EXPECT_EQ(puck, Puck().Transform().Position());
    EXPECT_EQ(gates, CurrentLevel().gates->GetNode().Position());
    EXPECT_FLOAT_EQ(reference, engine::Distance(gates, CurrentLevel().BeginSlot()->GetNode().Position()));
    EXPECT_GT(reference, 0);
}

TEST_F(CrowdStage, InACoinLevelTheWayToTheGatesIsTheCoinsStillToCollect) {
    StartStage("coins_level_0010");
    ASSERT_EQ(CurrentLevel().levelType, game::LevelType::Coins);
    engine::Vec3 puck, gates;
    float reference = 0;
    ASSERT_TRUE(game::CrowdJumpSystem::ReferencePoints(CurrentLevel(), puck, gates, reference));
    const float coins = static_cast<float>(CurrentLevel().CoinCount);
    ASSERT_GT(coins, 0);
    EXPECT_EQ(puck, engine::Vec3(static_cast<float>(Logic().GetCollectedCoinCount()), 0, 0));
    EXPECT_EQ(gates, engine::Vec3(coins, 0, 0));
    EXPECT_EQ(reference, coins);
}

}  // namespace
}  // namespace playtest
