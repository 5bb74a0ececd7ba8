/*
 * Pins down the vertex layout of the flat ring that CreateRing builds from an inner radius, an
 * outer radius, a segment count and an offset. A segment owns four vertices in the order outer
 * start, inner start, outer end, inner end, so neighbours repeat their common edge instead of
 * sharing indices. The tests find positions, UVs and triangles through that order, so changing it
 * breaks them together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/MeshHelper.h"
#include "engine/render/Mesh.h"

using game::MeshHelper;

namespace {

TEST(MeshHelperTest, RingClosesExactlyForAnySegmentCount) {
    const engine::Vec3 offset(0, 0.01f, 0.1f);
    for (int n : {1, 3, 7, 64, 90, 360, 1000}) {
        auto ring = MeshHelper::CreateRing(2.2f, 3.2f, n, offset);
        const auto count = static_cast<std::size_t>(n);
        ASSERT_EQ(ring->vertices.size(), 4 * count) << n;
        ASSERT_EQ(ring->uvs.size(), 4 * count) << n;
        ASSERT_EQ(ring->normals.size(), 4 * count) << n;
        ASSERT_EQ(ring->indices.size(), 6 * count) << n;
        // Needs at least one segment: count is unsigned, so 0 would wrap around. With n = 1 this
        // is 0, and the single segment has to close onto itself.
        const std::size_t last = 4 * (count - 1);
        // The last segment ends where the first begins, bit for bit: no sliver of a gap.
        EXPECT_EQ(ring->vertices[last + 2], ring->vertices[0]) << n;
        EXPECT_EQ(ring->vertices[last + 3], ring->vertices[1]) << n;
        // Neighbouring segments meet as well.
        for (std::size_t s = 0; s + 1 < count; ++s) {
            EXPECT_EQ(ring->vertices[4 * s + 2], ring->vertices[4 * (s + 1)]);
            EXPECT_EQ(ring->vertices[4 * s + 3], ring->vertices[4 * (s + 1) + 1]);
        }
    }
}

TEST(MeshHelperTest, RingLiesBetweenItsRadiiAroundTheOffset) {
    const engine::Vec3 offset(0, 0.01f, 0.1f);
    auto ring = MeshHelper::CreateRing(2.2f, 3.2f, 64, offset);
    EXPECT_EQ(ring->vertices[0], engine::Vec3(3.2f, 0, 0) + offset);
    EXPECT_EQ(ring->vertices[1], engine::Vec3(2.2f, 0, 0) + offset);
    for (std::size_t i = 0; i < ring->vertices.size(); ++i) {
        engine::Vec3 d = ring->vertices[i] - offset;
        EXPECT_FLOAT_EQ(d.y, 0);
        // Even indices are outer vertices and odd ones inner, at both ends of a segment.
        EXPECT_NEAR(std::hypot(d.x, d.z), i % 2 == 0 ? 3.2f : 2.2f, 1e-5f);
        EXPECT_EQ(ring->normals[i], engine::Vec3(0, 0, -1));
    }
    // A quarter of the way round: 16 of 64 segments, at 90 degrees.
    EXPECT_NEAR(ring->vertices[4 * 16].x - offset.x, 0, 1e-5f);
    EXPECT_NEAR(ring->vertices[4 * 16].z - offset.z, 3.2f, 1e-5f);
    // Extents are half sizes: the ring spans 6.4 in x, and the offset does not widen it.
    EXPECT_NEAR(ring->LocalBounds().extents.x, 3.2f, 1e-4f);
}

TEST(MeshHelperTest, EachSegmentIsOneQuadWithItsOwnTextureSquare) {
    auto ring = MeshHelper::CreateRing(1, 2, 8, engine::Vec3(0));
    for (std::uint32_t s = 0; s < 8; ++s) {
        const std::uint32_t k = 4 * s;
        const std::uint32_t* t = &ring->indices[6 * s];
        // Two triangles share the diagonal from k to k + 3; segment 1 gives 4, 5, 7 and 4, 7, 6.
        EXPECT_EQ(std::vector<std::uint32_t>(t, t + 6), (std::vector<std::uint32_t>{k, k + 1, k + 3, k, k + 3, k + 2}));
        EXPECT_EQ(ring->uvs[k], engine::Vec2(0, 0));
        EXPECT_EQ(ring->uvs[k + 1], engine::Vec2(0, 1));
        EXPECT_EQ(ring->uvs[k + 2], engine::Vec2(1, 0));
        EXPECT_EQ(ring->uvs[k + 3], engine::Vec2(1, 1));
    }
}

TEST(MeshHelperTest, NoSegmentsGiveAnEmptyMesh) {
    auto ring = MeshHelper::CreateRing(1, 2, 0, engine::Vec3(0));
    EXPECT_TRUE(ring->vertices.empty());
    EXPECT_TRUE(ring->indices.empty());
}

}  // namespace
