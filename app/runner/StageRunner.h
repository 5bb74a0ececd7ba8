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

#include "core/GameStates.h"
#include "engine/DesignerEvent.h"
#include "runner/GameSession.h"
#include "runner/PressScript.h"
#include "runner/Report.h"
#include "runner/ScreenWatch.h"
#include "runner/TapScript.h"

namespace engine {
class SceneObject;
}
namespace game {
class Level;
}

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
    // The same play a frame at a time, for a platform whose own loop calls the game once a frame
    // (the browser's): Start, then Frame until it says the play is over, then Finish for the
    // report. Run is exactly these three.
    void Start();
    bool Frame();
    LevelReport Finish();

private:
    void Tap();
    bool End();
    GameSession& _session;
    std::vector<double> _tapTimes;
    StageSettings _settings;
    std::unique_ptr<Bot> _bot;

    // Where the play is between two frames.
    int _keys = 0;
    double _readyTime = -1;
    double _endTime = 0;
    game::GameState _state = game::GameState::Halted;
    bool _startedDue = false;
    bool _ended = false;
    ScreenWatch _watch;
    std::vector<std::string> _screens;
    engine::ScopedListener<engine::SceneObject*> _keysListener;
};

}  // namespace runner
