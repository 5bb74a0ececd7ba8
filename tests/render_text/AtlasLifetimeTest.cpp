/*
 * Checks that a glyph can be laid out again with the same pixels and position after the atlas has
 * grown, and after it was full and started over. The pixels of "7" are copied first as a
 * reference, then new glyphs are laid out until each state is reached. Both events make older uvs
 * stale, so the text is laid out anew before each comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "render_text/TextFixture.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace texttest;

namespace {

// Lays out the text font's glyphs, 32 to a text, until `done` says enough.
template <typename Done>
void FillAtlas(Done done) {
    const FontFace& text = TextSystem::Get().Fonts().Text();
    std::string chunk;
    int inChunk = 0;
    for (char32_t c = 0x21; c < 0x10000 && !done(); ++c) {
        // Surrogates have no UTF-8 form, and emoji are left out because they would not come from
        // the text font.
        if (c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || !text.GlyphIndex(c) || IsEmojiPresentation(c))
            continue;
        // UTF-8 of c (below U+10000).
        if (c < 0x80)
            chunk += char(c);
        else if (c < 0x800)
            chunk += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else
            chunk += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        if (++inChunk == 32) {
            LayoutText(chunk, Style(TextAlignment::Left));
            chunk.clear();
            inChunk = 0;
        }
    }
    // A failure here returns from this helper only; the test that called it runs on.
    ASSERT_TRUE(done()) << "the text font ran out of glyphs";
}

class AtlasLifetimeTest : public TextFixture {};

TEST_F(AtlasLifetimeTest, GlyphsStayDrawableWhileTheAtlasGrowsAndAfterItStartsOver) {
    testsupport::LogCapture log;
    const GlyphAtlas& atlas = TextSystem::Get().Atlas();
    // Something first, so "7" is not at the atlas's first place (a stale rect could match there).
    LayoutText("Goal", Style(TextAlignment::Left));
    const TextLayout before = LayoutText("7", Style(TextAlignment::Left));
    ASSERT_EQ(before.quads.size(), 1u);
    const Block seven = PixelsUnder(before.quads[0]);
    ASSERT_GT(seven.width, 0);

    FillAtlas([&] { return atlas.Height() > GlyphAtlas::START_HEIGHT; });
    // Had the atlas been emptied on the way, the check below would see a newly drawn "7" instead
    // of one that survived the growth.
    ASSERT_EQ(atlas.Clears(), 0u);
    const TextLayout grown = LayoutText("7", Style(TextAlignment::Left));
    ASSERT_EQ(grown.quads.size(), 1u);
    EXPECT_EQ(grown.quads[0].min, before.quads[0].min);
    EXPECT_NE(grown.quads[0].uvMin.y, before.quads[0].uvMin.y);  // normalised by the taller atlas
    EXPECT_EQ(PixelsUnder(grown.quads[0]), seven);

    FillAtlas([&] { return atlas.Clears() > 0; });
    EXPECT_TRUE(log.Contains("Glyph atlas full", spdlog::level::warn));
    const TextLayout cleared = LayoutText("7", Style(TextAlignment::Left));
    ASSERT_EQ(cleared.quads.size(), 1u);
    EXPECT_EQ(cleared.quads[0].min, before.quads[0].min);
    EXPECT_EQ(PixelsUnder(cleared.quads[0]), seven);
}

}  // namespace
