/*
 * Turns the command line into the fields of an Options. Most options are bound by CLI11 straight
 * to a field of the caller's struct, so an option that is not given leaves that field's default
 * alone. Validators look at the text of a value first and refuse it with one sentence. After the
 * parse come the steps that need the finished result: which options were really given, whether a
 * named screen exists, and the split of the window size. The caller goes on only when nothing is
 * returned; help gives 0 and a mistake gives 2.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <system_error>

#include "ui/Screens.h"

namespace app {

namespace {

// The values are checked on their text, before CLI11 converts them, so that "abc", "0", "-1",
// "2.5", "nan" and a number too large for its type all get one plain sentence instead of a
// range printed to 309 digits, and nothing is clamped or wrapped round on the quiet.

template <class T>
bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: from_chars is content with a valid beginning, so "2.5" yields 2 and
    // stops at the point, short of the end. Empty text and a number too large for T come back as
    // an error. For an unsigned T a minus sign is an error too, not a wrap to a huge number.
    return error == std::errc{} && stop == end;
}

bool ParseSeconds(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars reads "inf" and "nan" as valid doubles, so only isfinite keeps them out; "1e400"
    // already fails as out of range.
    return error == std::errc{} && stop == end && std::isfinite(value);
}

CLI::Validator WholeNumberAtLeastOne() {
    // A CLI11 validator answers with an empty string to accept the text and with a message to
    // refuse it. The second argument is the short description of the value shown in the help.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            if (ParseWhole(text, value) && value >= 1) return {};
            return "must be a whole number of at least 1, not '" + text + "'";
        },
        "N>=1");
}

// Worker threads for the jobs: 0 (every job on the main thread) to Options::MAX_WORKERS.
CLI::Validator WorkerNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            if (ParseWhole(text, value) && value >= 0 && value <= Options::MAX_WORKERS) return {};
            return "must be a whole number from 0 to " + std::to_string(Options::MAX_WORKERS) + ", not '" + text + "'";
        },
        "N");
}

// Every value of the type is a valid seed, 0 included, so parsing is the whole test and no range
// check follows it.
CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            if (ParseWhole(text, value)) return {};
            return "must be a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                   ", not '" + text + "'";
        },
        "SEED");
}

// Seconds of game time: a finite number above 0 (or from 0, when zero is allowed), at most `most`.
CLI::Validator GameSeconds(bool zeroAllowed, double most) {
    // The limits are captured by value, since the validator runs during the parse, long after this
    // call has returned.
    return CLI::Validator(
        [zeroAllowed, most](std::string& text) -> std::string {
            double value = 0;
            if (ParseSeconds(text, value) && (zeroAllowed ? value >= 0 : value > 0) && value <= most) return {};
            std::string range = zeroAllowed ? "from 0" : "above 0";
            // With no real upper limit the sentence leaves it out: GameSeconds(false, max) says
            // "above 0", while GameSeconds(true, 3600) says "from 0 to 3600".
            if (most < std::numeric_limits<double>::max()) range += fmt::format(" to {:g}", most);
            return "must be a number of seconds " + range + ", not '" + text + "'";
        },
        "SECONDS");
}

CLI::Validator QualityName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The comparison is exact, so "High" is refused and the field can only receive one of
            // these two spellings.
            if (text == "low" || text == "high") return {};
            return "must be low or high, not '" + text + "'";
        },
        "low|high");
}

}  // namespace

// Fills `out` while parsing, so it may already hold new values when an exit code is returned; use
// it only when the result is empty.
std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Rink Relay: pass the puck from player to player into the gates."};
    // Kept apart from out.seed, which must stay empty when no seed is given; it is copied over
    // after the parse.
    std::uint64_t seed = 0;
    cli.add_flag("--headless", out.headless, "Run without a window, as fast as the machine allows");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator: the same seed and inputs replay the same play")
                           ->check(SeedNumber());
    cli.add_option("--data-dir", out.dataDir, "Folder of the saved state (default: the per-user data folder)");
    cli.add_option("--content-dir", out.contentDir, "Folder of the game's content (default: the build's content folder)");
    cli.add_option("--remote-config", out.remoteConfig, "JSON file with the remote configuration's game_settings");
    cli.add_option("--advert-policy", out.advertPolicy,
                   "Adverts: available-success, available-failure, unavailable, or random:SEED");
    cli.add_option("--log-level", out.logLevel, "trace, debug, info, warn, error or off");
    auto* stageOption = cli.add_option("--stage", out.stage, "Play one stage (a scene name such as level_0010)");
    auto* botFlag = cli.add_flag("--bot", out.bot, "Let the built-in player tap");
    // Taps come either from a file or from the bot: giving both options is a parse error and ends
    // with status 2.
    cli.add_option("--taps", out.tapsFile, "Replay taps: a file with one game time in seconds per line")->excludes(botFlag);
    cli.add_option("--presses", out.pressesFile,
                   "Replay presses on interface objects: a file with a game time and an object's name per line");
    auto* screenOption = cli.add_option("--screen", out.screen,
                                        "Open one screen alone over the starting stage (level-complete, level-failed ...)")
                             ->excludes(stageOption);
    cli.add_option("--record-taps", out.recordTapsFile,
                   "One stage: write the game times of the taps played to this file (replay them with --taps)");
    cli.add_option("--report", out.reportFile, "Write a JSON report of the levels played to this file");
    // The option's pointer is kept because the value alone cannot tell a typed 180 from the
    // default 180; count() can.
    auto* maxSeconds = cli.add_option("--max-game-seconds", out.maxGameSeconds,
                                      "Stop after this much game time (one stage: 180 by default; one screen: 5; the whole game: no limit)")
                           ->check(GameSeconds(false, std::numeric_limits<double>::max()));
    auto* levelsOption = cli.add_option("--levels", out.levels,
                                        "The whole game: stop once this many levels have been won (headless default 10)")
                             ->check(WholeNumberAtLeastOne());
    cli.add_option("--screenshot", out.screenshotFile,
                   "Draw the frame at --at-seconds of game time to this PNG file and stop (works without a display)");
    cli.add_option("--at-seconds", out.atSeconds,
                   fmt::format("Game time of the screenshot (default 3, at most {:g})", Options::MAX_AT_SECONDS))
        ->check(GameSeconds(true, Options::MAX_AT_SECONDS));
    // Read as plain text here and split into width and height after the parse.
    std::string size;
    auto* sizeOption = cli.add_option("--size", size, "Window size WxH in points (default 450x800; screenshots: pixels)");
    cli.add_flag("--offscreen", out.offscreen, "Draw without showing a window (SDL's offscreen video driver)");
    cli.add_option("--safe-top", out.safeTop, "Pixels at the top of the screen covered as by a phone's notch (default 0)")
        ->check(CLI::Range(0, 4096));
    cli.add_flag("--gles", out.gles, "Draw through OpenGL ES 3.0, as a phone does, instead of OpenGL 3.3 core");
    cli.add_flag("--mute", out.mute, "Open no audio device: the window plays without sound (headless runs never have any)");
    // Bound to an optional, so "--workers 0" (no worker threads) stays distinct from the option
    // not being given.
    cli.add_option("--workers", out.workers,
                   "Worker threads of the jobs besides the main thread (default: the machine's cores, at most 3; 0: none)")
        ->check(WorkerNumber());
    cli.add_option("--quality", out.quality,
                   "Graphics quality of this run, low or high (default: the saved choice, else the device's)")
        ->check(QualityName());

    auto* levels = cli.add_subcommand("levels", "Tools for the level set");
    // Options that a subcommand does not know are passed up to its parent. Both levels need this
    // for `levels check --log-level warn` to work: check hands the option to levels, and levels
    // hands it to the main app.
    levels->fallthrough();
    auto* check = levels->add_subcommand(
        "check", "Validate every stage, let the bot play each with several seeds, draw each from above");
    check->fallthrough();
    check->add_option("--seeds", out.levelSeeds, "Play each stage with the seeds 1 to N (default 3)")
        ->check(WholeNumberAtLeastOne());
    check->add_option("--out", out.levelsOut, "Folder of the pictures (default build/levels)");
    check->add_option("--scene", out.levelScenes, "Check only these scenes (names or globs such as 'boss_level_*')");
    check->add_option("--scenes-from", out.scenesFrom,
                      "Where the scenes come from: catalogue (default), test (content/levels/test) or content")
        ->check(CLI::IsMember({"catalogue", "test", "content"}));
    // The leading "!" makes this a negative flag: giving --no-pictures stores false in
    // levelPictures, which is true otherwise.
    check->add_flag("!--no-pictures", out.levelPictures, "Do not draw the stages");
    check->add_option("--jobs", out.levelJobs, "Check this many stages at once (default: the machine's cores)")
        ->check(WholeNumberAtLeastOne());
    // `levels` alone does nothing, so exactly one of its subcommands must follow.
    levels->require_subcommand(1);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version end well; every mistake in the command line is status 2.
        int code = cli.exit(e);
        // exit() has already printed the help or the error; CLI11's various error codes are folded
        // into the single status 2.
        return code == 0 ? 0 : 2;
    }
    // Without the count test, a run with no --seed would be given the fixed seed 0 instead of
    // none.
    if (seedOption->count() > 0) out.seed = seed;
    out.maxGameSecondsGiven = maxSeconds->count() > 0;
    out.levelsGiven = levelsOption->count() > 0;
    // An empty stage is also what a run without --stage has, so an explicit empty name must be
    // caught here or it would pass unnoticed.
    if (stageOption->count() > 0 && out.stage.empty()) {
        std::fprintf(stderr, "--stage: needs the name of a stage, such as level_0010\n");
        return 2;
    }
    bool knownScreen = false;
    for (const game::ScreenInfo& s : game::SCREENS) knownScreen = knownScreen || s.name == out.screen;
    // knownScreen is normally false when no screen was asked for, hence the count test before
    // refusing.
    if (screenOption->count() > 0 && !knownScreen) {
        std::string names;
        for (const game::ScreenInfo& s : game::SCREENS) names += (names.empty() ? "" : ", ") + std::string(s.name);
        std::fprintf(stderr, "--screen: '%s' is not a screen of the game; the screens are %s\n", out.screen.c_str(),
                     names.c_str());
        return 2;
    }
    if (sizeOption->count() > 0) {
        int w = 0, h = 0;
        char x = 0;
        // All three parts must be read: "540x960" gives 540, 'x' and 960, while "540" gives only
        // one. The limits, 64 and 8192, are themselves allowed.
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 || w > 8192 ||
            h > 8192) {
            std::fprintf(stderr, "--size: expected WxH between 64 and 8192, such as 540x960, not '%s'\n", size.c_str());
            return 2;
        }
        // Stored only after the checks, so a refused size leaves the default window size in place.
        out.windowWidth = w;
        out.windowHeight = h;
    }
    out.levelsCheck = check->parsed();
    return std::nullopt;
}

}  // namespace app
