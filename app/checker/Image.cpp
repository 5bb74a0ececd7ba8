/*
 * A small software canvas of RGBA pixels, four bytes each, stored row by row. Every drawing method
 * ends in Blend, which clips to the picture and mixes the colour with what is there, so shapes may
 * reach over the edges and later ones cover earlier ones. Polygons and circles colour the pixels
 * whose centres they contain, with no smoothing of edges. Lines are drawn as polygons and text as
 * small rectangles. The finished pixels go to a PNG file through the engine.
 */
#include "checker/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PngFile.h"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace checker {

using engine::Vec2;

// Takes over ready pixels, but only when the buffer fits the size exactly: 2 by 3 needs 24 bytes.
// Otherwise a default-made image is returned and the pixels are dropped.
Image Image::FromPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    Image img;
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return img;
    img._width = width;
    img._height = height;
    img._pixels = std::move(pixels);
    return img;
}

// Negative sizes count as 0 and give an empty picture. The buffer's size is computed from the
// already clamped members, so they must be initialised before _pixels.
Image::Image(int width, int height, Rgba fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = fill.r;
        _pixels[i + 1] = fill.g;
        _pixels[i + 2] = fill.b;
        _pixels[i + 3] = fill.a;
    }
}

Rgba Image::At(int x, int y) const {
    // Outside the picture the answer is fully transparent black, so callers need no bounds check.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || c.a == 0) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
    int a = c.a, ia = 255 - a;
    // Ordinary "over" mixing in whole numbers, rounded down: red 200 at alpha 128 over red 100
    // gives (25600 + 12700) / 255 = 150. At alpha 255 the old colour drops out entirely.
    p[0] = static_cast<std::uint8_t>((c.r * a + p[0] * ia) / 255);
    p[1] = static_cast<std::uint8_t>((c.g * a + p[1] * ia) / 255);
    p[2] = static_cast<std::uint8_t>((c.b * a + p[2] * ia) / 255);
    p[3] = static_cast<std::uint8_t>(std::min(255, a + p[3] * ia / 255));
}

void Image::FillRect(float x0, float y0, float x1, float y1, Rgba color) {
    // The corners may come in either order. Edges are rounded to whole pixels and the far edge is
    // left out, so 1.4 to 3.6 fills columns 1, 2 and 3, and rectangles sharing an edge neither
    // overlap nor leave a gap.
    int ax = std::max(0, static_cast<int>(std::lround(std::min(x0, x1))));
    int bx = std::min(_width, static_cast<int>(std::lround(std::max(x0, x1))));
    int ay = std::max(0, static_cast<int>(std::lround(std::min(y0, y1))));
    int by = std::min(_height, static_cast<int>(std::lround(std::max(y0, y1))));
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) Blend(x, y, color);
}

// Fills row by row with the even-odd rule, so parts that the outline encloses twice stay empty.
// The last point is joined to the first without being repeated.
void Image::FillPolygon(const std::vector<Vec2>& pts, Rgba color) {
    if (pts.size() < 3) return;
    float minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(_height - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        float cy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2& a = pts[i];
            const Vec2& b = pts[j];
            // An edge counts when exactly one of its ends lies at or above the row's centre line.
            // A corner right on that line is thus not counted twice over by an outline passing
            // through it, the crossings come in pairs, and a level edge is skipped before it could
            // divide by zero.
            if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Keeps the pixels whose centres lie between the two crossings: from 1.2 to 3.7 that
            // is pixels 1 to 3, with centres 1.5 to 3.5.
            int xa = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
            int xb = std::min(_width - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5f)));
            for (int x = xa; x <= xb; ++x) Blend(x, y, color);
        }
    }
}

void Image::Line(Vec2 a, Vec2 b, float width, Rgba color) {
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Lines are at least one pixel wide; a thinner one could slip between pixel centres and leave
    // gaps.
    float h = std::max(width, 1.0f) * 0.5f;
    // n points across the line and t along it, both half a width long. For (0,0) to (10,0) at
    // width 2 the corners span -1 to 11 and -1 to 1. A line without length becomes a square dot
    // instead of dividing by zero.
    Vec2 n = len > 0 ? Vec2(-d.y / len, d.x / len) * h : Vec2(h, 0);
    Vec2 t = len > 0 ? d / len * h : Vec2(0, h);
    // Square caps, so joined segments leave no notch.
    FillPolygon({a - t + n, b + t + n, b + t - n, a - t - n}, color);
}

void Image::StrokePolygon(const std::vector<Vec2>& pts, float width, Rgba color) {
    if (pts.size() < 2) return;
    // A ring between the outline grown and shrunk by half the width would be exact; overlapping
    // segments blend twice at the corners, which the pictures' opaque outlines do not show.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) Line(pts[j], pts[i], width, color);
}

