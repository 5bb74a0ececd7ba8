/*
 * Checks what LayoutText returns for a string: how many quads, their colour flag, their position
 * around the anchor and the pixels they show. Positions are in units where a line is lineHeight
 * tall, y points up and the anchor is at 0. Most tests compare one layout with another, such as
 * one digit with two, so they depend little on the exact shapes in the font. The parameterised
 * suites run the same checks over the alignments and over awkward UTF-8 input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "render_text/TextFixture.h"

using namespace engine;
using namespace texttest;

namespace {

class TextLayoutTest : public TextFixture {};

TEST_F(TextLayoutTest, ADigitRasterisesToWhiteCoverage) {
    TextLayout layout = LayoutText("7", Style(TextAlignment::Center));
    ASSERT_EQ(layout.quads.size(), 1u);
    EXPECT_FALSE(layout.quads[0].colored);
    Block block = PixelsUnder(layout.quads[0]);
    ASSERT_GT(block.width, 10);
    ASSERT_GT(block.height, 20);
    // Coverage is kept in alpha alone. Colour must be pure white even where alpha is 0, because
    // blending neighbouring pixels would otherwise bring in a dark edge.
    EXPECT_GT(CountPixels(block, [](int, int, int, int a) { return a > 200; }), 200);
    EXPECT_EQ(CountPixels(block, [](int r, int g, int b, int) { return r != 255 || g != 255 || b != 255; }),
              0);
}

TEST_F(TextLayoutTest, AnEmojiComesInItsOwnColoursAtTheTextsSize) {
    TextLayout layout = LayoutText("\U0001F600", Style(TextAlignment::Center));
    ASSERT_EQ(layout.quads.size(), 1u);
    const TextQuad& quad = layout.quads[0];
    EXPECT_TRUE(quad.colored);
    Block block = PixelsUnder(quad);
    // A yellow face: many opaque pixels far from grey.
    const int colourful = CountPixels(block, [](int r, int g, int b, int a) {
        // The gap between the strongest and weakest channel is 0 for any grey, so a value above 80
        // means real colour.
        return a > 200 && std::max({r, g, b}) - std::min({r, g, b}) > 80;
    });
    EXPECT_GT(colourful, block.width * block.height / 4);
    // Straight alpha: the faint rim keeps the face's brightness instead of fading to black.
    int rim = 0, bright = 0;
    // Used only to walk over the pixels: the lambda does its own counting, and the returned total
    // of 0 is ignored.
    CountPixels(block, [&](int r, int g, int b, int a) {
        if (a > 8 && a < 100) {
            ++rim;
            // With colour multiplied by alpha, no channel could exceed its alpha, which is below
            // 100 here. Values above 150 therefore prove that the colour is stored undimmed.
            bright += std::max({r, g, b}) > 150;
        }
        return false;
    });
    ASSERT_GT(rim, 10);
    EXPECT_GT(bright, rim * 3 / 4);
    // Scaled from the 109 px strike to the text's size: about one line tall, not 1.7.
    EXPECT_GT(quad.max.y - quad.min.y, 0.8f);
    EXPECT_LT(quad.max.y - quad.min.y, 1.2f);
}

TEST_F(TextLayoutTest, TwoDigitsAreTwiceAsWideAsOne) {
    TextLayout one = LayoutText("1", Style(TextAlignment::Left));
    TextLayout eleven = LayoutText("11", Style(TextAlignment::Left));
    ASSERT_GT(one.size.x, 0.2f);
    EXPECT_NEAR(eleven.size.x, 2 * one.size.x, 0.02f * one.size.x);
    ASSERT_EQ(eleven.quads.size(), 2u);
    // The second digit starts one full advance after the first. Both are the same glyph, so the
    // side bearing cancels out of the difference.
    EXPECT_NEAR(eleven.quads[1].min.x - eleven.quads[0].min.x, one.size.x, 1e-4f);
}

TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
    // Without kerning data in the font the comparison below would fail for a reason that has
    // nothing to do with layout.
    ASSERT_TRUE(TextSystem::Get().Fonts().Text().HasKerning());
    const float a = LayoutText("A", Style(TextAlignment::Left)).size.x;
    const float v = LayoutText("V", Style(TextAlignment::Left)).size.x;
    const float av = LayoutText("AV", Style(TextAlignment::Left)).size.x;
    // The margin of 0.03 of a line is there so that mere rounding cannot pass for kerning.
    EXPECT_LT(av, a + v - 0.03f);
}

struct AlignmentCase {
    const char* name;
    TextAlignment alignment;
    // Where the block's left edge lies: at the anchor for Left, half a width before it for Center
    // and a full width before it for Right.
    float blockMinX;  // in units of the block's width
};

class TextAlignmentTest : public TextFixture, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextAlignmentTest, EveryLineSitsOnTheAnchorAsAligned) {
    const float lineHeight = 2;
    const float tolerance = 0.05f * lineHeight;  // the glyphs' side bearings
    // The second text has lines of one and five digits, which shows whether each line is aligned
    // by its own width or the block is moved as a whole.
    for (const char* text : {"808", "8\n88888"}) {
        SCOPED_TRACE(text);
        TextLayout layout = LayoutText(text, Style(GetParam().alignment, lineHeight));
        const float blockWidth = layout.size.x;
        ASSERT_GT(blockWidth, 0);
        // Split the quads into lines by their height.
        std::vector<std::vector<TextQuad>> lines;
        for (const TextQuad& q : layout.quads) {
            // Quads on one line have nearly the same bottom edge, while the next line lies a full
            // lineHeight lower, so half of that separates them clearly. This relies on the quads
            // coming line by line.
            if (lines.empty() || std::abs(q.min.y - lines.back().front().min.y) > lineHeight / 2)
                lines.emplace_back();
            lines.back().push_back(q);
        }
        for (const auto& line : lines) {
            InkBox ink = InkOf(line);
            const float width = ink.maxX - ink.minX;
            switch (GetParam().alignment) {
                case TextAlignment::Left:
                    EXPECT_NEAR(ink.minX, 0, tolerance);
                    break;
                case TextAlignment::Center:
                    // Centred on 0 means that the left and right edges are mirror images: minX =
                    // -maxX.
                    EXPECT_NEAR(ink.minX, -ink.maxX, tolerance);
                    break;
                case TextAlignment::Right:
                    EXPECT_NEAR(ink.maxX, 0, tolerance);
                    break;
            }
            EXPECT_GT(width, 0);
        }
        InkBox all = InkOf(layout.quads);
        // The block is as wide as its longest line. For Right, the leftmost ink is then one block
        // width to the left of the anchor.
        EXPECT_NEAR(all.minX, GetParam().blockMinX * blockWidth, tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignmentTest,
                         ::testing::Values(AlignmentCase{"Left", TextAlignment::Left, 0},
                                           AlignmentCase{"Center", TextAlignment::Center, -0.5f},
                                           AlignmentCase{"Right", TextAlignment::Right, -1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TextLayoutTest, LinesStackDownAroundTheAnchor) {
    TextLayout one = LayoutText("7", Style(TextAlignment::Center, 1));
    ASSERT_EQ(one.quads.size(), 1u);
    // One line: the digit's ink sits within the line, centred on the anchor up to its shape.
    EXPECT_EQ(one.lines, 1);
    EXPECT_FLOAT_EQ(one.size.y, 1);
    EXPECT_GT(one.quads[0].min.y, -0.5f);
    EXPECT_LT(one.quads[0].max.y, 0.5f);
    EXPECT_NEAR((one.quads[0].min.y + one.quads[0].max.y) / 2, 0, 0.1f);

    TextLayout two = LayoutText("7\n7", Style(TextAlignment::Center, 1));
    ASSERT_EQ(two.quads.size(), 2u);
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.size.y, 2);
    EXPECT_FLOAT_EQ(two.quads[0].min.x, two.quads[1].min.x);
    EXPECT_NEAR(two.quads[0].min.y - two.quads[1].min.y, 1, 1e-5f);  // the first line on top
    // Two centred lines move up and down by half a line from where a single one sits. In the sum
    // of the top of the first and the bottom of the second, +0.5 and -0.5 cancel, leaving the
    // single line's own sum.
    EXPECT_NEAR(two.quads[0].max.y + two.quads[1].min.y, one.quads[0].max.y + one.quads[0].min.y, 1e-5f);

    TextLayout blank = LayoutText("7\n\n7", Style(TextAlignment::Center, 1));
    ASSERT_EQ(blank.quads.size(), 2u);
    // The empty line draws nothing but still takes its height, so the digits are two lines apart.
    EXPECT_NEAR(blank.quads[0].min.y - blank.quads[1].min.y, 2, 1e-5f);
}

TEST_F(TextLayoutTest, SizesFollowTheLineHeightAcrossRepeatedCalls) {
    TextLayout small = LayoutText("Goal!", Style(TextAlignment::Right, 1));
    TextLayout large = LayoutText("Goal!", Style(TextAlignment::Right, 3));
    TextLayout again = LayoutText("Goal!", Style(TextAlignment::Right, 1));
    ASSERT_EQ(small.quads.size(), 5u);
    ASSERT_EQ(large.quads.size(), small.quads.size());
    for (std::size_t i = 0; i < small.quads.size(); ++i) {
        EXPECT_NEAR(large.quads[i].min.x, 3 * small.quads[i].min.x, 1e-4f);
        EXPECT_NEAR(large.quads[i].max.y, 3 * small.quads[i].max.y, 1e-4f);
        // The same uvs at three times the size mean that both layouts use one stored glyph image,
        // and only the quad is scaled.
        EXPECT_EQ(large.quads[i].uvMin, small.quads[i].uvMin);
        // Compared exactly, without tolerance: the size 3 layout made in between must not have
        // altered what the same request returns.
        EXPECT_EQ(again.quads[i].min, small.quads[i].min);
    }
    EXPECT_NEAR(large.size.x, 3 * small.size.x, 1e-4f);
    // Alignment is part of what is cached.
    TextLayout left = LayoutText("Goal!", Style(TextAlignment::Left, 1));
    // Had the cache ignored alignment, this would be the right-aligned layout, whose first glyph
    // starts far to the left of 0.
    EXPECT_GT(left.quads[0].min.x, -0.01f);
    EXPECT_LT(small.quads.back().max.x, 0.01f);
}

TEST_F(TextLayoutTest, ATextMeshsStyleScalesWithCharacterAndFontSize) {
    TextMesh mesh;
    EXPECT_FLOAT_EQ(TextStyle::For(mesh).lineHeight, 0.48f);
    EXPECT_EQ(TextStyle::For(mesh).alignment, TextAlignment::Center);
    mesh.characterSize = 0.5f;
    mesh.fontSize = 20;
    mesh.alignment = 0;
    // 0.5 and 20 give a line of 1.0, a tenth of their product.
    EXPECT_FLOAT_EQ(TextStyle::For(mesh).lineHeight, 1.0f);
    EXPECT_EQ(TextStyle::For(mesh).alignment, TextAlignment::Left);
    mesh.alignment = 2;
    EXPECT_EQ(TextStyle::For(mesh).alignment, TextAlignment::Right);
    mesh.alignment = 5;
    // A number that stands for no alignment falls back to Center and is not refused.
    EXPECT_EQ(TextStyle::For(mesh).alignment, TextAlignment::Center);
}

struct SequenceCase {
    const char* name;
    std::string utf8;
    // Its length is also the expected number of quads, so an empty list means that nothing is
    // drawn.
    std::vector<bool> colored;  // one entry a drawn glyph
};

class TextSequenceTest : public TextFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(TextSequenceTest, DrawsTheExpectedGlyphs) {
    // An exactly sized heap copy: a read past the end trips the address sanitizer.
    const std::string& bytes = GetParam().utf8;
    // Unlike a std::string, this copy has no terminating zero, so a decoder that relies on one
    // would read outside the buffer. It matters most for the texts cut off in the middle of a
    // character.
    auto buffer = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    TextLayout layout = LayoutText(std::string_view(buffer.get(), bytes.size()), Style(TextAlignment::Left));
    ASSERT_EQ(layout.quads.size(), GetParam().colored.size());
    for (std::size_t i = 0; i < layout.quads.size(); ++i) {
        const TextQuad& q = layout.quads[i];
        EXPECT_EQ(q.colored, GetParam().colored[i]) << i;
        EXPECT_LT(q.min.x, q.max.x);
        EXPECT_LT(q.min.y, q.max.y);
        // A width of 0 would mean uvs that are empty or point outside the atlas.
        EXPECT_GT(PixelsUnder(q).width, 0);
    }
}

// Damaged input gives one replacement glyph for each broken sequence, not for each byte: E2 82 is
// the start of a three-byte character and yields a single box, and so do the first three bytes of
// a four-byte emoji. "\xFF" and "1" are separate literals because a hex escape takes every hex
// digit that follows and would swallow the "1". White space and control characters never add a
// quad.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextSequenceTest,
    ::testing::Values(SequenceCase{"Empty", "", {}}, SequenceCase{"SpacesDrawNothing", " 1 ", {false}},
                      SequenceCase{"ControlCharactersSkipped", "1\t\r2", {false, false}},
                      SequenceCase{"InvalidByteShowsReplacement",
                                   "\xFF"
                                   "1",
                                   {false, false}},
                      SequenceCase{"TruncatedAtTheEnd", "7\xE2\x82", {false, false}},
                      SequenceCase{"TruncatedEmojiAtTheEnd", "\xF0\x9F\x98", {false}},
                      SequenceCase{"EmojiAmongDigits",
                                   "1\U0001F600"
                                   "2",
                                   {false, true, false}},
                      // A heart is text by default, a picture with U+FE0F; the selector itself draws nothing.
                      SequenceCase{"EmojiSelector", "\u2764\uFE0F", {true}},
                      SequenceCase{"TextSelector", "\U0001F600\uFE0E", {false}},
                      // No shaping: a joined family shows its three members.
                      SequenceCase{"JoinedSequenceShowsItsParts",
                                   "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                   {true, true, true}},
                      SequenceCase{"UnknownCodePointShowsTheBox", "\uE000", {false}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TextLayoutTest, CodePointsNoFontHasShareTheMissingGlyphBox) {
    const FontSet& fonts = TextSystem::Get().Fonts();
    // Both are private use code points, to which Unicode assigns no character, so a font is
    // unlikely to have them; the asserts confirm it for these two.
    for (char32_t c : {U'\uE000', U'\U0010FFFD'}) {
        ASSERT_EQ(fonts.Text().GlyphIndex(c), 0u);
        ASSERT_EQ(fonts.Emoji().GlyphIndex(c), 0u);
    }
    TextLayout a = LayoutText("\uE000", Style(TextAlignment::Left));
    TextLayout b = LayoutText("\U0010FFFD", Style(TextAlignment::Left));
    TextLayout seven = LayoutText("7", Style(TextAlignment::Left));
    ASSERT_EQ(a.quads.size(), 1u);
    ASSERT_EQ(b.quads.size(), 1u);
    // Equal uvs show that both code points use one image in the atlas, so unknown characters do
    // not each take up space there.
    EXPECT_EQ(a.quads[0].uvMin, b.quads[0].uvMin);
    EXPECT_NE(a.quads[0].uvMin, seven.quads[0].uvMin);
    // The box must be visible: a blank glyph would also share its uvs, but would have no opaque
    // pixels.
    EXPECT_GT(CountPixels(PixelsUnder(a.quads[0]), [](int, int, int, int al) { return al > 128; }), 50);
}

}  // namespace
