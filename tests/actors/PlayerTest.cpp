/*
 * Drives a player and a player place through the game loop and checks what becomes visible: label
 * text, worn materials, animator states, particles and haptics. Both fixtures build their objects
 * by hand and leave them unstarted, so a test can still change fields before the first loop step
 * runs the start-up code. After that the tests call the public methods directly, and step again
 * where the result only shows once the loop has advanced, as with animator states.
 */
#include <gtest/gtest.h>

#include "ActorFixture.h"
#include "actors/LookAtObject.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/physics/SphereCollider.h"

using namespace game;
using engine::Vec3;

namespace {

class PlayerTest : public actorstest::ActorFixture {
protected:
    // Builds the player with its model and number label as children and wires the references by
    // hand. The renderer begins with the same material that playerMaterial names, so with remap
    // on, a change of material can only come from the player's own start-up. The caller must step
    // the loop before expecting the number or the colours to show.
    Player* MakePlayer(bool remap) {
        engine::SceneObject* o = engine::SceneObject::Create("Player");
        engine::SceneObject* model = engine::SceneObject::Create("Model");
        model->GetNode().SetParent(&o->GetNode(), false);
        auto* renderer = model->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->materials = {"Graphics/HockeyPlayer_Mat"};
        auto* animator = model->AddComponent<engine::Animator>();
        animator->controller = "Animators/HockeyPlayer";
        engine::SceneObject* label = engine::SceneObject::Create("Number");
        label->GetNode().SetParent(&o->GetNode(), false);
        auto* player = o->AddComponent<Player>();
        player->numberText = label->AddComponent<engine::TextMesh>();
        player->playerRenderer = renderer;
        player->playerAnimator = animator;
        player->playerMaterial = "Graphics/HockeyPlayer_Mat";
        player->useMaterialRemap = remap;
        player->number = 4;
        player->numberColor = {1, 1, 0, 1};
        player->shirtColor = {0, 0.5f, 0, 1};
        player->throwEffect = Effect("Throw", o);
        return player;
    }
};

TEST_F(PlayerTest, StartShowsTheNumberAndDressesThePlayerInItsOwnMaterial) {
    Player* player = MakePlayer(true);
    loop.Step();
    EXPECT_EQ(player->numberText->text, "4");
    EXPECT_EQ(player->numberText->color, (engine::Color{1, 1, 0, 1}));
    auto worn = player->playerRenderer->GetSharedMaterial();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn, player->PlayerMaterialInstance());
    // The suffix tells the player's private copy from the library material it was made from;
    // colours written to the library material would show on whoever else uses it.
    EXPECT_EQ(worn->Name(), "Graphics/HockeyPlayer_Mat (Instance)");
    EXPECT_EQ(worn->GetColor(Player::SHIRT_COLOR_ID), (engine::Color{0, 0.5f, 0, 1}));
    EXPECT_EQ(worn->GetColor(Player::SKIN_COLOR_ID), player->skinColor);
    EXPECT_EQ(worn->GetColor(Player::HELMET_COLOR_ID), player->helmetColor);
    EXPECT_EQ(worn->GetColor(Player::LEGS_COLOR_ID), player->legsColor);
    // The shared material every other player copies from is untouched.
    EXPECT_NE(engine::MaterialLibrary::Get("Graphics/HockeyPlayer_Mat")->GetColor(Player::SHIRT_COLOR_ID),
              (engine::Color{0, 0.5f, 0, 1}));
}

TEST_F(PlayerTest, WithoutRemapThePlayerKeepsItsMaterialsButShowsItsNumber) {
    Player* player = MakePlayer(false);
    // Taken before the first step, so that it is the material from before start-up and the
    // comparison below means something.
    auto before = player->playerRenderer->GetSharedMaterial();
    loop.Step();
    EXPECT_EQ(player->playerRenderer->GetSharedMaterial(), before);
    EXPECT_EQ(player->PlayerMaterialInstance(), nullptr);
    // Guards against the colours being written straight into the shared material when no copy is
    // made.
    EXPECT_NE(before->GetColor(Player::SHIRT_COLOR_ID), player->shirtColor);
    EXPECT_EQ(player->numberText->text, "4");
}

TEST_F(PlayerTest, SetNumberShowsTheNewNumberAtOnce) {
    Player* player = MakePlayer(true);
    loop.Step();
    player->SetNumber(7);
    EXPECT_EQ(player->number, 7);
    // No step in between: the label has to change inside SetNumber itself, because start-up has
    // already run.
    EXPECT_EQ(player->numberText->text, "7");
}

TEST_F(PlayerTest, WinAndFallAnimationsSetTheStateAndPlayTheirAnimatorStates) {
    Player* player = MakePlayer(true);
    loop.Step();
    EXPECT_TRUE(player->playerAnimator->IsInState("HockeyPlayer2|Idle"));
    player->PlayWinAnimation();
    EXPECT_TRUE(player->IsWinState);
    // The win flag changes within the call, but the animator state is only checked after a step.
    loop.Step();
    EXPECT_TRUE(player->playerAnimator->IsInState("HockeyPlayer2|WinJump"));
    player->PlayFallAnimation();
    EXPECT_FALSE(player->IsWinState);
    loop.Step();
    EXPECT_TRUE(player->playerAnimator->IsInState("HockeyPlayer2|Fall"));
}

