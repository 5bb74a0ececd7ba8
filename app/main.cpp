// rinkrelay: the game. `--headless --stage SCENE` plays one stage without a window.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "Options.h"
#include "checker/LevelChecker.h"
#include "engine/Log.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "runner/StageRunner.h"

namespace {

runner::SessionSettings SessionFrom(const app::Options& options, std::uint64_t seed) {
    runner::SessionSettings session;
    session.seed = seed;
    session.dataDir = options.dataDir;
    session.contentDir = options.contentDir;
    session.remoteConfig = options.remoteConfig;
    session.advertPolicy = options.advertPolicy;
    return session;
}

void PrintLevel(const runner::LevelReport& level) {
    std::printf("%s %s %d: %s in %d throws, %.1f s%s%s\n", level.scene.c_str(), level.type.c_str(), level.number,
                level.result.c_str(), level.throws, level.gameSeconds, level.looseDesc.empty() ? "" : " - ",
                level.looseDesc.c_str());
}

// Writes the report when one was asked for; the exit status of the run.
int WriteReport(const app::Options& options, const runner::RunReport& report) {
    if (options.reportFile.empty()) return 0;
    std::string why;
    if (report.Write(options.reportFile, why)) return 0;
    std::cerr << why << "\n";
    return 1;
}

int RunHeadlessStage(const app::Options& options, std::uint64_t seed) {
    runner::StageSettings stage;
    stage.stage = options.stage;
    stage.bot = options.bot;
    stage.maxGameSeconds = options.maxGameSeconds;
    if (!options.tapsFile.empty()) {
        runner::TapScript taps;
        std::string why;
        if (!taps.Load(options.tapsFile, why)) {
            std::cerr << why << "\n";
            return 2;
        }
        stage.taps = std::move(taps);
    }

    runner::RunReport report;
    {
        runner::GameSession game(SessionFrom(options, seed));
        runner::StageRunner run(game, stage);
        report.levels.push_back(run.Run());
        report.saved = runner::SavedCounters();
    }
    PrintLevel(report.levels.back());
    return WriteReport(options, report);
}


// The whole game without a window. The saved state is written when the run ends, however it
// ends (the goal reached, a limit, the back key pressed twice).
int RunHeadlessGame(const app::Options& options, std::uint64_t seed) {
    runner::GameRunSettings settings;
    settings.bot = options.bot;
    settings.levels = options.levels;
    if (options.maxGameSecondsGiven) settings.maxGameSeconds = options.maxGameSeconds;
    runner::RunReport report;
    {
        runner::GameSession game(SessionFrom(options, seed));
        runner::GameRunner run(game, settings);
        report.levels = run.Run();
        report.saved = runner::SavedCounters();
    }
    int won = 0;
    for (const runner::LevelReport& level : report.levels) {
        PrintLevel(level);
        if (level.result == "won") ++won;
    }
    std::printf("%d levels played, %d won\n", static_cast<int>(report.levels.size()), won);
    return WriteReport(options, report);
}

int RunLevelsCheck(const app::Options& options) {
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
    return checker::RunLevelsCheck(settings, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    std::string logLevel = !options.logLevel.empty() ? options.logLevel : options.levelsCheck ? "warn" : "info";
    if (!engine::SetLogLevel(logLevel)) spdlog::warn("unknown log level '{}'", logLevel);
    std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    spdlog::info("seed {}", seed);
    try {
        if (options.levelsCheck) return RunLevelsCheck(options);
        if (!options.stage.empty()) return RunHeadlessStage(options, seed);
        if (options.headless) return RunHeadlessGame(options, seed);
        std::cerr << "Rink Relay: the window is not built yet; play headless with --headless [--bot] [--levels N], "
                     "or one stage with --headless --stage SCENE\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "rinkrelay: " << e.what() << "\n";
        return 1;
    }
}
