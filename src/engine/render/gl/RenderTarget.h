#pragma once
// RenderTarget: an offscreen framebuffer the frame is drawn into, multisampled for smooth edges,
// then resolved — to the window, or to memory for a screenshot. Drawing offscreen first keeps
// screenshots and the window identical, and works where the default framebuffer is not
// readable (a hidden window on the offscreen driver).
#include <cstdint>
#include <vector>

namespace engine::gl {

class RenderTarget {
public:
    explicit RenderTarget(int samples = 4) : _samples(samples) {}
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes (or remakes, when the size or the samples changed) the buffers and binds the target
    // for drawing.
    void Bind(int width, int height);
    // Multisamples of the buffers from the next Bind on (0: none; at most what the driver has).
    void SetSamples(int samples) { _samples = samples; }
    // The samples the buffers were made with, as the driver allows (-1 before the first Bind).
    int Samples() const { return _madeSamples; }
    // Copies what was drawn to the window's framebuffer.
    void BlitToScreen(int screenWidth, int screenHeight);
    // What was drawn, rows top to bottom, RGBA.
    std::vector<std::uint8_t> ReadPixels();
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Release();
    int _samples;
    int _boundSamples = -1;  // the samples asked for when the buffers were made
    int _madeSamples = -1;
    int _width = 0, _height = 0;
    unsigned _fbo = 0, _color = 0, _depth = 0;
    unsigned _resolveFbo = 0, _resolveColor = 0;
};

}  // namespace engine::gl
