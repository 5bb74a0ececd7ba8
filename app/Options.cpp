#include "Options.h"

#include <CLI/CLI.hpp>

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
    cli.add_option("--report", out.reportFile, "Write a JSON report of the levels played to this file");
    cli.add_option("--max-game-seconds", out.maxGameSeconds, "Stop after this much game time")->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (seedOption->count() > 0) out.seed = seed;
    return std::nullopt;
}

}  // namespace app
