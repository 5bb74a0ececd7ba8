// Interface images styled as cards and buttons, drawn offscreen by the interface's shader: a
// rounded box is rounded, a gradient runs from one colour to the other, an outline frames the
// fill, a drop shadow darkens only the side it falls to, and a fill cuts the box straight across.
// A nine-slice picture keeps its corners at their own size in a box of any size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/RectTransform.h"
#include "gpu/OffscreenGl.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::OffscreenGl;
using testsupport::Picture;
using testsupport::Rgb;

namespace {

constexpr int SIZE = 400;   // the picture, and the canvas in its own units
constexpr float BOX = 240;  // the styled image in the middle of it
// The box spans 80 to 320 on both axes. The canvas and the picture are both 400 across, so one
// canvas unit is one pixel and the tests can name pixels by canvas position.
constexpr float LO = (SIZE - BOX) / 2, HI = LO + BOX;
// 0.2 of 255 is 51, so a pixel near (51, 51, 51) means that nothing was drawn over the backdrop
// there.
const Color BACKDROP{0.2f, 0.2f, 0.2f, 1};

// Each channel must lie within the tolerance on its own; a large miss in one is not averaged away
// by the others.
bool Near(Rgb c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Each test styles images on the canvas made in SetUp, draws one or more pictures and probes
// single pixels through At.
class StyledBoxPictureTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // working GL.
        ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why();
        RenderSettings::Reset();
        SceneObject::Create("camera")->AddComponent<Camera>();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>()->referenceResolution = {SIZE, SIZE};
        canvas->AddComponent<ui::RectTransform>();
        // The backdrop is made before any test's image, so the images show over it.
        ImageAt({SIZE / 2.0f, SIZE / 2.0f}, {SIZE, SIZE})->color = BACKDROP;
    }
    void TearDown() override {
        EXPECT_FALSE(log.Contains("OpenGL error", spdlog::level::err));
        // A test may have pointed the content root at its temporary folder and loaded pictures
        // from there; both are undone here so that the next test starts from the real content.
        ui::SliceLibrary::Clear();
        Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        RenderSettings::Reset();
        EngineFixture::TearDown();
    }

    // Both anchors sit on the canvas's bottom-left corner, so the position is measured from there
    // and sizeDelta is the whole size rather than an addition to a stretched one.
    ui::Image* ImageAt(Vec2 centre, Vec2 size) {
        SceneObject* o = SceneObject::Create("image");
        o->GetNode().SetParent(&canvas->GetNode(), false);
        auto* rt = o->AddComponent<ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return o->AddComponent<ui::Image>();
    }
    ui::Image* Box() { return ImageAt({SIZE / 2.0f, SIZE / 2.0f}, {BOX, BOX}); }
    // The pixel at canvas point (x, y), from the bottom left.
    static Rgb At(const Picture& p, float x, float y) {
        // Picture rows count from the top while canvas y counts from the bottom: y = 83 reads row
        // 400 - 1 - 83 = 316. Fractions are dropped.
        return p.At(static_cast<int>(x), SIZE - 1 - static_cast<int>(y));
    }
    // Does nothing unless RR_PICTURES is set; a picture that cannot be written then fails the test
    // without stopping it.
    static void Keep(const Picture& p, const char* name) {
        const char* folder = std::getenv("RR_PICTURES");
        if (!folder) return;
        std::string error;
        EXPECT_TRUE(WritePng(std::filesystem::path(folder) / name, p.width, p.height, p.rgba, error)) << error;
    }

    testsupport::LogCapture log;
    testsupport::TempDir dir;
    SceneObject* canvas = nullptr;
};

