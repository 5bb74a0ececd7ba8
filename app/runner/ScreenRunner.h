#pragma once
// ScreenRunner: opens one of the game's screens alone, to look at it (designers) and to test it.
// The game scene and the starting stage load as they always do, with the saved state of the
// session's data folder; once the stage is ready the screen's panel is shown, with what the
// screen needs set up first (the level-complete screen builds its strip), and nothing else moves
// on: the game manager does not go on to the first level. Frames go on until the time is up or
// the program is asked to quit; presses from a script land as they would in the game.
#include <optional>
#include <string>
#include <vector>

#include "runner/GameSession.h"
#include "runner/PressScript.h"

namespace runner {

struct ScreenSettings {
    std::string screen;  // one of the game's screen names ("level-complete")
    // Game time, counted from the start of the session, at which the run ends.
    double maxGameSeconds = 5;
    std::optional<PressScript> presses;
};

struct ScreenRun {
    std::string stage;                 // the stage under the screen
    std::vector<std::string> cameUp;   // the screens that came up, in order
    std::vector<std::string> upAtEnd;  // the screens up when the run ended
};

class ScreenRunner {
public:
    ScreenRunner(GameSession& session, ScreenSettings settings);
    // Throws std::runtime_error when the name is not a screen of the game, or the screen is not
    // in the game scene (not built yet), or the starting stage never becomes ready.
    ScreenRun Run();

private:
    void Open();
    void OpenTournament(bool board);
    GameSession& _session;
    ScreenSettings _settings;
};

}  // namespace runner
