// The frame's draw list: what is culled, what is batched together, in which order transparent
// things come, and which colours reach the GPU.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderables.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Gives each test a camera, an opaque material and a see-through one. The raw pointers belong to
// the world, so they dangle once it is cleared, and SetUp has to run again before they are used.
class DrawListTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Camera::SetScreenSize(1080, 1920);
        cameraObject = SceneObject::Create("camera");
        camera = cameraObject->AddComponent<Camera>();
        // Above the ice, looking down the rink at 45 degrees, as the game's camera does.
        cameraObject->GetNode().SetPosition({0, 10, -10});
        // From (0, 10, -10) a pitch of 45 degrees aims at the origin: ten units down over ten
        // forward. Boxes near x = 0 with z from 0 to 12 are therefore in view.
        cameraObject->GetNode().SetRotation(Euler(45, 0, 0));
        lit = std::make_shared<Material>("lit", "Lit");
        lit->SetColor(BASE_COLOR, {0.2f, 0.4f, 0.8f, 1});
        glass = std::make_shared<Material>("glass", "Unlit");
        glass->SetTransparent(true);
        glass->SetColor(BASE_COLOR, {1, 1, 1, 0.5f});
    }

    // The size goes into the mesh filter and not into the node's scale, so two boxes share a shape
    // exactly when their sizes match. The world owns the object; the returned pointer is for
    // changing or destroying it later.
    MeshRenderer* Box(const Vec3& at, const Vec3& size, std::shared_ptr<Material> material) {
        SceneObject* o = SceneObject::Create("box");
        o->GetNode().SetPosition(at);
        auto* filter = o->AddComponent<MeshFilter>();
        filter->kind = MeshKind::Box;
        filter->size = size;
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Starts from an empty list at each call, so a test can change the scene and build again to
    // see just the new state.
    DrawList Build() {
        DrawList list;
        BuildDrawList(*camera, list);
        return list;
    }

    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Material> lit, glass;
};

TEST_F(DrawListTest, EqualShapesBatchTogetherAndWhatIsOutOfViewIsCulled) {
    for (int i = 0; i < 5; ++i) Box({i - 2.0f, 0.4f, 2}, {0.8f, 0.12f, 0.8f}, lit);  // coins of one size
    Box({0, 0.5f, 4}, {1, 1, 1}, lit);                                             // another shape
    Box({0, 0.5f, -30}, {1, 1, 1}, lit);                                           // behind the camera
    Box({200, 0.5f, 10}, {1, 1, 1}, lit);                                          // far off to the side
    DrawList list = Build();
    // Culled renderers are counted too: 5 + 1 + 1 + 1 = 8, of which 2 are culled, leaving the 6
    // instances checked below.
    EXPECT_EQ(list.stats.renderers, 8);
    EXPECT_EQ(list.stats.culled, 2);
    ASSERT_EQ(list.opaque.size(), 2u);
    std::vector<std::uint32_t> counts{list.opaque[0].instanceCount, list.opaque[1].instanceCount};
    // Sorted because the test does not depend on which of the two batches comes first.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 5}));
    // Each batch reads its own contiguous run of instances.
    EXPECT_EQ(list.instances.size(), 6u);
    for (const MeshBatch& b : list.opaque) EXPECT_LE(b.firstInstance + b.instanceCount, list.instances.size());
    EXPECT_EQ(list.DrawCalls(), 3);  // two batches and the sky
}

TEST_F(DrawListTest, DisabledAndDestroyedRenderersAreNotDrawn) {
    MeshRenderer* a = Box({0, 0.5f, 2}, {1, 1, 1}, lit);
    MeshRenderer* b = Box({1, 0.5f, 2}, {1, 1, 1}, lit);
    MeshRenderer* c = Box({2, 0.5f, 2}, {1, 1, 1}, lit);
    // Three ways to vanish: the component switched off, its object deactivated, and the object
    // destroyed. The pointer c must not be used after the destroy, while a is still good and is
    // switched on again below.
    a->SetEnabled(false);
    b->GetSceneObject().SetActive(false);
    DestroyImmediate(&c->GetSceneObject());
    EXPECT_TRUE(Build().instances.empty());
    a->SetEnabled(true);
    EXPECT_EQ(Build().instances.size(), 1u);
    // A cleared world leaves nothing behind for the next frame to read.
    World::Get().Clear();
    // The registry of renderers is shared, not part of the world object, so an entry left here
    // would be a dangling pointer for the next build.
    EXPECT_TRUE(Renderables<Renderer>::All().empty());
}