// A 12 x 12 frame in a content folder of its own: red corners 4 pixels square, green edges, a
// blue middle.
void FramePicture(const std::filesystem::path& root) {
    constexpr int N = 12, B = 4;
    std::vector<std::uint8_t> rgba(N * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The border covers 0 to 3 and 8 to 11 on each axis, leaving 4 to 7 for the middle.
            const bool edgeX = x < B || x >= N - B, edgeY = y < B || y >= N - B;
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * N + x) * 4];
            p[0] = edgeX && edgeY ? 255 : 0;
            // True when exactly one axis is in the border: (5, 1) is on an edge and green, (1, 1)
            // is in a corner and red. The pattern is symmetric, so row order does not matter.
            p[1] = edgeX != edgeY ? 255 : 0;
            p[2] = !edgeX && !edgeY ? 255 : 0;
            p[3] = 255;
        }
    // The folder layout matters: the tests ask for "Ui/Frame", which stands for
    // resources/Ui/Frame.png under the content root.
    std::filesystem::create_directories(root / "resources" / "Ui");
    std::string why;
    ASSERT_TRUE(WritePng(root / "resources" / "Ui" / "Frame.png", N, N, rgba, why)) << why;
}

TEST_F(StyledBoxPictureTest, ARoundedBoxLeavesItsCornersToTheBackdropAndFillsTheRest) {
    ui::Image* box = Box();
    box->color = {1, 0, 0, 1};
    box->cornerRadius = 60;
    Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
    Keep(p, "styled_rounded.png");
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f, SIZE / 2.0f), 255, 0, 0)) << "the centre";
    // The arc's centre lies 60 in from both sides. A point 4 in from both is 56 * 1.41 = 79 away
    // from it, beyond the radius of 60.
    for (auto [x, y] : {std::pair{LO + 4, LO + 4}, {HI - 4, LO + 4}, {LO + 4, HI - 4}, {HI - 4, HI - 4}})
        EXPECT_TRUE(Near(At(p, x, y), 51, 51, 51)) << "the corner at " << x << ", " << y << " is cut away";
    // The straight sides are whole up to the box's edge, and the rounding meets them smoothly.
    for (auto [x, y] : {std::pair{LO + 3, SIZE / 2.0f}, {HI - 3, SIZE / 2.0f}, {SIZE / 2.0f, LO + 3}, {SIZE / 2.0f, HI - 3}})
        EXPECT_TRUE(Near(At(p, x, y), 255, 0, 0)) << "the side at " << x << ", " << y;
    // 30 in from both sides is 30 * 1.41 = 42 from the arc's centre, well within 60.
    EXPECT_TRUE(Near(At(p, LO + 30, LO + 30), 255, 0, 0)) << "inside the corner's arc";
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f, HI + 3), 51, 51, 51)) << "nothing spills past the box";
}

TEST_F(StyledBoxPictureTest, AGradientRunsFromTheColourToTheGradientColour) {
    struct Case {
        ui::Image::Gradient gradient;
        // The probes stand 4 units inside the ends, where the blend has moved by 4 / 240, about 4
        // levels of 255; the wider tolerance of 16 allows for it. Vertical starts at the top,
        // horizontal at the left.
        Vec2 from, to;  // where `color` and `gradientColor` should show
    } cases[] = {
        {ui::Image::Gradient::Vertical, {SIZE / 2.0f, HI - 4}, {SIZE / 2.0f, LO + 4}},
        {ui::Image::Gradient::Horizontal, {LO + 4, SIZE / 2.0f}, {HI - 4, SIZE / 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gradient));
        ui::Image* box = Box();
        box->color = {1, 1, 0, 1};
        box->gradientColor = {0, 0, 1, 1};
        box->gradient = c.gradient;
        box->cornerRadius = 20;
        Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
        Rgb from = At(p, c.from.x, c.from.y), to = At(p, c.to.x, c.to.y), mid = At(p, SIZE / 2.0f, SIZE / 2.0f);
        EXPECT_TRUE(Near(from, 255, 255, 0, 16)) << "the colour at its start";
        EXPECT_TRUE(Near(to, 0, 0, 255, 16)) << "the gradient colour at its end";
        // Yellow (255, 255, 0) and blue (0, 0, 255) meet at about 128 in all three channels.
        EXPECT_TRUE(Near(mid, 128, 128, 128, 16)) << "half way, half of each";
        // The box goes before the next case, so each picture holds only its own gradient.
        DestroyImmediate(&box->GetSceneObject());
    }
}

