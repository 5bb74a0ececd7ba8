// The game in a web page (WebAssembly and WebGL 2). The page is the whole game a phone runs: the
// canvas fills the screen upright at its pixel density, touches and the mouse are taps, the
// browser's back gesture (or Escape) is the back key, and the progress is kept in the browser's
// persistent storage, so loading the page again goes on where the player was.
//
// The browser owns the loop: it calls Tick once a frame and the game must return to it, so the
// runs are driven a frame at a time (GameRunner and StageRunner's Start/Frame/Finish) instead of
// by their own loops. The game still steps by its fixed frame time, as on the desktop; Tick
// steps as many frames as real time asks for (a few at most) and draws the last.
//
// Options come from the page's address: `?bot=1` lets the built-in player tap, `seed=N` fixes
// the random seed, `levels=N` stops the bot's game after N levels, `stage=NAME` plays one stage,
// `seconds=N` ends the run at N seconds of game time, `loop=timer` steps on a 60 Hz timer.
// A run that ends (the bot's levels, a stage, the back key twice) prints one line
// "rinkrelay-result {JSON report}" on the console; the browser test reads it.
#include <emscripten.h>
#include <emscripten/html5.h>  // emscripten_performance_now

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "WebPage.h"
#include "WebStorage.h"
#include "core/PlatformInfo.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/FrameRenderer.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "runner/Report.h"
#include "runner/StageRunner.h"

