#pragma once
// GameRunner: plays the whole game headless, as the program starts it: the first scene waits for
// the SDK and loads the game scene, the catalogue starts the starting stage, and the game manager
// moves from level to level. Between levels the runner presses on as a player would once an
// ending has been shown for a moment: after a win it taps the level-complete screen's button to
// the next level, after a loss the level-failed screen's retry button once the screen is up, or
// its skip after a level has been lost again and again (with no such screen in the content, it
// calls what the button would).
// Taps come from the bot or not at all.
#include <memory>
#include <optional>
#include <vector>

#include "runner/GameSession.h"
#include "runner/Report.h"

namespace runner {

class Bot;

struct GameRunSettings {
    bool bot = false;
    // Stop once this many levels have been won or skipped.
    int levels = 10;
    // Stop at this much game time, counted from the start of the run (none: no limit).
    std::optional<double> maxGameSeconds;
    // A level whose play takes longer than this stops the run, reported as unfinished.
    double maxLevelSeconds = 180;
    // How long an ending is looked at before pressing on.
    double pressOnSeconds = 1.0;
    // After a loss, press the level-failed screen's retry button (false: a person presses it).
    bool pressScreenButtons = true;
    // From this many losses of a level in a row on, the level-failed screen's skip is taken (an
    // advert, as a stuck player would) instead of its retry, when the screen offers it and the
    // advert plays; the level counts as skipped. 0: never skip.
    int skipAfterLossesInARow = 10;
    // A level lost more often than this in a row stops the run (a bot that cannot win it and
    // cannot skip it either).
    int maxLossesInARow = 40;
};

class GameRunner {
public:
    GameRunner(GameSession& session, GameRunSettings settings);
    ~GameRunner();
    // Plays until the goal or a limit is reached, or the program is asked to quit. Every level
    // begun is reported, in order (the starting stage is not a level). Throws std::runtime_error
    // when the game cannot start.
    std::vector<LevelReport> Run();
    // True when the run stopped short because a level could not be finished (not by a limit).
    bool Stalled() const { return _stalled; }

private:
    bool _stalled = false;
    GameSession& _session;
    GameRunSettings _settings;
    std::unique_ptr<Bot> _bot;
};

}  // namespace runner
