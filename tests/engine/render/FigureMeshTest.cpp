#include <gtest/gtest.h>

#include "engine/render/FigureMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

const Vec3 PLAYER_SIZE{0.6f, 1.8f, 0.6f};

// The stage measures itself from renderer bounds, so the figure must fill its box to the bit:
// the players' size, the boss's, and a few odd ones.
TEST(FigureMeshTest, BoundsAreExactlyHalfTheSizeOnEveryAxis) {
    for (Vec3 size : {PLAYER_SIZE, Vec3(1.2f, 2.2f, 0.8f), Vec3(1, 1, 1), Vec3(0.37f, 3.3f, 0.05f)}) {
        SCOPED_TRACE(testing::Message() << size.x << " " << size.y << " " << size.z);
        auto figure = Mesh::Make(MeshKind::Figure, size);
        ASSERT_FALSE(figure->vertices.empty());
        EXPECT_EQ(figure->LocalBounds().center, VEC3_ZERO);
        EXPECT_EQ(figure->LocalBounds().extents, size * 0.5f);
    }
    // Exactly the room of the capsule the players had before.
    EXPECT_EQ(Mesh::Make(MeshKind::Figure, PLAYER_SIZE)->LocalBounds(),
              Mesh::Make(MeshKind::Capsule, PLAYER_SIZE)->LocalBounds());
}

TEST(FigureMeshTest, EveryRegionStaysInItsQuadrant) {
    struct Quadrant {
        FigureRegion region;
        float uFrom, uTo, vFrom, vTo;  // u in [uFrom, uTo), v in [vFrom, vTo)
    };
    const Quadrant quadrants[] = {
        {FigureRegion::Skin, 0.0f, 0.5f, 0.5f, 1.01f},
        {FigureRegion::Helmet, 0.5f, 1.01f, 0.5f, 1.01f},
        {FigureRegion::Shirt, 0.0f, 0.5f, 0.0f, 0.5f},
        {FigureRegion::Legs, 0.5f, 1.01f, 0.0f, 0.5f},
    };
    std::vector<FigureRegion> regions;
    auto figure = BuildFigureMesh(PLAYER_SIZE, &regions);
    ASSERT_EQ(regions.size(), figure->vertices.size());
    ASSERT_EQ(figure->uvs.size(), figure->vertices.size());
    for (const Quadrant& q : quadrants) {
        int count = 0;
        for (std::size_t i = 0; i < regions.size(); ++i) {
            if (regions[i] != q.region) continue;
            ++count;
            Vec2 uv = figure->uvs[i];
            ASSERT_TRUE(uv.x >= q.uFrom && uv.x < q.uTo && uv.y >= q.vFrom && uv.y < q.vTo)
                << "region " << static_cast<int>(q.region) << " vertex " << i << " at " << uv.x << ", "
                << uv.y;
        }
        EXPECT_GT(count, 0) << "region " << static_cast<int>(q.region) << " is missing";
    }
}

// Skates on the ice, helmet on top, the stick's blade ahead on +z.
TEST(FigureMeshTest, StandsUpAndFacesForward) {
    std::vector<FigureRegion> regions;
    auto figure = BuildFigureMesh(PLAYER_SIZE, &regions);
    std::size_t top = 0, front = 0;
    for (std::size_t i = 0; i < figure->vertices.size(); ++i) {
        if (figure->vertices[i].y > figure->vertices[top].y) top = i;
        if (figure->vertices[i].z > figure->vertices[front].z) front = i;
    }
    EXPECT_EQ(regions[top], FigureRegion::Helmet);
    EXPECT_EQ(regions[front], FigureRegion::Legs);  // the stick shares the trousers' colour
    EXPECT_LT(figure->vertices[front].y, -0.7f);    // its blade lies on the ice
    float headZ = 0;
    int head = 0;
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (regions[i] == FigureRegion::Skin && figure->vertices[i].y > 0.6f) {
            headZ += figure->vertices[i].z;
            ++head;
        }
    ASSERT_GT(head, 0);
    EXPECT_GT(figure->vertices[front].z, headZ / static_cast<float>(head) + 0.3f);
}

// Lighting needs normals that point out of each part and triangles wound as the rest of the
// engine winds them (clockwise seen from outside, our front face).
TEST(FigureMeshTest, NormalsPointOutAndAgreeWithTheWinding) {
    struct Shape {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    const Shape shapes[] = {{"figure", Mesh::Make(MeshKind::Figure, PLAYER_SIZE)},
                            {"sphere", Mesh::Sphere(1.0f)},
                            {"cylinder", Mesh::Cylinder(1.0f, 2.0f)},
                            {"capsule", Mesh::Capsule(0.6f, 1.8f)}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const Mesh& m = *s.mesh;
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                 c = m.vertices[m.indices[i + 2]];
            Vec3 outward = glm::cross(c - a, b - a);
            if (glm::length(outward) < 1e-6f) continue;  // the degenerate corners at poles and cap centres
            for (int k = 0; k < 3; ++k) {
                Vec3 n = m.normals[m.indices[i + k]];
                ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << "triangle " << i / 3;
                ASSERT_GT(glm::dot(outward, n), 0.0f) << "triangle " << i / 3;
            }
        }
    }
    // And out of the round primitives, not into them (a pole corner that only degenerate
    // triangles use has no normal at all).
    auto sphere = Mesh::Sphere(1.0f);
    for (std::size_t i = 0; i < sphere->vertices.size(); ++i) {
        if (sphere->normals[i] == VEC3_ZERO) continue;
        ASSERT_GT(glm::dot(sphere->normals[i], sphere->vertices[i]), 0.0f) << i;
    }
}

class FigureRendererTest : public testsupport::EngineFixture {};

// A player's model node sits at half the figure's height: the figure then stands on the ice.
TEST_F(FigureRendererTest, PlayerModelStandsOnTheIce) {
    auto* o = SceneObject::Create("model");
    o->GetNode().SetPosition({4, 0.9f, -2});
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    r->kind = MeshKind::Figure;
    r->size = PLAYER_SIZE;
    Bounds b = r->WorldBounds();
    EXPECT_FLOAT_EQ(b.Min().y, 0.0f);
    EXPECT_FLOAT_EQ(b.Max().y, 1.8f);
    EXPECT_FLOAT_EQ(b.center.x, 4.0f);
    EXPECT_FLOAT_EQ(b.extents.z, 0.3f);
}

}  // namespace