namespace {

// Never more than this many frames stepped in one call of the browser's, however far behind.
constexpr int MAX_FRAMES_A_TICK = 4;
// Further behind than this, real time is given up on and the clock starts again from now.
constexpr double MAX_LAG_SECONDS = 0.25;

struct Page {
    web::PageOptions options;
    std::shared_ptr<web::SavedFilesWriter> writer;
    engine::Window window;
    engine::gl::FrameRenderer renderer;
    std::unique_ptr<runner::GameSession> session;
    std::unique_ptr<runner::GameRunner> game;
    std::unique_ptr<runner::StageRunner> stage;
    double startMs = 0;           // the page's clock when the game began stepping
    double firstFrameMs = -1;     // when the first frame was shown, from the page's start
    long long framesStepped = 0;  // since startMs, or since the clock was last rebased
    long long framesDrawn = 0;
    double drawingSinceMs = 0;
    bool over = false;
};

Page* g_page = nullptr;

void Draw(Page& page) {
    page.renderer.Draw(page.window.DrawableWidth(), page.window.DrawableHeight());
    page.renderer.ShowOnScreen(page.window.DrawableWidth(), page.window.DrawableHeight());
    page.window.Present();
    ++page.framesDrawn;
    if (page.firstFrameMs < 0) {
        page.firstFrameMs = emscripten_performance_now();
        page.drawingSinceMs = page.firstFrameMs;
        spdlog::info("first frame {:.0f} ms after the page started", page.firstFrameMs);
    }
}

// One frame of the run; false once it is over.
bool StepRun(Page& page) {
    if (page.stage) return page.stage->Frame();
    return page.game->Frame();
}

void EndRun(Page& page) {
    page.over = true;
    runner::RunReport report;
    if (page.stage)
        report.levels.push_back(page.stage->Finish());
    else
        report.levels = page.game->Finish();
    runner::RecordSavedState(*page.session, report);
    nlohmann::ordered_json json = report.ToJson();
    double seconds = (emscripten_performance_now() - page.drawingSinceMs) / 1000;
    json["page"] = {{"first_frame_ms", page.firstFrameMs},
                    {"frames_drawn", page.framesDrawn},
                    {"frames_per_second", seconds > 0 ? page.framesDrawn / seconds : 0},
                    {"canvas", {page.window.DrawableWidth(), page.window.DrawableHeight()}}};
    std::printf("rinkrelay-result %s\n", json.dump().c_str());
    std::fflush(stdout);
    // The last frame stays on the canvas; the saved files go to the browser's storage.
    web::PersistSavedFiles();
    emscripten_cancel_main_loop();
    if (engine::Application::IsQuitRequested()) web::LeavePage();
}

void Tick() {
    Page& page = *g_page;
    if (page.over) return;
    try {
        double now = emscripten_performance_now();
        double due = (now - page.startMs) / 1000 / engine::DEFAULT_FRAME_TIME - page.framesStepped;
        if (due > MAX_LAG_SECONDS / engine::DEFAULT_FRAME_TIME) {
            page.startMs = now - engine::DEFAULT_FRAME_TIME * 1000;
            page.framesStepped = 0;
            due = 1;
        }
        int frames = std::min(static_cast<int>(due), MAX_FRAMES_A_TICK);
        for (int i = 0; i < frames; ++i) {
            page.window.PollEvents();
            ++page.framesStepped;
            if (!StepRun(page)) {
                Draw(page);
                EndRun(page);
                return;
            }
        }
        if (frames > 0) Draw(page);
        // Whatever a frame saved is copied to the browser's storage soon after.
        if (page.writer->TakeChanged()) web::PersistSavedFiles();
    } catch (const std::exception& e) {
        spdlog::error("the game stopped: {}", e.what());
        page.over = true;
        emscripten_cancel_main_loop();
    }
}

// The saved files are in the browser's storage: the game can begin.
void Begin() {
    Page& page = *g_page;
    try {
        engine::WindowSettings settings;
        web::CanvasSize(settings.width, settings.height);
        settings.gles = true;
        settings.resizable = true;
        std::string why;
        if (!page.window.Open(settings, why)) throw std::runtime_error(why);
        game::PlatformInfo::SetGraphicsDevice(game::GraphicsDevice::OpenGLES3);
        if (!page.renderer.Init(page.window.Flavour(), why)) throw std::runtime_error("the renderer cannot start: " + why);

        runner::SessionSettings session;
        session.seed = page.options.seed;
        session.dataDir = web::SAVE_FOLDER;
        session.writer = page.writer;
        page.session = std::make_unique<runner::GameSession>(session);
        if (!page.options.stage.empty()) {
            runner::StageSettings stage;
            stage.stage = page.options.stage;
            stage.bot = page.options.bot;
            if (page.options.seconds > 0) stage.maxGameSeconds = page.options.seconds;
            page.stage = std::make_unique<runner::StageRunner>(*page.session, stage);
            page.stage->Start();
        } else {
            runner::GameRunSettings game;
            game.bot = page.options.bot;
            // A person plays on until they leave; the bot's run stops after its levels.
            game.levels = page.options.bot ? page.options.levels : INT_MAX;
            if (!page.options.bot) game.maxLevelSeconds = 1e9;
            game.pressOnSeconds = 1.5;
            game.pressScreenButtons = page.options.bot;
            if (page.options.seconds > 0) game.maxGameSeconds = page.options.seconds;
            page.game = std::make_unique<runner::GameRunner>(*page.session, game);
            page.game->Start();
        }
    } catch (const std::exception& e) {
        spdlog::error("the game cannot start: {}", e.what());
        return;
    }
    page.startMs = emscripten_performance_now();
    // The browser's frame callback, or a 60 Hz timer where the page asks for one (headless
    // browsers call frame callbacks only a few times a second).
    emscripten_set_main_loop(Tick, page.options.timerLoop ? 60 : 0, 0);
}

}  // namespace

// Called by the page when it is hidden or closed: a phone may end a background tab without
// warning, so what the game knows is saved and copied to the browser's storage now.
extern "C" EMSCRIPTEN_KEEPALIVE void RinkRelayPageHidden() {
    if (!g_page || !g_page->session) return;
    try {
        g_page->session->Save();
    } catch (const std::exception& e) {
        spdlog::error("saving when the page was hidden failed: {}", e.what());
    }
    web::PersistSavedFiles();
}

// The browser's back gesture: the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void RinkRelayBack() { engine::Input::PushBackKey(); }

// Called once the browser's storage has been read into the save folder.
extern "C" EMSCRIPTEN_KEEPALIVE void RinkRelayStorageReady() { Begin(); }

int main() {
    engine::SetLogLevel("info");
    g_page = new Page();
    g_page->options = web::ReadPageOptions();
    g_page->writer = std::make_shared<web::SavedFilesWriter>();
    spdlog::info("seed {}", g_page->options.seed);
    web::InstallPageHooks();
    // The game begins when the saved files are there (RinkRelayStorageReady).
    web::MountSavedFiles();
    return 0;
}
