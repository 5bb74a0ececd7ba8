// Real pictures drawn offscreen: what is in front of the camera shows where the camera puts it,
// in its colours; meshes rebuilt by the game are drawn as rebuilt; text and colour emoji show.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/TextSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "gpu/OffscreenGl.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::OffscreenGl;
using testsupport::Picture;
using testsupport::Rgb;

namespace {

class RenderPictureTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why();
        RenderSettings::Reset();
        SceneObject* o = SceneObject::Create("camera");
        camera = o->AddComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.2f, 0.9f, 1};
        o->GetNode().SetPosition({0, 0, -10});  // looking along +z at the origin
    }
    void TearDown() override {
        // Whatever was drawn, the GL reported no error.
        EXPECT_FALSE(log.Contains("OpenGL error", spdlog::level::err));
        RenderSettings::Reset();
        EngineFixture::TearDown();
    }
    testsupport::LogCapture log;

    MeshRenderer* Shape(MeshKind kind, const Vec3& at, const Vec3& size, const Color& color, const char* shader = "Unlit") {
        SceneObject* o = SceneObject::Create("shape");
        o->GetNode().SetPosition(at);
        auto* filter = o->AddComponent<MeshFilter>();
        filter->kind = kind;
        filter->size = size;
        auto* renderer = o->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("m", shader);
        material->SetColor(BASE_COLOR, color);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    Camera* camera = nullptr;
};

bool Near(Rgb c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

TEST_F(RenderPictureTest, ShapesShowWhereTheCameraProjectsThemOverTheSky) {
    Shape(MeshKind::Box, {-2, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    Shape(MeshKind::Sphere, {2, 1, 0}, {1, 1, 1}, {0, 1, 0, 1});
    Picture p = OffscreenGl::Get().Draw(160, 120);
    EXPECT_TRUE(Near(p.AtScreen(camera->WorldToScreenPoint({-2, 0, 0})), 255, 0, 0)) << "the red box";
    EXPECT_TRUE(Near(p.AtScreen(camera->WorldToScreenPoint({2, 1, 0})), 0, 255, 0)) << "the green ball";
    // Away from both: the sky, lighter towards the horizon than the camera's colour at the top.
    Rgb corner = p.AtScreen(camera->WorldToScreenPoint({0, -3, 0}));
    EXPECT_GT(corner.b, corner.r);
    EXPECT_FALSE(Near(corner, 255, 0, 0, 60));
    // The view is not mirrored: the red box is on the left.
    EXPECT_LT(camera->WorldToScreenPoint({-2, 0, 0}).x, 80);
    EXPECT_EQ(OffscreenGl::Get().Renderer().LastDrawCalls(), 3);  // sky and one batch per shape
}

TEST_F(RenderPictureTest, ANearerShapeHidesAFartherOneWhateverTheOrder) {
    Shape(MeshKind::Box, {0, 0, 0}, {2, 2, 0.2f}, {0, 1, 0, 1});   // near
    Shape(MeshKind::Box, {0, 0, 3}, {4, 4, 0.2f}, {1, 0, 0, 1});   // far, bigger
    Picture p = OffscreenGl::Get().Draw(120, 120);
    EXPECT_TRUE(Near(p.AtScreen(camera->WorldToScreenPoint({0, 0, 0})), 0, 255, 0));
    EXPECT_TRUE(Near(p.AtScreen(camera->WorldToScreenPoint({1.6f, 1.6f, 3})), 255, 0, 0));
}

TEST_F(RenderPictureTest, ATransparentShapeBlendsOverWhatIsBehindIt) {
    Shape(MeshKind::Box, {0, 0, 3}, {6, 6, 0.2f}, {1, 0, 0, 1});
    Shape(MeshKind::Box, {0, 0, 0}, {2, 2, 0.2f}, {0, 0, 1, 0.5f});
    Picture p = OffscreenGl::Get().Draw(120, 120);
    EXPECT_TRUE(Near(p.AtScreen(camera->WorldToScreenPoint({0, 0, 0})), 128, 0, 128, 20));
}

TEST_F(RenderPictureTest, AMeshRebuiltByTheGameIsDrawnAsRebuilt) {
    // The game rewrites some meshes in place (the trajectory strip): a new version must reach
    // the GPU, not the copy uploaded the frame before.
    MeshRenderer* r = Shape(MeshKind::Custom, {0, 0, 0}, {1, 1, 1}, {1, 1, 0, 1});
    auto mesh = std::make_shared<Mesh>();
    auto square = [&](float half) {
        mesh->vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
        mesh->normals.assign(4, {0, 0, -1});
        mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateBounds();
        mesh->Touch();
    };
    square(0.5f);
    r->GetComponent<MeshFilter>()->SetMesh(mesh);
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 60; };
    double small = OffscreenGl::Get().Draw(120, 120).Fraction(yellow);
    square(2.0f);
    double big = OffscreenGl::Get().Draw(120, 120).Fraction(yellow);
    EXPECT_GT(small, 0.005);
    EXPECT_GT(big, small * 8);
}

TEST_F(RenderPictureTest, WorldTextAndColourEmojiShow) {
    Shape(MeshKind::Box, {0, 0, 1}, {8, 8, 0.2f}, {0.1f, 0.1f, 0.1f, 1});  // a dark board behind
    SceneObject* label = SceneObject::Create("label");
    auto* text = label->AddComponent<TextMesh>();
    text->text = "88";
    text->characterSize = 0.5f;
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    label->GetNode().SetPosition({-1.5f, 0, 0});
    SceneObject* face = SceneObject::Create("face");
    auto* emoji = face->AddComponent<TextMesh>();
    emoji->text = "\xF0\x9F\x98\x80";  // grinning face
    emoji->characterSize = 0.5f;
    emoji->fontSize = 40;
    emoji->color = {1, 1, 1, 1};
    face->GetNode().SetPosition({1.5f, 0, 0});
    ASSERT_TRUE(TextSystem::Get().Fonts().Text().Loaded() && TextSystem::Get().Fonts().Emoji().Loaded()) << "fonts missing";
    Picture p = OffscreenGl::Get().Draw(200, 120);
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 90; };
    EXPECT_GT(p.Fraction(white), 0.005) << "the digits";
    EXPECT_GT(p.Fraction(yellow), 0.005) << "the emoji in its own colours";
    // Digits left of the middle, the face right of it.
    int whiteLeft = 0, whiteRight = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (white(p.At(x, y))) (x < p.width / 2 ? whiteLeft : whiteRight)++;
    EXPECT_GT(whiteLeft, whiteRight * 4);
}

// White text on white ice cannot be read; its dark outline gives it an edge to read by. The
// same label is drawn plain on the left and outlined on the right.
TEST_F(RenderPictureTest, AnOutlinedLabelReadsOnWhiteIce) {
    Shape(MeshKind::Box, {0, 0, 1}, {12, 8, 0.2f}, {0.93f, 0.96f, 1, 1});  // the ice behind
    for (float x : {-1.8f, 1.8f}) {
        SceneObject* label = SceneObject::Create("label");
        auto* text = label->AddComponent<TextMesh>();
        text->text = "2/2";
        text->characterSize = 0.5f;
        text->fontSize = 40;
        text->color = {1, 1, 1, 1};
        if (x > 0) text->outlineColor = {0.04f, 0.07f, 0.2f, 0.95f};
        label->GetNode().SetPosition({x, 0, 0});
    }
    ASSERT_TRUE(TextSystem::Get().Fonts().Text().Loaded()) << "fonts missing";
    Picture p = OffscreenGl::Get().Draw(240, 120);
    auto dark = [](Rgb c) { return c.r + c.g + c.b < 240; };
    auto white = [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; };
    int darkLeft = 0, darkRight = 0, whiteRight = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.At(x, y);
            bool right = x >= p.width / 2;
            if (dark(c)) (right ? darkRight : darkLeft)++;
            if (right && white(c)) ++whiteRight;
        }
    EXPECT_EQ(darkLeft, 0) << "plain white text has nothing dark to read by";
    EXPECT_GT(darkRight, 60) << "the outline";
    EXPECT_GT(whiteRight, 15) << "the white glyphs inside it";
}

