// Bodies on the ice: bouncing, sweeping, following their nodes, leaving and rejoining the world,
// freezing, hinges and kinematic moves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/physics/HingeJoint.h"
#include "PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

float YawDegrees(const Node& n) {
    Vec3 f = n.Rotation() * VEC3_FORWARD;
    return std::atan2(f.x, f.z) * RAD2DEG;
}

TEST_F(PhysicsTest, PuckBouncesOffAStaticWallAtFullSpeed) {
    SceneObject* puck = MakePuck({0, 0.1f, 0}, {20, 0, 0});
    MakeBox("Wall", {5, 0.5f, 0}, {1, 1, 10});
    Steps(25);
    Vec3 v = Body(puck)->Velocity();
    EXPECT_NEAR(v.x, -20.0f, 0.02f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    EXPECT_LT(puck->GetNode().Position().x, 4.5f - 0.25f + 0.02f);
    EXPECT_FLOAT_EQ(puck->GetNode().Position().y, 0.1f);  // the height is the node's
}

TEST_F(PhysicsTest, PuckAtSixtyUnitsPerSecondDoesNotTunnelThroughAThinStick) {
    // The start offsets put the puck at every phase of a 1.2-unit step relative to the stick, so
    // a purely discrete test would miss it in some of them.
    struct Case {
        const char* body;
        float offset;
    };
    for (Case c : {Case{"static", 0.0f}, Case{"static", 0.37f}, Case{"static", 0.81f}, Case{"kinematic", 0.0f},
                   Case{"kinematic", 0.55f}, Case{"kinematic", 1.1f}, Case{"dynamic", 0.0f}, Case{"dynamic", 0.37f},
                   Case{"dynamic", 0.81f}}) {
        SCOPED_TRACE(std::string(c.body) + " offset " + std::to_string(c.offset));
        World::Get().Clear();
        PhysicsWorld::Get().Reset();
        SceneObject* puck = MakePuck({-3.0f - c.offset, 0, 0.1f}, {60, 0, 0});
        SceneObject* stick = MakeBox("Stick", {2, 0, 0}, {0.2f, 0.4f, 4});
        if (std::string(c.body) == "kinematic") stick->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (std::string(c.body) == "dynamic") stick->AddComponent<Rigidbody>()->SetMass(1000);  // a swinging stick
        float maxX = -100;
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            maxX = std::max(maxX, puck->GetNode().Position().x);
        }
        EXPECT_LT(maxX, stick->GetNode().Position().x - 0.1f - 0.25f + 0.02f);
        EXPECT_LT(Body(puck)->Velocity().x, -59.0f);
    }
}

TEST_F(PhysicsTest, MovingANodeTeleportsItsBody) {
    SceneObject* wall = MakeBox("Wall", {5, 0, 0}, {1, 1, 10});
    SceneObject* puck = MakePuck({0, 0, 0}, {0, 0, 10});
    Steps(1);
    wall->GetNode().SetPosition({-5, 0, 0});
    puck->GetNode().SetPosition({3, 0, 7});
    Steps(1);
    auto hit = Physics::Raycast({0, 0, -2}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "Wall");
    EXPECT_NEAR(hit->point.x, -4.5f, 0.02f);
    // The puck went on from where it was put, with its velocity.
    EXPECT_NEAR(puck->GetNode().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(puck->GetNode().Position().z, 7.0f + 10 * 0.02f, 1e-4f);
    EXPECT_NEAR(Body(puck)->Velocity().z, 10.0f, 1e-4f);
}

TEST_F(PhysicsTest, MovingAParentTeleportsTheBodiesBelowIt) {
    SceneObject* stage = SceneObject::Create("Stage");
    SceneObject* wall = MakeBox("Wall", {5, 0, 0}, {1, 1, 10});
    wall->GetNode().SetParent(&stage->GetNode());
    Steps(1);
    stage->GetNode().SetPosition({0, 0, 30});
    Steps(1);
    auto hit = Physics::Raycast({0, 0, 30}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 4.5f, 0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
}

TEST_F(PhysicsTest, DeactivatedObjectsLeaveTheWorldAndComeBack) {
    SceneObject* wall = MakeBox("Wall", {5, 0, 0}, {1, 1, 10});
    SceneObject* puck = MakePuck({0, 0, 0}, {10, 0, 0});
    std::size_t bodies = PhysicsWorld::Get().BodyCount();
    wall->SetActive(false);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), bodies - 1);
    Steps(60);  // 12 units: through where the wall was
    EXPECT_GT(puck->GetNode().Position().x, 6.0f);

    wall->SetActive(true);
    puck->SetActive(false);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), bodies - 1);
    puck->GetNode().SetPosition({0, 0, 0});
    puck->SetActive(true);
    // Back at its node, at rest: a body that returns starts still.
    EXPECT_EQ(Body(puck)->Velocity(), Vec3(0.0f));
    Body(puck)->SetVelocity({10, 0, 0});
    Steps(60);
    EXPECT_LT(puck->GetNode().Position().x, 4.5f);
    EXPECT_LT(Body(puck)->Velocity().x, 0.0f);
}

