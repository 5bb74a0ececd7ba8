#pragma once
// LevelChecker: `rinkrelay levels check`. For each selected stage: load it through the asset
// layer in a fresh session and validate it (StageValidator), then let the bot play it once per
// seed, each in a fresh session with its own temporary data folder, as the game's starting
// stage. A stage passes when it is valid and the bot wins it within its throw limit in more
// than half of the seeds. Prints a progress bar, then a table and the problems found; writes a
// top-down picture of every stage and a contact sheet of them all.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "runner/Report.h"

namespace checker {

struct CheckSettings {
    std::vector<std::uint64_t> seeds{1, 2, 3};
    std::filesystem::path outDir = "build/levels";
    std::vector<std::string> scenes;   // names or globs; empty: the whole source
    std::string scenesFrom;            // "catalogue", "test", "content"; empty: see SelectScenes
    std::filesystem::path contentDir;  // empty: the build's content folder
    std::filesystem::path remoteConfig;
    double maxGameSeconds = 180;
    bool pictures = true;
    // Stages are checked by this many worker processes at once, each running `program` with
    // `programArgs` (this same check's command line); 1, or no program, checks them here one
    // after another. The table and the progress are the same either way.
    int jobs = 1;
    std::filesystem::path program;
    std::vector<std::string> programArgs;
};

struct SeedPlay {
    std::uint64_t seed = 0;
    std::optional<runner::LevelReport> report;  // nothing when the stage could not be played
    std::string error;
};

struct StageCheck {
    std::string scene;
    std::string type = "-";    // the Level's type as loaded
    int throwLimit = 0;        // MaxShotsCount; -1 unlimited
    std::vector<std::string> problems;
    std::vector<SeedPlay> plays;
    std::string verdict;       // "ok" or "FAIL: reason"

    bool Ok() const { return verdict == "ok"; }
    // True for a win within the throw limit.
    bool Won(const SeedPlay& play) const;
};

// Runs the whole check; the table goes to `out`, the progress bar to `progress`. Returns the exit
// status: 0 when every stage passed, 1 when one failed, 2 when the check could not run.
int RunLevelsCheck(const CheckSettings& settings, std::ostream& out, std::ostream& progress);

// True in a worker process started by a check with several jobs: RunLevelsCheck then checks
// the stages its parent hands it and sends the results back instead of printing them.
bool IsCheckWorker();

// The verdict of a checked stage (problems and plays filled in).
std::string Verdict(const StageCheck& stage);

}  // namespace checker
