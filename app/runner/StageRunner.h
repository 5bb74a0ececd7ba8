#pragma once
// StageRunner: plays one stage headless with the real game scene, level manager and game logic,
// on the fixed timestep, as fast as the machine allows. The stage is played as the game's
// starting stage, so it is loaded, activated and started exactly as any level is. Taps come
// from the bot, from a recorded script, or not at all; presses on named interface objects from a
// script of their own.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/GameSession.h"
#include "runner/PressScript.h"
#include "runner/Report.h"
#include "runner/TapScript.h"

namespace runner {

class Bot;

struct StageSettings {
    std::string stage;
    bool bot = false;
    std::optional<TapScript> taps;
    // Presses on named interface objects at game times.
    std::optional<PressScript> presses;
    double maxGameSeconds = 180;
    // Frames go on after the level has ended until this game time (a screenshot of the ending);
    // the report is the one of the ending.
    double continueUntil = 0;
    // When set, the game times of the taps played are written here (a script --taps replays).
    std::filesystem::path recordTaps;
    // Called once, after the first frame played once the stage is ready for taps: by then every
    // object of the stage has run its first-frame step (tools look at the stage then).
    std::function<void()> onStarted;
};

class StageRunner {
public:
    StageRunner(GameSession& session, StageSettings settings);
    ~StageRunner();
    // Plays until the level has ended (won or lost) or the time runs out. Throws
    // std::runtime_error when the stage cannot be played at all (not in the content ...).
    LevelReport Run();

private:
    void Tap();
    GameSession& _session;
    std::vector<double> _tapTimes;
    StageSettings _settings;
    std::unique_ptr<Bot> _bot;
};

}  // namespace runner
