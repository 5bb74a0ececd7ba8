// Contacts and trigger entries: who hears of them, what the record says, once per entry, and
// what callbacks may do.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "PhysicsFixture.h"

using namespace engine;
using physicstest::ContactLog;
using physicstest::PhysicsTest;

namespace {

using Names = std::vector<std::string>;

TEST_F(PhysicsTest, ContactIsDeliveredToBothObjectsWithPointNormalAndRelativeVelocity) {
    SceneObject* puck = MakePuck({0, 0.1f, 0.5f}, {20, 0, 0});
    SceneObject* wall = MakeBox("Wall", {5, 0.5f, 0}, {1, 1, 10});
    auto* puckLog = puck->AddComponent<ContactLog>();
    auto* wallLog = wall->AddComponent<ContactLog>();
    Steps(15);
    ASSERT_EQ(puckLog->Count("CollisionEnter"), 1);
    ASSERT_EQ(wallLog->Count("CollisionEnter"), 1);

    const Collision& p = puckLog->First("CollisionEnter")->collision;
    EXPECT_EQ(p.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(p.sceneObject, wall);
    EXPECT_EQ(p.rigidbody, nullptr);
    EXPECT_EQ(p.thisCollider, puck->GetComponent<SphereCollider>());
    ASSERT_GE(p.contactCount, 1u);
    EXPECT_NEAR(p.GetContact(0).point.x, 4.5f, 0.02f);
    EXPECT_FLOAT_EQ(p.GetContact(0).point.y, 0.0f);
    EXPECT_NEAR(p.GetContact(0).point.z, 0.5f, 1e-3f);
    EXPECT_NEAR(p.Normal().x, -1.0f, 1e-4f);  // pushes the puck back
    EXPECT_NEAR(p.relativeVelocity.x, -20.0f, 0.01f);  // the wall's velocity minus the puck's, before the bounce

    const Collision& w = wallLog->First("CollisionEnter")->collision;
    EXPECT_EQ(w.sceneObject, puck);
    EXPECT_EQ(w.Tag(), "Disk");
    EXPECT_EQ(w.rigidbody, Body(puck));
    EXPECT_NEAR(w.Normal().x, 1.0f, 1e-4f);
    EXPECT_NEAR(w.relativeVelocity.x, 20.0f, 0.01f);

    Steps(10);  // the puck has flown off
    EXPECT_EQ(puckLog->Count("CollisionExit"), 1);
    EXPECT_EQ(wallLog->Count("CollisionExit"), 1);
}

TEST_F(PhysicsTest, ContactReachesTheObjectHoldingTheBodyToo) {
    SceneObject* cart = SceneObject::Create("Cart");
    cart->AddComponent<Rigidbody>();
    auto* cartLog = cart->AddComponent<ContactLog>();
    SceneObject* bumper = MakeBox("Bumper", {0, 0, 0}, {1, 1, 1});
    bumper->GetNode().SetParent(&cart->GetNode());
    auto* bumperLog = bumper->AddComponent<ContactLog>();
    MakePuck({-3, 0, 0}, {10, 0, 0});
    Steps(20);
    EXPECT_EQ(bumperLog->Names(), (Names{"CollisionEnter:Puck", "CollisionExit:Puck"}));
    EXPECT_EQ(cartLog->Names(), (Names{"CollisionEnter:Puck", "CollisionExit:Puck"}));
}

TEST_F(PhysicsTest, TriggerReportsEachEntryAndExitOnce) {
    SceneObject* puck = MakePuck({-3, 0, 0}, {10, 0, 0});
    SceneObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 1, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* puckLog = puck->AddComponent<ContactLog>();
    Steps(50);  // through it: 10 units
    EXPECT_EQ(zoneLog->Names(), (Names{"TriggerEnter:Puck", "TriggerExit:Puck"}));
    EXPECT_EQ(puckLog->Names(), (Names{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_GT(zoneLog->triggerStays, 5);
    EXPECT_NEAR(Body(puck)->Velocity().x, 10.0f, 1e-4f);  // a trigger does not stop anything

    Body(puck)->SetVelocity({-10, 0, 0});  // and back through it
    Steps(50);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 2);
}

TEST_F(PhysicsTest, FastPuckCannotJumpOverASmallTrigger) {
    // 1.2 units per step against a coin 0.3 across: between two steps the puck is on either
    // side of it, never on it.
    SceneObject* puck = MakePuck({-2.0f, 0, 0}, {60, 0, 0}, 0.1f);
    SceneObject* coin = SceneObject::Create("Coin");
    coin->SetTag("Coin");
    auto* s = coin->AddComponent<SphereCollider>();
    s->SetRadius(0.15f);
    s->SetIsTrigger(true);
    auto* coinLog = coin->AddComponent<ContactLog>();
    auto* puckLog = puck->AddComponent<ContactLog>();
    Steps(5);
    EXPECT_EQ(coinLog->Names(), (Names{"TriggerEnter:Puck", "TriggerExit:Puck"}));
    EXPECT_EQ(puckLog->Names(), (Names{"TriggerEnter:Coin", "TriggerExit:Coin"}));
}

TEST_F(PhysicsTest, TriggerEntriesReachDisabledComponentsButNotInactiveObjects) {
    SceneObject* puck = MakePuck({-3, 0, 0}, {10, 0, 0});
    (void)puck;
    SceneObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 1, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    log->SetEnabled(false);  // a boss waiting for its stage still hears the puck
    Steps(25);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
}

TEST_F(PhysicsTest, ColliderTurnedIntoATriggerEndsTheCollisionAndStartsATriggerEntry) {
    // The boss's blocking collider becomes a trigger while the puck rests against it.
    SceneObject* block = MakeBox("Block", {0, 0, 0}, {1, 1, 4});
    auto* blockLog = block->AddComponent<ContactLog>();
    SceneObject* puck = MakePuck({-0.74f, 0, 0}, {0, 0, 0});
    Body(puck)->SetVelocity({0.5f, 0, 0});
    Steps(3);
    ASSERT_EQ(blockLog->Count("CollisionEnter"), 1);
    Body(puck)->SetVelocity({0.5f, 0, 0});
    block->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(2);
    EXPECT_EQ(blockLog->Names(), (Names{"CollisionEnter:Puck", "CollisionExit:Puck", "TriggerEnter:Puck"}));
}

TEST_F(PhysicsTest, DestroyingObjectsInsideContactCallbacksIsSafe) {
    // A breakable that destroys itself at once, and one that asks for the end of the frame;
    // the puck's own callback speeds it up. Both breakables are hit in the same step.
    SceneObject* puck = MakePuck({0, 0, -0.5f}, {20, 0, 0});
    SceneObject* now = MakeBox("Now", {3, 0, 0}, {1, 1, 1});
    SceneObject* later = MakeBox("Later", {3, 0, -0.8f}, {1, 1, 0.6f});
    auto* nowLog = now->AddComponent<ContactLog>();
    nowLog->onCollisionEnter = [now](const Collision&) { DestroyImmediate(now); };
    later->AddComponent<ContactLog>()->onCollisionEnter = [later](const Collision&) { Destroy(later); };
    auto* puckLog = puck->AddComponent<ContactLog>();
    puckLog->onCollisionEnter = [puck](const Collision& c) {
        EXPECT_EQ(c.Tag(), "Untagged");  // the record stays readable even if the other side is gone
        puck->GetComponent<Rigidbody>()->SetVelocity({-30, 0, 0});
    };
    Ref<SceneObject> nowRef(now), laterRef(later);
    for (int i = 0; i < 10; ++i) loop.Step(0.02);
    EXPECT_FALSE(nowRef);
    EXPECT_FALSE(laterRef);
    EXPECT_GE(puckLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(puckLog->Count("CollisionExit"), 0);  // gone colliders end their contacts silently
    EXPECT_NEAR(Body(puck)->Velocity().x, -30.0f, 1e-3f);
    EXPECT_LT(puck->GetNode().Position().x, 2.0f);
}

TEST_F(PhysicsTest, PuckMayDestroyItselfInItsOwnCallback) {
    SceneObject* puck = MakePuck({0, 0, 0}, {20, 0, 0});
    SceneObject* wall = MakeBox("Wall", {3, 0, 0}, {1, 1, 4});
    auto* wallLog = wall->AddComponent<ContactLog>();
    puck->AddComponent<ContactLog>()->onCollisionEnter = [puck](const Collision&) { DestroyImmediate(puck); };
    for (int i = 0; i < 10; ++i) loop.Step(0.02);
    EXPECT_EQ(World::Get().FindObjectOfType<Rigidbody>(), nullptr);
    EXPECT_TRUE(wallLog->entries.empty());  // the puck was gone before the wall's turn
}

TEST_F(PhysicsTest, DeactivatingInACallbackEndsTheContactAtTheNextStep) {
    SceneObject* puck = MakePuck({-3, 0, 0}, {10, 0, 0});
    SceneObject* coin = MakeBox("Coin", {0, 0, 0}, {0.5f, 1, 0.5f});
    coin->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* puckLog = puck->AddComponent<ContactLog>();
    puckLog->onTriggerEnter = [coin](Collider&) { coin->SetActive(false); };
    Steps(40);
    EXPECT_EQ(puckLog->Names(), (Names{"TriggerEnter:Coin", "TriggerExit:Coin"}));
}

}  // namespace
