#include "runner/FramePresenter.h"

#include <spdlog/spdlog.h>

#include <thread>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/FrameRenderer.h"

namespace runner {

namespace {

// Never more than this many frames stepped without one drawn, however far behind.
constexpr int MAX_FRAMES_UNDRAWN = 4;
// Further behind than this, real time is given up on and the clock starts again from now.
constexpr double MAX_LAG_SECONDS = 0.25;

}  // namespace

FramePresenter::FramePresenter(engine::Window& window, engine::gl::FrameRenderer& renderer, PresentSettings settings)
    : _window(window), _renderer(renderer), _settings(std::move(settings)) {}

void FramePresenter::DrawAndShow() {
    _renderer.Draw(_window.DrawableWidth(), _window.DrawableHeight());
    _renderer.ShowOnScreen(_window.DrawableWidth(), _window.DrawableHeight());
    _window.Present();
    ++_framesDrawn;
}

void FramePresenter::AfterFrame() {
    _window.PollEvents();
    double gameNow = engine::Time::FrameTime();
    if (!_settings.screenshot.empty()) {
        if (_screenshotTaken || gameNow + 1e-9 < _settings.atSeconds) return;
        _renderer.Draw(_window.DrawableWidth(), _window.DrawableHeight());
        ++_framesDrawn;
        _screenshotTaken = true;
        if (_renderer.SaveScreenshot(_settings.screenshot, _error)) {
            _error.clear();
            spdlog::info("screenshot at {:.2f} s of game time: {} ({} draw calls)", gameNow, _settings.screenshot.string(),
                         _renderer.LastDrawCalls());
        }
        engine::Application::Quit();
        return;
    }

    if (!_settings.paced) {
        DrawAndShow();
        return;
    }
    auto now = std::chrono::steady_clock::now();
    if (_gameStart < 0) {
        _gameStart = gameNow;
        _start = now;
    }
    double real = std::chrono::duration<double>(now - _start).count();
    double ahead = (gameNow - _gameStart) - real;
    if (ahead < -MAX_LAG_SECONDS) {
        _gameStart = gameNow;
        _start = now;
        ahead = 0;
    }
    if (ahead < -engine::DEFAULT_FRAME_TIME && _skipped + 1 < MAX_FRAMES_UNDRAWN) {
        ++_skipped;
        return;
    }
    _skipped = 0;
    DrawAndShow();
    // With vsync the swap has waited already; without it (or on a faster display) wait here.
    double wait = (engine::Time::FrameTime() - _gameStart) -
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    if (wait > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace runner
