#include "runner/GameRunner.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include <spdlog/spdlog.h>

#include "core/Bootstrapper.h"
#include "core/EventList.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "progression/LevelManager.h"
#include "progression/SceneNameParsing.h"
#include "runner/Bot.h"
#include "runner/Presses.h"
#include "ui/Panel.h"

namespace runner {

using game::GameLogic;
using game::GameState;

namespace {

// A finger on the middle of the screen; the input manager makes it a throw when the game lets it.
void Tap() { engine::Input::Tap({engine::Camera::ScreenWidth() * 0.5f, engine::Camera::ScreenHeight() * 0.5f}); }

// After a press, how long before looking for the next one (a button may lead to a pop-up).
constexpr double PRESS_AGAIN_SECONDS = 0.5;
// How long a screen may be up with nothing of its row to press before the run stops.
constexpr double NOTHING_TO_PRESS_SECONDS = 15;

// What a player presses, screen by screen. The level-complete screen: the new-skin pop-up's close
// first, taking a skin by its advert before declining it; the level-failed screen: its retry, or
// its skip when stuck; the continue screen: going on without buying; the bonus-end screen: the
// coins multiplied by the advert, else taken as they are; the gift screen: opened by its advert,
// then collected, or left without it when no advert can open it; the boss-end screen: its gift's
// claim when the third cup opens it, then OK; the tournament board: OK (the boss-end screen paid
// its prize). An advert button is not pressable while no advert is ready, so the next of its row
// is pressed then. The key chest: more keys for an advert once when the keys have run out, then
// collecting or leaving when offered, else the next closed chest (a chest without a key does
// nothing, so the ways out come first). The store and the settings (opened by a script's presses): closing them, the
// store's new-skin pop-up first. Screens without a row stop the run when they come up.
const ScreenPresses SCREEN_PRESSES[] = {
    {"level-complete", {"CloseButton", "NextRow", "CupRow", "ChestRow", "GetItRow", "LoseItRow"}},
    {"level-failed", {"RetryButton"}, "SkipButton"},
    {"continue", {"NoThanksButton"}},
    {"bonus-end", {"BonusRewardButton", "BonusNoThanksButton"}},
    {"gift", {"GiftOpenButton", "GiftCollectButton", "GiftCloseButton"}},
    {"boss-end", {"BossEndClaimButton", "BossEndOkButton"}},
    {"tournament", {"TournamentOkButton"}},
    {"store", {"StoreNewSkinCloseButton", "StoreCloseButton"}},
    {"settings", {"SettingsCloseButton"}},
    {"key-chest",
     {"ChestSkinCloseButton", "ChestCollectButton", "ChestContinueButton", "Chest0", "Chest1", "Chest2", "Chest3",
      "Chest4", "Chest5"},
     nullptr,
     {"ChestMoreKeysButton"}},
};

void Tag() {}

}  // namespace

const ScreenPresses* FindScreenPresses(std::string_view screen) {
    for (const ScreenPresses& row : SCREEN_PRESSES)
        if (row.screen == screen) return &row;
    return nullptr;
}

GameRunner::GameRunner(GameSession& session, GameRunSettings settings)
    : _session(session), _settings(std::move(settings)) {
    if (_settings.bot) _bot = std::make_unique<Bot>(engine::Random::Seed());
}

GameRunner::~GameRunner() { Unsubscribe(); }

std::vector<LevelReport> GameRunner::Run() {
    Start();
    while (Frame()) {
    }
    return Finish();
}

void GameRunner::Start() {
    engine::Application::ResetQuit();
    engine::Scene* boot = engine::Assets::Get().LoadScene(game::Bootstrapper::BOOT_SCENE_NAME);
    if (!boot) throw std::runtime_error("the first scene \"Boot\" is not in the content");
    engine::World::Get().SetActiveScene(boot);

    _loadEndKey = game::CallbackKey::Make(this, &Tag);
    game::GameEvents::LoadEnd.Subscribe(*_loadEndKey, [this] {
        if (!game::LevelManager::IsStartingLevel()) LevelBegun();
    });
}

void GameRunner::Unsubscribe() {
    if (_loadEndKey) game::GameEvents::LoadEnd.Unsubscribe(*_loadEndKey);
    _loadEndKey.reset();
}

bool GameRunner::Frame() {
    if (_done || _won >= _settings.levels) return false;
    double now = engine::Time::FrameTime();
    if (_settings.maxGameSeconds && now >= *_settings.maxGameSeconds) return false;
    if (_phase == Phase::Playing && now - _beginTime > _settings.maxLevelSeconds) {
        for (auto* p : engine::World::Get().FindObjectsOfType<game::Panel>())
            if (p->IsShown() && p->GetSceneObject().ActiveInHierarchy())
                spdlog::warn("stopped with the panel {} shown", p->GetSceneObject().Name());
        spdlog::warn("level not finished in {} s (state {}, ready {})", _settings.maxLevelSeconds,
                     static_cast<int>(GameLogic::GetGameState()), _ready);
        Stop(Current().scene + " was not finished");
        return false;
    }
    bool afterEnding = _phase == Phase::Ending || _phase == Phase::OnScreen || _phase == Phase::MovingOn;
    if (afterEnding && now - _endTime > _settings.maxLevelSeconds) {
        Stop("no level began in " + std::to_string(static_cast<int>(_settings.maxLevelSeconds)) +
             " s after the ending of " + Current().scene);
        return false;
    }
    // Input comes first in a frame, as the platform's does.
    if (_settings.presses)
        if (auto object = _settings.presses->Due(now)) PressObject(*object);
    if (_bot && _phase == Phase::Playing && _ready && _bot->WantsTap()) Tap();
    _session.Step();
    TakePayments();
    if (engine::Application::IsQuitRequested()) return false;
    if (!_keysListener.IsListening() && GameLogic::IsInstanceCreated()) {
        GameLogic* logic = GameLogic::Instance();
        _keysListener = {*logic, logic->collectKeyEvent, [this](engine::SceneObject*) { ++_keys; }};
    }
    // Every screen that comes up after an ending belongs to that level, until the next begins.
    std::vector<std::string> cameUp = _screens.Look();
    if (_phase == Phase::Ending || _phase == Phase::OnScreen || _phase == Phase::MovingOn)
        for (std::string& s : cameUp) Current().screens.push_back(std::move(s));
    now = engine::Time::FrameTime();
    switch (_phase) {
        case Phase::Starting: break;
        case Phase::Playing: StepPlaying(now); break;
        case Phase::Ending: StepEnding(now); break;
        case Phase::OnScreen: StepOnScreen(now); break;
        case Phase::MovingOn: StepMovingOn(now); break;
    }
    return true;
}

std::vector<LevelReport> GameRunner::Finish() {
    Unsubscribe();
    TakePayments();
    _session.Save();
    return std::move(_played);
}

// A new level has been activated: its play begins (the starting stage is not a level).
void GameRunner::TakePayments() {
    std::vector<game::Prize> paid = game::Payouts::TakeLedger();
    // What the starting stage pays belongs to no level.
    if (!_played.empty()) Current().AddPayments(paid);
}

void GameRunner::LevelBegun() {
    TakePayments();
    if (_skipTapped && !_played.empty() && _played.back().result == "lost") {
        // The skip's advert played: the level lost last is passed over, as a win would be.
        _played.back().result = "skipped";
        ++_won;
        _lossesInARow = 0;
    }
    _skipTapped = false;
    if (_won >= _settings.levels) {  // the goal is reached: the run ends before this level
        _done = true;
        return;
    }
    LevelReport report;
    report.type = game::ToString(game::LevelManager::LevelType());
    report.number = game::LevelManager::CurrentLevelNumber();
    if (const game::LevelInfo* info =
            game::LevelManager::Instance()->FindLevelInfo(game::LevelManager::LevelType(), report.number))
        report.scene = info->sceneName;
    report.result = "unfinished";
    _played.push_back(report);
    _phase = Phase::Playing;
    _ready = false;
    _skipTried = false;
    _pressedOnce.clear();
    _lastRow = nullptr;
    _nothingToPressSince.reset();
    _keys = 0;
    _beginTime = engine::Time::FrameTime();
}

void GameRunner::StepPlaying(double now) {
    GameState state = GameLogic::GetGameState();
    if (!_ready && state == GameState::WaitInput) {
        _ready = true;
        _readyTime = now;
        if (_bot) _bot->OnLevelReady();
    }
    if (!_ready || (state != GameState::WinLevel && state != GameState::Loose)) return;
    _endTime = now;
    LevelReport& report = Current();
    GameLogic* logic = GameLogic::Instance();
    report.result = state == GameState::WinLevel ? "won" : "lost";
    if (state == GameState::Loose) report.looseDesc = logic->LooseDesc();
    report.throws = GameLogic::ThrownCount();
    report.coins = logic->GetCollectedCoinCount();
    report.keys = _keys;
    report.gameSeconds = _endTime - _readyTime;
    _nextPressTime = _endTime + _settings.pressOnSeconds;
    _phase = Phase::Ending;
    if (state == GameState::WinLevel) {
        ++_won;
        _lossesInARow = 0;
        return;
    }
    ++_lossesInARow;
    // The same level from the same start plays the same way: a player would not retry on the
    // very same beat, so each retry waits a frame longer than the last.
    _nextPressTime += _lossesInARow * engine::DEFAULT_FRAME_TIME;
    if (_lossesInARow > _settings.maxLossesInARow) {
        spdlog::error("level {} lost {} times in a row: the run stops", report.scene, _lossesInARow);
        Stop(report.scene + " was not finished");
    }
}

// The ending is looked at for a moment; then whatever screen is up is answered.
void GameRunner::StepEnding(double now) {
    if (now - _endTime < _settings.pressOnSeconds) return;
    // An ending without a screen of its own goes on by itself (the screens' flow sees to it);
    // until a screen comes up or the next level begins there is nothing to press.
    if (_screens.Up().empty()) return;
    _phase = Phase::OnScreen;
    StepOnScreen(now);
}

void GameRunner::StepOnScreen(double now) {
    std::vector<const ScreenPresses*> rows;
    if (!RowsOfScreensUp(rows)) return;
    if (rows.empty()) {
        // The screen went (a person pressed it): the game is moving on.
        _phase = Phase::MovingOn;
        return;
    }
    if (!_settings.pressScreenButtons || now < _nextPressTime) return;
    for (const ScreenPresses* row : rows)
        if (PressRow(*row, now)) {
            _phase = Phase::MovingOn;
            _nothingToPressSince.reset();
            return;
        }
    NothingPressed(rows, now);
}

// Pressed: until the next level begins, a screen that comes up (or a pop-up of the screen last
// pressed, or the same screen again when the press did not take it away) is answered too.
void GameRunner::StepMovingOn(double now) {
    std::vector<const ScreenPresses*> rows;
    if (!RowsOfScreensUp(rows)) return;
    const std::vector<const ScreenPresses*> up = rows;
    if (_lastRow && std::find(rows.begin(), rows.end(), _lastRow) == rows.end()) rows.push_back(_lastRow);
    if (!_settings.pressScreenButtons || now < _nextPressTime) return;
    for (const ScreenPresses* row : rows)
        if (PressRow(*row, now)) {
            _nothingToPressSince.reset();
            return;
        }
    NothingPressed(up, now);
}

// A screen up on which none of its row's buttons can be pressed for a long while (they are not
// there: a layout the runner's table does not match) stops the run, as an unknown screen does,
// instead of waiting out the level's time. Screens wait a few seconds at most before offering a
// button (animations, flights, the boss-end claim's two seconds).
void GameRunner::NothingPressed(const std::vector<const ScreenPresses*>& up, double now) {
    if (up.empty()) {
        _nothingToPressSince.reset();
        return;
    }
    if (!_nothingToPressSince) _nothingToPressSince = now;
    if (now - *_nothingToPressSince < NOTHING_TO_PRESS_SECONDS) return;
    Stop("the screen \"" + std::string(up.front()->screen) + "\" came up after " + Current().scene +
         " and the runner finds nothing there that a player presses");
}

bool GameRunner::RowsOfScreensUp(std::vector<const ScreenPresses*>& rows) {
    for (const std::string& screen : _screens.Up()) {
        const ScreenPresses* row = FindScreenPresses(screen);
        if (!row) {
            // A person at the window presses whatever is up; the runner cannot.
            if (!_settings.pressScreenButtons) continue;
            Stop("the screen \"" + screen + "\" came up after " + Current().scene +
                 " and the runner does not know what a player presses there");
            return false;
        }
        rows.push_back(row);
    }
    return true;
}

bool GameRunner::PressRow(const ScreenPresses& row, double now) {
    std::vector<const char*> names;
    bool stuck = _settings.skipAfterLossesInARow > 0 && _lossesInARow >= _settings.skipAfterLossesInARow;
    if (row.stuckButton && stuck && Current().result == "lost") {
        if (!_skipTried)
            names.push_back(row.stuckButton);
        else if (_skipTapped && !PressableObject(row.stuckButton))
            return false;  // the skip went through (its button is gone): the next level is coming
    }
    for (const char* once : row.onceButtons)
        if (std::find(_pressedOnce.begin(), _pressedOnce.end(), once) == _pressedOnce.end()) names.push_back(once);
    names.insert(names.end(), row.buttons.begin(), row.buttons.end());
    const char* name = FirstPressable(names);
    if (!name) return false;
    if (std::find(row.onceButtons.begin(), row.onceButtons.end(), std::string_view(name)) != row.onceButtons.end())
        _pressedOnce.emplace_back(name);
    spdlog::debug("pressing on at {:.2f} s: the {} screen's {} is tapped", now, row.screen, name);
    PressObject(name);
    // When the skip's advert does not play, the screen stays: the retry is next.
    _skipTapped = row.stuckButton && std::string_view(name) == row.stuckButton;
    _skipTried = _skipTried || _skipTapped;
    _lastRow = &row;
    _nextPressTime = now + PRESS_AGAIN_SECONDS;
    return true;
}

void GameRunner::Stop(std::string why) {
    _stalled = true;
    _done = true;
    if (_stopReason.empty()) _stopReason = std::move(why);
}

}  // namespace runner