TEST_F(PlayerTest, ThrowEffectRestartsFromTheBeginningWhileStillRunning) {
    Player* player = MakePlayer(true);
    engine::ParticleSystem* effect = player->throwEffect.Get();
    effect->looping = false;
    effect->duration = 1;
    effect->burstCount = 5;
    // Particles outlive the whole test, so the counts below add up instead of dropping as old ones
    // die. With the rate at 0, bursts are the only source: 5 after the first play, 10 after the
    // restart.
    effect->startLifetime = 5;
    effect->rateOverTime = 0;
    loop.Step();
    player->PlayThrowEffect();
    EXPECT_EQ(effect->ParticleCount(), 5u);
    loop.RunFor(0.8);
    ASSERT_TRUE(effect->IsPlaying());
    player->PlayThrowEffect();
    EXPECT_EQ(effect->ParticleCount(), 10u);  // the burst of a fresh start
    // Now 1.3 seconds after the first play but 0.5 after the restart, so an effect that had merely
    // continued would have ended at 1.0.
    loop.RunFor(0.5);
    EXPECT_TRUE(effect->IsPlaying());  // a full second from the restart, not from the first play
    // This makes 1.1 seconds since the restart, past the duration of 1. The particles live for 5,
    // so IsPlaying has to follow the duration and not the particles still alive.
    loop.RunFor(0.6);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(PlayerTest, LookAtObjectIsFoundBelowThePlayerAndKept) {
    Player* player = MakePlayer(true);
    // A failed search must not be remembered, or the component added below would never be found.
    EXPECT_EQ(player->LookAtObject(), nullptr);
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    body->GetNode().SetParent(&player->GetNode(), false);
    auto* look = body->AddComponent<LookAtObject>();
    look->SetEnabled(false);  // still found: the game disables it to stop the facing
    EXPECT_EQ(player->LookAtObject(), look);
    engine::SceneObject* other = engine::SceneObject::Create("Other");
    other->GetNode().SetParent(&player->GetNode(), false);
    // Put in front of Body so that a fresh search in child order would meet this one first and
    // expose a missing cache.
    other->GetNode().SetAsFirstSibling();
    other->AddComponent<LookAtObject>();
    EXPECT_EQ(player->LookAtObject(), look);  // cached
}

// --- Player places --------------------------------------------------------------------------

class PlayerPlaceTest : public actorstest::ActorFixture {
protected:
    // The base SetUp has to come first, as the objects and the effect are made with what the
    // fixture prepares. The loop is not stepped here, which lets a test set the radius or width
    // before start-up reads them.
    void SetUp() override {
        ActorFixture::SetUp();
        engine::SceneObject* o = engine::SceneObject::Create("Place");
        place = o->AddComponent<PlayerPlace>();
        engine::SceneObject* ring = engine::SceneObject::Create("OrbitRing");
        ring->GetNode().SetParent(&o->GetNode(), false);
        place->orbitRing = ring;
        place->ringRenderer = ring->AddComponent<engine::MeshRenderer>();
        place->ringRenderer->materials = {"Graphics/OrbitRing_Mat"};
        place->volume = ring->AddComponent<engine::SphereCollider>();
        place->volume->SetIsTrigger(true);
        place->orbitRingMat = "Graphics/OrbitRing_Mat";
        place->canGrabOrbitRingMat = "Graphics/CanGrabOrbitRing_Mat";
        place->grabEffect = Effect("Grab", o);
        place->grabLineRadius = 2.5f;
    }
    PlayerPlace* place = nullptr;
};

TEST_F(PlayerPlaceTest, StartSizesTheVolumeAndTheGrabEffectToTheRing) {
    loop.Step();
    EXPECT_FLOAT_EQ(place->volume->Radius(), 2.5f);
    // The particle size is a diameter, twice the radius: 2 * 2.5 = 5.
    EXPECT_FLOAT_EQ(place->grabEffect->startSize, 5);
}

TEST_F(PlayerPlaceTest, TheRingShowsWhetherThePlaceHoldsThePuck) {
    loop.Step();
    place->SetCanGrab(true);
    // The name has no instance suffix, so the ring wears the library material itself and not a
    // copy.
    EXPECT_EQ(place->ringRenderer->GetSharedMaterial()->Name(), "Graphics/CanGrabOrbitRing_Mat");
    place->SetCanGrab(false);
    EXPECT_EQ(place->ringRenderer->GetSharedMaterial()->Name(), "Graphics/OrbitRing_Mat");
}

TEST_F(PlayerPlaceTest, GrabAndReleaseAskForALightHapticEach) {
    auto haptics = CountHaptics();
    place->OnGrab();
    loop.RunFor(0.2);
    place->OnRelease();
    EXPECT_EQ(haptics->light, 2);
}

TEST_F(PlayerPlaceTest, BuildRingPutsTheGrabRingIntoTheRingFilter) {
    place->grabLineWidth = 1;
    // Called without a loop step, so building the ring must not depend on start-up having run.
    // SetUp adds no mesh filter itself, yet one has to be there afterwards.
    place->BuildRing();
    auto* filter = place->orbitRing->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const auto& mesh = filter->GetMesh();
    ASSERT_EQ(mesh->vertices.size(), 4u * PlayerPlace::RING_SEGMENTS);
    EXPECT_EQ(mesh->vertices[0], Vec3(2.5f, 0, 0) + PlayerPlace::RING_OFFSET);
    // The grab radius is the outer edge and the width reaches inwards: 2.5 - 1 = 1.5.
    EXPECT_EQ(mesh->vertices[1], Vec3(1.5f, 0, 0) + PlayerPlace::RING_OFFSET);
}

}  // namespace
