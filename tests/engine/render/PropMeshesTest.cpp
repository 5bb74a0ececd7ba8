// The pickups, the cup and the boss as meshes built in code: each fills its box exactly, is lit
// the right way out, and has the parts that make it recognisable at a glance (a key's bow with
// its hole and its bit, a cup's handles and foot, a coin's rim, the boss's mask on top).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FigureMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropMeshes.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    MeshKind kind;
    Vec3 size;
};

const Shape SHAPES[] = {{"key", MeshKind::Key, {1.1f, 0.5f, 0.14f}},
                        {"cup", MeshKind::Cup, {1.1f, 1.0f, 0.6f}},
                        {"coin", MeshKind::Coin, {0.8f, 0.12f, 0.8f}},
                        {"boss", MeshKind::BossFigure, {2.6f, 3.8f, 1.6f}}};

TEST(PropMeshesTest, EachFillsItsBoxExactlyAndIsLitTheRightWayOut) {
    for (const Shape& s : SHAPES) {
        SCOPED_TRACE(s.name);
        auto mesh = Mesh::SharedPrimitive(s.kind, s.size);
        ASSERT_FALSE(mesh->indices.empty());
        EXPECT_EQ(mesh->LocalBounds().center, VEC3_ZERO);
        EXPECT_EQ(mesh->LocalBounds().extents, s.size * 0.5f);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->vertices.size());
        int wrong = 0, faces = 0;
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            Vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
                 c = mesh->vertices[mesh->indices[i + 2]];
            Vec3 outward = glm::cross(c - a, b - a);
            if (glm::length(outward) < 1e-7f) continue;  // the degenerate seams of hard edges
            ++faces;
            Vec3 n = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] +
                     mesh->normals[mesh->indices[i + 2]];
            if (glm::dot(outward, n) <= 0) ++wrong;
        }
        EXPECT_GT(faces, 100);
        EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
    }
}

// Vertices of `mesh` that satisfy `where`.
template <class F>
std::vector<Vec3> Select(const Mesh& mesh, F where) {
    std::vector<Vec3> out;
    for (const Vec3& v : mesh.vertices)
        if (where(v)) out.push_back(v);
    return out;
}

TEST(PropMeshesTest, AKeyHasARingBowAndABitOfTeethBelowItsShaft) {
    auto key = BuildKeyMesh({1, 1, 0.2f});
    // The ring's top and bottom lie straight above and below its centre.
    auto ringEnds = Select(*key, [](const Vec3& v) { return v.x < -0.2f && std::abs(v.y) > 0.4f; });
    ASSERT_FALSE(ringEnds.empty());
    float cx = 0;
    for (const Vec3& v : ringEnds) cx += v.x / static_cast<float>(ringEnds.size());
    EXPECT_LT(cx, -0.2f);
    // Its hole is open: no vertex near the centre.
    for (const Vec3& v : key->vertices)
        ASSERT_FALSE(std::abs(v.x - cx) < 0.06f && std::abs(v.y) < 0.15f) << "a vertex in the bow's hole at " << v.x << ", " << v.y;
    // The teeth hang below the shaft at the far end.
    float shaftBottom = 1, bitBottom = 1;
    for (const Vec3& v : key->vertices) {
        if (v.x > 0 && v.x < 0.2f) shaftBottom = std::min(shaftBottom, v.y);
        if (v.x > 0.35f) bitBottom = std::min(bitBottom, v.y);
    }
    EXPECT_LT(bitBottom, shaftBottom - 0.1f);
}

TEST(PropMeshesTest, ACupHasHandlesOutsideItsBowlAndStandsOnAFoot) {
    auto cup = BuildCupMesh({1, 1, 1});
    // The widest points are the handles, halfway up; the foot is wider than the stem above it.
    float widestY = 0, widest = 0;
    for (const Vec3& v : cup->vertices)
        if (std::abs(v.x) > widest) widest = std::abs(v.x), widestY = v.y;
    EXPECT_GT(widestY, -0.1f);
    EXPECT_LT(widestY, 0.4f);
    auto radiusAt = [&](float y0, float y1) {
        float r = 0;
        for (const Vec3& v : cup->vertices)
            if (v.y >= y0 && v.y <= y1 && std::abs(v.x) < 0.4f) r = std::max(r, std::hypot(v.x, v.z));
        return r;
    };
    float foot = radiusAt(-0.5f, -0.45f), stem = radiusAt(-0.3f, -0.2f), bowl = radiusAt(0.3f, 0.5f);
    EXPECT_GT(foot, stem * 2);
    EXPECT_GT(bowl, foot);
}

TEST(PropMeshesTest, ACoinsRimStandsAboveItsFace) {
    auto coin = BuildCoinMesh({1, 0.2f, 1});
    float rim = -1, face = -1;
    for (const Vec3& v : coin->vertices) {
        float r = std::hypot(v.x, v.z);
        if (r > 0.44f) rim = std::max(rim, v.y);
        else if (r > 0.25f && r < 0.38f) face = std::max(face, v.y);
    }
    EXPECT_FLOAT_EQ(rim, 0.1f);
    EXPECT_LT(face, rim - 0.02f);
}

TEST(PropMeshesTest, TheBossWearsItsMaskOnTopAndEachColourHasItsParts) {
    std::vector<FigureRegion> regions;
    auto boss = BuildBossFigureMesh({2, 3, 1.4f}, &regions);
    ASSERT_EQ(regions.size(), boss->vertices.size());
    std::size_t top = 0;
    for (std::size_t i = 0; i < boss->vertices.size(); ++i)
        if (boss->vertices[i].y > boss->vertices[top].y) top = i;
    EXPECT_EQ(regions[top], FigureRegion::Helmet);
    // Gloves, mask, jersey and pads each take one of the four colours.
    for (FigureRegion r : {FigureRegion::Skin, FigureRegion::Helmet, FigureRegion::Shirt, FigureRegion::Legs})
        EXPECT_NE(std::find(regions.begin(), regions.end(), r), regions.end()) << static_cast<int>(r);
}

}  // namespace
