// rinkrelay: the game, in its window (or drawn offscreen for a screenshot); `--headless` plays
// the same game without one, `--stage SCENE` one stage, `--screen NAME` one screen alone,
// `levels check` checks the level set.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <iostream>
#include <thread>

#include "Options.h"
#include "checker/LevelChecker.h"
#include "core/PlatformInfo.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/FrameRenderer.h"
#include "runner/FramePresenter.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "runner/PressScript.h"
#include "runner/ScreenRunner.h"
#include "runner/StageRunner.h"

namespace {

runner::SessionSettings SessionFrom(const app::Options& options, std::uint64_t seed) {
    runner::SessionSettings session;
    session.seed = seed;
    session.dataDir = options.dataDir;
    session.contentDir = options.contentDir;
    session.remoteConfig = options.remoteConfig;
    session.advertPolicy = options.advertPolicy;
    if (!options.quality.empty()) session.highQuality = options.quality == "high";
    session.workers = options.workers;
    return session;
}

void PrintLevel(const runner::LevelReport& level) {
    if (level.result == "skipped") {
        std::printf("%s %s %d: lost in %d throws, %.1f s%s%s; skipped\n", level.scene.c_str(), level.type.c_str(),
                    level.number, level.throws, level.gameSeconds, level.looseDesc.empty() ? "" : " - ",
                    level.looseDesc.c_str());
        return;
    }
    std::printf("%s %s %d: %s in %d throws, %.1f s%s%s\n", level.scene.c_str(), level.type.c_str(), level.number,
                level.result.c_str(), level.throws, level.gameSeconds, level.looseDesc.empty() ? "" : " - ",
                level.looseDesc.c_str());
}

// Writes the report when one was asked for; the exit status of the run. A run whose progress
// did not reach the disk says so last, where it is seen.
int WriteReport(const app::Options& options, const runner::RunReport& report) {
    if (!report.savedToDisk) std::fprintf(stderr, "rinkrelay: progress was not saved: %s\n", report.saveError.c_str());
    if (options.reportFile.empty()) return 0;
    std::string why;
    if (report.Write(options.reportFile, why)) return 0;
    std::cerr << why << "\n";
    return 1;
}

bool LoadTaps(const app::Options& options, runner::StageSettings& stage) {
    stage.recordTaps = options.recordTapsFile;
    if (options.tapsFile.empty()) return true;
    runner::TapScript taps;
    std::string why;
    if (!taps.Load(options.tapsFile, why)) {
        std::cerr << why << "\n";
        return false;
    }
    stage.taps = std::move(taps);
    return true;
}

// The presses file, when one was given; false (said on stderr) when it cannot be read.
bool LoadPresses(const app::Options& options, std::optional<runner::PressScript>& presses) {
    if (options.pressesFile.empty()) return true;
    runner::PressScript script;
    std::string why;
    if (!script.Load(options.pressesFile, why)) {
        std::cerr << why << "\n";
        return false;
    }
    presses = std::move(script);
    return true;
}

int RunHeadlessStage(const app::Options& options, std::uint64_t seed) {
    runner::StageSettings stage;
    stage.stage = options.stage;
    stage.bot = options.bot;
    stage.maxGameSeconds = options.maxGameSeconds;
    if (!LoadTaps(options, stage) || !LoadPresses(options, stage.presses)) return 2;

    runner::RunReport report;
    {
        runner::GameSession game(SessionFrom(options, seed));
        runner::StageRunner run(game, stage);
        report.levels.push_back(run.Run());
        runner::RecordSavedState(game, report);
    }
    PrintLevel(report.levels.back());
    return WriteReport(options, report);
}


// A screen opened alone: how long it stays open (headless, a few seconds unless told).
constexpr double SCREEN_SECONDS = 5;

// The report of a screen opened alone has one entry: the stage under the screen, with the
// screens that came up over it.
runner::LevelReport ScreenLevel(const runner::ScreenRun& run) {
    runner::LevelReport level;
    level.scene = run.stage;
    level.type = "Simple";
    level.result = "unfinished";
    level.screens = run.cameUp;
    return level;
}

// Prints the screens that came up and those still up, and writes the report.
int PrintScreen(const app::Options& options, const runner::ScreenRun& run, runner::RunReport& report) {
    auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& n : names) text += (text.empty() ? "" : " ") + n;
        return text.empty() ? std::string("none") : text;
    };
    std::printf("%s: screens up %s (came up: %s)\n", run.stage.c_str(), list(run.upAtEnd).c_str(),
                list(run.cameUp).c_str());
    report.levels.insert(report.levels.begin(), ScreenLevel(run));
    return WriteReport(options, report);
}

