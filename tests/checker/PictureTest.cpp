#include <gtest/gtest.h>

#include "checker/Image.h"
#include "checker/StagePicture.h"
#include "engine/render/PngFile.h"
#include "support/TempDir.h"

namespace {

using checker::Image;
using checker::Rgba;

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    Rgba At(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Png ReadPng(const std::filesystem::path& file) {
    Png png;
    std::string why;
    engine::ReadPng(file, png.width, png.height, png.pixels, why);
    return png;
}

bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(PictureTest, PngHasTheCanvasSizeAndPixels) {
    testsupport::TempDir dir;
    Image img(37, 23, {10, 20, 30, 255});
    img.FillCircle({10, 10}, 4, {255, 0, 0, 255});
    img.FillPolygon({{20, 2}, {34, 2}, {34, 20}, {20, 20}}, {0, 255, 0, 255});
    std::string why;
    ASSERT_TRUE(img.WritePng(dir / "a.png", why)) << why;
    Png png = ReadPng(dir / "a.png");
    ASSERT_EQ(png.width, 37);
    ASSERT_EQ(png.height, 23);
    EXPECT_TRUE(Same(png.At(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(Same(png.At(27, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(Same(png.At(0, 22), {10, 20, 30, 255}));
    // Polygon edges: pixel centres inside only, so the right and bottom edges stay out.
    EXPECT_TRUE(Same(png.At(34, 10), {10, 20, 30, 255}));
    EXPECT_FALSE(Image().WritePng(dir / "empty.png", why));
    EXPECT_FALSE(img.WritePng(dir / "no-folder" / "a.png", why));
}

TEST(PictureTest, StageIsDrawnToScaleWithZUp) {
    checker::StageDrawing d;
    checker::FlatShape gate;
    gate.points = {{-1, 9}, {1, 9}, {1, 10}, {-1, 10}};
    gate.color = {255, 0, 0, 255};
    checker::FlatShape place;
    place.kind = checker::FlatShape::Kind::Circle;
    place.center = {0, -9};
    place.radius = 1;
    place.color = {0, 0, 255, 255};
    d.shapes = {gate, place};
    d.min = {-5, -10};
    d.max = {5, 10};
    d.empty = false;
    Image img = checker::DrawStage(d, "", 10);
    // 10 x 20 world units plus a unit of margin each side, and the title band above.
    EXPECT_EQ(img.Width(), 120);
    EXPECT_EQ(img.Height(), 220 + 14);
    // The gates (z = 9.5) near the top, the place (z = -9) near the bottom.
    EXPECT_TRUE(Same(img.At(60, 14 + 15), {255, 0, 0, 255}));
    EXPECT_TRUE(Same(img.At(60, 14 + 200), {0, 0, 255, 255}));
    // Too large for the side limit: scaled down to fit it.
    EXPECT_EQ(checker::DrawStage(d, "", 100, 440).Height(), 440 + 14);
}

TEST(PictureTest, ContactSheetHoldsOneCellPerStage) {
    std::vector<checker::Thumbnail> stages;
    for (int i = 0; i < 20; ++i) stages.push_back({"level_" + std::to_string(i), Image(100, 200, {200, 200, 200, 255}), i == 3});
    Image sheet = checker::ContactSheet(stages, 50, 100);
    // Sixteen columns, two rows: each cell 50 + 6 wide and 100 + 14 + 6 high, plus the outer pad.
    EXPECT_EQ(sheet.Width(), 16 * 56 + 6);
    EXPECT_EQ(sheet.Height(), 2 * 120 + 6);
    // The thumbnail of the 17th stage, in the second row.
    EXPECT_TRUE(Same(sheet.At(6 + 25, 6 + 120 + 14 + 50), {200, 200, 200, 255}));
}

}  // namespace
