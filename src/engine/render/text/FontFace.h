#pragma once
// FontFace: one font file opened with FreeType, giving glyphs at GLYPH_PIXEL_SIZE.
//
// Every glyph is rasterised once at that fixed size and scaled when drawn, so all texts share
// one atlas whatever their size. A scalable face (DejaVu) is set to that size directly. A
// bitmap face (Noto Color Emoji: one 109 px strike of premultiplied BGRA images) has its
// strike chosen with FT_Select_Size and its images resampled to that size, so its metrics and
// glyphs come out in the same pixels as the scalable face's.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// The size, in pixels per em, at which every glyph is rasterised.
inline constexpr int GLYPH_PIXEL_SIZE = 64;

// One glyph at GLYPH_PIXEL_SIZE, with y up from the baseline.
struct RasterGlyph {
    int width = 0, height = 0;       // the image's pixels; 0 for a blank glyph (a space)
    int left = 0;                    // from the pen to the image's left edge
    int top = 0;                     // from the baseline up to the image's top row
    float advance = 0;               // how far the pen moves on
    bool colored = false;            // the image holds its own colours (not white coverage)
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top-down, width * 4 bytes each
};

class FontFace {
public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Opens `path`; on failure the face stays unloaded and `error` says why.
    bool Load(FT_LibraryRec_* library, const std::filesystem::path& path, std::string& error);
    bool Loaded() const { return _face != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

    // The glyph for a code point; 0 when the face has none (0 is the face's missing-glyph box).
    std::uint32_t GlyphIndex(char32_t codePoint) const;
    // Renders a glyph; false when FreeType cannot (the glyph is then left out).
    bool Rasterise(std::uint32_t glyphIndex, RasterGlyph& out) const;
    // The pen adjustment between two glyphs of this face, in pixels (0 without kerning data).
    float Kerning(std::uint32_t left, std::uint32_t right) const;
    bool HasKerning() const { return _hasKerning; }
    // Line metrics in pixels: the baseline's distance below the line's top, and the distance
    // between the baselines of successive lines.
    float Ascender() const { return _ascender; }
    float LineHeight() const { return _lineHeight; }

private:
    FT_FaceRec_* _face = nullptr;
    std::filesystem::path _path;
    float _scale = 1;  // from the selected strike to GLYPH_PIXEL_SIZE (bitmap faces only)
    bool _scalable = true;
    bool _hasKerning = false;
    float _ascender = 0;
    float _lineHeight = 0;
};

}  // namespace engine