int RunHeadlessScreen(const app::Options& options, std::uint64_t seed) {
    runner::ScreenSettings settings;
    settings.screen = options.screen;
    settings.maxGameSeconds = options.maxGameSecondsGiven ? options.maxGameSeconds : SCREEN_SECONDS;
    if (!LoadPresses(options, settings.presses)) return 2;
    runner::RunReport report;
    runner::ScreenRun run;
    {
        runner::GameSession game(SessionFrom(options, seed));
        run = runner::ScreenRunner(game, settings).Run();
        runner::RecordSavedState(game, report);
    }
    return PrintScreen(options, run, report);
}

// Prints the levels of a whole-game run and writes its report.
int PrintGame(const app::Options& options, const runner::RunReport& report) {
    int won = 0, skipped = 0;
    for (const runner::LevelReport& level : report.levels) {
        PrintLevel(level);
        if (level.result == "won") ++won;
        if (level.result == "skipped") ++skipped;
    }
    if (skipped > 0)
        std::printf("%d levels played, %d won, %d skipped\n", static_cast<int>(report.levels.size()), won, skipped);
    else
        std::printf("%d levels played, %d won\n", static_cast<int>(report.levels.size()), won);
    return WriteReport(options, report);
}

// The whole game without a window. The saved state is written when the run ends, however it
// ends (the goal reached, a limit, the back key pressed twice).
int RunHeadlessGame(const app::Options& options, std::uint64_t seed) {
    runner::GameRunSettings settings;
    settings.bot = options.bot;
    settings.levels = options.levels;
    if (options.maxGameSecondsGiven) settings.maxGameSeconds = options.maxGameSeconds;
    if (!LoadPresses(options, settings.presses)) return 2;
    runner::RunReport report;
    std::string stopped;
    {
        runner::GameSession game(SessionFrom(options, seed));
        runner::GameRunner run(game, settings);
        report.levels = run.Run();
        if (run.Stalled()) stopped = run.StopReason();
        runner::RecordSavedState(game, report);
    }
    int code = PrintGame(options, report);
    // A run that stopped where the game could not go on did not reach its goal: say so, and fail.
    if (!stopped.empty()) {
        std::fprintf(stderr, "rinkrelay: the run stopped: %s\n", stopped.c_str());
        return code ? code : 3;
    }
    return code;
}

