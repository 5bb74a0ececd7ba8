#pragma once
// GlyphAtlas: the one RGBA8 texture every text draws from. Glyphs are packed on shelves (rows
// of the height of their tallest glyph) with a gap of PADDING transparent pixels around each,
// so bilinear filtering of a scaled glyph never picks up its neighbour.
//
// Pixels are straight (not premultiplied) alpha, rows top-down from row 0, the order
// glTexImage2D uploads them in. A plain glyph is white with its coverage in alpha, so the
// renderer tints it with the text's colour; a colour glyph (emoji) holds its own colours.
// Free pixels are transparent white, so filtering at a plain glyph's edge stays white.
//
// The atlas starts at WIDTH x START_HEIGHT. When a glyph does not fit it doubles its height,
// keeping every pixel where it was (a rect stays valid; only uvs normalised by the old height
// change), up to MAX_HEIGHT; full at that size it clears and starts over (logged), and every
// rect handed out before is gone: Clears() tells its owner so.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A glyph's place in the atlas, in pixels from the top-left.
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

class GlyphAtlas {
public:
    static constexpr int WIDTH = 1024;
    static constexpr int START_HEIGHT = 1024;
    static constexpr int MAX_HEIGHT = 4096;
    static constexpr int PADDING = 2;

    GlyphAtlas();

    // Copies a width x height image (RGBA8, rows top-down, width * 4 bytes each) into the atlas,
    // growing or starting over first when it has no room. Empty when the image can never fit
    // (wider or taller than the largest atlas) or `rgba` holds too few bytes.
    std::optional<AtlasRect> Add(int width, int height, std::span<const std::uint8_t> rgba);
    // Back to an empty WIDTH x START_HEIGHT atlas; counts as a clear.
    void Clear();

    int Width() const { return WIDTH; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Changes whenever Pixels() changes (a glyph added, growth, a clear): upload only then.
    std::uint64_t Version() const { return _version; }
    // How many times the atlas has started over; rects from before the last clear are invalid.
    std::uint64_t Clears() const { return _clears; }

private:
    struct Shelf {
        int y = 0, height = 0, nextX = 0;
    };

    std::optional<AtlasRect> Place(int width, int height);
    void Grow();
    void Fill(std::size_t fromByte);

    std::vector<std::uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    int _height = START_HEIGHT;
    int _nextShelfY = PADDING;
    std::uint64_t _version = 1;
    std::uint64_t _clears = 0;
};

}  // namespace engine
