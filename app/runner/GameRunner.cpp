#include "runner/GameRunner.h"

#include <stdexcept>
#include <string_view>

#include <spdlog/spdlog.h>

#include "core/Bootstrapper.h"
#include "core/EventList.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "progression/LevelManager.h"
#include "progression/SceneNameParsing.h"
#include "runner/Bot.h"
#include "ui/LevelFailedPanel.h"
#include "ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace runner {

using game::GameLogic;
using game::GameState;

namespace {

// A finger on the middle of the screen; the input manager makes it a throw when the game lets it.
void Tap() { engine::Input::Tap({engine::Camera::ScreenWidth() * 0.5f, engine::Camera::ScreenHeight() * 0.5f}); }

// How long after pressing on is due a level-failed screen may take to come up.
constexpr double SCREEN_WAIT_SECONDS = 5;

// The buttons a player presses to go on from an ending, most wanted first: after a win, the
// level-complete screen's rows (the new-skin pop-up's close first, declining a skin last);
// after a loss, the level-failed screen's retry.
const char* const WIN_BUTTONS[] = {"CloseButton", "NextRow", "CupRow", "ChestRow", "LoseItRow"};
const char* const LOSS_BUTTONS[] = {"RetryButton"};
const char* const SKIP_BUTTONS[] = {"SkipButton"};

// A screen's button that can be pressed now, with the name it was found by.
struct ShownButton {
    engine::ui::Button* button = nullptr;
    const char* name = "";
    explicit operator bool() const { return button != nullptr; }
};

// The first of `names` (a button's object or its parent) that can be pressed now: laid out,
// interactable, its screen fully shown; none when none can.
template <std::size_t N>
ShownButton ShownScreenButton(const char* const (&names)[N]) {
    auto buttons = engine::World::Get().FindObjectsOfType<engine::ui::Button>();
    for (const char* name : names)
        for (auto* button : buttons) {
            engine::SceneObject& o = button->GetSceneObject();
            engine::Node* parent = o.GetNode().Parent();
            bool named = o.Name() == name || (parent && parent->Owner().Name() == name);
            auto* rect = button->GetComponent<engine::ui::RectTransform>();
            if (named && rect && engine::ui::UiSystem::IsLaidOut(*rect) && rect->Interactable() && button->IsInteractable())
                return {button, name};
        }
    return {};
}

// A tap on the middle of a button: down now, up next frame, through the interface's presses.
void TapOn(const engine::ui::Button& button) {
    engine::Input::Tap(button.GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
}

void Tag() {}

}  // namespace

GameRunner::GameRunner(GameSession& session, GameRunSettings settings)
    : _session(session), _settings(std::move(settings)) {
    if (_settings.bot) _bot = std::make_unique<Bot>(engine::Random::Seed());
}

GameRunner::~GameRunner() = default;

std::vector<LevelReport> GameRunner::Run() {
    engine::Application::ResetQuit();
    engine::Scene* boot = engine::Assets::Get().LoadScene(game::Bootstrapper::BOOT_SCENE_NAME);
    if (!boot) throw std::runtime_error("the first scene \"Boot\" is not in the content");
    engine::World::Get().SetActiveScene(boot);

    std::vector<LevelReport> played;
    // A new level has been activated: its play begins (the starting stage is not a level).
    bool begun = false;
    bool ready = false;
    bool ended = false;
    bool pressed = false;        // the runner has pressed on from this ending
    bool skipTried = false;      // the skip was tapped after this ending
    bool skipTapped = false;     // the last button tapped was the skip: the next level is a skip
    double nextPressTime = 0;
    int lossesInARow = 0;
    game::LevelEndType endKind = game::LevelEndType::Default;
    double beginTime = 0, readyTime = 0, endTime = 0;
    int keys = 0;
    // Keys are counted through the game logic, which outlives this run: the listener goes with it.
    engine::ScopedListener<engine::SceneObject*> keysListener;
    int won = 0;
    auto key = game::CallbackKey::Make(this, &Tag);
    game::GameEvents::LoadEnd.Subscribe(key, [&] {
        if (game::LevelManager::IsStartingLevel()) return;
        if (skipTapped && !played.empty() && played.back().result == "lost") {
            // The skip's advert played: the level lost last is passed over, as a win would be.
            played.back().result = "skipped";
            ++won;
            lossesInARow = 0;
        }
        skipTapped = false;
        if (won >= _settings.levels) return;  // the goal is reached: the run ends before this level
        LevelReport report;
        report.type = game::ToString(game::LevelManager::LevelType());
        report.number = game::LevelManager::CurrentLevelNumber();
        if (const game::LevelInfo* info =
                game::LevelManager::Instance()->FindLevelInfo(game::LevelManager::LevelType(), report.number))
            report.scene = info->sceneName;
        report.result = "unfinished";
        played.push_back(report);
        begun = true;
        ready = false;
        ended = false;
        pressed = false;
        skipTried = false;
        keys = 0;
        beginTime = engine::Time::FrameTime();
    });
    game::GameEvents::LevelEnd.Subscribe(key, [&endKind](game::LevelEndType kind) { endKind = kind; });
    struct Unsubscribe {
        game::CallbackKey key;
        ~Unsubscribe() {
            game::GameEvents::LoadEnd.Unsubscribe(key);
            game::GameEvents::LevelEnd.Unsubscribe(key);
        }
    } unsubscribe{key};

    while (won < _settings.levels) {
        double now = engine::Time::FrameTime();
        if (_settings.maxGameSeconds && now >= *_settings.maxGameSeconds) break;
        if (begun && !ended && now - beginTime > _settings.maxLevelSeconds) {
            for (auto* p : engine::World::Get().FindObjectsOfType<game::Panel>())
                if (p->IsShown() && p->GetSceneObject().ActiveInHierarchy())
                    spdlog::warn("stopped with the panel {} shown", p->GetSceneObject().Name());
            spdlog::warn("level not finished in {} s (state {}, ready {})", _settings.maxLevelSeconds,
                         static_cast<int>(GameLogic::GetGameState()), ready);
            _stalled = true;
            break;
        }
        if (_bot && ready && !ended && _bot->WantsTap()) Tap();
        _session.Step();
        if (engine::Application::IsQuitRequested()) break;
        if (!keysListener.IsListening() && GameLogic::IsInstanceCreated()) {
            GameLogic* logic = GameLogic::Instance();
            keysListener = {*logic, logic->collectKeyEvent, [&keys](engine::SceneObject*) { ++keys; }};
        }
        if (!begun) continue;
        GameState state = GameLogic::GetGameState();
        if (!ready && !ended && state == GameState::WaitInput) {
            ready = true;
            readyTime = engine::Time::FrameTime();
            if (_bot) _bot->OnLevelReady();
        }
        if (ready && !ended && (state == GameState::WinLevel || state == GameState::Loose)) {
            ended = true;
            endTime = engine::Time::FrameTime();
            LevelReport& report = played.back();
            GameLogic* logic = GameLogic::Instance();
            report.result = state == GameState::WinLevel ? "won" : "lost";
            if (state == GameState::Loose) report.looseDesc = logic->LooseDesc();
            report.throws = GameLogic::ThrownCount();
            report.coins = logic->GetCollectedCoinCount();
            report.keys = keys;
            report.gameSeconds = endTime - readyTime;
            if (state == GameState::WinLevel) {
                ++won;
                lossesInARow = 0;
            } else {
                ++lossesInARow;
                // The same level from the same start plays the same way: a player would not
                // retry on the very same beat, so each retry waits a frame longer than the last.
                nextPressTime = endTime + _settings.pressOnSeconds + lossesInARow * engine::DEFAULT_FRAME_TIME;
                if (lossesInARow > _settings.maxLossesInARow) {
                    spdlog::error("level {} lost {} times in a row: the run stops", report.scene, lossesInARow);
                    _stalled = true;
                    break;
                }
            }
            if (won >= _settings.levels) break;
        }
        if (ended && begun && engine::Time::FrameTime() - endTime >= _settings.pressOnSeconds) {
            double t = engine::Time::FrameTime();
            bool levelWon = played.back().result == "won";
            // Endings with a screen of their own wait for it; the others go on as their screens'
            // buttons will, once those screens exist.
            bool hasScreen = !levelWon || endKind == game::LevelEndType::Default || endKind == game::LevelEndType::Cases;
            bool stuck = _settings.skipAfterLossesInARow > 0 && lossesInARow >= _settings.skipAfterLossesInARow;
            ShownButton button;
            bool skipping = false;  // the skip went through (its button is gone): the next level is coming
            if (levelWon) {
                button = ShownScreenButton(WIN_BUTTONS);
            } else if (stuck) {
                ShownButton skip = ShownScreenButton(SKIP_BUTTONS);
                if (!skipTried)
                    button = skip;
                else
                    skipping = skipTapped && !skip;
            }
            if (!levelWon && !button && !skipping) button = ShownScreenButton(LOSS_BUTTONS);
            if (button) {
                if (_settings.pressScreenButtons && t >= nextPressTime) {
                    spdlog::debug("pressing on at {:.2f} s: the screen's {} is tapped", t, button.name);
                    TapOn(*button.button);
                    // When the skip's advert does not play, the screen stays: the retry is next.
                    skipTapped = std::string_view(button.name) == SKIP_BUTTONS[0];
                    skipTried = skipTried || skipTapped;
                    pressed = true;
                    // A button may lead to another (a pop-up): look again a moment later.
                    nextPressTime = t + 0.5;
                }
            } else if (!pressed && (!hasScreen || t - endTime >= _settings.pressOnSeconds + SCREEN_WAIT_SECONDS)) {
                // No screen came up for this ending: go on as its button would.
                pressed = true;
                spdlog::debug("pressing on: no screen for this ending");
                if (levelWon)
                    game::GameManager::Instance()->Next();
                else
                    game::LevelManager::Instance()->RestartLevel();
            }
        }
    }
    _session.Save();
    return played;
}

}  // namespace runner