// The game in a window: the whole game from start-up (or one stage with --stage), drawn at the
// pace of real time, or one frame drawn to a PNG with --screenshot. The simulation is the
// headless one, frame for frame; the window only draws it and feeds it the player's input.
int RunWindowed(const app::Options& options, std::uint64_t seed) {
    bool screenshot = !options.screenshotFile.empty();
    engine::WindowSettings windowSettings;
    windowSettings.width = options.windowWidth;
    windowSettings.height = options.windowHeight;
    // A screenshot is always drawn offscreen, so it looks the same with or without a display.
    windowSettings.offscreen = options.offscreen || screenshot;
    windowSettings.resizable = !screenshot;
    windowSettings.gles = options.gles;
    windowSettings.vsync = !screenshot;
    if (!windowSettings.offscreen && !engine::Window::HasDisplay()) {
        std::printf("Rink Relay: there is no display to open a window on, so the built-in player plays headless "
                    "instead (--screenshot FILE draws frames without a display).\n");
        app::Options headless = options;
        headless.headless = true;
        headless.bot = options.tapsFile.empty();
        if (!options.screen.empty()) return RunHeadlessScreen(headless, seed);
        return options.stage.empty() ? RunHeadlessGame(headless, seed) : RunHeadlessStage(headless, seed);
    }
    engine::Window window;
    std::string why;
    if (!window.Open(windowSettings, why)) {
        std::cerr << "rinkrelay: " << why << "\n";
        return 1;
    }
    game::PlatformInfo::SetGraphicsDevice(options.gles ? game::GraphicsDevice::OpenGLES3 : game::GraphicsDevice::OpenGLCore);
    engine::gl::FrameRenderer renderer;
    if (!renderer.Init(window.Flavour(), why)) {
        std::cerr << "rinkrelay: the renderer cannot start: " << why << "\n";
        return 1;
    }
    runner::PresentSettings present;
    if (screenshot) present.screenshot = options.screenshotFile;
    present.atSeconds = options.atSeconds;
    runner::FramePresenter presenter(window, renderer, present);
    // Only a window a player looks at makes sound: a screenshot or an offscreen run (the tests')
    // opens no device. No device to be had: one warning, and the game plays on in silence.
    if (!windowSettings.offscreen && !options.mute) engine::audio::Audio::Open();
    if (!windowSettings.offscreen)
        std::printf("Rink Relay: click or tap the ice to throw; Escape twice (or closing the window) quits, "
                    "progress is saved.\n");

    runner::RunReport report;
    std::optional<runner::ScreenRun> screenRun;
    std::string stopped;
    auto started = std::chrono::steady_clock::now();
    {
        runner::GameSession game(SessionFrom(options, seed));
        game.afterFrame = [&presenter] { presenter.AfterFrame(); };
        if (!options.screen.empty()) {
            runner::ScreenSettings settings;
            settings.screen = options.screen;
            // A designer looks at the screen until they close the window.
            settings.maxGameSeconds = options.maxGameSecondsGiven ? options.maxGameSeconds : 1e9;
            if (screenshot) settings.maxGameSeconds = options.atSeconds + 1;
            if (!LoadPresses(options, settings.presses)) return 2;
            screenRun = runner::ScreenRunner(game, settings).Run();
        } else if (!options.stage.empty()) {
            runner::StageSettings stage;
            stage.stage = options.stage;
            stage.bot = options.bot;
            stage.maxGameSeconds = screenshot ? std::max(options.maxGameSeconds, options.atSeconds + 1) : options.maxGameSeconds;
            if (screenshot) stage.continueUntil = options.atSeconds + 1;
            if (!LoadTaps(options, stage) || !LoadPresses(options, stage.presses)) return 2;
            runner::StageRunner run(game, stage);
            report.levels.push_back(run.Run());
        } else {
            runner::GameRunSettings settings;
            settings.bot = options.bot;
            // A person plays on until they close the window.
            settings.levels = options.levelsGiven ? options.levels : INT_MAX;
            if (!options.bot) settings.maxLevelSeconds = 1e9;
            settings.pressOnSeconds = 1.5;
            // A person presses the level-failed screen's retry button; the bot's runs press it.
            settings.pressScreenButtons = options.bot;
            if (options.maxGameSecondsGiven) settings.maxGameSeconds = options.maxGameSeconds;
            if (screenshot) settings.maxGameSeconds = options.atSeconds + 1;
            if (!LoadPresses(options, settings.presses)) return 2;
            runner::GameRunner run(game, settings);
            report.levels = run.Run();
            if (run.Stalled()) stopped = run.StopReason();
        }
        runner::RecordSavedState(game, report);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!screenshot && seconds > 0)
        spdlog::info("{} frames drawn in {:.1f} s: {:.1f} a second", presenter.FramesDrawn(), seconds,
                     presenter.FramesDrawn() / seconds);
    if (screenshot) {
        if (!presenter.ScreenshotTaken()) {
            std::cerr << "rinkrelay: the run ended before " << options.atSeconds << " s of game time; no screenshot\n";
            return 1;
        }
        if (!presenter.Error().empty()) {
            std::cerr << "rinkrelay: " << presenter.Error() << "\n";
            return 1;
        }
        std::printf("%s\n", options.screenshotFile.c_str());
        if (screenRun) report.levels.insert(report.levels.begin(), ScreenLevel(*screenRun));
        return WriteReport(options, report);
    }
    if (screenRun) return PrintScreen(options, *screenRun, report);
    if (!options.stage.empty()) {
        PrintLevel(report.levels.back());
        return WriteReport(options, report);
    }
    int code = PrintGame(options, report);
    if (!stopped.empty()) {
        std::fprintf(stderr, "rinkrelay: the run stopped: %s\n", stopped.c_str());
        return code ? code : 3;
    }
    return code;
}

int RunLevelsCheck(const app::Options& options, int argc, char** argv) {
    checker::CheckSettings settings;
    settings.seeds.clear();
    for (int s = 1; s <= options.levelSeeds; ++s) settings.seeds.push_back(static_cast<std::uint64_t>(s));
    settings.outDir = options.levelsOut;
    settings.scenes = options.levelScenes;
    settings.scenesFrom = options.scenesFrom;
    settings.contentDir = options.contentDir;
    settings.remoteConfig = options.remoteConfig;
    settings.maxGameSeconds = options.maxGameSeconds;
    settings.pictures = options.levelPictures;
    // The workers are this program again, with the same command line.
    settings.jobs = options.levelJobs > 0 ? options.levelJobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    settings.program = "/proc/self/exe";
    settings.programArgs.assign(argv + 1, argv + argc);
    return checker::RunLevelsCheck(settings, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    std::string logLevel = !options.logLevel.empty() ? options.logLevel : options.levelsCheck ? "warn" : "info";
    if (!engine::SetLogLevel(logLevel)) spdlog::warn("unknown log level '{}'", logLevel);
    engine::Camera::SetSafeAreaTop(options.safeTop);
    std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    spdlog::info("seed {}", seed);
    try {
        if (options.levelsCheck) return RunLevelsCheck(options, argc, argv);
        if (options.headless) {
            if (!options.screenshotFile.empty()) {
                std::cerr << "rinkrelay: --screenshot draws frames, so it cannot be combined with --headless "
                             "(it needs no display: it draws offscreen)\n";
                return 2;
            }
            if (!options.screen.empty()) return RunHeadlessScreen(options, seed);
            if (!options.stage.empty()) return RunHeadlessStage(options, seed);
            return RunHeadlessGame(options, seed);
        }
        return RunWindowed(options, seed);
    } catch (const std::exception& e) {
        std::cerr << "rinkrelay: " << e.what() << "\n";
        return 1;
    }
}
