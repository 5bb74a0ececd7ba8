/*
 * Provides the fixture and readers shared by the text tests. Font folders come from an environment
 * variable that the whole process shares, so the fixture saves it, clears it for the test and
 * restores it afterwards, resetting the text system after each change. PixelsUnder copies pixels
 * out of the current atlas, so it needs a quad laid out since the atlas last grew or started over;
 * the Block it returns stays valid after that.
 */
#pragma once
// A fresh text system per test, with the fonts from the default folders unless a test points
// RINKRELAY_FONT_DIR elsewhere; helpers to read back what a quad shows in the atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/text/TextLayout.h"
#include "engine/render/text/TextSystem.h"

namespace texttest {

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The optional keeps a variable that was set to an empty string apart from one that was
        // not set at all.
        if (const char* dir = std::getenv(engine::FONT_DIR_ENVIRONMENT)) _savedFontDir = dir;
        unsetenv(engine::FONT_DIR_ENVIRONMENT);
        // Has to follow the change of the variable, or the new text system could pick up the old
        // folders.
        engine::TextSystem::Reset();
    }
    void TearDown() override {
        if (_savedFontDir)
            setenv(engine::FONT_DIR_ENVIRONMENT, _savedFontDir->c_str(), 1);
        else
            unsetenv(engine::FONT_DIR_ENVIRONMENT);
        engine::TextSystem::Reset();
    }
    void UseFontDir(const std::string& dirs) {
        setenv(engine::FONT_DIR_ENVIRONMENT, dirs.c_str(), 1);
        engine::TextSystem::Reset();
    }

private:
    std::optional<std::string> _savedFontDir;
};

inline engine::TextStyle Style(engine::TextAlignment alignment, float lineHeight = 1) {
    engine::TextStyle style;
    style.alignment = alignment;
    style.lineHeight = lineHeight;
    return style;
}

// The RGBA pixels under a quad, read back through its uvs from the current atlas.
struct Block {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    friend bool operator==(const Block&, const Block&) = default;
    // GoogleTest calls this when a comparison fails, which prints the size instead of thousands of
    // bytes.
    friend void PrintTo(const Block& b, std::ostream* os) { *os << b.width << "x" << b.height << " pixels"; }
};

inline Block PixelsUnder(const engine::TextQuad& quad) {
    const auto& atlas = engine::TextSystem::Get().Atlas();
    // Rounding undoes float error: a product of 255.9999 has to mean column 256, not 255.
    const int x0 = int(std::lround(quad.uvMin.x * atlas.Width()));
    const int x1 = int(std::lround(quad.uvMax.x * atlas.Width()));
    const int y0 = int(std::lround(quad.uvMax.y * atlas.Height()));  // v grows down the rows
    const int y1 = int(std::lround(quad.uvMin.y * atlas.Height()));
    Block block;
    // A rect that is empty or leaves the atlas gives a block of 0 by 0, so callers check the width
    // before trusting a comparison.
    if (x0 < 0 || y0 < 0 || x1 > atlas.Width() || y1 > atlas.Height() || x1 <= x0 || y1 <= y0) return block;
    block.width = x1 - x0;
    block.height = y1 - y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 4; ++c)
                block.rgba.push_back(atlas.Pixels()[(std::size_t(y) * atlas.Width() + x) * 4 + c]);
    return block;
}

inline int CountPixels(const Block& block, auto predicate) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < block.rgba.size(); i += 4)
        if (predicate(block.rgba[i], block.rgba[i + 1], block.rgba[i + 2], block.rgba[i + 3])) ++n;
    return n;
}

struct InkBox {
    // Starts inside out, so the first quad sets all four sides. Without quads it stays that way
    // and its width is negative.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
inline InkBox InkOf(const std::vector<engine::TextQuad>& quads) {
    InkBox box;
    for (const auto& q : quads) {
        box.minX = std::min(box.minX, q.min.x);
        box.minY = std::min(box.minY, q.min.y);
        box.maxX = std::max(box.maxX, q.max.x);
        box.maxY = std::max(box.maxY, q.max.y);
    }
    return box;
}

}  // namespace texttest
