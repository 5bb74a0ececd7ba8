#include "runner/StageRunner.h"

#include <stdexcept>

#include "core/GameLogic.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/data/Assets.h"
#include "level/Level.h"
#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"
#include "progression/SceneNameParsing.h"
#include "runner/Bot.h"
#include "runner/Presses.h"
#include "runner/ScreenWatch.h"

namespace runner {

using game::GameLogic;
using game::GameState;

StageRunner::StageRunner(GameSession& session, StageSettings settings)
    : _session(session), _settings(std::move(settings)) {
    if (_settings.bot) _bot = std::make_unique<Bot>(engine::Random::Seed());
}

StageRunner::~StageRunner() = default;

// A finger on the middle of the screen, as a person taps: the input manager turns it into the
// throw when the game lets it.
void StageRunner::Tap() {
    _tapTimes.push_back(engine::Time::FrameTime());
    engine::Input::Tap({engine::Camera::ScreenWidth() * 0.5f, engine::Camera::ScreenHeight() * 0.5f});
}

LevelReport StageRunner::Run() {
    if (!engine::Assets::Get().HasScene(_settings.stage))
        throw std::runtime_error("scene '" + _settings.stage + "' is not in the content");
    _session.LoadGameScene(false);
    // The stage is played as the starting stage: the catalogue names it before it collects.
    game::AddressableManager::Instance()->startingLevel = _settings.stage;
    // A scene of the content that is no stage (the game scene, the boot scene) is activated
    // without a stage component: nothing could ever be played, so that is the caller's mistake.
    game::LevelManager* levels = game::LevelManager::Instance();
    GameLogic* logic = GameLogic::Instance();
    int keys = 0;
    // The game logic outlives this run: the listener goes with it.
    engine::ScopedListener<engine::SceneObject*> keysListener(*logic, logic->collectKeyEvent,
                                                              [&keys](engine::SceneObject*) { ++keys; });

    double readyTime = -1;
    GameState state = GameState::Halted;
    bool startedDue = false;
    while (engine::Time::FrameTime() < _settings.maxGameSeconds) {
        // Taps come first in a frame, as the platform's input does; recorded taps are at game times.
        if (_settings.taps && _settings.taps->TapDue(engine::Time::FrameTime())) Tap();
        if (_settings.presses)
            if (auto object = _settings.presses->Due(engine::Time::FrameTime())) PressObject(*object);
        if (_bot && readyTime >= 0 && _bot->WantsTap()) Tap();
        _session.Step();
        if (startedDue) {
            startedDue = false;
            _settings.onStarted();
        }
        state = GameLogic::GetGameState();
        if (state == GameState::WaitInput && readyTime < 0) {
            readyTime = engine::Time::FrameTime();
            if (_bot) _bot->OnLevelReady();
            startedDue = static_cast<bool>(_settings.onStarted);
        }
        if (readyTime >= 0 && (state == GameState::WinLevel || state == GameState::Loose)) break;
        if (engine::Application::IsQuitRequested()) break;
        if (levels->ActivatedWithoutStage()) throw std::runtime_error("'" + _settings.stage + "' is not a stage: it has no object with a stage component");
    }
    double endTime = engine::Time::FrameTime();
    // The screens that come up after the ending, while frames go on.
    ScreenWatch watch;
    std::vector<std::string> screens = watch.Look();
    while (engine::Time::FrameTime() < _settings.continueUntil && !engine::Application::IsQuitRequested()) {
        if (_settings.presses)
            if (auto object = _settings.presses->Due(engine::Time::FrameTime())) PressObject(*object);
        _session.Step();
        for (std::string& s : watch.Look()) screens.push_back(std::move(s));
    }

    LevelReport report;
    report.scene = _settings.stage;
    game::Level* level = game::LevelManager::CurrentLevel();
    report.type = level ? game::ToString(level->levelType) : "Simple";
    game::ParseSceneLevelNumber(_settings.stage, report.number);
    report.throws = GameLogic::ThrownCount();
    report.coins = logic->GetCollectedCoinCount();
    report.keys = keys;
    report.gameSeconds = readyTime >= 0 ? endTime - readyTime : 0;
    report.screens = std::move(screens);
    if (state == GameState::WinLevel) {
        report.result = "won";
    } else if (state == GameState::Loose) {
        report.result = "lost";
        report.looseDesc = logic->LooseDesc();
    } else {
        report.result = "unfinished";
    }
    _session.Save();
    if (!_settings.recordTaps.empty()) {
        std::string why;
        if (!TapScript::Save(_settings.recordTaps, _tapTimes, why)) throw std::runtime_error(why);
    }
    return report;
}

}  // namespace runner
