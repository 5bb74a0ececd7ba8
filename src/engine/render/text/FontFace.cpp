#include "engine/render/text/FontFace.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine {

namespace {

// Box-filter resampling of a premultiplied RGBA image: each target pixel averages the source
// area it covers. Averaging premultiplied values keeps colour from leaking out of transparent
// pixels, which is why the emoji strike's premultiplied data is scaled before converting.
std::vector<std::uint8_t> Resample(const std::vector<std::uint8_t>& src, int sw, int sh, int dw, int dh) {
    std::vector<std::uint8_t> dst(std::size_t(dw) * dh * 4);
    const float fx = float(sw) / float(dw), fy = float(sh) / float(dh);
    for (int dy = 0; dy < dh; ++dy) {
        const float y0 = dy * fy, y1 = (dy + 1) * fy;
        for (int dx = 0; dx < dw; ++dx) {
            const float x0 = dx * fx, x1 = (dx + 1) * fx;
            float acc[4] = {0, 0, 0, 0};
            float area = 0;
            for (int sy = int(y0); sy < sh && float(sy) < y1; ++sy) {
                const float wy = std::fmin(y1, float(sy + 1)) - std::fmax(y0, float(sy));
                for (int sx = int(x0); sx < sw && float(sx) < x1; ++sx) {
                    const float w = wy * (std::fmin(x1, float(sx + 1)) - std::fmax(x0, float(sx)));
                    const std::uint8_t* p = &src[(std::size_t(sy) * sw + sx) * 4];
                    for (int c = 0; c < 4; ++c) acc[c] += p[c] * w;
                    area += w;
                }
            }
            std::uint8_t* q = &dst[(std::size_t(dy) * dw + dx) * 4];
            for (int c = 0; c < 4; ++c) q[c] = std::uint8_t(std::lround(area > 0 ? acc[c] / area : 0));
        }
    }
    return dst;
}

// The source image as premultiplied RGBA; false for pixel modes we do not draw.
bool ToPremultipliedRgba(const FT_Bitmap& bitmap, std::vector<std::uint8_t>& out, bool& colored) {
    const int w = int(bitmap.width), h = int(bitmap.rows);
    out.assign(std::size_t(w) * h * 4, 0);
    colored = bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    for (int y = 0; y < h; ++y) {
        // A negative pitch stores the rows bottom-up.
        const int pitch = bitmap.pitch;
        const unsigned char* row = bitmap.buffer + (pitch >= 0 ? y * pitch : (h - 1 - y) * -pitch);
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &out[(std::size_t(y) * w + x) * 4];
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_GRAY: {
                    std::uint8_t a = row[x];
                    p[0] = p[1] = p[2] = p[3] = a;  // premultiplied white
                    break;
                }
                case FT_PIXEL_MODE_MONO: {
                    std::uint8_t a = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    p[0] = p[1] = p[2] = p[3] = a;
                    break;
                }
                case FT_PIXEL_MODE_BGRA:
                    p[0] = row[x * 4 + 2];
                    p[1] = row[x * 4 + 1];
                    p[2] = row[x * 4 + 0];
                    p[3] = row[x * 4 + 3];
                    break;
                default:
                    return false;
            }
        }
    }
    return true;
}

// Premultiplied to straight alpha in place; a plain glyph becomes white with its coverage.
void ToStraightAlpha(std::vector<std::uint8_t>& rgba, bool colored) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        std::uint8_t* p = &rgba[i];
        const int a = p[3];
        if (!colored || a == 0) {
            p[0] = p[1] = p[2] = 255;
            continue;
        }
        for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::min(255, (p[c] * 255 + a / 2) / a));
    }
}

}  // namespace

FontFace::~FontFace() {
    if (_face) FT_Done_Face(_face);
}