TEST_F(StyledBoxPictureTest, ADropShadowDarkensBelowRightAndLeavesAboveLeftAlone) {
    ui::Image* box = Box();
    box->color = {1, 1, 1, 1};
    box->cornerRadius = 24;
    box->shadowColor = {0, 0, 0, 0.8f};
    // Canvas y points up, so -20 moves the shadow down. It covers x from 100 to 340 and y from 60
    // to 300.
    box->shadowOffset = {20, -20};
    box->shadowBlur = 6;
    Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
    Keep(p, "styled_shadow.png");
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f, SIZE / 2.0f), 255, 255, 255)) << "the box over its own shadow";
    // Both points are 8 outside the box and 12 inside the shadow's edge. Black at 0.8 over 51
    // leaves about 10, well under the limit of 35.
    Rgb belowRight = At(p, HI + 8, SIZE / 2.0f - 20), under = At(p, SIZE / 2.0f, LO - 8);
    EXPECT_LT(belowRight.r, 35) << "right of the box, in its shadow";
    EXPECT_LT(under.r, 35) << "under the box, in its shadow";
    EXPECT_TRUE(Near(At(p, LO - 8, SIZE / 2.0f), 51, 51, 51)) << "left of the box: no shadow";
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f, HI + 8), 51, 51, 51)) << "above the box: no shadow";
    // Softened: the shadow's own edge fades rather than stopping at a line.
    Rgb edge = At(p, HI + 20, SIZE / 2.0f);
    // x = 340 is exactly the shadow's right edge, so the pixel must be lighter than full shadow
    // yet darker than the bare backdrop.
    EXPECT_GT(edge.r, belowRight.r + 4);
    EXPECT_LT(edge.r, 51 - 4);
}

TEST_F(StyledBoxPictureTest, AnOutlineFramesTheFillInsideTheBox) {
    ui::Image* box = Box();
    box->color = {1, 0, 0, 1};
    box->cornerRadius = 40;
    box->outlineWidth = 16;
    box->outlineColor = {0, 1, 0, 1};
    Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
    EXPECT_TRUE(Near(At(p, LO + 8, SIZE / 2.0f), 0, 255, 0)) << "the outline along a side";
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f, HI - 8), 0, 255, 0));
    // The outline takes the first 16 units inside the box, so 8 in is its middle and 24 in is
    // already fill.
    EXPECT_TRUE(Near(At(p, LO + 24, SIZE / 2.0f), 255, 0, 0)) << "the fill inside it";
    // 3 in from both sides is 37 * 1.41 = 52 from the arc's centre, outside the radius of 40.
    EXPECT_TRUE(Near(At(p, LO + 3, LO + 3), 51, 51, 51)) << "the outline is rounded too";
}

TEST_F(StyledBoxPictureTest, AFillCutsTheRoundedBoxStraightAcross) {
    ui::Image* box = Box();
    box->color = {1, 0, 0, 1};
    box->cornerRadius = 30;
    box->fillMethod = ui::Image::FillMethod::Horizontal;
    // Half of 240 puts the cut at x = 200, the middle of the picture.
    box->fillAmount = 0.5f;
    Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f - 10, SIZE / 2.0f), 255, 0, 0)) << "the filled half";
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f + 10, SIZE / 2.0f), 51, 51, 51)) << "the empty half";
    // This point is 4 left of the cut and 2 below the top. If the filled part had a rounded end of
    // radius 30, the point would lie 38 from that arc's centre and show the backdrop.
    EXPECT_TRUE(Near(At(p, SIZE / 2.0f - 4, HI - 2), 255, 0, 0)) << "cut straight, not rounded, at the fill's end";
    EXPECT_TRUE(Near(At(p, LO + 4, LO + 4), 51, 51, 51)) << "the box's own corner is still round";
    // The same image is drawn again, so the changed amount must take effect on the next draw.
    box->fillAmount = 0;
    Picture empty = OffscreenGl::Get().Draw(SIZE, SIZE);
    EXPECT_TRUE(Near(At(empty, LO + 2, SIZE / 2.0f), 51, 51, 51)) << "an empty fill draws nothing";
}

