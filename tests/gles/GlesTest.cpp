// The renderer on OpenGL ES 3.0, as a phone runs it: every shader compiles and links there, and
// a frame draws the same shapes in the same places. Its own program, since a process keeps one
// kind of context.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/FrameRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GlesTest : public testsupport::EngineFixture {};

TEST_F(GlesTest, TheShadersBuildOnOpenGlEs3AndAFrameDraws) {
    WindowSettings settings;
    settings.offscreen = true;
    settings.gles = true;
    settings.width = 96;
    settings.height = 96;
    Window window;
    std::string why;
    ASSERT_TRUE(window.Open(settings, why)) << why;
    ASSERT_EQ(window.Flavour(), gl::GlFlavour::Es30);
    gl::FrameRenderer renderer;
    ASSERT_TRUE(renderer.Init(window.Flavour(), why)) << why;

    SceneObject* eye = SceneObject::Create("camera");
    Camera* camera = eye->AddComponent<Camera>();
    eye->GetNode().SetPosition({0, 0, -6});
    SceneObject* box = SceneObject::Create("box");
    auto* filter = box->AddComponent<MeshFilter>();
    filter->kind = MeshKind::Box;
    auto* r = box->AddComponent<MeshRenderer>();
    auto red = std::make_shared<Material>("red", "Unlit");
    red->SetColor(BASE_COLOR, {1, 0, 0, 1});
    r->SetSharedMaterial(red);

    Camera::SetScreenSize(96, 96);
    renderer.Draw(96, 96);
    std::vector<std::uint8_t> rgba = renderer.ReadPixels();
    Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    std::size_t at = (static_cast<std::size_t>(95 - static_cast<int>(centre.y)) * 96 + static_cast<std::size_t>(centre.x)) * 4;
    EXPECT_GT(rgba[at], 240);
    EXPECT_LT(rgba[at + 1], 15);
    EXPECT_EQ(renderer.LastDrawCalls(), 2);
}

}  // namespace