TEST_F(RenderPictureTest, TheInterfaceDrawsOverTheSceneWhereItsLayoutPutsIt) {
    Shape(MeshKind::Box, {0, 0, 0}, {6, 6, 0.2f}, {0, 0, 1, 1});  // the scene behind: blue
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<ui::Canvas>()->referenceResolution = {200, 200};
    root->AddComponent<ui::RectTransform>();
    auto element = [&](Vec2 anchor, Vec2 size) {
        SceneObject* o = SceneObject::Create("element");
        o->GetNode().SetParent(&root->GetNode(), false);
        auto* rt = o->AddComponent<ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        return o;
    };
    // A red panel at the bottom left, half of it filled green from the left.
    auto* panel = element({0.25f, 0.25f}, {60, 60})->AddComponent<ui::Image>();
    panel->color = {1, 0, 0, 1};
    auto* bar = element({0.25f, 0.25f}, {60, 60})->AddComponent<ui::Image>();
    bar->color = {0, 1, 0, 1};
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    // A white label at the top.
    auto* label = element({0.5f, 0.85f}, {180, 40})->AddComponent<ui::Text>();
    label->text = "LEVEL 10";
    label->fontSize = 30;
    Picture p = OffscreenGl::Get().Draw(200, 200);
    EXPECT_TRUE(Near(p.At(40, 150), 0, 255, 0)) << "the filled half";
    EXPECT_TRUE(Near(p.At(60, 150), 255, 0, 0)) << "the empty half shows the panel";
    EXPECT_TRUE(Near(p.At(150, 150), 0, 0, 255, 80) || p.At(150, 150).b > 150) << "the scene where there is no interface";
    double white = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 190; ++x) {
            Rgb c = p.At(x, y);
            white += (c.r > 200 && c.g > 200 && c.b > 200) ? 1 : 0;
        }
    EXPECT_GT(white, 150) << "the label's letters";
}

}  // namespace
