#include <gtest/gtest.h>

#include "ActorFixture.h"
#include "actors/Teleport.h"

using namespace game;
using engine::Vec3;

namespace {

class TeleportTest : public actorstest::ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        // An entrance at x = 5 and an exit at z = 20 facing +x (yaw 90).
        entrance = MakeTeleport("Entrance", Vec3(5, 0, 0), 0);
        exit = MakeTeleport("Exit", Vec3(0, 0, 20), 90);
        entrance->connected = exit;
        exit->connected = entrance;
    }

    Teleport* MakeTeleport(const std::string& name, const Vec3& at, float yaw) {
        engine::SceneObject* o = MakeBox(name, at, Vec3(1.5f, 1, 1.5f), true, yaw);
        auto* t = o->AddComponent<Teleport>();
        t->type = "blue";
        t->pushEffect = Effect(name + "Push", o);
        t->pullEffect = Effect(name + "Pull", o);
        return t;
    }

    // Flies a puck at `speed` (throw speed `throwSpeed`) from the origin along +x into the
    // entrance, and returns it once it has been moved to the exit.
    Disk* Through(float speed, float throwSpeed) {
        Disk* disk = MakeDisk(Vec3(0), Vec3(speed, 0, 0), throwSpeed);
        disk->SetDiskState(DiskState::Flight);
        bool out = RunUntil([&] { return disk->Transform().Position().z > 15; }, 2);
        EXPECT_TRUE(out);
        return disk;
    }
    // The same, until the exit has seen it arrive.
    Disk* Arrived(float speed, float throwSpeed) {
        Disk* disk = Through(speed, throwSpeed);
        EXPECT_TRUE(exit->IsPushing);  // on its way: the exit knows the puck is coming
        EXPECT_TRUE(RunUntil([&] { return !exit->IsPushing; }, 0.1));
        return disk;
    }

    Teleport* entrance = nullptr;
    Teleport* exit = nullptr;
};

TEST_F(TeleportTest, ASlowPuckLeavesTheExitAtItsThrowSpeedAlongTheExitFacing) {
    Disk* disk = Through(5, 20);
    loop.Step();
    Vec3 v = disk->Velocity();
    EXPECT_NEAR(v.x, 20, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    EXPECT_EQ(disk->GetDiskState(), DiskState::Flight);
    EXPECT_TRUE(entrance->pushEffect->IsPlaying());
    EXPECT_TRUE(exit->pullEffect->IsPlaying());
    EXPECT_FALSE(entrance->pullEffect->IsPlaying());
    EXPECT_FALSE(exit->pushEffect->IsPlaying());
}

TEST_F(TeleportTest, AFastPuckKeepsItsSpeedWhateverItsFormerDirection) {
    // Into the entrance from below (+z), out along the exit's +x.
    Disk* disk = MakeDisk(Vec3(5, 0, -6), Vec3(0, 0, 30), 20);
    disk->SetDiskState(DiskState::Flight);
    ASSERT_TRUE(RunUntil([&] { return disk->Transform().Position().z > 15; }, 2));
    loop.Step();
    EXPECT_NEAR(disk->Velocity().x, 30, 1e-2f);
    EXPECT_NEAR(disk->Velocity().z, 0, 1e-3f);
}

TEST_F(TeleportTest, ThePuckArrivingAtTheExitIsNotSentBack) {
    Disk* disk = Arrived(10, 10);
    loop.RunFor(0.5);
    // Still on its way out of the exit, far from the entrance.
    EXPECT_GT(disk->Transform().Position().x, 3);
    EXPECT_NEAR(disk->Transform().Position().z, 20, 1e-3f);
    EXPECT_FALSE(entrance->IsPushing);
    EXPECT_FALSE(exit->IsPushing);
}

TEST_F(TeleportTest, TheExitThenWorksAsAnEntranceForTheNextPuck) {
    Disk* first = Arrived(10, 10);
    engine::DestroyImmediate(&first->GetSceneObject());
    // The next puck comes at the exit from its left and leaves the entrance along +z.
    Disk* next = MakeDisk(Vec3(-6, 0, 20), Vec3(10, 0, 0), 10);
    next->SetDiskState(DiskState::Flight);
    ASSERT_TRUE(RunUntil([&] { return next->Transform().Position().z < 5; }, 2));
    loop.Step();
    EXPECT_NEAR(next->Transform().Position().x, 5, 0.5f);
    EXPECT_NEAR(next->Velocity().z, 10, 1e-3f);
    EXPECT_NEAR(next->Velocity().x, 0, 1e-3f);
    EXPECT_FALSE(entrance->IsPushing);
}

TEST_F(TeleportTest, OnlyThePuckIsTeleported) {
    engine::SceneObject* ball = engine::SceneObject::Create("Ball");
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    ball->AddComponent<engine::Rigidbody>()->SetVelocity(Vec3(10, 0, 0));
    loop.RunFor(1);
    EXPECT_NEAR(ball->GetNode().Position().z, 0, 1e-3f);
    EXPECT_FALSE(exit->IsPushing);
    EXPECT_FALSE(entrance->pushEffect->IsPlaying());
}

// A puck a player spins may sweep over a teleport: it stays on its circle, and the exit is
// free for the next puck; caught in the frame it entered, it stays too.
TEST_F(TeleportTest, APuckAPlayerSpinsIsNotTeleported) {
    Disk* held = MakeDisk(Vec3(0), Vec3(10, 0, 0), 20);
    held->SetDiskState(DiskState::Rotation);
    loop.RunFor(0.6);  // through the entrance and beyond
    EXPECT_NEAR(held->Transform().Position().z, 0, 1e-3f);
    EXPECT_GT(held->Transform().Position().x, 5);
    EXPECT_FALSE(exit->IsPushing);

    // Caught in the physics step it entered in, as a place within reach of the teleport would.
    struct CatchOnEnter : engine::Component {
        void OnTriggerEnter(engine::Collider&) override { GetComponent<Disk>()->SetDiskState(DiskState::Rotation); }
    };
    Disk* caught = MakeDisk(Vec3(0, 0, 0.3f), Vec3(10, 0, 0), 20);
    caught->SetDiskState(DiskState::Flight);
    caught->GetSceneObject().AddComponent<CatchOnEnter>();
    ASSERT_TRUE(RunUntil([&] { return caught->GetDiskState() == DiskState::Rotation; }, 1));
    loop.RunFor(0.1);
    EXPECT_NEAR(caught->Transform().Position().z, 0.3f, 1e-3f);
    EXPECT_FALSE(exit->IsPushing);
}

TEST_F(TeleportTest, ATeleportWithoutAPartnerRemovesItself) {
    Teleport* lone = MakeTeleport("Lone", Vec3(-10, 0, 0), 0);
    loop.Step();
    EXPECT_FALSE(lone->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(entrance->GetSceneObject().ActiveSelf());
}

}  // namespace
