/*
 * Checks how the glyph atlas places images, grows, starts over when full and counts its changes.
 * Images are filled with a pattern that depends on a tag, and the rect returned by Add is later
 * used to compare the atlas pixels with the image that went in. A lost, moved or overwritten image
 * therefore shows up as a difference in bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/text/GlyphAtlas.h"
#include "support/LogCapture.h"

using engine::AtlasRect;
using engine::GlyphAtlas;

namespace {

// An image whose every pixel says which image it is, so a moved or overwritten one shows.
std::vector<std::uint8_t> Tagged(int width, int height, int tag) {
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // The tag is split over two channels, so it may exceed 255: 999 is stored as 231 in red
        // and 3 in green.
        rgba[i] = std::uint8_t(tag);
        rgba[i + 1] = std::uint8_t(tag >> 8);
        // Because 251 is not a multiple of the widths used, rows start differently: with 250
        // pixels a row they begin at 0, 250 and 249 (500 % 251).
        rgba[i + 2] = std::uint8_t((i / 4) % 251);  // varies along the image: catches a shifted row
        rgba[i + 3] = 255;
    }
    return rgba;
}

// The two buffers have different strides: atlas rows are atlas.Width() pixels long, the image's
// rows only rect.width. The rect must lie inside the atlas, as nothing here checks it.
bool Holds(const GlyphAtlas& atlas, const AtlasRect& rect, const std::vector<std::uint8_t>& rgba) {
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (atlas.Pixels()[(std::size_t(rect.y + y) * atlas.Width() + rect.x + x) * 4 + c] !=
                    rgba[(std::size_t(y) * rect.width + x) * 4 + c])
                    return false;
    return true;
}

TEST(GlyphAtlasTest, GrowsByDoublingTheHeightAndKeepsEveryImageInPlace) {
    GlyphAtlas atlas;
    ASSERT_EQ(atlas.Width(), 1024);
    ASSERT_EQ(atlas.Height(), 1024);
    std::vector<std::pair<AtlasRect, std::vector<std::uint8_t>>> placed;
    // 250 px squares: four to a shelf, four shelves to 1024 rows, so the 17th needs more rows.
    for (int i = 0; i < 17; ++i) {
        auto image = Tagged(250, 250, i + 1);
        auto rect = atlas.Add(250, 250, image);
        ASSERT_TRUE(rect);
        placed.emplace_back(*rect, std::move(image));
    }
    EXPECT_EQ(atlas.Height(), 2048);
    EXPECT_EQ(atlas.Pixels().size(), std::size_t(1024) * 2048 * 4);
    EXPECT_EQ(atlas.Clears(), 0u);
    for (const auto& [rect, image] : placed)
        EXPECT_TRUE(Holds(atlas, rect, image)) << rect.x << "," << rect.y;

    // At 4096 rows there is room for sixteen shelves of four, so exactly 64 squares fit without
    // starting over.
    for (int i = 17; i < 64; ++i) ASSERT_TRUE(atlas.Add(250, 250, Tagged(250, 250, i + 1)));
    EXPECT_EQ(atlas.Height(), 4096);
    for (const auto& [rect, image] : placed) EXPECT_TRUE(Holds(atlas, rect, image));
}

TEST(GlyphAtlasTest, FullAtTheLargestSizeStartsOverAndSaysSo) {
    testsupport::LogCapture log;
    GlyphAtlas atlas;
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(atlas.Add(250, 250, Tagged(250, 250, i + 1)));
    ASSERT_EQ(atlas.Height(), 4096);
    EXPECT_FALSE(log.Contains("Glyph atlas full"));

    // The 65th square has no room left at the largest height, which forces the atlas to empty
    // itself, shrink to 1024 rows and place this image first.
    const auto last = Tagged(250, 250, 999);
    auto rect = atlas.Add(250, 250, last);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(log.Contains("Glyph atlas full", spdlog::level::warn));
    EXPECT_EQ(atlas.Clears(), 1u);
    EXPECT_EQ(atlas.Height(), 1024);
    EXPECT_EQ(atlas.Pixels().size(), std::size_t(1024) * 1024 * 4);
    EXPECT_EQ(*rect, (AtlasRect{GlyphAtlas::PADDING, GlyphAtlas::PADDING, 250, 250}));
    EXPECT_TRUE(Holds(atlas, *rect, last));
    // Everything else is free again: transparent white.
    const auto& p = atlas.Pixels();
    // Pixel (600, 600) lies well outside the new square, and an older square covered this area
    // before.
    const std::size_t beyond = (std::size_t(600) * 1024 + 600) * 4;
    EXPECT_EQ(p[beyond + 0], 255);
    EXPECT_EQ(p[beyond + 3], 0);
}

TEST(GlyphAtlasTest, PackedImagesNeverTouchAndStayInside) {
    GlyphAtlas atlas;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(1, 90);
    std::vector<AtlasRect> rects;
    for (int i = 0; i < 600 && atlas.Clears() == 0; ++i) {
        int w = size(rng), h = size(rng);
        auto rect = atlas.Add(w, h, Tagged(w, h, i));
        ASSERT_TRUE(rect);
        // The image that makes the atlas start over is left out, since the rects before it no
        // longer describe anything.
        if (atlas.Clears() == 0) rects.push_back(*rect);
    }
    // Guards against a run that ends early and would leave too few pairs to compare.
    ASSERT_GT(rects.size(), 100u);
    const int pad = GlyphAtlas::PADDING;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const AtlasRect& a = rects[i];
        ASSERT_GE(a.x, pad);
        ASSERT_GE(a.y, pad);
        ASSERT_LE(a.x + a.width + pad, atlas.Width());
        ASSERT_LE(a.y + a.height + pad, atlas.Height());
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const AtlasRect& b = rects[j];
            // One axis with a full padding between the two is enough; neighbours on a shelf may
            // share all their rows.
            const bool apart = a.x + a.width + pad <= b.x || b.x + b.width + pad <= a.x ||
                               a.y + a.height + pad <= b.y || b.y + b.height + pad <= a.y;
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(GlyphAtlasTest, VersionMarksEveryPixelChangeAndOnlyThose) {
    GlyphAtlas atlas;
    auto v0 = atlas.Version();
    ASSERT_TRUE(atlas.Add(10, 10, Tagged(10, 10, 1)));
    auto v1 = atlas.Version();
    EXPECT_NE(v1, v0);
    // Images that can never fit, or come with too few bytes, are refused and change nothing.
    EXPECT_FALSE(atlas.Add(1024, 10, Tagged(1024, 10, 2)));
    EXPECT_FALSE(atlas.Add(10, 10, std::vector<std::uint8_t>(10)));
    EXPECT_FALSE(atlas.Add(0, 10, {}));
    EXPECT_EQ(atlas.Version(), v1);
    EXPECT_EQ(atlas.Clears(), 0u);
    atlas.Clear();
    EXPECT_NE(atlas.Version(), v1);
}

}  // namespace
