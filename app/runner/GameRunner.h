#pragma once
// GameRunner: plays the whole game headless, as the program starts it: the first scene waits for
// the SDK and loads the game scene, the catalogue starts the starting stage, and the game manager
// moves from level to level. Between levels the runner does what a player would: it looks at the
// ending for a moment, then presses, on whatever screen is up, the button a player presses there
// (one table, screen by screen), until the next level begins. A screen the table has no row for
// stops the run: the runner would not know what a player does there.
// Taps come from the bot or not at all; presses on named objects may come from a script too.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventList.h"
#include "core/GameStates.h"
#include "engine/DesignerEvent.h"
#include "runner/GameSession.h"
#include "runner/PressScript.h"
#include "runner/Report.h"
#include "runner/ScreenWatch.h"

namespace engine {
class SceneObject;
}

namespace runner {

class Bot;

struct GameRunSettings {
    bool bot = false;
    // Stop once this many levels have been won or skipped.
    int levels = 10;
    // Stop at this much game time, counted from the start of the run (none: no limit).
    std::optional<double> maxGameSeconds;
    // A level whose play takes longer than this stops the run, reported as unfinished; so does
    // an ending after which no level begins for this long.
    double maxLevelSeconds = 180;
    // How long an ending is looked at before pressing on.
    double pressOnSeconds = 1.0;
    // Press the screens' buttons after an ending (false: a person presses them).
    bool pressScreenButtons = true;
    // From this many losses of a level in a row on, the level-failed screen's skip is taken (an
    // advert, as a stuck player would) instead of its retry, when the screen offers it and the
    // advert plays; the level counts as skipped. 0: never skip.
    int skipAfterLossesInARow = 10;
    // A level lost more often than this in a row stops the run (a bot that cannot win it and
    // cannot skip it either).
    int maxLossesInARow = 40;
    // Presses on named interface objects at game times, replayed as the run goes.
    std::optional<PressScript> presses;
};

// What a player presses on a screen to go on, most wanted first; `stuckButton`, when set, is
// tried first, once an ending, by a player stuck on the level. `onceButtons` come before the
// buttons but are pressed at most once an ending each: an offer a player takes once (more keys
// for an advert) and then declines, so a screen that keeps offering it cannot hold the run.
struct ScreenPresses {
    std::string_view screen;
    std::vector<const char*> buttons;
    const char* stuckButton = nullptr;
    std::vector<const char*> onceButtons = {};
};

// The row of the table for that screen, or nullptr when the runner does not know the screen.
const ScreenPresses* FindScreenPresses(std::string_view screen);

class GameRunner {
public:
    GameRunner(GameSession& session, GameRunSettings settings);
    ~GameRunner();
    // Plays until the goal or a limit is reached, or the program is asked to quit. Every level
    // begun is reported, in order (the starting stage is not a level). Throws std::runtime_error
    // when the game cannot start.
    std::vector<LevelReport> Run();
    // The same run a frame at a time, for a platform whose own loop calls the game once a frame
    // (the browser's): Start, then Frame until it says the run is over, then Finish for the
    // levels played. Run is exactly these three.
    void Start();
    bool Frame();
    std::vector<LevelReport> Finish();
    // True when the run stopped short because the game could not go on (not by a limit).
    bool Stalled() const { return _stalled; }
    // Why it stopped short, in a sentence for the person who ran it (empty when it did not).
    const std::string& StopReason() const { return _stopReason; }

private:
    // Where the run is between two frames: playing a level, looking at its ending, on a screen
    // up after it, or moving on (pressed, waiting for the next level).
    enum class Phase { Starting, Playing, Ending, OnScreen, MovingOn };

    void LevelBegun();
    // The payments made since the last look go to the level being played or just ended.
    void TakePayments();
    void StepPlaying(double now);
    void StepEnding(double now);
    void StepOnScreen(double now);
    void StepMovingOn(double now);
    // Presses the first button of `row` that can be pressed now; false when none can.
    bool PressRow(const ScreenPresses& row, double now);
    // Nothing of the rows of the screens `up` could be pressed now: stops the run when that has
    // lasted too long.
    void NothingPressed(const std::vector<const ScreenPresses*>& up, double now);
    // The row of every screen up; false (the run stopped) when one has none.
    bool RowsOfScreensUp(std::vector<const ScreenPresses*>& rows);
    void Stop(std::string why);
    void Unsubscribe();
    LevelReport& Current() { return _played.back(); }
    const LevelReport& Current() const { return _played.back(); }

    GameSession& _session;
    GameRunSettings _settings;
    std::unique_ptr<Bot> _bot;
    ScreenWatch _screens;
    std::vector<LevelReport> _played;
    Phase _phase = Phase::Starting;
    bool _done = false;
    bool _stalled = false;
    std::string _stopReason;

    // The level being played or just ended.
    bool _ready = false;
    double _beginTime = 0, _readyTime = 0, _endTime = 0;
    int _keys = 0;
    // The next press may not come before this game time.
    double _nextPressTime = 0;
    // Since when the screens up have offered nothing to press (none: something was pressed).
    std::optional<double> _nothingToPressSince;
    // The row last pressed on: a button may bring up a pop-up of the same screen.
    const ScreenPresses* _lastRow = nullptr;
    // The once-an-ending buttons pressed since the level began.
    std::vector<std::string_view> _pressedOnce;
    bool _skipTried = false;   // the skip was tapped after this ending
    bool _skipTapped = false;  // the last button tapped was the skip: the next level is a skip

    int _won = 0;  // won or skipped
    int _lossesInARow = 0;
    // The run's subscription to the stages' activation, from Start until Finish.
    std::optional<game::CallbackKey> _loadEndKey;
    // Keys are counted through the game logic, which outlives this run: the listener goes with it.
    engine::ScopedListener<engine::SceneObject*> _keysListener;
};

}  // namespace runner
