/*
 * Builds the game's content templates by name and checks that the components and references the
 * gameplay code relies on are present. Each template test first checks the wiring on the new
 * object, then steps the loop so that start-up code runs, and some go on to drive the object
 * through its public methods or events. A log capture shared through the fixture turns a warning
 * during loading or stepping into a failure.
 */
#include <gtest/gtest.h>

#include "ActorFixture.h"
#include "actors/LookAtObject.h"
#include "actors/MeshHelper.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "support/LogCapture.h"

using namespace game;
using engine::Vec3;

namespace {

class ContentTest : public actorstest::ActorFixture {
protected:
    // Returns null after a failed lookup, because an ASSERT cannot be used in a function that
    // returns a value. Callers must therefore assert on the result before using it.
    engine::SceneObject* Make(const std::string& name) {
        engine::SceneObject* o = engine::Assets::Get().Instantiate(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // Being a member, it is constructed before the test body runs, so warnings from instantiating
    // a template are captured along with those from later frames.
    testsupport::LogCapture log;
};

TEST_F(ContentTest, ThePuckTemplatesMakeWorkingPucks) {
    for (const char* name : {"Disk", "SuperDisk"}) {
        engine::SceneObject* o = Make(name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->CompareTag(DISK_TAG));
        Disk* disk = o->GetComponent<Disk>();
        ASSERT_NE(disk, nullptr) << name;
        ASSERT_NE(disk->sphereCollider.Get(), nullptr);
        ASSERT_NE(disk->rigidBody.Get(), nullptr);
        ASSERT_NE(disk->trail.Get(), nullptr);
        ASSERT_NE(disk->dust.Get(), nullptr);
        EXPECT_FLOAT_EQ(disk->Radius(), 0.5f);
        EXPECT_EQ(disk->sphereCollider->Material().name, "Physics/DiskPhysic_Mat");
        // Discrete detection tests the puck just at its step positions, so a fast puck could pass
        // through a thin wall between two of them.
        EXPECT_NE(disk->rigidBody->CollisionDetection(), engine::CollisionDetectionMode::Discrete);
        EXPECT_FALSE(disk->rigidBody->IsKinematic());
        EXPECT_FALSE(disk->rigidBody->CanSleep());
        EXPECT_NE(o->GetComponentInChildren<engine::MeshFilter>(), nullptr);
    }
    loop.Step();
    // The streamed message is evaluated only when the expectation fails, so indexing element 0
    // never touches an empty list.
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty()) << log.Messages(spdlog::level::warn)[0];
}

TEST_F(ContentTest, ThePlayerFigureIsWiredUp) {
    engine::SceneObject* o = Make("Player00");
    ASSERT_NE(o, nullptr);
    Player* player = o->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->slot.Get(), nullptr);
    EXPECT_NE(player->numberText.Get(), nullptr);
    EXPECT_NE(player->throwEffect.Get(), nullptr);
    EXPECT_NE(player->playerRenderer.Get(), nullptr);
    EXPECT_NE(player->emotionPanelTransform.Get(), nullptr);
    ASSERT_NE(player->playerAnimator.Get(), nullptr);
    ASSERT_NE(player->LookAtObject(), nullptr);
    // The offset is added to the yaw towards the target, so at 180 the node's forward points
    // directly away from what the figure looks at.
    EXPECT_FLOAT_EQ(player->LookAtObject()->angleOffset, 180);
    loop.Step();
    player->SetNumber(9);
    EXPECT_EQ(player->numberText->text, "9");
    player->PlayWinAnimation();
    loop.Step();
    EXPECT_EQ(player->playerAnimator->CurrentState(), "HockeyPlayer2|WinJump");
    player->PlayFallAnimation();
    loop.Step();
    EXPECT_EQ(player->playerAnimator->CurrentState(), "HockeyPlayer2|Fall");
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty()) << log.Messages(spdlog::level::warn)[0];
}

TEST_F(ContentTest, ThePlayerPlaceTemplateHoldsAFigureOnItsOrbitCore) {
    engine::SceneObject* o = Make("PlayerPlace");
    ASSERT_NE(o, nullptr);
    PlayerPlace* place = o->GetComponent<PlayerPlace>();
    ASSERT_NE(place, nullptr);
    ASSERT_NE(place->orbitCore.Get(), nullptr);
    ASSERT_NE(place->player.Get(), nullptr);
    // The figure is the orbit core's first child, as the skin change expects.
    EXPECT_EQ(&place->orbitCore->GetNode().GetChild(0)->Owner(), &place->player->GetSceneObject());
    ASSERT_NE(place->volume.Get(), nullptr);
    EXPECT_TRUE(place->volume->IsTrigger());
    ASSERT_NE(place->ringRenderer.Get(), nullptr);
    // These counts pin the listeners that the template itself binds. Adding or removing a binding
    // in the template means changing the number here.
    EXPECT_EQ(place->grabEvent.BoundCount(), 2u);
    EXPECT_EQ(place->releaseEvent.BoundCount(), 1u);
    loop.Step();
    EXPECT_FLOAT_EQ(place->volume->Radius(), place->grabLineRadius);
    place->BuildRing();
    place->SetCanGrab(true);
    EXPECT_EQ(place->ringRenderer->EffectiveColor(), engine::MaterialLibrary::Get("Graphics/CanGrabOrbitRing_Mat")->GetColor());
    // Raising the event, not calling a method of the place, sends the call through the template's
    // bindings, so a binding that leads nowhere shows up here.
    place->grabEvent.Invoke();
    EXPECT_TRUE(place->grabEffect->IsPlaying());
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty()) << log.Messages(spdlog::level::warn)[0];
}

TEST_F(ContentTest, TheRingMaterialsDiffer) {
    auto plain = engine::MaterialLibrary::Get("Graphics/OrbitRing_Mat");
    auto grab = engine::MaterialLibrary::Get("Graphics/CanGrabOrbitRing_Mat");
    // If the two colours were equal, the colour check after SetCanGrab could pass without the ring
    // having changed at all.
    EXPECT_NE(plain->GetColor(), grab->GetColor());
    EXPECT_TRUE(plain->Transparent());
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

}  // namespace
