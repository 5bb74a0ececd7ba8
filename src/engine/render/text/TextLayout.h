#pragma once
// Text layout: a UTF-8 string becomes quads on the glyph atlas, in the text's own plane.
//
// The plane is the node's x-y plane (x right, y up, the text read from -z, like a Quad mesh).
// The origin is the anchor: horizontally each line starts at it (left), is centred on it
// (centre) or ends at it (right); vertically the block of lines is centred on it. Sizes are in
// world units; `TextStyle::lineHeight` is the distance between successive baselines, and the
// glyphs scale with it.
//
// What the layout does with the text:
// - UTF-8 is decoded defensively (bad bytes show U+FFFD, see Utf8.h); '\n' starts a new line;
//   other control characters are skipped.
// - Kerning pairs of the face apply between neighbouring glyphs of that face.
// - U+FE0F asks for the emoji picture of the code point before it and U+FE0E for the text
//   glyph; both, and the zero-width joiner U+200D, draw nothing. There is no shaping: a joined
//   emoji sequence (a family, a flag of a region) shows its parts side by side.
// - A code point that neither font has shows the text font's missing-glyph box.
// - Without fonts (see FontSet.h) a text lays out to nothing.
//
// Layouts are cached by text and alignment at one size, so laying out the same text every
// frame costs a lookup and a copy. Everything runs on the main thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class TextMesh;

enum class TextAlignment : std::int32_t { Left = 0, Center = 1, Right = 2 };

struct TextStyle {
    float lineHeight = 1;  // world units from one baseline to the next
    TextAlignment alignment = TextAlignment::Center;

    // A TextMesh's style: lineHeight = characterSize * fontSize / 10, so the defaults
    // (0.1, 48) give 0.48 units a line; alignment 0, 1, 2 as left, centre, right, and any
    // other value centred, the component's default.
    static TextStyle For(const TextMesh& mesh);
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One glyph to draw. `uvMin` is the atlas coordinate at the corner `min` (bottom left) and
// `uvMax` the one at `max` (top right). v grows down the atlas's rows, row 0 being v = 0 as
// glTexImage2D uploads GlyphAtlas::Pixels(), so uvMin.y > uvMax.y.
struct TextQuad {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 uvMin{0, 0}, uvMax{0, 0};
    bool colored = false;  // an emoji: draw its own colours (tint with the alpha only)
};

struct TextLayout {
    std::vector<TextQuad> quads;
    // The block: the widest line's advance by the lines' height (lines * lineHeight). It spans
    // x in [0, w] (left), [-w/2, w/2] (centre) or [-w, 0] (right), and y in [-h/2, h/2].
    Vec2 size{0, 0};
    int lines = 0;  // 0 for an empty text
};

// Lays out `utf8` with the process's fonts and atlas (TextSystem::Get()). The uvs hold for the
// atlas as it is now; laying out another text may add glyphs, grow it or (rarely, when full)
// clear it, so lay out the frame's texts, then upload the atlas, then draw; if
// GlyphAtlas::Clears() changed meanwhile, lay them out again. Never throws.
TextLayout LayoutText(std::string_view utf8, const TextStyle& style);
// The same into `out`, reusing its storage (for a renderer that keeps one per text).
void LayoutText(std::string_view utf8, const TextStyle& style, TextLayout& out);

}  // namespace engine
