#pragma once
// Window: the game's window with its OpenGL context, and the platform's events turned into the
// engine's input: a mouse button or a finger going down, moving and lifting becomes a touch
// (positions in drawable pixels, origin at the bottom left), Escape or the Android back key the
// back key, closing the window a request to quit. A resize sets the camera's screen size.
//
// Without a display SDL's offscreen video driver still gives a GL context (software rendering
// through EGL), which screenshots and the tests use: set SDL_VIDEODRIVER=offscreen, or open with
// `offscreen` and the window asks for that driver itself.
#include <string>

#include "engine/render/gl/GlShaders.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Rink Relay";
    int width = 450;   // in screen points; a phone held upright
    int height = 800;
    bool resizable = true;
    bool vsync = true;
    bool offscreen = false;  // no display wanted: the offscreen driver, a hidden window
    bool gles = false;       // an OpenGL ES 3.0 context, as phones have, instead of 3.3 core
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current (3.3 core, or ES 3.0); false with the reason.
    bool Open(const WindowSettings& settings, std::string& why);
    bool IsOpen() const { return _window != nullptr; }
    // Takes the events waiting, pushing them into the engine's input.
    void PollEvents();
    void Present();
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    const std::string& VideoDriver() const { return _driver; }
    gl::GlFlavour Flavour() const { return _flavour; }

    // True when SDL finds a real display to open windows on (not only the offscreen or dummy
    // drivers). Leaves SDL's video shut down again.
    static bool HasDisplay();

private:
    void UpdateDrawableSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::string _driver;
    int _drawableWidth = 0, _drawableHeight = 0;
    int _pointsWidth = 0, _pointsHeight = 0;
    bool _mouseDown = false;
    gl::GlFlavour _flavour = gl::GlFlavour::Desktop33;
};

}  // namespace engine
