// The tiling along a path: nothing without curve space, one piece per curve drawn from the
// tiling's own stream (every source mesh can be drawn), the merged mesh handed to the filter
// and the collider, and the boxed collider pieces that meet end to end.
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshResource.h"
#include "engine/render/Renderer.h"
#include "geometry/GeometryComponents.h"
#include "geometry/GeometryTestMeshes.h"
#include "geometry/PathCreator.h"
#include "geometry/SplineTilingExt.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;
using geometry::SplineTilingExt;

class SplineTiling : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineComponents();
        geometry::RegisterGeometryComponents();
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Assets::Get().Clear();
    }

    // A closed square path of `perSide` straight curves a side, each 2 long, with a tiling of
    // the packaged board pieces.
    SplineTilingExt* Tiling(int perSide, bool curveSpace = true) {
        auto* o = engine::SceneObject::Create("Tiling");
        std::vector<Vec3> points;
        const Vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
        const float side = 2.0f * static_cast<float>(perSide);
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < perSide; ++i) {
                const Vec3 a = corners[c] * side, b = corners[(c + 1) % 4] * side;
                const Vec3 from = glm::mix(a, b, static_cast<float>(i) / perSide);
                const Vec3 to = glm::mix(a, b, static_cast<float>(i + 1) / perSide);
                points.insert(points.end(), {from, from + (to - from) / 3.0f, from + (to - from) * 2.0f / 3.0f});
            }
        o->AddComponent<geometry::PathCreator>()->SetPath(points, true);
        auto* t = o->AddComponent<SplineTilingExt>();
        t->meshes = {"Meshes/BoardPiece", "Meshes/BoardPieceCap"};
        t->material = "Graphics/Board_Mat";
        t->curveSpace = curveSpace;
        return t;
    }
};

TEST_F(SplineTiling, WithoutCurveSpaceNothingIsBuilt) {
    SplineTilingExt* t = Tiling(2, false);
    t->Rebuild();
    ASSERT_TRUE(t->BuiltMesh());
    EXPECT_TRUE(t->BuiltMesh()->vertices.empty());
    EXPECT_FALSE(t->GetSceneObject().GetComponent<engine::MeshCollider>()->HasGeometry());
}

TEST_F(SplineTiling, EachCurveGetsAPieceFromTheTilingsOwnStream) {
    SplineTilingExt* t = Tiling(6);
    t->Rebuild();
    const std::vector<int> first = t->RandomSourceMeshList();
    ASSERT_EQ(first.size(), 24u);
    // Both source meshes are laid: the last one of the list can be drawn too.
    EXPECT_NE(std::count(first.begin(), first.end(), 0), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 1), 0);
    // The shared generator's state does not change what is laid.
    engine::Random::InitState(12345);
    t->Rebuild();
    EXPECT_EQ(t->RandomSourceMeshList(), first);
    t->seed = 2;
    t->Rebuild();
    EXPECT_NE(t->RandomSourceMeshList(), first);

    // The merged mesh holds every piece, in curve order, and is what the filter draws.
    std::size_t vertices = 0;
    for (int index : t->RandomSourceMeshList())
        vertices += engine::LoadMeshResource(t->meshes[static_cast<std::size_t>(index)])->vertices.size();
    EXPECT_EQ(t->BuiltMesh()->vertices.size(), vertices);
    EXPECT_EQ(t->GetSceneObject().GetComponent<engine::MeshFilter>()->GetMesh(), t->BuiltMesh());
    const auto* collider = t->GetSceneObject().GetComponent<engine::MeshCollider>();
    EXPECT_EQ(collider->Vertices(), t->BuiltMesh()->vertices);
}

TEST_F(SplineTiling, ThePathChangingAsksForARebuildInPlayOnlyWhenAllowed) {
    SplineTilingExt* t = Tiling(1);
    t->Rebuild();
    const std::size_t before = t->BuiltMesh()->vertices.size();
    auto* path = t->GetComponent<geometry::PathCreator>();
    std::vector<Vec3> longer = path->Points();
    longer.insert(longer.end(), {{0, 0, -1}, {0, 0, -1.3f}, {0, 0, -1.6f}});
    path->SetPath(longer, true);
    loop.Step();
    EXPECT_EQ(t->BuiltMesh()->vertices.size(), before) << "kept while updateInPlayMode is off";
    t->updateInPlayMode = true;
    path->SetPath(longer, true);
    loop.Step();
    EXPECT_GT(t->BuiltMesh()->vertices.size(), before);
}

TEST_F(SplineTiling, BoxedPiecesReachBothEndsOfTheirSourceMesh) {
    const auto bar = geometrytest::Bar(-1, 2, 3, 1, 0.5f);
    for (int m : {2, 4, 10}) {
        SCOPED_TRACE(m);
        const auto boxed = SplineTilingExt::CalculateMeshBoarder(*bar, m, 0.5f, 0.3f);
        ASSERT_EQ(boxed->vertices.size(), static_cast<std::size_t>(4 * m));
        EXPECT_EQ(boxed->indices.size(), static_cast<std::size_t>(2 * 6 + (m - 1) * 4 * 6));
        EXPECT_FLOAT_EQ(boxed->vertices.front().x, -1);
        EXPECT_FLOAT_EQ(boxed->vertices.back().x, 1);  // the last section at the far end
        EXPECT_FLOAT_EQ(boxed->LocalBounds().extents.y, 0.5f);
        EXPECT_FLOAT_EQ(boxed->LocalBounds().extents.z, 0.3f);
    }
    EXPECT_TRUE(SplineTilingExt::CalculateMeshBoarder(*bar, 1, 0.5f, 0.3f)->vertices.empty());
}

}  // namespace
