/*
 * Checks the strip that shows where a held puck would fly, using a real puck, a place with an
 * orbit core, and a listener that forwards puck states to the prediction. A change to Rotation
 * makes the next frame build the strip, and later frames rebuild it around the moving puck. Flight
 * freezes the shape and fades it out, while the other states hide it at once. The prediction finds
 * its puck and holder through static sources, which the fixture sets before the first step and
 * some tests replace.
 */
#include <gtest/gtest.h>

#include "ActorFixture.h"
#include "actors/DiskPrediction.h"
#include "actors/PlayerPlace.h"
#include "core/DiskStateListener.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

using namespace game;
using engine::Vec3;

namespace {

class DiskPredictionTest : public actorstest::ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        // A place at the origin with its orbit core there; the puck held 2 to its right.
        placeObject = engine::SceneObject::Create("Place");
        place = placeObject->AddComponent<PlayerPlace>();
        engine::SceneObject* core = engine::SceneObject::Create("OrbitCore");
        core->GetNode().SetParent(&placeObject->GetNode(), false);
        // The core is the centre of the spin. The direction from it to the puck gives the strip
        // its width axis, and the throw tangent is at right angles to that.
        place->orbitCore = core;
        disk = MakeDisk(Vec3(2, 0, 0));

        engine::SceneObject* strip = engine::SceneObject::Create("Trajectory");
        strip->AddComponent<engine::MeshFilter>();
        renderer = strip->AddComponent<engine::MeshRenderer>();
        renderer->materials = {"Graphics/OrbitRing_Mat"};  // a base colour with alpha 0.35
        prediction = strip->AddComponent<DiskPrediction>();
        prediction->widthOffset = 0.1f;

        // The scene binds the prediction to a puck-state listener.
        auto* listener = strip->AddComponent<DiskStateListener>();
        listener->onDiskStateChange.AddListener([this](DiskState s) { prediction->DiskStateChange(s); });