TEST_F(PhysicsTest, DynamicBodiesWriteBackPositionAndYawButKeepHeightAndTilt) {
    SceneObject* o = SceneObject::Create("Spinner");
    o->GetNode().SetPosition({1, 0.7f, 2});
    o->GetNode().SetRotation(Euler(20, 0, 0));  // tilted about x
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0);
    rb->SetVelocity({1, 0, 0});
    rb->SetAngularVelocity({0, 90 * DEG2RAD, 0});  // a quarter turn per second, +z towards +x
    Steps(50);
    Node& n = o->GetNode();
    EXPECT_NEAR(n.Position().x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(n.Position().y, 0.7f);
    EXPECT_NEAR(n.Position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(YawDegrees(n), 90.0f, 0.1f);
    EXPECT_NEAR(Angle(n.Rotation(), AngleAxis(90, VEC3_UP) * Euler(20, 0, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(rb->AngularVelocity().y, 90 * DEG2RAD, 1e-4f);
}

TEST_F(PhysicsTest, FreezingStopsWhatIsFrozen) {
    struct Case {
        RigidbodyConstraints constraints;
        bool moves, turns;
    };
    for (Case c : {Case{RigidbodyConstraints::None, true, true}, Case{RigidbodyConstraints::FreezeAll, false, false},
                   Case{RigidbodyConstraints::FreezePosition, false, true},
                   Case{RigidbodyConstraints::FreezeRotationY, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        World::Get().Clear();
        PhysicsWorld::Get().Reset();
        // A plank hit off-centre from -x and at an angle: pushed along x and z, and turned.
        SceneObject* plank = MakeBox("Plank", {0, 0, 0}, {0.4f, 1, 3});
        auto* rb = plank->AddComponent<Rigidbody>();
        rb->SetConstraints(c.constraints);
        MakePuck({-3, 0, 1.0f}, {15, 0, 3});
        Steps(30);
        Vec3 p = plank->GetNode().Position();
        bool moved = std::abs(p.x) > 0.01f || std::abs(p.z) > 0.01f;
        EXPECT_EQ(moved, c.moves);
        EXPECT_EQ(std::abs(YawDegrees(plank->GetNode())) > 0.5f, c.turns);
    }
}

TEST_F(PhysicsTest, FreezingOneAxisLeavesTheOtherFree) {
    for (bool turnToo : {false, true}) {
        SCOPED_TRACE(turnToo ? "rotation frozen too" : "rotation free");
        World::Get().Clear();
        PhysicsWorld::Get().Reset();
        SceneObject* plank = MakeBox("Plank", {0, 0, 0}, {3, 1, 0.4f});
        auto* rb = plank->AddComponent<Rigidbody>();
        rb->SetConstraints(turnToo ? RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY
                                   : RigidbodyConstraints::FreezePositionX);
        MakePuck({1.0f, 0, -3}, {4, 0, 15});  // hits the long side off-centre, moving along x too
        Steps(30);
        EXPECT_NEAR(plank->GetNode().Position().x, 0.0f, 1e-3f);
        EXPECT_GT(plank->GetNode().Position().z, 0.1f);
        EXPECT_EQ(rb->Velocity().x, 0.0f);
        EXPECT_EQ(std::abs(YawDegrees(plank->GetNode())) > 0.5f, !turnToo);
    }
}

TEST_F(PhysicsTest, UnfreezingLetsTheBodyMoveAgain) {
    SceneObject* plank = MakeBox("Plank", {0, 0, 0}, {0.4f, 1, 3});
    auto* rb = plank->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    rb->SetVelocity({5, 0, 0});  // frozen: reads and writes as zero
    EXPECT_EQ(rb->Velocity(), Vec3(0.0f));
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->SetVelocity({5, 0, 0});
    Steps(10);
    EXPECT_NEAR(plank->GetNode().Position().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, HingedStickSwingsWhenHitAndStopsBeingHingedWhenTheJointIsDestroyed) {
    // A stick 4 long whose node (the hinge) is at its left end, as a swinging obstacle is built.
    SceneObject* stick = SceneObject::Create("Stick");
    stick->GetNode().SetPosition({0, 0, 0});
    auto* box = stick->AddComponent<BoxCollider>();
    box->SetSize({4, 0.4f, 0.4f});
    box->SetCenter({2, 0, 0});
    auto* rb = stick->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0);
    auto* hinge = stick->AddComponent<HingeJoint>();
    EXPECT_TRUE(hinge->IsConnected());

    // The puck hits the far end from -z: the stick turns about its hinge towards +z, that is
    // from +x towards +z, a negative yaw.
    MakePuck({3.5f, 0, -3}, {0, 0, 20});
    Steps(30);
    EXPECT_NEAR(stick->GetNode().Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(stick->GetNode().Position().z, 0.0f, 0.01f);
    EXPECT_LT(YawDegrees(stick->GetNode()), -5.0f);
    EXPECT_NEAR(hinge->Angle(), YawDegrees(stick->GetNode()), 0.1f);

    Destroy(hinge);
    loop.Step();  // the joint goes at the end of the frame
    EXPECT_EQ(stick->GetComponent<HingeJoint>(), nullptr);
    rb->SetAngularVelocity(Vec3(0.0f));
    rb->SetVelocity({3, 0, 0});
    Steps(10);
    EXPECT_GT(stick->GetNode().Position().x, 0.5f);  // nothing holds it any more
}

TEST_F(PhysicsTest, HingeWaitsForItsBodyAndComesBackWithIt) {
    SceneObject* stick = SceneObject::Create("Stick");
    stick->AddComponent<BoxCollider>()->SetSize({4, 0.4f, 0.4f});
    auto* hinge = stick->AddComponent<HingeJoint>();
    EXPECT_FALSE(hinge->IsConnected());  // no body yet
    stick->AddComponent<Rigidbody>();
    EXPECT_TRUE(hinge->IsConnected());
    stick->SetActive(false);
    EXPECT_FALSE(hinge->IsConnected());
    stick->SetActive(true);
    EXPECT_TRUE(hinge->IsConnected());
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesInOneStepAndPushesWhatIsInTheWay) {
    SceneObject* pusher = MakeBox("Pusher", {0, 0, 0}, {1, 1, 1});
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    SceneObject* crate = MakeBox("Crate", {1.2f, 0, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    rb->MovePosition({0.3f, 5, 0});  // the height is the node's
    rb->MoveRotation(AngleAxis(30, VEC3_UP));
    Steps(1);
    EXPECT_NEAR(pusher->GetNode().Position().x, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(pusher->GetNode().Position().y, 0.0f);
    EXPECT_NEAR(YawDegrees(pusher->GetNode()), 30.0f, 0.01f);
    EXPECT_EQ(rb->Velocity(), Vec3(0.0f));  // it stops where it was sent
    EXPECT_GT(Body(crate)->Velocity().x, 1.0f);
}

TEST_F(PhysicsTest, ObstacleMovedByItsNodeWakesASleepingBodyItRunsInto) {
    SceneObject* crate = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    SceneObject* stick = MakeBox("Stick", {-2, 0, 0}, {0.2f, 1, 3});
    stick->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(60);
    ASSERT_TRUE(rb->IsSleeping());
    for (int i = 0; i < 60; ++i) {  // 3 units per second, as the obstacle jobs move it
        stick->GetNode().Translate({0.06f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(crate->GetNode().Position().x, 1.0f);
}

TEST_F(PhysicsTest, CollidersBelongToTheNearestBodyAndBecomeStaticWithoutOne) {
    SceneObject* cart = SceneObject::Create("Cart");
    SceneObject* bumper = MakeBox("Bumper", {0, 0, 1}, {2, 1, 0.2f});
    bumper->GetNode().SetParent(&cart->GetNode());
    auto* box = bumper->GetComponent<BoxCollider>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    auto* rb = cart->AddComponent<Rigidbody>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    rb->SetVelocity({0, 0, 2});
    Steps(50);
    EXPECT_NEAR(bumper->GetNode().Position().z, 3.0f, 1e-3f);
    auto hit = Physics::Raycast({0, 0, 10}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->point.z, 3.1f, 0.02f);

    rb->SetEnabled(false);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box->IsInWorld());
    // Reparenting under another body moves the collider over at the next step.
    SceneObject* other = SceneObject::Create("Other");
    auto* otherBody = other->AddComponent<Rigidbody>();
    bumper->GetNode().SetParent(&other->GetNode());
    Steps(1);
    EXPECT_EQ(box->AttachedRigidbody(), otherBody);
}

}  // namespace
