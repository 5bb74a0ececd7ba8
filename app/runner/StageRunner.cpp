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
    Start();
    while (Frame()) {
    }
    return Finish();
}

void StageRunner::Start() {
    if (!engine::Assets::Get().HasScene(_settings.stage))
        throw std::runtime_error("scene '" + _settings.stage + "' is not in the content");
    _session.LoadGameScene(false);
    // The stage is played as the starting stage: the catalogue names it before it collects.
    game::AddressableManager::Instance()->startingLevel = _settings.stage;
    GameLogic* logic = GameLogic::Instance();
    // The game logic outlives this run: the listener goes with it.
    _keysListener = {*logic, logic->collectKeyEvent, [this](engine::SceneObject*) { ++_keys; }};
}

bool StageRunner::Frame() {
    if (_ended) {
        // The screens that come up after the ending, while frames go on.
        if (engine::Time::FrameTime() >= _settings.continueUntil || engine::Application::IsQuitRequested()) return false;
        if (_settings.presses)
            if (auto object = _settings.presses->Due(engine::Time::FrameTime())) PressObject(*object);
        _session.Step();
        for (std::string& s : _watch.Look()) _screens.push_back(std::move(s));
        return true;
    }
    if (engine::Time::FrameTime() >= _settings.maxGameSeconds) return End();
    // Taps come first in a frame, as the platform's input does; recorded taps are at game times.
    if (_settings.taps && _settings.taps->TapDue(engine::Time::FrameTime())) Tap();
    if (_settings.presses)
        if (auto object = _settings.presses->Due(engine::Time::FrameTime())) PressObject(*object);
    if (_bot && _readyTime >= 0 && _bot->WantsTap()) Tap();
    _session.Step();
    if (_startedDue) {
        _startedDue = false;
        _settings.onStarted();
    }
    _state = GameLogic::GetGameState();
    if (_state == GameState::WaitInput && _readyTime < 0) {
        _readyTime = engine::Time::FrameTime();
        if (_bot) _bot->OnLevelReady();
        _startedDue = static_cast<bool>(_settings.onStarted);
    }
    if (_readyTime >= 0 && (_state == GameState::WinLevel || _state == GameState::Loose)) return End();
    if (engine::Application::IsQuitRequested()) return End();
    // A scene of the content that is no stage (the game scene, the boot scene) is activated
    // without a stage component: nothing could ever be played, so that is the caller's mistake.
    if (game::LevelManager::Instance()->ActivatedWithoutStage()) throw std::runtime_error("'" + _settings.stage + "' is not a stage: it has no object with a stage component");
    return true;
}

// The play is over (ended, out of time or quit); frames may go on for what comes after it.
bool StageRunner::End() {
    _ended = true;
    _endTime = engine::Time::FrameTime();
    _screens = _watch.Look();
    return engine::Time::FrameTime() < _settings.continueUntil && !engine::Application::IsQuitRequested();
}

LevelReport StageRunner::Finish() {
    if (!_ended) End();
    LevelReport report;
    report.scene = _settings.stage;
    game::Level* level = game::LevelManager::CurrentLevel();
    report.type = level ? game::ToString(level->levelType) : "Simple";
    game::ParseSceneLevelNumber(_settings.stage, report.number);
    report.throws = GameLogic::ThrownCount();
    report.coins = GameLogic::Instance()->GetCollectedCoinCount();
    report.keys = _keys;
    report.gameSeconds = _readyTime >= 0 ? _endTime - _readyTime : 0;
    report.screens = std::move(_screens);
    if (_state == GameState::WinLevel) {
        report.result = "won";
    } else if (_state == GameState::Loose) {
        report.result = "lost";
        report.looseDesc = GameLogic::Instance()->LooseDesc();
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
