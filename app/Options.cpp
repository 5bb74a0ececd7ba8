#include "Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Rink Relay: pass the puck from player to player into the gates."};
    std::uint64_t seed = 0;
    cli.add_flag("--headless", out.headless, "Run without a window, as fast as the machine allows");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator: the same seed and inputs replay the same play");
    cli.add_option("--data-dir", out.dataDir, "Folder of the saved state (default: the per-user data folder)");
    cli.add_option("--content-dir", out.contentDir, "Folder of the game's content (default: the build's content folder)");
    cli.add_option("--remote-config", out.remoteConfig, "JSON file with the remote configuration's game_settings");
    cli.add_option("--advert-policy", out.advertPolicy,
                   "Adverts: available-success, available-failure, unavailable, or random:SEED");
    cli.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off");
    cli.add_option("--stage", out.stage, "Play one stage (a scene name such as level_0010)");
    auto* botFlag = cli.add_flag("--bot", out.bot, "Let the built-in player tap");
    cli.add_option("--taps", out.tapsFile, "Replay taps: a file with one game time in seconds per line")->excludes(botFlag);
    cli.add_option("--record-taps", out.recordTapsFile,
                   "One stage: write the game times of the taps played to this file (replay them with --taps)");
    cli.add_option("--report", out.reportFile, "Write a JSON report of the levels played to this file");
    auto* maxSeconds = cli.add_option("--max-game-seconds", out.maxGameSeconds,
                                      "Stop after this much game time (one stage: 180 by default; the whole game: no limit)")
                           ->check(CLI::PositiveNumber);
    auto* levelsOption = cli.add_option("--levels", out.levels,
                                        "The whole game: stop once this many levels have been won (headless default 10)")
                             ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", out.screenshotFile,
                   "Draw the frame at --at-seconds of game time to this PNG file and stop (works without a display)");
    cli.add_option("--at-seconds", out.atSeconds, "Game time of the screenshot (default 3)")->check(CLI::NonNegativeNumber);
    std::string size;
    auto* sizeOption = cli.add_option("--size", size, "Window size WxH in points (default 450x800; screenshots: pixels)");
    cli.add_flag("--offscreen", out.offscreen, "Draw without showing a window (SDL's offscreen video driver)");
    cli.add_flag("--gles", out.gles, "Draw through OpenGL ES 3.0, as a phone does, instead of OpenGL 3.3 core");

    auto* levels = cli.add_subcommand("levels", "Tools for the level set");
    levels->fallthrough();
    auto* check = levels->add_subcommand(
        "check", "Validate every stage, let the bot play each with several seeds, draw each from above");
    check->fallthrough();
    check->add_option("--seeds", out.levelSeeds, "Play each stage with the seeds 1 to N (default 3)")
        ->check(CLI::PositiveNumber);
    check->add_option("--out", out.levelsOut, "Folder of the pictures (default build/levels)");
    check->add_option("--scene", out.levelScenes, "Check only these scenes (names or globs such as 'boss_level_*')");
    check->add_option("--scenes-from", out.scenesFrom,
                      "Where the scenes come from: catalogue (default), test (content/levels/test) or content")
        ->check(CLI::IsMember({"catalogue", "test", "content"}));
    check->add_flag("!--no-pictures", out.levelPictures, "Do not draw the stages");
    levels->require_subcommand(1);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (seedOption->count() > 0) out.seed = seed;
    out.maxGameSecondsGiven = maxSeconds->count() > 0;
    out.levelsGiven = levelsOption->count() > 0;
    if (sizeOption->count() > 0) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 || w > 8192 ||
            h > 8192) {
            std::fprintf(stderr, "--size: expected WxH between 64 and 8192, such as 540x960, not '%s'\n", size.c_str());
            return 2;
        }
        out.windowWidth = w;
        out.windowHeight = h;
    }
    out.levelsCheck = check->parsed();
    return std::nullopt;
}

}  // namespace app
