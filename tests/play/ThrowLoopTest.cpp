// The throw loop on real stages: the grab test, the spin and the release speed, the thrower not
// catching its own puck, the too-long flight and the return after bounces.
#include <cmath>

#include "PlayFixture.h"
#include "engine/physics/Collision.h"
#include "progression/GameConfig.h"

namespace playtest {
namespace {

using engine::Vec3;
using game::DiskState;
using game::GameLogic;
using game::GameState;

void ThrowAndParkTag() {}

class ThrowLoop : public PlayFixture {};

// The puck at rest at distance `d` from the place's orbit centre, level with the ice as the
// puck lies (0.15 above the centre), on the +x side.
Vec3 AtDistance(const Vec3& core, float d, float puckY) {
    float dy = puckY - core.y;
    return {core.x + std::sqrt(d * d - dy * dy), puckY, core.z};
}

TEST_F(ThrowLoop, GrabsExactlyAtTheRadiusAndNotBeyondIt) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    Vec3 core = CorePos(p1);
    float puckY = Puck().Transform().Position().y;
    ThrowAndPark(core + Vec3(20, 0, 0));

    Listen<> grabs(game::GameEvents::DiskGrabbed);
    Vec3 at = AtDistance(core, 3.9f, puckY);
    float d = engine::Distance(at, core);
    // Just beyond: the radius a hair short of the distance.
    p1.grabRadius = std::nextafter(d, 0.0f);
    PlacePuck(at);
    StepPhysics(3);
    EXPECT_EQ(grabs.Count(), 0u);
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight);
    // Exactly at the radius: caught.
    p1.grabRadius = d;
    StepPhysics();
    EXPECT_EQ(grabs.Count(), 1u);
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Rotation);
    EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &p1);
}

// A stage with two places whose grab radii overlap, 3 apart on x.
nlohmann::json OverlappingStage() {
    nlohmann::json stage = ReadStage("test_stage_goal");
    auto& children = stage["objects"][0]["children"];
    children.push_back({{"template", "PlayerPlace"}, {"id", "p2"}, {"name", "PlayerPlace2"}, {"position", {3, 0, -12}}});
    return stage;
}

TEST_F(ThrowLoop, OverlappingRadiiGoToTheFirstPlaceInTheList) {
    AddStage("overlap_stage", OverlappingStage());
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "list swapped" : "scene order");
        StartStage("overlap_stage");
        ASSERT_TRUE(StepUntilHeld());
        ASSERT_EQ(CurrentLevel().PlayerPlaceList.size(), 2u);
        auto& list = CurrentLevel().PlayerPlaceList;
        if (swapped) std::swap(list[0], list[1]);
        game::PlayerPlace* first = list[0].Get();
        float puckY = Puck().Transform().Position().y;
        ThrowAndPark(CorePos(*first) + Vec3(-20, 0, 20));
        // Halfway between the two centres: inside both radii.
        Vec3 mid = (CorePos(Place(0)) + CorePos(Place(1))) * 0.5f;
        PlacePuck({mid.x, puckY, mid.z});
        StepPhysics();
        EXPECT_EQ(Logic().sourcePlayerPlace.Get(), first);
        EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Rotation);
        session.reset();
    }
}

TEST_F(ThrowLoop, TheThrowerCatchesItsOwnPuckOnlyAfterABounce) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    Listen<> grabs(game::GameEvents::DiskGrabbed);
    Logic().ThrowDisk();
    // The puck lies still inside the thrower's radius: the thrower stays the source, no grab.
    Vec3 slot = p1.player->slot->GetNode().Position();
    PlacePuck(slot);
    StepPhysics(10);
    EXPECT_EQ(grabs.Count(), 0u);
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight);
    EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &p1);
    // A bounce on the way: now the thrower catches it.
    Logic().DiskCollisionEnter(engine::Collision{});
    PlacePuck(slot);
    StepPhysics();
    EXPECT_EQ(grabs.Count(), 1u);
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Rotation);
}

struct ReleaseCase {
    float speedAfterRotation;
    float releaseSpeed;
};

class ReleaseSpeed : public ThrowLoop, public ::testing::WithParamInterface<ReleaseCase> {};