bool FontFace::Load(FT_LibraryRec_* library, const std::filesystem::path& path, std::string& error) {
    FT_Face face = nullptr;
    if (FT_Error e = FT_New_Face(library, path.c_str(), 0, &face)) {
        error = fmt::format("FreeType error {}", e);
        return false;
    }
    // A colour bitmap face may also claim outlines (empty ones); its strikes are what it draws.
    const bool useStrike = face->num_fixed_sizes > 0 && (!FT_IS_SCALABLE(face) || FT_HAS_COLOR(face));
    if (useStrike) {
        // The smallest strike at least GLYPH_PIXEL_SIZE tall (scaling down keeps detail),
        // otherwise the largest.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            const auto ppem = [&](int k) { return face->available_sizes[k].y_ppem / 64.0f; };
            const bool bestBig = ppem(best) >= GLYPH_PIXEL_SIZE, iBig = ppem(i) >= GLYPH_PIXEL_SIZE;
            if ((iBig && (!bestBig || ppem(i) < ppem(best))) || (!iBig && !bestBig && ppem(i) > ppem(best)))
                best = i;
        }
        const float strike = face->available_sizes[best].y_ppem / 64.0f;
        if (FT_Error e = FT_Select_Size(face, best); e || strike <= 0) {
            error = fmt::format("cannot select its bitmap size (FreeType error {})", e);
            FT_Done_Face(face);
            return false;
        }
        _scalable = false;
        _scale = GLYPH_PIXEL_SIZE / strike;
        _ascender = face->size->metrics.ascender / 64.0f * _scale;
        _lineHeight = face->size->metrics.height / 64.0f * _scale;
    } else {
        if (FT_Error e = FT_Set_Pixel_Sizes(face, 0, GLYPH_PIXEL_SIZE)) {
            error = fmt::format("cannot be sized (FreeType error {})", e);
            FT_Done_Face(face);
            return false;
        }
        _scalable = true;
        _scale = 1;
        // Unrounded metrics: the glyphs are scaled, so pixel rounding at this size means nothing.
        _ascender = FT_MulFix(face->ascender, face->size->metrics.y_scale) / 64.0f;
        _lineHeight = FT_MulFix(face->height, face->size->metrics.y_scale) / 64.0f;
    }
    if (_lineHeight <= 0) _lineHeight = GLYPH_PIXEL_SIZE;
    _hasKerning = FT_HAS_KERNING(face);
    _face = face;
    _path = path;
    return true;
}

std::uint32_t FontFace::GlyphIndex(char32_t codePoint) const {
    return _face ? FT_Get_Char_Index(_face, FT_ULong(codePoint)) : 0;
}

float FontFace::Kerning(std::uint32_t left, std::uint32_t right) const {
    if (!_face || !_hasKerning) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(_face, left, right, FT_KERNING_UNFITTED, &delta)) return 0;
    return delta.x / 64.0f * _scale;
}

bool FontFace::Rasterise(std::uint32_t glyphIndex, RasterGlyph& out) const {
    if (!_face) return false;
    // Unhinted outlines: the glyph is drawn at every size but this one, so snapping it to
    // this size's pixel grid would only distort it.
    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_COLOR | (_scalable ? FT_LOAD_NO_HINTING : 0);
    if (FT_Load_Glyph(_face, glyphIndex, flags)) return false;
    FT_GlyphSlot slot = _face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return false;

    out = RasterGlyph{};
    out.advance = _scalable ? slot->linearHoriAdvance / 65536.0f : slot->advance.x / 64.0f * _scale;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) return true;  // blank: only an advance

    std::vector<std::uint8_t> rgba;
    bool colored = false;
    if (!ToPremultipliedRgba(bitmap, rgba, colored)) return false;
    int w = int(bitmap.width), h = int(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    if (_scale != 1) {
        const int sw = w, sh = h;
        w = std::max(1, int(std::lround(sw * _scale)));
        h = std::max(1, int(std::lround(sh * _scale)));
        rgba = Resample(rgba, sw, sh, w, h);
        out.left = int(std::lround(out.left * _scale));
        out.top = int(std::lround(out.top * _scale));
    }
    ToStraightAlpha(rgba, colored);
    out.width = w;
    out.height = h;
    out.colored = colored;
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine
