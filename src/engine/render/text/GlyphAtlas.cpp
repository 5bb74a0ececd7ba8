/*
 * Packs glyph images into one growing pixel buffer. Add checks the image, asks Place for a spot,
 * grows the buffer and at last clears it if there is none, then copies the rows in. Every change
 * to the pixels raises the version, and a clear also raises the clear count, which is how users
 * learn to upload again or drop old rects.
 */
#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
constexpr std::uint8_t FREE_PIXEL[4] = {255, 255, 255, 0};
}

GlyphAtlas::GlyphAtlas() {
    _pixels.resize(std::size_t(WIDTH) * START_HEIGHT * 4);
    Fill(0);
}

void GlyphAtlas::Fill(std::size_t fromByte) {
    for (std::size_t i = fromByte; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], FREE_PIXEL, 4);
}

void GlyphAtlas::Clear() {
    _pixels.assign(std::size_t(WIDTH) * START_HEIGHT * 4, 0);
    Fill(0);
    _shelves.clear();
    _height = START_HEIGHT;
    _nextShelfY = PADDING;
    ++_clears;
    ++_version;
}

void GlyphAtlas::Grow() {
    // Rows are contiguous and the width is fixed, so doubling the height appends rows and
    // leaves every placed glyph where it was.
    std::size_t oldBytes = _pixels.size();
    _height *= 2;
    _pixels.resize(std::size_t(WIDTH) * _height * 4);
    // The resize adds zero bytes, which are transparent black, so the new rows are overwritten
    // with the free pixel; the old ones are untouched.
    Fill(oldBytes);
    ++_version;
}

std::optional<AtlasRect> GlyphAtlas::Place(int width, int height) {
    // Best fit: the open shelf tall enough with the least height to spare.
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        // A shelf's height is fixed when it opens, so a taller glyph cannot join it. The
        // right-hand gap must fit as well.
        if (shelf.height < height || shelf.nextX + width + PADDING > WIDTH) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        if (_nextShelfY + height + PADDING > _height) return std::nullopt;
        // In an empty atlas a 40x50 glyph opens a shelf at y = 2 and lands at (2, 2); the next
        // glyph there starts at x = 44, and the next shelf at y = 54.
        _shelves.push_back({_nextShelfY, height, PADDING});
        _nextShelfY += height + PADDING;
        // Taken after push_back, which may move the shelves in memory.
        best = &_shelves.back();
    }
    AtlasRect rect{best->nextX, best->y, width, height};
    best->nextX += width + PADDING;
    return rect;
}

std::optional<AtlasRect> GlyphAtlas::Add(int width, int height, std::span<const std::uint8_t> rgba) {
    // Rejecting impossible sizes first keeps them from growing or clearing the atlas for nothing.
    if (width <= 0 || height <= 0 || width + 2 * PADDING > WIDTH || height + 2 * PADDING > MAX_HEIGHT)
        return std::nullopt;
    if (rgba.size() < std::size_t(width) * height * 4) return std::nullopt;

    std::optional<AtlasRect> rect = Place(width, height);
    while (!rect && _height < MAX_HEIGHT) {
        Grow();
        rect = Place(width, height);
    }
    if (!rect) {
        spdlog::warn("Glyph atlas full at {}x{}; starting over, texts lay out their glyphs again", WIDTH,
                     _height);
        Clear();
        rect = Place(width, height);
        if (!rect) return std::nullopt;
    }

    const std::size_t rowBytes = std::size_t(width) * 4;
    // Copied row by row because an atlas row is WIDTH pixels long, not the glyph's width.
    for (int row = 0; row < height; ++row) {
        std::size_t to = (std::size_t(rect->y + row) * WIDTH + rect->x) * 4;
        std::memcpy(&_pixels[to], rgba.data() + row * rowBytes, rowBytes);
    }
    ++_version;
    return rect;
}

}  // namespace engine
