// The super puck on real stages: levels with it on play to an end, every n-th throw flies super
// and really flies, it passes what a super throw passes and hits the rest, and the level's own
// puck comes back at the next grab and when a hole gives the puck back.
#include <ostream>
#include <string>

#include "PlayFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "progression/GameConfig.h"

namespace playtest {
namespace {

using engine::Vec3;
using game::DiskState;
using game::GameLogic;
using game::GameState;
using game::ModeType;

game::VelorGameConfig SuperConfig(int everyThrow) {
    game::VelorGameConfig config;
    config.use_puck_super = true;
    config.puck_super_throw_count = everyThrow;
    return config;
}

class SuperPuckPlay : public PlayFixture {};

struct WholeLevelCase {
    const char* stage;
    int everyThrow;  // puck_super_throw_count
};
void PrintTo(const WholeLevelCase& c, std::ostream* os) { *os << c.stage << ", every " << c.everyThrow; }

class SuperPuckWholeLevel : public SuperPuckPlay, public ::testing::WithParamInterface<WholeLevelCase> {};

// Each held puck is spun for a while and thrown, through real flights: every n-th throw the super
// puck takes over in flight at the thrown puck's speed (not lying still where it was thrown,
// which left the level waiting for ever), the others fly as the level's own puck, and the level
// ends, won or lost, with every throw counted.
TEST_P(SuperPuckWholeLevel, PlaysToAnEndWithEveryNthThrowSuper) {
    game::ScopedGameConfig scoped(SuperConfig(GetParam().everyThrow));
    StartStage(GetParam().stage);
    auto ended = [] {
        GameState s = GameLogic::GetGameState();
        return s == GameState::WinLevel || s == GameState::Loose;
    };
    int supers = 0;
    while (!ended() && engine::Time::FrameTime() < 150) {
        ASSERT_TRUE(
            StepUntil([&] { return ended() || GameLogic::GetDiskState() == DiskState::Rotation; }, 20))
            << "throw " << GameLogic::ThrownCount() << ": nobody catches the puck and the level goes on";
        if (ended()) break;
        StepFor(0.6);
        if (GameLogic::GetDiskState() != DiskState::Rotation ||
            GameLogic::GetGameState() != GameState::WaitInput)
            continue;
        Logic().ThrowDisk();
        int n = GameLogic::ThrownCount();
        SCOPED_TRACE(testing::Message() << "throw " << n);
        bool super = n % GetParam().everyThrow == 0;
        supers += super;
        EXPECT_EQ(Logic().IsSuper(), super);
        EXPECT_EQ(CurrentLevel().Disk.Get(), Logic().Disk());
        EXPECT_TRUE(Puck().GetSceneObject().ActiveInHierarchy());
        EXPECT_EQ(Puck().GetSceneObject().Layer(), super ? engine::SUPER_PUCK_LAYER : engine::DEFAULT_LAYER);
        EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight);
        EXPECT_GE(engine::Magnitude(PuckVelocity()), Logic().speedAfterRotation - 1e-3f)
            << "the thrown puck flies";
    }
    ASSERT_TRUE(ended()) << "unfinished after " << GameLogic::ThrownCount() << " throws";
    EXPECT_GT(supers, 0);
    if (GameLogic::GetGameState() == GameState::Loose && Logic().LooseDesc() == GameLogic::OUT_OF_SHOTS) {
        EXPECT_EQ(GameLogic::ThrownCount(), CurrentLevel().MaxShotsCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, SuperPuckWholeLevel,
                         ::testing::Values(WholeLevelCase{"test_stage_boss", 5},
                                           WholeLevelCase{"test_stage_boss", 2},
                                           WholeLevelCase{"test_stage_obstacles", 2},
                                           WholeLevelCase{"test_stage_devices", 1}));

// A lane of the goal stage's open ice, z = 0, with a fixed obstacle and a breakable one on it.
nlohmann::json LaneStage() {
    nlohmann::json stage = ReadStage("test_stage_goal");
    auto& children = stage["objects"][0]["children"];
    children.push_back({{"template", "BoxObstacle"}, {"id", "box"}, {"position", {-3, 0, 0}}});
    children.push_back({{"template", "BreakableObstacle"}, {"id", "breakable"}, {"position", {3, 0, 6}}});
    return stage;
}

struct LaneCase {
    const char* what;
    Vec3 from;
    Vec3 velocity;
    bool passes;  // false: the puck bounces back
};
void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.what; }

class SuperPuckLayers : public SuperPuckPlay, public ::testing::WithParamInterface<LaneCase> {};

// In a real physics world: the super puck flies through fixed obstacles, but breakables still
// break on it and the boards still hold it.
TEST_P(SuperPuckLayers, PassesFixedObstaclesAndHitsTheRest) {
    game::ScopedGameConfig scoped(SuperConfig(1));
    AddStage("super_lane", LaneStage());
    StartStage("super_lane");
    ASSERT_TRUE(StepUntilHeld());
    ThrowAndPark({6, 0.15f, -4});
    ASSERT_TRUE(Logic().IsSuper());
    ASSERT_EQ(Puck().GetSceneObject().Layer(), engine::SUPER_PUCK_LAYER);
    engine::Collider* breakableCollider = nullptr;
    for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>())
        if (c->GetSceneObject().Layer() == engine::BREAKABLE_LAYER) breakableCollider = c;
    ASSERT_NE(breakableCollider, nullptr);
    engine::Ref<engine::SceneObject> breakable(&breakableCollider->GetSceneObject());

    const LaneCase& lane = GetParam();
    PlacePuck(lane.from);
    Puck().rigidBody->SetVelocity(lane.velocity);
    StepFor(0.3);
    Vec3 v = PuckVelocity();
    Vec3 moved = Puck().Transform().Position() - lane.from;
    if (lane.passes) {
        EXPECT_GT(glm::dot(v, lane.velocity), 0) << "it went on";
        EXPECT_GT(glm::dot(moved, engine::Normalize(lane.velocity)), 5) << "it went through";
    } else {
        EXPECT_LT(glm::dot(v, lane.velocity), 0) << "it bounced back";
    }
    if (std::string(lane.what) == "breakable") {
        EXPECT_FALSE(breakable) << "the breakable broke on it";
    }
    EXPECT_TRUE(Logic().IsSuper());  // nobody caught it on the way
}

INSTANTIATE_TEST_SUITE_P(Lanes, SuperPuckLayers,
                         ::testing::Values(LaneCase{"fixed obstacle", {-7, 0.15f, 0}, {20, 0, 0}, true},
                                           LaneCase{"breakable", {3, 0.15f, 2}, {0, 0, 20}, false},
                                           LaneCase{"board", {7, 0.15f, 0}, {20, 0, 0}, false}));

// A super flight that bounced its way into a ghost does not make the next super throw a ghost:
// the super puck flies on its own layer every time.
TEST_F(SuperPuckPlay, EverySuperFlightStartsOnTheSuperLayer) {
    game::VelorGameConfig config = SuperConfig(1);
    config.auto_return_bounce_count = 1;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    ThrowAndPark({5, 0.15f, 0});
    ASSERT_TRUE(Logic().IsSuper());
    Puck().rigidBody->SetVelocity({0, 0, 5});
    Logic().DiskCollisionEnter(engine::Collision{});
    ASSERT_EQ(Puck().Mode(), ModeType::Ghost);
    game::Disk* super = Logic().Disk();

    Regrab(Place(0));
    EXPECT_FALSE(Logic().IsSuper());
    EXPECT_EQ(Puck().Mode(), ModeType::Normal);
    ThrowAndPark({5, 0.15f, 0});
    ASSERT_TRUE(Logic().IsSuper());
    EXPECT_EQ(Logic().Disk(), super);
    EXPECT_EQ(Puck().Mode(), ModeType::Super);
    EXPECT_EQ(Puck().GetSceneObject().Layer(), engine::SUPER_PUCK_LAYER);
}

// A super puck that a hole swallows comes back as the level's own puck, at the slot of the place
// nearest the hole, before anyone has caught it.
TEST_F(SuperPuckPlay, AHoleGivesBackTheLevelsOwnPuck) {
    game::ScopedGameConfig scoped(SuperConfig(1));
    StartStage("test_stage_devices");
    ASSERT_TRUE(StepUntilHeld());
    game::Disk* own = Logic().Disk();
    ThrowAndPark({6, 0.15f, -6});  // onto the devices stage's first hole
    ASSERT_TRUE(Logic().IsSuper());
    game::Disk* super = Logic().Disk();
    StepFor(0.5);
    EXPECT_TRUE(Logic().IsSuper()) << "still under the ice";

    ASSERT_TRUE(StepUntil([] { return !Logic().IsSuper(); }, 2));
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight) << "given back, not yet caught";
    EXPECT_EQ(Logic().Disk(), own);
    EXPECT_EQ(CurrentLevel().Disk.Get(), own);
    EXPECT_FALSE(super->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(own->GetSceneObject().ActiveSelf());
    EXPECT_LT(engine::Distance(own->Transform().Position(), Place(0).player->slot->GetNode().Position()),
              1e-3f);
    ASSERT_TRUE(StepUntilHeld(1));
    EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &Place(0));
}

}  // namespace
}  // namespace playtest