        // The sources are static and these callbacks capture the fixture, so they are valid just
        // as long as this test's fixture lives and have to be set anew for the next one.
        DiskPrediction::SetDiskSource([this] { return disk; });
        DiskPrediction::SetHolderSource([this] { return place; });
        loop.Step();
    }

    // Reads the colour with the renderer's overrides applied, since the fade changes an override
    // and not the shared material.
    float Alpha() const { return renderer->EffectiveColor(engine::BASE_COLOR).a; }
    // Returns a copy, so a strip saved earlier in a test stays as it was when the mesh is rebuilt.
    std::vector<Vec3> Strip() const { return prediction->StripMesh()->vertices; }

    engine::SceneObject* placeObject = nullptr;
    PlayerPlace* place = nullptr;
    Disk* disk = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    DiskPrediction* prediction = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(DiskPredictionTest, TheStripRunsAlongTheThrowTangentFlatOnTheIce) {
    disk->SetDiskState(DiskState::Rotation);
    loop.Step();
    // r = +x, forward = r x down = -z; width along +x, half the puck (0.5) plus 0.1.
    std::vector<Vec3> v = Strip();
    ASSERT_EQ(v.size(), 4u);
    // Vertices are relative to the strip's node, which sits on the puck. That is why x is plus or
    // minus 0.6 although the puck stands at x = 2, and why the back end, opposite to forward -z,
    // has z = +2.
    ExpectNear(v[0], Vec3(0.6f, 0.1f, 2));    // back, outer side
    ExpectNear(v[1], Vec3(0.6f, 0.1f, -2));   // front, outer side
    ExpectNear(v[2], Vec3(-0.6f, 0.1f, -2));  // front, inner side
    ExpectNear(v[3], Vec3(-0.6f, 0.1f, 2));   // back, inner side
    ExpectNear(prediction->GetNode().Position(), Vec3(2, 0, 0));
    const engine::Mesh& m = *prediction->StripMesh();
    // Two triangles share the diagonal from 0 to 2. The edges of the first, (0, 0, -4) and (-1.2,
    // 0, -4), have a cross product along +y, so the winding agrees with the upward normals.
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m.normals, (std::vector<Vec3>(4, engine::VEC3_UP)));
    // The first coordinate runs across the strip from the outer to the inner side, the second from
    // back to front.
    EXPECT_EQ(m.uvs, (std::vector<engine::Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // The material's own colour is kept; only the alpha is overridden.
    engine::Color c = renderer->EffectiveColor(engine::BASE_COLOR);
    EXPECT_EQ((engine::Color{c.r, c.g, c.b, 0.35f}), renderer->GetSharedMaterial()->GetColor(engine::BASE_COLOR));
}

TEST_F(DiskPredictionTest, TheStripFollowsThePuckWhileItSpins) {
    disk->SetDiskState(DiskState::Rotation);
    loop.Step();
    disk->Transform().SetPosition(Vec3(0, 0, 3));  // a quarter turn on
    loop.Step();
    // r = +z, forward = +x: the strip now lies along x, centred on the puck.
    ExpectNear(prediction->GetNode().Position(), Vec3(0, 0, 3));
    std::vector<Vec3> v = Strip();
    // The puck is now 3 from the core instead of 2, yet the strip still reaches 2 each way: its
    // length does not depend on the orbit radius.
    ExpectNear(v[0], Vec3(-2, 0.1f, 0.6f));
    ExpectNear(v[1], Vec3(2, 0.1f, 0.6f));
}

TEST_F(DiskPredictionTest, AfterTheThrowTheStripStaysAndFadesOutWithinTheHideTime) {
    disk->SetDiskState(DiskState::Rotation);
    loop.Step();
    std::vector<Vec3> thrownFrom = Strip();
    disk->SetDiskState(DiskState::Flight);
    // From the core this lies in another direction than (2, 0, 0), so a rebuild would give
    // different vertices and fail the comparison in the loop.
    disk->Transform().SetPosition(Vec3(5, 0, -5));
    float last = Alpha();
    int frames = 0;
    // The frame cap ends the loop if the strip is never hidden; the checks after it then report
    // the failure.
    while (renderer->Enabled() && frames < 60) {
        loop.Step();
        ++frames;
        if (renderer->Enabled()) {
            EXPECT_LT(Alpha(), last);
            last = Alpha();
        }
        EXPECT_EQ(Strip(), thrownFrom);  // no longer follows the puck
    }
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_NEAR(frames, 30, 1);  // 0.5 s at 60 frames a second
    EXPECT_FALSE(prediction->IsHiding());
    // The timer has to be back at zero, or the next fade would start part of the way through.
    EXPECT_FLOAT_EQ(prediction->hideTimer.Current(), 0);
}

TEST_F(DiskPredictionTest, AGrabDuringTheFadeHidesAtOnceAndRebuildsAtFullOpacity) {
    disk->SetDiskState(DiskState::Rotation);
    loop.Step();
    disk->SetDiskState(DiskState::Flight);
    loop.RunFor(0.2);
    ASSERT_TRUE(renderer->Enabled());
    ASSERT_LT(Alpha(), 1);
    disk->SetDiskState(DiskState::Rotation);
    // The old strip goes dark in the state change itself, before a frame runs, so it is not seen
    // at the previous throw position. The step below builds the new one.
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_FLOAT_EQ(prediction->hideTimer.Current(), 0);
    loop.Step();
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(DiskPredictionTest, OtherStatesHideTheStrip) {
    for (DiskState s : {DiskState::Halted, DiskState::Begin, DiskState::SlowDown}) {
        disk->SetDiskState(DiskState::Rotation);
        loop.Step();
        ASSERT_TRUE(renderer->Enabled());
        disk->SetDiskState(s);
        EXPECT_FALSE(renderer->Enabled()) << static_cast<int>(s);
        EXPECT_FALSE(prediction->IsSimulating());
        // One more frame shows that the strip is not rebuilt and switched on again after the state
        // has hidden it.
        loop.Step();
        EXPECT_FALSE(renderer->Enabled());
    }
}

TEST_F(DiskPredictionTest, WithoutAPuckOrAHolderNothingIsBuilt) {
    DiskPrediction::SetHolderSource([] { return static_cast<PlayerPlace*>(nullptr); });
    disk->SetDiskState(DiskState::Rotation);
    loop.Step();
    EXPECT_TRUE(Strip().empty());
    // The puck is still in Rotation here, so the prediction would build a strip on the next step
    // if it could still find a puck and a holder.
    DiskPrediction::ClearSources();
    loop.Step();
    EXPECT_TRUE(Strip().empty());
}

TEST_F(DiskPredictionTest, ASourceGoesQuietWhenItsOwnerIsDestroyed) {
    engine::SceneObject* manager = engine::SceneObject::Create("LevelManager");
    DiskPrediction::SetDiskSource([this] { return disk; }, manager);
    EXPECT_EQ(prediction->Disk(), disk);
    engine::DestroyImmediate(manager);
    // The puck itself still exists, so the null result comes from the destroyed owner and not from
    // the callback.
    EXPECT_EQ(prediction->Disk(), nullptr);
}

}  // namespace
