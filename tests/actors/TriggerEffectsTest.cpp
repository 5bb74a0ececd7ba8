/*
 * Flies a puck along +x into trigger boxes and a solid wall and checks what the components on them
 * report or play. Contacts come from the physics steps, so the tests run the loop until a
 * condition holds, with a time limit that turns a missed contact into a failure. Results are
 * gathered by listeners or a haptic counter set up before the puck exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActorFixture.h"
#include "actors/CollisionEvents.h"
#include "actors/ParticleEffectOnTrigger.h"
#include "engine/physics/Collision.h"

using namespace game;
using engine::Vec3;

namespace {

class TriggerEffectsTest : public actorstest::ActorFixture {};

TEST_F(TriggerEffectsTest, CollisionEventsReportTriggerEntriesAndContacts) {
    engine::SceneObject* zone = MakeBox("Zone", Vec3(3, 0, 0), Vec3(1, 1, 4), true);
    auto* zoneEvents = zone->AddComponent<CollisionEvents>();
    engine::SceneObject* wall = MakeBox("Wall", Vec3(8, 0, 0), Vec3(1, 1, 10));
    auto* wallEvents = wall->AddComponent<CollisionEvents>();
    std::vector<engine::Collider*> entered;
    std::vector<std::string> touched;
    zoneEvents->triggerEvent.AddListener([&](engine::Collider* c) { entered.push_back(c); });
    // Should stay silent: a trigger reports entries, not contacts. A wrong call would add "zone"
    // to the list compared at the end.
    zoneEvents->collisionEvent.AddListener([&](const engine::Collision&) { touched.push_back("zone"); });
    wallEvents->collisionEvent.AddListener([&](const engine::Collision& c) { touched.push_back(c.sceneObject->Name()); });

    Disk* disk = MakeDisk(Vec3(0), Vec3(10, 0, 0), 10);
    ASSERT_TRUE(RunUntil([&] { return !touched.empty(); }, 2));
    // The puck crosses the zone over several steps but enters it once.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], disk->sphereCollider.Get());
    EXPECT_EQ(touched, (std::vector<std::string>{"Disk"}));
}

TEST_F(TriggerEffectsTest, AnEntryPlaysTheEffectDetachedWithALightHaptic) {
    auto haptics = CountHaptics();
    engine::SceneObject* coin = MakeBox("Coin", Vec3(3, 0, 0), Vec3(1, 1, 1), true);
    auto* trigger = coin->AddComponent<ParticleEffectOnTrigger>();
    engine::ParticleSystem* sparkle = Effect("Sparkle", coin);
    sparkle->looping = false;
    sparkle->startLifetime = 2;
    sparkle->burstCount = 8;
    trigger->effect = sparkle;

    MakeDisk(Vec3(0), Vec3(10, 0, 0), 10);
    ASSERT_TRUE(RunUntil([&] { return sparkle->IsPlaying(); }, 2));
    // The effect has to leave the coin before the coin is destroyed, because children go with
    // their parent.
    EXPECT_EQ(sparkle->GetNode().Parent(), nullptr);
    EXPECT_NEAR(sparkle->GetNode().Position().x, 3, 1e-5f);  // where it was
    EXPECT_EQ(haptics->light, 1);
    // The coin goes; its effect plays on.
    engine::Ref<engine::ParticleSystem> kept(sparkle);
    engine::Destroy(coin);
    // Lets the destruction take effect; without this step the check below could pass while the
    // coin still exists.
    loop.Step();
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->ParticleCount(), 0u);
}

TEST_F(TriggerEffectsTest, WithoutAnEffectAnEntryDoesNothing) {
    auto haptics = CountHaptics();
    engine::SceneObject* coin = MakeBox("Coin", Vec3(3, 0, 0), Vec3(1, 1, 1), true);
    coin->AddComponent<ParticleEffectOnTrigger>();
    Disk* disk = MakeDisk(Vec3(0), Vec3(10, 0, 0), 10);
    // Past x = 5 the puck has gone through the coin at x = 3, so the entry has happened and the
    // zero below is not just a matter of timing.
    ASSERT_TRUE(RunUntil([&] { return disk->Transform().Position().x > 5; }, 2));
    EXPECT_EQ(haptics->light, 0);
}

}  // namespace
