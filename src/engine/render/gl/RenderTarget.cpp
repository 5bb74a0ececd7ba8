/*
 * Keeps a multisampled colour and depth framebuffer for drawing, and beside it a single-sample one
 * of the same size. Bind must come first in a frame, since it creates both and leaves the
 * multisampled one current. BlitToScreen and ReadPixels then resolve the drawing into the second
 * framebuffer and pass it on to the window or to memory, each leaving the window's framebuffer
 * bound. The calls need a current GL context, and so does destruction once buffers exist.
 */
#include "engine/render/gl/RenderTarget.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace engine::gl {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_resolveFbo) glDeleteFramebuffers(1, &_resolveFbo);
    unsigned buffers[] = {_color, _depth, _resolveColor};
    for (unsigned b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    // Zeroed names make a second Release harmless and tell Bind that there is nothing to reuse.
    _fbo = _color = _depth = _resolveFbo = _resolveColor = 0;
}

void RenderTarget::Bind(int width, int height) {
    // A window can shrink to zero, and a framebuffer with a zero-sized attachment is incomplete,
    // so each side is at least 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The comparison uses the samples asked for, not those made: with 16 asked and 8 allowed,
    // comparing against 8 would rebuild the buffers on every call.
    if (_fbo == 0 || width != _width || height != _height || _samples != _boundSamples) {
        Release();
        _width = width;
        _height = height;
        _boundSamples = _samples;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        int samples = std::clamp(_samples, 0, static_cast<int>(maxSamples));
        _madeSamples = samples;
        glGenFramebuffers(1, &_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glGenRenderbuffers(1, &_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            spdlog::error("the offscreen framebuffer {}x{} ({} samples) is incomplete", width, height, samples);
        glGenFramebuffers(1, &_resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
        glGenRenderbuffers(1, &_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    }
    // Needed after a rebuild too, which ends with the resolve framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

void RenderTarget::BlitToScreen(int screenWidth, int screenHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
    // A multisample resolve cannot scale, so both rectangles have the same size; any stretching to
    // the window is left to the second blit, which reads single-sample pixels.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(_width) * _height * 4);
    // Without padding at row ends, the pixels fill exactly width * height * 4 bytes. The setting
    // stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads bottom row first; pictures are stored top row first.
    std::vector<std::uint8_t> out(rows.size());
    std::size_t stride = static_cast<std::size_t>(_width) * 4;
    // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * stride], &rows[static_cast<std::size_t>(_height - 1 - y) * stride], stride);
    // Screenshots are opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace engine::gl
