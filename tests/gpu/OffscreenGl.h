#pragma once
// OffscreenGl: one hidden window on SDL's offscreen video driver (software OpenGL through EGL)
// for the whole test program, with the frame renderer on it. Pictures are real renders, read
// back from the GPU. Pixel rows are top first; screen points from the camera are bottom first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/FrameRenderer.h"

namespace testsupport {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The pixel under a point the camera projects (pixels from the bottom left).
    Rgb AtScreen(const engine::Vec3& screen) const {
        int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        return At(x, y);
    }
    template <class Pred>
    double Fraction(Pred pred) const {
        std::size_t n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += pred(At(x, y)) ? 1 : 0;
        return static_cast<double>(n) / (static_cast<double>(width) * height);
    }
};

class OffscreenGl {
public:
    static OffscreenGl& Get() {
        static OffscreenGl gl;
        return gl;
    }
    bool Ready() const { return _ready; }
    const std::string& Why() const { return _why; }
    engine::gl::FrameRenderer& Renderer() { return *_renderer; }
    engine::Window& Window() { return _window; }
    // Draws what the main camera sees at `width` x `height` and reads it back.
    Picture Draw(int width, int height) {
        engine::Camera::SetScreenSize(width, height);
        _renderer->Draw(width, height);
        return Picture{width, height, _renderer->ReadPixels()};
    }

private:
    OffscreenGl() {
        engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = 64;
        settings.height = 64;
        settings.vsync = false;
        if (!_window.Open(settings, _why)) return;
        _renderer = std::make_unique<engine::gl::FrameRenderer>();
        _ready = _renderer->Init(_window.Flavour(), _why);
    }
    engine::Window _window;
    std::unique_ptr<engine::gl::FrameRenderer> _renderer;
    bool _ready = false;
    std::string _why;
};

}  // namespace testsupport
