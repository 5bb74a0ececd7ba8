// Interface images that show a sprite, drawn offscreen: the picture shows its own colours where
// its shapes are and what is behind it elsewhere, an image's colour tints it and a canvas group
// fades it, and an image whose sprite cannot be drawn shows its plain colour. Every icon kind
// is drawn side by side (kept as icons.png in the folder RR_PICTURES names, when it is set).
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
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
constexpr float BOX = 300;  // the image in the middle of it
const Color BACKDROP{0.2f, 0.2f, 0.2f, 1};

// A skin in colours that cannot be mistaken for one another or for the backdrop.
const char* VIVID_SKIN = R"({"kind": "skinIcon", "template": "Player00", "colors": {
    "skin": [1, 0.8, 0.6], "helmet": [1, 0, 1], "shirt": [0, 0.8, 0], "legs": [0, 0, 1]}})";

bool Near(Rgb c, int r, int g, int b, int tolerance = 14) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

class SpritePictureTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why();
        RenderSettings::Reset();
        ui::SpriteLibrary::Clear();
        SceneObject::Create("camera")->AddComponent<Camera>();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>()->referenceResolution = {SIZE, SIZE};
        canvas->AddComponent<ui::RectTransform>();
        // A plain backdrop over the whole canvas: what shows around a picture.
        backdrop = ImageAt(canvas, {SIZE / 2.0f, SIZE / 2.0f}, {SIZE, SIZE});
        backdrop->color = BACKDROP;
    }
    void TearDown() override {
        EXPECT_FALSE(log.Contains("OpenGL error", spdlog::level::err));
        ui::SpriteLibrary::Clear();
        Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        RenderSettings::Reset();
        EngineFixture::TearDown();
    }

    // An image of `size` canvas units centred at `centre` (from the bottom left).
    ui::Image* ImageAt(SceneObject* parent, Vec2 centre, Vec2 size, const std::string& sprite = {}) {
        SceneObject* o = SceneObject::Create("image");
        o->GetNode().SetParent(&parent->GetNode(), false);
        auto* rt = o->AddComponent<ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        auto* image = o->AddComponent<ui::Image>();
        image->sprite = sprite;
        return image;
    }
    // A content folder of its own holding `files` (resource path to text).
    void Content(std::initializer_list<std::pair<const char*, const char*>> files) {
        for (const auto& [path, text] : files) {
            std::filesystem::path file = dir / "resources" / (std::string(path) + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        Assets::Get().SetContentRoot(dir.Path());
    }
    // The pixel at (u, v) of the middle image's picture box, from its bottom left, 0..1.
    static Rgb InBox(const Picture& p, float u, float v) {
        const float lo = (SIZE - BOX) / 2;
        return p.At(static_cast<int>(lo + u * BOX), SIZE - 1 - static_cast<int>(lo + v * BOX));
    }
    static void Keep(const Picture& p, const char* name) {
        const char* folder = std::getenv("RR_PICTURES");
        if (!folder) return;
        std::string error;
        EXPECT_TRUE(WritePng(std::filesystem::path(folder) / name, p.width, p.height, p.rgba, error))
            << error;
    }

    testsupport::LogCapture log;
    testsupport::TempDir dir;
    SceneObject* canvas = nullptr;
    ui::Image* backdrop = nullptr;
};

TEST_F(SpritePictureTest, ASkinIconShowsItsShirtAndHelmetWhereTheFigureHasThemAndTheBackdropElsewhere) {
    Content({{"Sprites/Skins/Vivid", VIVID_SKIN}});
    ImageAt(canvas, {SIZE / 2.0f, SIZE / 2.0f}, {BOX, BOX}, "Sprites/Skins/Vivid");
    Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
    Keep(p, "sprite_vivid_skin.png");
    EXPECT_TRUE(Near(InBox(p, 0.5f, 0.92f), 255, 0, 255)) << "the helmet, at the top";
    EXPECT_TRUE(Near(InBox(p, 0.36f, 0.62f), 0, 204, 0)) << "the jersey, on the chest";
    EXPECT_TRUE(Near(InBox(p, 0.41f, 0.22f), 0, 0, 255)) << "a leg";
    for (auto [u, v] : {std::pair{0.04f, 0.96f}, {0.96f, 0.96f}, {0.04f, 0.5f}, {0.5f, 0.0f}, {-0.1f, 0.5f}})
        EXPECT_TRUE(Near(InBox(p, u, v), 51, 51, 51)) << "the backdrop at " << u << ", " << v;
    // The figure is a figure, not a few stray pixels: its colours cover good shares of the box.
    auto share = [&](int r, int g, int b) {
        return p.Fraction([&](Rgb c) { return Near(c, r, g, b); }) * (SIZE * SIZE) / (BOX * BOX);
    };
    EXPECT_GT(share(0, 204, 0), 0.08) << "the jersey and sleeves";
    EXPECT_GT(share(255, 0, 255), 0.02) << "the helmet";
    EXPECT_GT(share(0, 0, 255), 0.04) << "the legs";
    EXPECT_GT(share(51, 51, 51), 0.3) << "the backdrop around the figure";
    EXPECT_FALSE(log.Contains("sprite"));
}

TEST_F(SpritePictureTest, TheImagesColourTintsThePictureAndACanvasGroupFadesIt) {
    Content({{"Sprites/Skins/Vivid", VIVID_SKIN}});
    SceneObject* group = SceneObject::Create("group");
    group->GetNode().SetParent(&canvas->GetNode(), false);
    auto* groupRect = group->AddComponent<ui::RectTransform>();
    groupRect->anchorMin = {0, 0};
    groupRect->anchorMax = {1, 1};
    groupRect->sizeDelta = {0, 0};
    auto* fade = group->AddComponent<ui::CanvasGroup>();
    ui::Image* image = ImageAt(group, {SIZE / 2.0f, SIZE / 2.0f}, {BOX, BOX}, "Sprites/Skins/Vivid");
    // The helmet and the jersey tinted; a leg (drawn straight on the backdrop: a faded
    // picture's shapes show through one another) tinted and faded.
    struct Case {
        const char* what;
        Color tint;
        float alpha;
        Rgb helmet, shirt, leg;
    } cases[] = {
        {"own colours", {1, 1, 1, 1}, 1, {255, 0, 255}, {0, 204, 0}, {0, 0, 255}},
        {"tinted", {0.5f, 1, 0.5f, 1}, 1, {128, 0, 128}, {0, 204, 0}, {0, 0, 128}},
        {"faded by the group", {1, 1, 1, 1}, 0.5f, {}, {}, {26, 26, 153}},
        {"half transparent colour", {1, 1, 1, 0.5f}, 1, {}, {}, {26, 26, 153}},
        {"tinted and faded", {0.5f, 1, 0.5f, 1}, 0.5f, {}, {}, {26, 26, 89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->color = c.tint;
        fade->alpha = c.alpha;
        Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
        auto expect = [&](Rgb seen, Rgb wanted, const char* where) {
            EXPECT_TRUE(Near(seen, wanted.r, wanted.g, wanted.b))
                << where << ": " << seen.r << " " << seen.g << " " << seen.b;
        };
        if (c.alpha * c.tint.a >= 1) {
            expect(InBox(p, 0.5f, 0.92f), c.helmet, "the helmet");
            expect(InBox(p, 0.36f, 0.62f), c.shirt, "the jersey");
        }
        expect(InBox(p, 0.41f, 0.22f), c.leg, "a leg");
        expect(InBox(p, 0.04f, 0.96f), {51, 51, 51}, "the backdrop stays as it is");
    }
    fade->alpha = 0;
    Picture gone = OffscreenGl::Get().Draw(SIZE, SIZE);
    EXPECT_TRUE(Near(InBox(gone, 0.5f, 0.92f), 51, 51, 51)) << "faded out entirely";
}

TEST_F(SpritePictureTest, AnImageWhoseSpriteCannotBeDrawnShowsItsPlainColour) {
    Content({{"Sprites/Icons/Broken", R"({"kind": "coinIcon", "colors": {"rim": )"},
             {"Sprites/Icons/Dragon", R"({"kind": "dragonIcon", "colors": {}})"}});
    const char* sprites[] = {"Sprites/Icons/Nowhere", "Sprites/Icons/Broken", "Sprites/Icons/Dragon"};
    for (const char* sprite : sprites) {
        SCOPED_TRACE(sprite);
        ui::Image* image = ImageAt(canvas, {SIZE / 2.0f, SIZE / 2.0f}, {BOX, BOX}, sprite);
        image->color = {1, 0.5f, 0, 1};
        for (int frame = 0; frame < 3; ++frame) {
            Picture p = OffscreenGl::Get().Draw(SIZE, SIZE);
            for (auto [u, v] : {std::pair{0.02f, 0.02f}, {0.98f, 0.98f}, {0.5f, 0.5f}, {0.5f, 0.92f}})
                EXPECT_TRUE(Near(InBox(p, u, v), 255, 128, 0)) << "the whole rectangle at " << u << ", " << v;
        }
        int warnings = 0;
        for (const std::string& m : log.Messages(spdlog::level::warn))
            warnings += m.find(sprite) != std::string::npos;
        EXPECT_EQ(warnings, 1) << "said once, not once a frame";
        DestroyImmediate(&image->GetSceneObject());
    }
}

TEST_F(SpritePictureTest, EveryIconKindDrawsAPictureOfItsOwn) {
    // The game's own icons, as the reward screens show them: skins and bosses, then the prizes.
    const char* rows[2][6] = {{"Sprites/Skins/Player00", "Sprites/Skins/Player03", "Sprites/Skins/Player08",
                               "Sprites/Skins/Player12", "Sprites/Bosses/Boss01", "Sprites/Bosses/Boss09"},
                              {"Sprites/Icons/Coin", "Sprites/Icons/Key", "Sprites/Icons/Chest",
                               "Sprites/Icons/ChestOpen", "Sprites/Icons/Cup", "Sprites/Icons/Gift"}};
    Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    constexpr int CELL = 160, WIDTH = CELL * 6, HEIGHT = CELL * 2;
    canvas->GetComponent<ui::Canvas>()->referenceResolution = {WIDTH, HEIGHT};
    backdrop->GetComponent<ui::RectTransform>()->sizeDelta = {4 * WIDTH, 4 * HEIGHT};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            ImageAt(canvas, {CELL * (column + 0.5f), HEIGHT - CELL * (row + 0.5f)},
                    {CELL * 0.85f, CELL * 0.85f}, rows[row][column]);
    Picture p = OffscreenGl::Get().Draw(WIDTH, HEIGHT);
    Keep(p, "icons.png");
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty()) << log.Messages(spdlog::level::warn).front();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(rows[row][column]);
            int drawn = 0;
            for (int y = row * CELL; y < (row + 1) * CELL; ++y)
                for (int x = column * CELL; x < (column + 1) * CELL; ++x)
                    drawn += !Near(p.At(x, y), 51, 51, 51, 6);
            EXPECT_GT(drawn, CELL * CELL / 10) << "a picture fills a good part of its cell";
            EXPECT_LT(drawn, CELL * CELL * 3 / 4) << "and leaves the backdrop around it";
            EXPECT_TRUE(Near(p.At(column * CELL + 2, row * CELL + 2), 51, 51, 51, 6)) << "the cell's corner";
        }
}

}  // namespace