TEST_F(StyledBoxPictureTest, ANineSliceKeepsItsCornersAtTheirOwnSizeInAnyBox) {
    FramePicture(dir.Path());
    Assets::Get().SetContentRoot(dir.Path());
    struct Case {
        Vec2 centre, size;
    } boxes[] = {{{200, 300}, {320, 140}}, {{200, 110}, {120, 120}}};
    std::vector<ui::Image*> images;
    for (const Case& b : boxes) {
        ui::Image* image = ImageAt(b.centre, b.size);
        image->slicedSprite = "Ui/Frame";
        image->sliceBorder = {4, 4, 4, 4};
        // 4 border pixels times 10 units each make 40. The smaller box is 120 across, which leaves
        // 40 for its middle.
        image->slicePixelSize = 10;  // corners 40 canvas units (pixels here) square
        images.push_back(image);
    }
    Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
    Keep(p, "nine_slice.png");
    for (const Case& b : boxes) {
        SCOPED_TRACE(b.size.x);
        // The boxes span y from 230 to 370 and from 50 to 170, so neither covers the other's
        // probes. Probes 15 in from a side fall inside the 40-unit border.
        const Vec2 lo = b.centre - b.size * 0.5f, hi = b.centre + b.size * 0.5f;
        EXPECT_TRUE(Near(At(p, lo.x + 15, lo.y + 15), 255, 0, 0)) << "the bottom-left corner";
        EXPECT_TRUE(Near(At(p, hi.x - 15, hi.y - 15), 255, 0, 0)) << "the top-right corner";
        EXPECT_TRUE(Near(At(p, b.centre.x, lo.y + 15), 0, 255, 0)) << "the bottom edge";
        EXPECT_TRUE(Near(At(p, lo.x + 15, b.centre.y), 0, 255, 0)) << "the left edge";
        EXPECT_TRUE(Near(At(p, b.centre.x, b.centre.y), 0, 0, 255)) << "the middle";
        // The corner is as wide in both boxes: the red run along its middle row.
        int run = 0;
        while (run < 100 && At(p, lo.x + 1 + static_cast<float>(run), lo.y + 15).r > 128) ++run;
        // The count starts one pixel inside the box, so a 40-pixel corner gives 39. The green edge
        // has no red and ends the run; the cap of 100 ends it if no edge comes.
        EXPECT_NEAR(run, 39, 3) << "the corner's width";
    }
    EXPECT_FALSE(log.Contains("nine-slice"));
}

TEST_F(StyledBoxPictureTest, ANineSliceThatCannotBeReadShowsThePlainColourAndSaysSoOnce) {
    std::filesystem::create_directories(dir.Path() / "resources" / "Ui");
    std::ofstream(dir.Path() / "resources" / "Ui" / "Broken.png") << "not a picture";
    Assets::Get().SetContentRoot(dir.Path());
    // Three ways to fail: no such file, a file that is not a PNG, and a path that leads out of the
    // content folder.
    for (const char* path : {"Ui/Missing", "Ui/Broken", "../outside"}) {
        SCOPED_TRACE(path);
        ui::Image* image = Box();
        image->color = {0, 0, 1, 1};
        image->slicedSprite = path;
        image->sliceBorder = {4, 4, 4, 4};
        Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
        // The second draw gives a repeated warning the chance to appear before the count.
        OffscreenGl::Get().Draw(SIZE, SIZE);
        EXPECT_TRUE(Near(At(p, LO + 4, LO + 4), 0, 0, 255)) << "the plain colour";
        // The path is part of the text searched for, so warnings from earlier rounds, still in the
        // log, are not counted.
        const std::string said = std::string("nine-slice picture '") + path + "'";
        int times = 0;
        for (const std::string& m : log.Messages(spdlog::level::warn)) times += m.find(said) != std::string::npos ? 1 : 0;
        EXPECT_EQ(times, 1) << "said once, not every frame";
        // Removed so that the next path's box is the only one drawn and checked.
        DestroyImmediate(&image->GetSceneObject());
    }
}

}  // namespace
