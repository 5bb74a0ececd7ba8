/*
 * Turns UTF-8 text into glyph quads measured in font pixels, and holds the free functions through
 * which callers ask for a layout. Build works in two passes: the first decodes the text, picks a
 * face for each code point and moves a pen along the line; the second shifts each line's quads
 * into place, once its width and the number of lines are known. LayoutText goes through
 * TextSystem::Layout, which runs Build only for text missing from its cache and then scales the
 * pixels to the style's line height.
 */
#include "engine/render/text/TextLayout.h"

#include <algorithm>
#include <exception>

#include <spdlog/spdlog.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/text/TextSystem.h"
#include "engine/render/text/Utf8.h"

namespace engine {

namespace {
constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;
constexpr char32_t TEXT_PRESENTATION = 0xFE0E;
constexpr char32_t EMOJI_PRESENTATION = 0xFE0F;
}  // namespace

TextStyle TextStyle::For(const TextMesh& mesh) {
    TextStyle style;
    style.lineHeight = mesh.characterSize * float(mesh.fontSize) / 10.0f;
    switch (mesh.alignment) {
        case 0:
            style.alignment = TextAlignment::Left;
            break;
        case 2:
            style.alignment = TextAlignment::Right;
            break;
        default:
            style.alignment = TextAlignment::Center;
            break;
    }
    return style;
}

TextSystem::PixelLayout TextSystem::Build(std::string_view utf8, TextAlignment alignment) {
    PixelLayout layout;
    const FontFace* primary = _fonts.Primary();
    // The early return leaves lineHeight at its default of 1, so Layout's division by it stays
    // defined.
    if (!primary) return layout;
    layout.lineHeight = primary->LineHeight();

    struct Line {
        std::size_t firstQuad = 0;
        float width = 0;
    };
    // Starting with one line keeps lines.back() valid and gives text without '\n' its line; "a\n"
    // ends up with two, the second of width 0.
    std::vector<Line> lines(1);
    float pen = 0;
    FontGlyph previous;  // for kerning; `found` false at a line's start

    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = DecodeUtf8(utf8, pos);
        if (c == '\n') {
            lines.back().width = pen;
            lines.push_back({layout.quads.size(), 0});
            pen = 0;
            previous = {};
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == ZERO_WIDTH_JOINER || c == TEXT_PRESENTATION ||
            c == EMOJI_PRESENTATION)
            continue;

        // A presentation selector after the code point picks its face.
        char32_t selector = 0;
        // Decoding through a copy of the position leaves `pos` alone: whatever follows is decoded
        // again by the next pass of the loop, where a selector is skipped.
        if (pos < utf8.size()) {
            std::size_t peek = pos;
            selector = DecodeUtf8(utf8, peek);
        }
        FontGlyph choice = _fonts.Choose(c, selector == EMOJI_PRESENTATION);
        if (selector == TEXT_PRESENTATION && _fonts.Text().GlyphIndex(c))
            choice = {FontSlot::Text, _fonts.Text().GlyphIndex(c), true};
        if (!choice.found) continue;

        const FontFace& face = _fonts.Face(choice.slot);
        // Glyph indices belong to one face, so a pair across two faces is not kerned. Skipped code
        // points leave `previous` as it was, so the glyphs on either side of them still kern.
        if (previous.found && previous.slot == choice.slot) pen += face.Kerning(previous.index, choice.index);
        const Glyph& glyph = GlyphFor(choice.slot, choice.index);
        // A blank glyph, such as a space, adds no quad but still moves the pen.
        if (glyph.rect.width > 0) {
            PixelQuad quad;
            // y from the baseline for now; the line's place comes once all lines are known.
            quad.min = {pen + float(glyph.left), float(glyph.top - glyph.rect.height)};
            quad.max = {quad.min.x + float(glyph.rect.width), float(glyph.top)};
            quad.rect = glyph.rect;
            quad.colored = glyph.colored;
            layout.quads.push_back(quad);
        }
        pen += glyph.advance;
        previous = choice;
    }
    lines.back().width = pen;

    const float blockHeight = float(lines.size()) * layout.lineHeight;
    float widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        widest = std::max(widest, line.width);
        // With a line height of 20, an ascender of 15 and two lines, the block is 40 high and the
        // baselines lie at 5 and -15.
        const float baseline = blockHeight / 2 - primary->Ascender() - float(i) * layout.lineHeight;
        const float x = alignment == TextAlignment::Left    ? 0
                        : alignment == TextAlignment::Right ? -line.width
                                                            : -line.width / 2;
        const std::size_t end = i + 1 < lines.size() ? lines[i + 1].firstQuad : layout.quads.size();
        for (std::size_t q = line.firstQuad; q < end; ++q) {
            layout.quads[q].min += Vec2{x, baseline};
            layout.quads[q].max += Vec2{x, baseline};
        }
    }
    layout.size = {widest, blockHeight};
    layout.lines = int(lines.size());
    return layout;
}

void LayoutText(std::string_view utf8, const TextStyle& style, TextLayout& out) {
    try {
        TextSystem::Get().Layout(utf8, style, out);
    } catch (const std::exception& e) {
        // Drawing goes on without this text rather than taking the frame down.
        static bool logged = false;
        // The flag is static, so only the first failure in the process is logged.
        if (!logged) spdlog::error("Text layout failed: {}", e.what());
        logged = true;
        out = TextLayout{};
    }
}

TextLayout LayoutText(std::string_view utf8, const TextStyle& style) {
    TextLayout layout;
    LayoutText(utf8, style, layout);
    return layout;
}

}  // namespace engine
