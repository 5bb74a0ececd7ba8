#pragma once
// FramePresenter: what a windowed run does after every frame of the game — take the window's
// events, draw the frame and show it, at the pace of real time. The game itself always steps by
// the fixed frame time, exactly as headless, so a window plays the same game as the bot's
// headless runs; the presenter only decides when to draw and how long to wait. When the game
// falls behind real time (a slow machine) frames are still stepped in order, drawing only some
// of them, and after a long stall the clock is rebased instead of racing to catch up.
//
// With a screenshot file it draws nothing until the frame at the screenshot's game time, writes
// that frame as a PNG and asks the program to quit.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {
class Window;
namespace gl {
class FrameRenderer;
}
}  // namespace engine

namespace runner {

struct PresentSettings {
    std::filesystem::path screenshot;  // empty: play in real time
    double atSeconds = 0;              // game time of the screenshot
    // False: every frame is drawn and shown with no waiting (tools and tests that drive a
    // window faster than real time).
    bool paced = true;
};

class FramePresenter {
public:
    FramePresenter(engine::Window& window, engine::gl::FrameRenderer& renderer, PresentSettings settings);
    void AfterFrame();
    bool ScreenshotTaken() const { return _screenshotTaken; }
    // Why the screenshot could not be written (empty when it was, or was not asked for).
    const std::string& Error() const { return _error; }
    int FramesDrawn() const { return _framesDrawn; }

private:
    void DrawAndShow();

    engine::Window& _window;
    engine::gl::FrameRenderer& _renderer;
    PresentSettings _settings;
    std::chrono::steady_clock::time_point _start;
    double _gameStart = -1;
    int _skipped = 0;
    int _framesDrawn = 0;
    bool _screenshotTaken = false;
    std::string _error;
};

}  // namespace runner
