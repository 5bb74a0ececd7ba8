/*
 * Tests the puck in isolation and then in contact with walls and triggers on a running physics
 * world. State, mode and progress setters are checked for what they store, what they raise and
 * what they refuse. The contact tests shoot a puck at a wall through one helper, which records the
 * velocity and the order of notifications at the moment of impact. The progress tests share a
 * fixture whose gradient makes the bar's colour directly readable as its fill.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ActorFixture.h"
#include "actors/Disk.h"
#include "core/GameEvents.h"
#include "engine/physics/Collision.h"
#include "engine/render/Renderer.h"

using namespace game;
using engine::Vec3;

namespace {

class DiskTest : public actorstest::ActorFixture {};

// --- State and mode -------------------------------------------------------------------------

TEST_F(DiskTest, DiskStateIsRaisedOnlyWhenItChanges) {
    Disk* disk = MakeDisk(Vec3(0));
    std::vector<DiskState> raised;
    // The callback keeps a reference to the local list, so the state must not be raised through
    // this subscription once the test has returned.
    GameEvents::DiskStateChange.Subscribe(CallbackKey{}, [&](DiskState s) { raised.push_back(s); });
    disk->SetDiskState(DiskState::Halted);  // the initial state
    disk->SetDiskState(DiskState::Flight);
    disk->SetDiskState(DiskState::Flight);
    disk->SetDiskState(DiskState::Rotation);
    disk->SetDiskState(DiskState::Rotation);
    disk->SetDiskState(DiskState::Flight);
    // Six writes give three events: the first Halted and the second Flight and Rotation in a row
    // repeat the current state and are dropped.
    EXPECT_EQ(raised, (std::vector<DiskState>{DiskState::Flight, DiskState::Rotation, DiskState::Flight}));
    EXPECT_EQ(disk->GetDiskState(), DiskState::Flight);
}

TEST_F(DiskTest, EachModePutsThePuckOnItsLayer) {
    Disk* disk = MakeDisk(Vec3(0));
    // Neighbouring rows differ on purpose, because writing the current mode again leaves the layer
    // alone. Ghost is entered from both Super and Normal, so its layer cannot depend on the mode
    // before it.
    const std::pair<ModeType, int> table[] = {
        {ModeType::Super, 17}, {ModeType::Ghost, 16}, {ModeType::Normal, 0}, {ModeType::Ghost, 16}, {ModeType::Super, 17}};
    for (auto [mode, layer] : table) {
        disk->SetMode(mode);
        EXPECT_EQ(disk->Mode(), mode);
        EXPECT_EQ(disk->GetSceneObject().Layer(), layer) << static_cast<int>(mode);
    }
}

TEST_F(DiskTest, WritingTheSameModeAgainLeavesTheLayerAlone) {
    Disk* disk = MakeDisk(Vec3(0));
    disk->SetMode(ModeType::Ghost);
    EXPECT_EQ(disk->GetSceneObject().Layer(), 16);
    disk->GetSceneObject().SetLayer(5);  // so a second layer change would show
    disk->SetMode(ModeType::Ghost);
    EXPECT_EQ(disk->GetSceneObject().Layer(), 5);
}

TEST_F(DiskTest, AModeOutsideTheThreeIsRefusedAndChangesNothing) {
    Disk* disk = MakeDisk(Vec3(0));
    disk->SetMode(ModeType::Super);
    // The values 3 and -1 lie just past the two ends of the valid range 0 to 2. The checks below
    // show that the refusal comes before the mode or the layer is written.
    EXPECT_THROW(disk->SetMode(static_cast<ModeType>(3)), std::out_of_range);
    EXPECT_THROW(disk->SetMode(static_cast<ModeType>(-1)), std::out_of_range);
    EXPECT_EQ(disk->Mode(), ModeType::Super);
    EXPECT_EQ(disk->GetSceneObject().Layer(), 17);
    // EXPECT_THROW checks just the type, so the message needs its own catch. Should nothing be
    // thrown, this block passes silently, but the expectations above have failed by then.
    try {
        disk->SetMode(static_cast<ModeType>(3));
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "value");
    }
}

TEST_F(DiskTest, RadiusIsTheColliderRadius) {
    Disk* disk = MakeDisk(Vec3(0));
    disk->SetRadius(0.3f);
    EXPECT_FLOAT_EQ(disk->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(disk->sphereCollider->Radius(), 0.3f);
}

// --- Super-throw progress ------------------------------------------------------------------

class DiskProgressTest : public DiskTest {
protected:
    void SetUp() override {
        DiskTest::SetUp();
        disk = MakeDisk(Vec3(0));
        // Runs from blue to red, so a fill of t has the colour (t, 0, 1 - t). It has to be set
        // before the step, in which Start paints the empty bar.
        disk->fillProgressColor = ColorGradient({{0, {0, 0, 1, 1}}, {1, {1, 0, 0, 1}}});
        loop.Step();  // Start: the bar is emptied
    }
    Disk* disk = nullptr;
};

TEST_F(DiskProgressTest, ProgressIsClampedAndTheBarAnimatesTowardsIt) {
    EXPECT_FLOAT_EQ(disk->ProgressFill(), 0);
    EXPECT_EQ(disk->ProgressColor(), (engine::Color{0, 0, 1, 1}));
    // The stored progress is clamped and updated at once, 1.4 becoming 1, while the displayed fill
    // catches up over the following frames.
    disk->UpdateSuperDiskProgress(1.4f);
    EXPECT_FLOAT_EQ(disk->SuperDiskProgress(), 1);
    // Half of the 0.2 s animation: an out-quadratic curve is then at 1 - 0.5 * 0.5 = 0.75. The
    // further 0.15 s below carries it past its end.
    loop.RunFor(0.1);
    EXPECT_GT(disk->ProgressFill(), 0.5f);  // out-quadratic: well past half at half time
    EXPECT_LT(disk->ProgressFill(), 1);
    loop.RunFor(0.15);
    EXPECT_FLOAT_EQ(disk->ProgressFill(), 1);
    EXPECT_EQ(disk->ProgressColor(), (engine::Color{1, 0, 0, 1}));

    disk->UpdateSuperDiskProgress(-0.5f);
    EXPECT_FLOAT_EQ(disk->SuperDiskProgress(), 0);
}

TEST_F(DiskProgressTest, ZeroEmptiesTheBarAtOnceEvenDuringAnAnimation) {
    disk->UpdateSuperDiskProgress(0.5f);
    loop.RunFor(0.05);
    ASSERT_GT(disk->ProgressFill(), 0);
    // Zero takes effect without a frame in between, unlike other values, which are animated.
    disk->UpdateSuperDiskProgress(0);
    EXPECT_FLOAT_EQ(disk->ProgressFill(), 0);
    EXPECT_EQ(disk->ProgressColor(), (engine::Color{0, 0, 1, 1}));
    loop.RunFor(0.3);  // the interrupted animation does not fill it again
    EXPECT_FLOAT_EQ(disk->ProgressFill(), 0);
}

TEST_F(DiskProgressTest, ANewValueReplacesTheRunningAnimation) {
    disk->UpdateSuperDiskProgress(1);
    loop.RunFor(0.05);
    // After 0.05 s the bar stands near 1 - 0.75 * 0.75 = 0.44, already above the new target, so
    // the new animation has to run downwards. Were the old one still alive, the two would compete
    // for the fill.
    disk->UpdateSuperDiskProgress(0.25f);
    loop.RunFor(0.3);
    EXPECT_FLOAT_EQ(disk->ProgressFill(), 0.25f);
    EXPECT_EQ(disk->ProgressColor(), (engine::Color{0.25f, 0, 0.75f, 1}));
}

// --- Effects --------------------------------------------------------------------------------

TEST_F(DiskTest, StartTintsTheTrailMaterialWithTheFireColour) {
    Disk* disk = MakeDisk(Vec3(0));
    // The renderer has to be added before the first step, because Start is where the tint is
    // applied.
    auto* renderer = disk->trail->GetSceneObject().AddComponent<engine::MeshRenderer>();
    renderer->materials = {"Graphics/DiskTrail_Mat", "Graphics/DiskTrail_Mat"};
    disk->fireColor = {0.2f, 0.4f, 1, 1};
    loop.Step();
    EXPECT_EQ(renderer->EffectiveColor("_Color", 1), disk->fireColor);
    EXPECT_FALSE(renderer->HasPropertyBlock(0));  // the particle slot keeps its material
}

TEST_F(DiskTest, EffectsSwitchOnAndOffAndTheTrailRestartsEveryTime) {
    Disk* disk = MakeDisk(Vec3(0), Vec3(0, 0, 10));
    disk->trail->rateOverTime = 50;
    loop.Step();
    // Several rounds are needed because switching off deactivates the effect objects. A trail that
    // played just on its first activation would pass round 0 and fail the next.
    for (int round = 0; round < 3; ++round) {
        disk->EnableEffects();
        EXPECT_TRUE(disk->trail->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(disk->dust->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(disk->trail->IsPlaying()) << round;
        EXPECT_TRUE(disk->dust->IsPlaying()) << round;
        loop.RunFor(0.1);
        EXPECT_GT(disk->trail->ParticleCount(), 0u);
        disk->DisableEffects();
        EXPECT_FALSE(disk->trail->IsPlaying());
        EXPECT_FALSE(disk->dust->IsPlaying());
        EXPECT_FALSE(disk->trail->GetSceneObject().ActiveSelf());
        EXPECT_FALSE(disk->dust->GetSceneObject().ActiveSelf());
    }
}

// --- Contacts on a real physics world -------------------------------------------------------

class DiskContactTest : public DiskTest {
protected:
    // A puck at x = 0 flying at `speed` towards a wall at x = 3 whose surface gives back
    // `bounciness` of the speed (the wall's material decides: it asks for the minimum).
    Disk* Shoot(float speed, float throwSpeed, DiskState state, float bounciness) {
        // The box is 1 wide and centred at 3.5, which puts its near face at x = 3.
        engine::SceneObject* wall = MakeBox("Wall", Vec3(3.5f, 0, 0), Vec3(1, 1, 20));
        engine::PhysicsMaterial wallMaterial;
        wallMaterial.friction = 0;
        wallMaterial.bounciness = bounciness;
        // With Maximum the larger bounciness of the pair counts. The puck's is set to 0 below, so
        // the wall's value is the one used, for example 0.6 against 0.
        wallMaterial.bounceCombine = engine::PhysicsMaterialCombine::Maximum;
        wall->GetComponent<engine::BoxCollider>()->SetMaterial(wallMaterial);
        Disk* disk = MakeDisk(Vec3(0), Vec3(speed, 0, 0), throwSpeed);
        // Edits a copy of the puck's material so that its other properties stay as they are; the
        // copy takes effect when it is set back on the collider.
        engine::PhysicsMaterial puckMaterial = disk->sphereCollider->Material();
        puckMaterial.bounciness = 0;  // the wall alone says how hard the bounce is
        disk->sphereCollider->SetMaterial(puckMaterial);
        disk->SetDiskState(state);
        // This runs after the puck has handled the contact itself, so the recorded velocity
        // already includes a restored throw speed.
        disk->onCollisionEnter.AddListener([this, disk](const engine::Collision& c) {
            ++contacts;
            velocityAfterContact = disk->Velocity();
            otherName = c.sceneObject ? c.sceneObject->Name() : "";
        });
        GameEvents::DiskCollision.Subscribe(CallbackKey{}, [this](const engine::Collision&) {
            ++busContacts;
            order.push_back("bus");
        });
        disk->onCollisionEnter.AddListener([this](const engine::Collision&) { order.push_back("event"); });
        // At 20 a second the puck needs less than 0.15 s to reach the wall, so one second is
        // ample. Running stops at the first contact, which is why the callers can expect counts of
        // exactly 1.
        EXPECT_TRUE(RunUntil([this] { return contacts > 0; }, 1.0));
        return disk;
    }

    int contacts = 0;
    int busContacts = 0;
    Vec3 velocityAfterContact{0};
    std::string otherName;
    std::vector<std::string> order;
};

TEST_F(DiskContactTest, ABounceSlowerThanTheThrowSpeedIsRestoredToIt) {
    Disk* disk = Shoot(20, 20, DiskState::Flight, 0.6f);
    EXPECT_EQ(otherName, "Wall");
    // 0.6 of 20 came back from the wall; the puck leaves at 20, along the bounce.
    EXPECT_NEAR(glm::length(velocityAfterContact), 20, 1e-3f);
    EXPECT_LT(velocityAfterContact.x, 0);
    EXPECT_NEAR(velocityAfterContact.z, 0, 1e-3f);
    loop.RunFor(0.2);
    EXPECT_NEAR(glm::length(disk->Velocity()), 20, 1e-3f);
}

TEST_F(DiskContactTest, ABounceFasterThanTheThrowSpeedKeepsItsSpeed) {
    Shoot(25, 20, DiskState::Flight, 1);
    // The throw speed is a lower limit, not a target. The tolerance is wider than in the restoring
    // case because this speed comes straight from the physics solver.
    EXPECT_NEAR(glm::length(velocityAfterContact), 25, 0.05f);
    EXPECT_LT(velocityAfterContact.x, 0);
}

TEST_F(DiskContactTest, AContactDuringTheSpinLeavesTheVelocityAloneButIsReported) {
    Shoot(20, 20, DiskState::Rotation, 0.6f);
    // The plain physical bounce, 0.6 * 20 = 12: outside Flight the speed is not brought back to
    // 20.
    EXPECT_NEAR(glm::length(velocityAfterContact), 12, 0.05f);
    EXPECT_EQ(busContacts, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"bus", "event"}));
}

TEST_F(DiskContactTest, EveryContactAsksForALightHaptic) {
    // Counting has to begin before the shot, as the contact happens inside Shoot.
    auto haptics = CountHaptics();
    Shoot(20, 20, DiskState::Flight, 1);
    EXPECT_EQ(haptics->light, 1);
}

TEST_F(DiskTest, ATriggerEntryGoesToTheBusThenToTheDesignerEvent) {
    engine::SceneObject* gate = MakeBox("Gate", Vec3(3, 0, 0), Vec3(1, 1, 4), true);
    gate->SetTag("Target");
    Disk* disk = MakeDisk(Vec3(0), Vec3(10, 0, 0), 10);
    disk->SetDiskState(DiskState::Flight);
    std::vector<std::string> order;
    engine::Collider* seen = nullptr;
    GameEvents::DiskTrigger.Subscribe(CallbackKey{}, [&](engine::Collider* c) {
        order.push_back("bus");
        seen = c;
    });
    // The bus callback sets the collider that this one compares with, so "event" is recorded only
    // if the bus came first and both were given the same collider.
    disk->onTriggerEnter.AddListener([&](engine::Collider* c) { order.push_back(c == seen ? "event" : "other"); });
    ASSERT_TRUE(RunUntil([&] { return !order.empty(); }, 1.0));
    EXPECT_EQ(order, (std::vector<std::string>{"bus", "event"}));
    EXPECT_EQ(seen, gate->GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(glm::length(disk->Velocity()), 10, 1e-3f);  // a trigger is not a bounce
}

}  // namespace
