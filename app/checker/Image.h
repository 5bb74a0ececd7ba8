#pragma once
// Image: a small software canvas (8-bit RGBA, top row first) with the few drawing operations
// the stage pictures need: filled and outlined polygons and circles, thick lines, text in the
// built-in easy font, scaled copies, and PNG output. No GPU: the checker runs headless.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace checker {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});
    // A canvas of these pixels (8-bit RGBA, top row first); a size that does not match gives an
    // empty canvas.
    static Image FromPixels(int width, int height, std::vector<std::uint8_t> pixels);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Rgba At(int x, int y) const;
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    // Blends `color` over one pixel (by its alpha); outside the canvas nothing happens.
    void Blend(int x, int y, Rgba color);
    void FillRect(float x0, float y0, float x1, float y1, Rgba color);
    // Pixels whose centre is inside the polygon (even-odd), in pixel coordinates.
    void FillPolygon(const std::vector<engine::Vec2>& points, Rgba color);
    void StrokePolygon(const std::vector<engine::Vec2>& points, float width, Rgba color);
    void Line(engine::Vec2 a, engine::Vec2 b, float width, Rgba color);
    void FillCircle(engine::Vec2 center, float radius, Rgba color);
    void StrokeCircle(engine::Vec2 center, float radius, float width, Rgba color);
    // Text with its top-left corner at (x, y); `scale` whole pixels per font unit.
    void Text(float x, float y, const std::string& text, Rgba color, int scale = 1);
    // Width in pixels of `text` at `scale`.
    static int TextWidth(const std::string& text, int scale = 1);
    // Copies `source` scaled to fit `width` x `height` (aspect kept, averaged), top-left at (x, y).
    void DrawScaled(const Image& source, int x, int y, int width, int height);

    // Writes a PNG; false with the reason when it cannot.
    bool WritePng(const std::filesystem::path& file, std::string& why) const;

private:
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
};

// Points on a circle, for outlines built from polygons.
std::vector<engine::Vec2> CirclePoints(engine::Vec2 center, float radius, int segments = 32);

}  // namespace checker