// The boxes stand at z = 0, 12 and 6 and are made in that order, so neither creation order nor its
// reverse gives the expected far, faded, near.
TEST_F(DrawListTest, TransparentThingsComeFarthestFirstAndOverridesWin) {
    MeshRenderer* near_ = Box({0, 0.5f, 0}, {1, 1, 1}, glass);
    MeshRenderer* far_ = Box({0, 0.5f, 12}, {1, 1, 1}, glass);
    MeshRenderer* faded = Box({0, 0.5f, 6}, {2, 1, 1}, lit);
    MaterialPropertyBlock block;
    block.SetColor(BASE_COLOR, {1, 0, 0, 0.25f});
    far_->SetPropertyBlock(block);
    // An opaque material made see-through by its override is drawn with the transparent ones.
    MaterialPropertyBlock fade;
    fade.SetColor(BASE_COLOR, {0.2f, 0.4f, 0.8f, 0.5f});
    faded->SetPropertyBlock(fade);
    (void)near_;
    DrawList list = Build();
    EXPECT_TRUE(list.opaque.empty());
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_GT(list.transparent[0].depth, list.transparent[1].depth);
    EXPECT_GT(list.transparent[1].depth, list.transparent[2].depth);
    // The override replaces the material's colour and is not multiplied with it: white at alpha
    // 0.5 times this override would give alpha 0.125.
    EXPECT_EQ(list.instances[list.transparent[0].firstInstance].color, (Color{1, 0, 0, 0.25f}));
    // Fully transparent: nothing to draw at all.
    MaterialPropertyBlock gone;
    gone.SetColor(BASE_COLOR, {1, 1, 1, 0});
    far_->SetPropertyBlock(gone);
    // Of the three only the far box goes; an alpha of 0 drops the instance instead of drawing it
    // invisibly.
    EXPECT_EQ(Build().transparent.size(), 2u);
}

TEST_F(DrawListTest, TheFourColourLookTakesEachCornerFromTheOverrideOrTheMaterial) {
    auto figure = std::make_shared<Material>("figure", "FourColor");
    figure->SetColor("_ColorTL", {1, 0.8f, 0.6f, 1});
    figure->SetColor("_ColorTR", {1, 1, 1, 1});
    figure->SetColor("_ColorBL", {0.9f, 0.1f, 0.1f, 1});
    figure->SetColor("_ColorBR", {0.1f, 0.1f, 0.2f, 1});
    MeshRenderer* r = Box({0, 1, 3}, {0.6f, 1.8f, 0.6f}, figure);
    MaterialPropertyBlock block;
    // Just one corner is overridden, so the other three must fall back to the material one by one;
    // a block that replaced the whole set would lose them.
    block.SetColor("_ColorBL", {0, 0.6f, 0.2f, 1});  // a green shirt for this one
    r->SetPropertyBlock(block);
    DrawList list = Build();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].mode, ShadeMode::FourColor);
    const InstanceData& d = list.instances[0];
    // Corner 0 is _ColorTL, 2 is _ColorBL and 3 is _ColorBR. Number 2 shows the override, the
    // other two the material.
    EXPECT_EQ(d.corners[0], (Color{1, 0.8f, 0.6f, 1}));
    EXPECT_EQ(d.corners[2], (Color{0, 0.6f, 0.2f, 1}));
    EXPECT_EQ(d.corners[3], (Color{0.1f, 0.1f, 0.2f, 1}));
}

