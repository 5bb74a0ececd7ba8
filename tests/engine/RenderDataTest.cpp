/*
 * Checks the components that draw and animate against data on disk: how renderers resolve and
 * override materials, how bounds follow a node, how an Animator moves through its states and how
 * particles live and die. The fixture writes one material and one animator controller into a
 * temporary content folder and points Assets at it, so the components find them by name.
 * MaterialLibrary and Assets are shared by the whole program, so they are cleared around each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Random.h"
#include "engine/data/Assets.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderDataTest : public testsupport::EngineFixture {
protected:
    // As a member, the folder is there before SetUp and goes only after TearDown has cleared the
    // assets that point into it.
    testsupport::TempDir dir;
    void SetUp() override {
        EngineFixture::SetUp();
        // The folders come first, since an ofstream does not create them and would write nothing
        // without an error.
        std::filesystem::create_directories(dir / "resources/Graphics");
        std::filesystem::create_directories(dir / "resources/Animators");
        std::ofstream(dir / "resources/Graphics/Ice_Mat.json")
            << R"({"shader": "Lit", "colors": {"_BaseColor": [0.8, 0.9, 1]}, "floats": {"_Smoothness": 0.7}})";
        // Hit is entered by a trigger and left by exitTime, which counts in lengths of the state:
        // 1 means after its whole 0.5 s. Cheer has no way out of its own, so only the anyState
        // entry can move it to Dead.
        std::ofstream(dir / "resources/Animators/Boss.json") << R"({
          "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "IsDead", "type": "bool"},
                         {"name": "Count", "type": "int"}],
          "entry": "Idle",
          "states": [
            {"name": "Idle", "duration": 1, "loop": true,
             "transitions": [{"to": "Hit", "conditions": [{"parameter": "Hit", "mode": "trigger"}]},
                             {"to": "Cheer", "conditions": [{"parameter": "Count", "mode": "equals", "threshold": 3}]}]},
            {"name": "Hit", "duration": 0.5, "loop": false, "transitions": [{"to": "Idle", "exitTime": 1}]},
            {"name": "Cheer", "duration": 1, "loop": true},
            {"name": "Dead", "duration": 1, "loop": false}],
          "anyState": [{"to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "if"}]}]})";
        Assets::Get().SetContentRoot(dir.Path());
        MaterialLibrary::Clear();
    }
    void TearDown() override {
        MaterialLibrary::Clear();
        Assets::Get().Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(RenderDataTest, SharedMaterialOwnCopyAndOverride) {
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>();
    a->materials = {"Graphics/Ice_Mat"};
    b->materials = {"Graphics/Ice_Mat"};
    EXPECT_EQ(a->GetSharedMaterial(), b->GetSharedMaterial());
    EXPECT_EQ(a->GetSharedMaterial()->GetColor(), (Color{0.8f, 0.9f, 1, 1}));
    EXPECT_FLOAT_EQ(a->GetSharedMaterial()->GetFloat("_Smoothness"), 0.7f);

    a->GetMaterial()->SetColor(BASE_COLOR, {1, 0, 0, 1});  // a's own copy
    EXPECT_EQ(b->EffectiveColor(), (Color{0.8f, 0.9f, 1, 1}));
    EXPECT_EQ(a->EffectiveColor(), (Color{1, 0, 0, 1}));

    MaterialPropertyBlock block;
    // Reading the current block before changing it keeps overrides set earlier. The block lies
    // over the shared material, which stays as it was for other users.
    b->GetPropertyBlock(block);
    block.SetColor(BASE_COLOR, {0, 0, 1, 0.5f});
    b->SetPropertyBlock(block);
    EXPECT_EQ(b->EffectiveColor(), (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(b->GetSharedMaterial()->GetColor(), (Color{0.8f, 0.9f, 1, 1}));
}

TEST_F(RenderDataTest, MissingMaterialIsPlainWhiteAndLogged) {
    testsupport::LogCapture log;
    auto* r = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    r->materials = {"Graphics/Nope"};
    EXPECT_EQ(r->EffectiveColor(), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(log.Contains("material 'Graphics/Nope' is missing"));
}

// The box's half size is (2, 0.5, 1). A quarter turn about y swaps x and z, giving extents of 1
// and 2, and a scale of 2 makes z 4. No frame is run in between, so the bounds must be worked out
// from the node's present transform.
TEST_F(RenderDataTest, WorldBoundsFollowTheNode) {
    auto* o = SceneObject::Create("box");
    auto* f = o->AddComponent<MeshFilter>();
    f->kind = MeshKind::Box;
    f->size = {4, 1, 2};
    auto* r = o->AddComponent<MeshRenderer>();
    o->GetNode().SetPosition({10, 0, 5});
    o->GetNode().SetEulerAngles({0, 90, 0});
    Bounds b = r->WorldBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4);
    EXPECT_NEAR(b.extents.x, 1, 1e-4);  // the 4-long side now lies along z
    EXPECT_NEAR(b.extents.z, 2, 1e-4);
    o->GetNode().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(r->WorldBounds().extents.z, 4, 1e-4);
}

TEST_F(RenderDataTest, AnimatorFollowsTriggersExitTimesAndAnyState) {
    auto* anim = SceneObject::Create("boss")->AddComponent<Animator>();
    anim->controller = "Animators/Boss";
    EXPECT_EQ(anim->CurrentState(), "Idle");
    anim->SetTrigger("Hit");
    loop.Step();
    EXPECT_EQ(anim->CurrentState(), "Hit");
    EXPECT_FALSE(anim->IsTriggerSet("Hit"));  // used up by the transition
    loop.RunFor(0.6);
    EXPECT_EQ(anim->CurrentState(), "Idle");  // back after the state's length
    anim->SetInteger("Count", 3);
    loop.Step();
    EXPECT_EQ(anim->CurrentState(), "Cheer");
    // The parameter is set by hash here and by name elsewhere; both must reach the same one.
    anim->SetBool(Animator::StringToHash("IsDead"), true);
    loop.Step();
    EXPECT_EQ(anim->CurrentState(), "Dead");
    testsupport::LogCapture log;
    anim->SetTrigger("Nope");
    EXPECT_TRUE(log.Contains("Parameter 'Nope' does not exist"));
    // Play switches state at once, without a step; transitions are looked at again in the next
    // one.
    anim->Play("Idle");
    EXPECT_EQ(anim->CurrentState(), "Idle");
    loop.Step();
    EXPECT_EQ(anim->CurrentState(), "Dead");  // IsDead still holds, from any state
}

TEST_F(RenderDataTest, ParticlesEmitAgeAndStopWithoutTouchingTheSharedRandom) {
    Random::InitState(5);
    // The first draw after seed 5. Seeding again and finding the same draw at the end proves that
    // the particles took no number from the shared sequence.
    float expected = Random::Value();
    Random::InitState(5);
    auto* o = SceneObject::Create("fx");
    auto* parent = o->AddComponent<ParticleSystem>();
    parent->rateOverTime = 60;
    parent->startLifetime = 0.2f;
    auto* childObj = SceneObject::Create("child");
    childObj->GetNode().SetParent(&o->GetNode());
    auto* child = childObj->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    loop.RunFor(0.5);
    // At 60 a second and 0.2 s of life about 12 are alive at once; without dying, 0.5 s would have
    // left about 30.
    EXPECT_GT(parent->ParticleCount(), 5u);
    EXPECT_LE(parent->ParticleCount(), 20u);  // old ones die
    EXPECT_TRUE(child->IsStopped());
    parent->Play(true);
    EXPECT_TRUE(child->IsPlaying());
    parent->Stop(true);
    // Longer than the 0.2 s lifetime, so the last particles are gone before the state is checked.
    loop.RunFor(0.5);
    EXPECT_TRUE(parent->IsStopped());
    EXPECT_EQ(Random::Value(), expected);
}

}  // namespace
