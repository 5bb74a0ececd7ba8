#pragma once
// FrameRenderer: one rendered frame from start to end — the draw list built from what the main
// camera sees, drawn offscreen by the GL renderer, then shown in the window or kept for a
// screenshot. Needs the window's GL context current for its whole life.
#include <filesystem>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/RenderTarget.h"

namespace engine::gl {

class FrameRenderer {
public:
    // The frame's multisamples follow the render settings' quality, frame by frame.
    FrameRenderer() : _target(RenderSettings::HIGH_QUALITY_SAMPLES) {}
    bool Init(GlFlavour flavour, std::string& why) { return _renderer.Init(flavour, why); }
    // Draws the frame at `width` x `height` pixels into the offscreen target.
    void Draw(int width, int height);
    // Shows the last frame drawn in the window's framebuffer (of the same size or scaled).
    void ShowOnScreen(int screenWidth, int screenHeight) { _target.BlitToScreen(screenWidth, screenHeight); }
    // Writes the last frame drawn as a PNG; false with the reason.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& why);
    std::vector<std::uint8_t> ReadPixels() { return _target.ReadPixels(); }
    const DrawList& LastList() const { return _list; }
    int LastDrawCalls() const { return _renderer.LastDrawCalls(); }
    // The multisamples the last frame was drawn with.
    int Samples() const { return _target.Samples(); }
    int Width() const { return _target.Width(); }
    int Height() const { return _target.Height(); }

private:
    GlRenderer _renderer;
    RenderTarget _target;
    DrawList _list;
};

}  // namespace engine::gl