TEST_F(DrawListTest, ParticlesTakeTheirRenderersTintAndShadowsLieOnTheIce) {
    SceneObject* puck = SceneObject::Create("puck");
    puck->GetNode().SetPosition({0, 3, 4});  // in the air
    auto* shadow = puck->AddComponent<BlobShadow>();
    shadow->radius = 0.7f;
    auto* trail = puck->AddComponent<ParticleSystem>();
    // Keeps the system from emitting by itself, so the three particles of Emit are the whole
    // count.
    trail->playOnAwake = false;
    auto* renderer = puck->AddComponent<MeshRenderer>();  // a particle renderer: no mesh of its own
    auto tint = std::make_shared<Material>("trail", "Particles");
    tint->SetColor(BASE_COLOR, {1, 0.5f, 0, 0.5f});
    renderer->SetSharedMaterial(tint);
    trail->Emit(3);
    DrawList list = Build();
    // The renderer has no mesh filter beside it, so it adds no mesh instance; its material serves
    // the particles alone.
    EXPECT_TRUE(list.instances.empty());
    ASSERT_EQ(list.particles.size(), 3u);
    for (const ParticleSprite& p : list.particles) {
        // Here the tint is multiplied in, unlike a mesh's override: green and alpha are both 0.5
        // in the material, so each start value is halved.
        EXPECT_FLOAT_EQ(p.color.g, trail->startColor.g * 0.5f);
        EXPECT_FLOAT_EQ(p.color.a, trail->startColor.a * 0.5f);
    }
    ASSERT_EQ(list.shadows.size(), 1u);
    // The puck hangs at y = 3 but its shadow takes the ground height, while z follows the puck.
    EXPECT_FLOAT_EQ(list.shadows[0].position.y, shadow->groundHeight);
    EXPECT_FLOAT_EQ(list.shadows[0].position.z, 4);
    EXPECT_FLOAT_EQ(list.shadows[0].radius, 0.7f);
}

// A low quality spares what a weak phone notices least: the blob shadows and half the particles
// go (every one is still simulated); the meshes are all drawn.
TEST_F(DrawListTest, LowQualityDrawsNoBlobShadowsAndHalfTheParticles) {
    // What one quality level should leave in the list. Half of 7 particles is rounded up, so low
    // quality keeps 4, and both pucks lose their shadow.
    struct Case {
        bool high;
        std::size_t particles, shadows;
    };
    for (Case c : {Case{true, 7, 2}, Case{false, 4, 0}}) {
        World::Get().Clear();
        // Clearing the world took the camera with it, so the set-up is run again by hand;
        // otherwise Build would read a dead camera. It also drops the pucks and dust of the
        // previous case.
        SetUp();
        RenderSettings::Get().highQuality = c.high;
        Box({0, 0.5f, 2}, {1, 1, 1}, lit);
        for (float x : {-1.0f, 1.0f}) {
            SceneObject* puck = SceneObject::Create("puck");
            puck->GetNode().SetPosition({x, 0.2f, 4});
            puck->AddComponent<BlobShadow>();
        }
        auto* dust = SceneObject::Create("dust")->AddComponent<ParticleSystem>();
        dust->playOnAwake = false;
        dust->Emit(7);
        DrawList list = Build();
        // The settings are shared by all tests, so they are put back as soon as the list is built.
        RenderSettings::Reset();
        EXPECT_EQ(list.instances.size(), 1u) << c.high;
        EXPECT_EQ(list.particles.size(), c.particles) << c.high;
        EXPECT_EQ(list.shadows.size(), c.shadows) << c.high;
        // The thinning happens in the draw list: the system still holds all 7 particles at either
        // level.
        EXPECT_EQ(dust->ParticleCount(), 7u) << c.high;
    }
    // Default-made settings count as high quality; the low level asks for no samples at all.
    EXPECT_EQ(RenderSettings{}.Samples(), RenderSettings::HIGH_QUALITY_SAMPLES);
    RenderSettings low;
    low.highQuality = false;
    EXPECT_EQ(low.Samples(), 0);
}

}  // namespace
