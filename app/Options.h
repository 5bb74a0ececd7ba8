#pragma once
// The command line of the game, shared by the windowed and headless runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    // A screenshot's game time is reached by playing up to it (about 30 s of the machine's time
    // an hour of game time): a later one is a typing mistake, not a picture anyone waits days for.
    static constexpr double MAX_AT_SECONDS = 3600;

    bool headless = false;
    std::optional<std::uint64_t> seed;  // none: seeded from the clock
    std::string dataDir;                // empty: the platform's per-user data folder
    std::string contentDir;             // empty: the content folder of the build
    std::string remoteConfig;           // empty: content/remote_config.json when present
    std::string advertPolicy = "available-success";
    std::string logLevel;      // empty: "info", or "warn" for the level checker
    std::string stage;        // --stage: play this one stage
    bool bot = false;         // --bot: the built-in player taps
    std::string tapsFile;     // --taps: replay taps at these game times
    std::string pressesFile;  // --presses: replay presses on named interface objects
    std::string screen;       // --screen: open this one screen alone ("level-complete")
    std::string recordTapsFile;  // --record-taps: write the times of the taps played (one stage)
    std::string reportFile;   // --report: write the JSON report here
    double maxGameSeconds = 180;
    bool maxGameSecondsGiven = false;
    int levels = 10;          // --levels: the whole game stops once this many levels are won
    bool levelsGiven = false;

    // The window.
    std::string screenshotFile;  // --screenshot: draw one frame to this PNG and stop
    double atSeconds = 3;        // --at-seconds: the game time of that frame
    int windowWidth = 450;       // --size WxH, in screen points (screenshots: pixels)
    int windowHeight = 800;
    bool offscreen = false;      // --offscreen: no window shown (the offscreen video driver)
    bool gles = false;           // --gles: draw through OpenGL ES 3.0, as on a phone
    bool mute = false;           // --mute: the window opens no audio device; the game is silent
    int safeTop = 0;             // --safe-top: pixels at the screen's top a notch would cover
    // --quality: "low" or "high" for this run, over the saved choice and the device's default;
    // empty: those decide.
    std::string quality;
    // --workers: worker threads of the jobs for this run (none given: the machine's default).
    // The play is the same with any number; only its speed differs.
    static constexpr int MAX_WORKERS = 64;
    std::optional<int> workers;

    // `levels check`: validate the stages and let the bot play each with seeds 1..levelSeeds.
    bool levelsCheck = false;
    int levelSeeds = 3;
    std::string levelsOut = "build/levels";
    std::vector<std::string> levelScenes;  // names or globs
    std::string scenesFrom;                // catalogue, test or content
    bool levelPictures = true;
    int levelJobs = 0;                     // --jobs: stages checked at once; 0: the machine's cores
};

// Parses argv; returns the exit code to stop with (help, bad options), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace app
