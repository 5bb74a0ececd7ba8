/*
 * Sizes the offscreen target, then fills it with the main camera's draw list, or a plain colour
 * when there is no camera. Screenshots read back that same target, so Draw must come first.
 */
#include "engine/render/gl/FrameRenderer.h"

#include <epoxy/gl.h>

#include "engine/Camera.h"
#include "engine/render/PngFile.h"

namespace engine::gl {

void FrameRenderer::Draw(int width, int height) {
    _target.SetSamples(RenderSettings::Get().Samples());
    _target.Bind(width, height);
    Camera* camera = Camera::Main();
    // The list is emptied too, so LastList doesn't report an earlier frame.
    if (!camera) {
        // Nothing to look through yet (the first scene is loading): a plain background.
        _list.Clear();
        glViewport(0, 0, width, height);
        glClearColor(0.78f, 0.86f, 0.94f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    BuildDrawList(*camera, _list);
    _renderer.Render(_list, width, height);
}

bool FrameRenderer::SaveScreenshot(const std::filesystem::path& file, std::string& why) {
    return WritePng(file, _target.Width(), _target.Height(), _target.ReadPixels(), why);
}

}  // namespace engine::gl