void Image::FillCircle(Vec2 c, float r, Rgba color) {
    int y0 = std::max(0, static_cast<int>(std::floor(c.y - r)));
    int y1 = std::min(_height - 1, static_cast<int>(std::ceil(c.y + r)));
    int x0 = std::max(0, static_cast<int>(std::floor(c.x - r)));
    int x1 = std::min(_width - 1, static_cast<int>(std::ceil(c.x + r)));
    // Comparing squared distances gives the same answer as comparing distances and spares a square
    // root per pixel.
    float r2 = r * r;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
            if (dx * dx + dy * dy <= r2) Blend(x, y, color);
        }
}

void Image::StrokeCircle(Vec2 c, float r, float width, Rgba color) {
    // The ring lies half inside and half outside r. The inner radius stops at 0 because it is
    // squared below: with r = 2 and width 6 it would be -1, and its square would punch a hole in
    // what should be a full disc.
    float outer = r + width * 0.5f, inner = std::max(0.0f, r - width * 0.5f);
    int y0 = std::max(0, static_cast<int>(std::floor(c.y - outer)));
    int y1 = std::min(_height - 1, static_cast<int>(std::ceil(c.y + outer)));
    int x0 = std::max(0, static_cast<int>(std::floor(c.x - outer)));
    int x1 = std::min(_width - 1, static_cast<int>(std::ceil(c.x + outer)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
            float d2 = dx * dx + dy * dy;
            if (d2 <= outer * outer && d2 >= inner * inner) Blend(x, y, color);
        }
}

void Image::Text(float x, float y, const std::string& text, Rgba color, int scale) {
    // The easy font gives quads (4 vertices of x, y, z and a colour) in font units.
    std::vector<char> buffer(text.size() * 270 + 64);
    // The font library takes a non-const char pointer, so it is given a copy.
    std::string copy = text;
    int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float* v = reinterpret_cast<const float*>(buffer.data());
    float s = static_cast<float>(std::max(scale, 1));
    for (int q = 0; q < quads; ++q) {
        // A vertex is three floats and a four-byte colour, as large as four floats, so a quad
        // takes 16. Floats 0 and 1 are the first corner and 8 and 9 the opposite one, which is
        // enough for a rectangle.
        const float* quad = v + q * 16;
        FillRect(x + quad[0] * s, y + quad[1] * s, x + quad[8] * s, y + quad[9] * s, color);
    }
}

int Image::TextWidth(const std::string& text, int scale) {
    std::string copy = text;
    // A scale below 1 counts as 1, as in Text, so the measured width agrees with what is drawn.
    return stb_easy_font_width(copy.data()) * std::max(scale, 1);
}

void Image::DrawScaled(const Image& src, int x, int y, int width, int height) {
    if (src._width == 0 || src._height == 0 || width <= 0 || height <= 0) return;
    // The smaller ratio keeps the proportions and fits the whole picture in the box. A source of
    // 100 by 200 in a box of 100 by 100 becomes 50 by 100, set 25 pixels in from the left; spare
    // height stays below it.
    double k = std::min(static_cast<double>(width) / src._width, static_cast<double>(height) / src._height);
    int w = std::max(1, static_cast<int>(src._width * k)), h = std::max(1, static_cast<int>(src._height * k));
    int ox = x + (width - w) / 2, oy = y;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            // Average the source pixels under this one (a box filter).
            int sx0 = tx * src._width / w, sx1 = std::max(sx0 + 1, (tx + 1) * src._width / w);
            // At least one source pixel is always taken, so n is never 0 even when enlarging.
            // Shrinking 5 pixels to 2 averages pixels 0 and 1, then 2 to 4, with none left out.
            int sy0 = ty * src._height / h, sy1 = std::max(sy0 + 1, (ty + 1) * src._height / h);
            int sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    Rgba p = src.At(sx, sy);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
                    ++n;
                }
            Blend(ox + tx, oy + ty,
                  {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                   static_cast<std::uint8_t>(sum[2] / n), static_cast<std::uint8_t>(sum[3] / n)});
        }
}

bool Image::WritePng(const std::filesystem::path& file, std::string& why) const {
    return engine::WritePng(file, _width, _height, _pixels, why);
}

std::vector<Vec2> CirclePoints(Vec2 c, float r, int segments) {
    std::vector<Vec2> out;
    // The first point is not repeated at the end, since FillPolygon and StrokePolygon close the
    // outline themselves. Four segments give the points right of the centre, then at +y, left and
    // -y.
    for (int i = 0; i < segments; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return out;
}

}  // namespace checker