// A puck flying at 20 caught at radius 4 spins at 20 / 4 rad/s = 286.479 deg/s, which the first
// frame of the spin cuts to the cap of 240; released, that is 240 deg/s at radius 4 = 16.755,
// lifted to the floor speed when the floor is higher.
TEST_P(ReleaseSpeed, SpinIsCappedAndTheReleaseLiftedToTheFloor) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    Vec3 core = CorePos(p1);
    float puckY = Puck().Transform().Position().y;
    ThrowAndPark(core + Vec3(20, 0, 0));
    ASSERT_FLOAT_EQ(Puck().Speed, 20.0f);  // the first throw left at the floor speed

    Vec3 at = AtDistance(core, 4, puckY);
    p1.grabRadius = engine::Distance(at, core);
    float atGrab = -1;
    Listen<> grabs(game::GameEvents::DiskGrabbed);
    game::GameEvents::DiskGrabbed.Subscribe(game::CallbackKey::Make(&atGrab, &ThrowAndParkTag),
                                            [&atGrab] { atGrab = GameLogic::Instance()->Disk()->AngleSpeed; });
    PlacePuck(at);
    StepPhysics();
    game::GameEvents::DiskGrabbed.Unsubscribe(game::CallbackKey::Make(&atGrab, &ThrowAndParkTag));
    ASSERT_EQ(grabs.Count(), 1u);
    EXPECT_NEAR(atGrab, 286.479f, 0.01f);
    EXPECT_FLOAT_EQ(Puck().RotationRadius, p1.grabRadius);
    EXPECT_FLOAT_EQ(Puck().AngleSpeed, 240.0f);  // capped on the first frame of the spin

    Logic().speedAfterRotation = GetParam().speedAfterRotation;
    Logic().ThrowDisk();
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight);
    EXPECT_NEAR(engine::Magnitude(PuckVelocity()), GetParam().releaseSpeed, 0.01f);
    // The flight leaves along one of the eight directions.
    Vec3 v = PuckVelocity();
    float angle = std::atan2(v.z, v.x) * engine::RAD2DEG;
    EXPECT_NEAR(std::remainder(angle, 45.0f), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Floors, ReleaseSpeed, ::testing::Values(ReleaseCase{20, 20}, ReleaseCase{10, 16.755f}));

TEST_F(ThrowLoop, TooLongAFlightIsReportedOnceAndTheReturnBringsThePuckBack) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    Listen<> tooLong(game::GameEvents::DiskFlightIsTooLong);
    // Before the limit the return does nothing.
    ThrowAndPark(CorePos(p1) + Vec3(0, 0.15f, 8));
    Vec3 parked = Puck().Transform().Position();
    Logic().ReturnDiskToLastPlayerPlace();
    EXPECT_EQ(Puck().Transform().Position(), parked);
    StepFor(2.5);
    EXPECT_EQ(tooLong.Count(), 0u);
    StepFor(4);
    EXPECT_EQ(tooLong.Count(), 1u);  // once per flight, however long it lasts
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight);

    Listen<> grabs(game::GameEvents::DiskGrabbed);
    Logic().ReturnDiskToLastPlayerPlace();
    StepPhysics();
    EXPECT_EQ(grabs.Count(), 1u);
    EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &p1);
}

TEST_F(ThrowLoop, EnoughBouncesTurnThePuckGhostAndSendItToTheNearestPlayer) {
    game::VelorGameConfig config;
    config.auto_return_bounce_count = 2;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    ThrowAndPark(CorePos(p1) + Vec3(6, 0.15f, 6));
    Puck().rigidBody->SetVelocity({0, 0, 5});
    Logic().DiskCollisionEnter(engine::Collision{});
    EXPECT_EQ(Puck().Mode(), game::ModeType::Normal);
    Logic().DiskCollisionEnter(engine::Collision{});
    EXPECT_EQ(Puck().Mode(), game::ModeType::Ghost);
    Vec3 v = PuckVelocity();
    EXPECT_NEAR(engine::Magnitude(v), 5.0f, 1e-3f);  // the speed is kept, the direction turned
    Vec3 toPlayer = engine::Normalize(p1.GetNode().Position() - Puck().Transform().Position());
    EXPECT_GT(glm::dot(engine::Normalize(v), toPlayer), 0.999f);
}

// A ghost puck that cannot reach its player (here it bounces between the back of the net and
// the far board, the player straight below) does not fly for ever: once it has been a ghost for
// the too-long-flight limit it is put back at its last thrower's slot and caught there.
TEST_F(ThrowLoop, AGhostPuckThatNeverArrivesIsPutBackAtItsThrower) {
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    game::PlayerPlace& p1 = Place(0);
    ThrowAndPark({0, 0.15f, 19.1f});  // behind the net, in front of the far board
    Puck().rigidBody->SetVelocity({0, 0, 20});
    ASSERT_TRUE(StepUntil([] { return Puck().Mode() == game::ModeType::Ghost; }, 2)) << "ten bounces turn it ghost";
    StepFor(1);
    EXPECT_EQ(GameLogic::GetDiskState(), DiskState::Flight) << "the net is in the ghost's way";
    EXPECT_GT(Puck().Transform().Position().z, 18);
    ASSERT_TRUE(StepUntilHeld(3)) << "put back at its thrower and caught";
    EXPECT_EQ(Logic().sourcePlayerPlace.Get(), &p1);
    EXPECT_EQ(Puck().Mode(), game::ModeType::Normal);
    EXPECT_EQ(GameLogic::GetGameState(), GameState::WaitInput);
}

}  // namespace
}  // namespace playtest
