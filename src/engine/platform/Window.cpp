/*
 * Opens an SDL window with an OpenGL context and feeds SDL's events to the engine's input. `Open`
 * has to succeed before the rest is of use: it picks the driver, creates the window and then the
 * context, and undoes its own steps when one fails. Sizes are kept both in points and in drawable
 * pixels, and `PollEvents` uses the two to convert mouse positions.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

#include "engine/Camera.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

bool IsHeadlessDriver(const char* driver) {
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

}  // namespace

Window::~Window() {
    // The context goes before the window it was made for. The video system is shut down only if
    // something was opened, because a failed `Open` has already balanced its own start.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    if (_window || _context) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::HasDisplay() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && IsHeadlessDriver(forced)) return false;
#if defined(__linux__) && !defined(__ANDROID__)
    // No X11 or Wayland display named: nothing to open a window on (and probing would only
    // print the display libraries' complaints).
    if (!forced && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
#endif
    // SDL counts subsystem starts, so this probe and its matching quit leave an already open
    // window's video running. The driver name has to be read between the two.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool real = !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

bool Window::Open(const WindowSettings& settings, std::string& why) {
    // The hint must be set before SDL starts its video system. An SDL_VIDEODRIVER in the
    // environment takes precedence over it.
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A phone game: touches are not also mouse clicks, and the screen is not dimmed while playing.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // SDL returns null when no driver is active, and a std::string must not be built from null.
    _driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    _flavour = settings.gles ? gl::GlFlavour::Es30 : gl::GlFlavour::Desktop33;
    // SDL uses these attributes when it creates the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The driver may also be headless through the environment, without `offscreen` being asked
    // for; the window is hidden then too.
    if (settings.offscreen || IsHeadlessDriver(_driver.c_str())) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!_window) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        // The message is built before the clean-up, since further SDL calls may replace the error
        // text.
        why = std::string("cannot create an ") + (settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " context: " + SDL_GetError();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // The glGetString calls below need a current context.
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // A refused swap interval is only logged; the window still opens.
    if (settings.vsync && SDL_GL_SetSwapInterval(1) != 0) spdlog::info("vsync is not available: {}", SDL_GetError());
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    spdlog::info("window on '{}': OpenGL {} ({})", _driver, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    UpdateDrawableSize();
    return true;
}

void Window::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    SDL_GetWindowSize(_window, &_pointsWidth, &_pointsHeight);
    // Without a usable drawable size the size in points stands in, raised to at least 1, so the
    // camera never gets a zero width or height.
    if (_drawableWidth <= 0 || _drawableHeight <= 0) {
        _drawableWidth = std::max(_pointsWidth, 1);
        _drawableHeight = std::max(_pointsHeight, 1);
    }
    Camera::SetScreenSize(_drawableWidth, _drawableHeight);
}

void Window::PollEvents() {
    if (!_window) return;
    // Mouse positions come in points; the game works in drawable pixels from the bottom left.
    auto pixel = [&](int x, int y) {
        // With 450 x 800 points on 900 x 1600 pixels both factors are 2, so a click at (100, 200)
        // becomes (200, 1600 - 400) = (200, 1200).
        float sx = _pointsWidth > 0 ? static_cast<float>(_drawableWidth) / _pointsWidth : 1;
        float sy = _pointsHeight > 0 ? static_cast<float>(_drawableHeight) / _pointsHeight : 1;
        return Vec2(x * sx, _drawableHeight - y * sy);
    };
    // SDL gives finger positions as fractions of the window, from the top left: (0.25, 0.25) on
    // 900 x 1600 pixels becomes (225, 1200).
    auto finger = [&](float x, float y) { return Vec2(x * _drawableWidth, (1 - y) * _drawableHeight); };
    // Finger ids from SDL are large; the game wants small, stable numbers. Mouse is finger 0.
    auto fingerId = [](SDL_FingerID id) { return 1 + static_cast<int>(static_cast<std::uint64_t>(id) % 1000); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateDrawableSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
                break;
            case SDL_KEYDOWN:
                // Holding the key down counts once, because repeats are ignored.
                if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                    Input::PushBackKey();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes out of touches are dropped, as the finger events
                // below already report them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = true;
                Input::PushPointerDown(0, pixel(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the left button is held, as a finger that is not touching
                // has no position.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
                Input::PushPointerMove(0, pixel(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press seen here is ignored, so pointer 0 never goes up
                // without having gone down.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
                _mouseDown = false;
                Input::PushPointerUp(0, pixel(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN: Input::PushPointerDown(fingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERMOTION: Input::PushPointerMove(fingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERUP: Input::PushPointerUp(fingerId(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y)); break;
            default: break;
        }
    }
}

void Window::Present() {
    if (_window) SDL_GL_SwapWindow(_window);
}

}  // namespace engine
