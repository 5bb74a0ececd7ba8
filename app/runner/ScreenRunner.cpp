#include "runner/ScreenRunner.h"

#include <stdexcept>

#include <spdlog/spdlog.h>

#include "core/EventList.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/World.h"
#include "progression/AddressableManager.h"
#include "runner/Presses.h"
#include "runner/ScreenWatch.h"
#include "ui/CompleteLevelPanel.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace runner {

namespace {

// The starting stage is ready well within this; a stage that is not is no place for a screen.
constexpr double READY_WAIT_SECONDS = 30;

void Tag() {}

game::Panel* PanelOf(const game::ScreenInfo& screen) {
    for (game::Panel* p : engine::World::Get().FindObjectsOfType<game::Panel>(true))
        if (p->GetSceneObject().Name() == screen.panelObject) return p;
    return nullptr;
}

}  // namespace

ScreenRunner::ScreenRunner(GameSession& session, ScreenSettings settings)
    : _session(session), _settings(std::move(settings)) {}

ScreenRun ScreenRunner::Run() {
    if (!game::FindScreen(_settings.screen))
        throw std::runtime_error("\"" + _settings.screen + "\" is not one of the game's screens");
    engine::Application::ResetQuit();
    _session.LoadGameScene(true);
    // The game manager sets up the level selection from the saved progress when the starting
    // stage has loaded (the screens read it), and would then go on to the first level once the
    // camera is there: that step is taken from it, so the stage stays.
    auto key = game::CallbackKey::Make(this, &Tag);
    game::GameEvents::FirstLoadEnd.Subscribe(key, [] {
        if (game::GameManager::IsInstanceCreated())
            game::GameEvents::LevelReady.Unsubscribe(game::GameManager::Instance(), &game::GameManager::SecondLoadEnd);
    });
    struct Unsubscribe {
        game::CallbackKey key;
        ~Unsubscribe() { game::GameEvents::FirstLoadEnd.Unsubscribe(key); }
    } unsubscribe{key};

    ScreenRun run;
    run.stage = game::AddressableManager::Instance()->StartingSceneName();
    ScreenWatch watch;
    auto frame = [&] {
        if (_settings.presses)
            if (auto object = _settings.presses->Due(engine::Time::FrameTime())) PressObject(*object);
        _session.Step();
        for (std::string& s : watch.Look()) run.cameUp.push_back(std::move(s));
    };
    while (game::GameLogic::GetGameState() != game::GameState::WaitInput) {
        if (engine::Time::FrameTime() > READY_WAIT_SECONDS)
            throw std::runtime_error("the starting stage " + run.stage + " was not ready in " +
                                     std::to_string(static_cast<int>(READY_WAIT_SECONDS)) + " s");
        if (engine::Application::IsQuitRequested()) return run;
        frame();
    }
    Open();
    while (engine::Time::FrameTime() < _settings.maxGameSeconds && !engine::Application::IsQuitRequested()) frame();
    run.upAtEnd = watch.Up();
    return run;
}

// Shows the screen as the game's flow would, with what it reads set up first.
void ScreenRunner::Open() {
    const game::ScreenInfo& screen = *game::FindScreen(_settings.screen);
    game::Panel* panel = PanelOf(screen);
    if (!panel)
        throw std::runtime_error("the screen \"" + _settings.screen + "\" is not in the game scene (no object \"" +
                                 std::string(screen.panelObject) + "\" with a panel)");
    if (screen.name == "level-complete") {
        // The strip is built once, from templates loaded one after another, before the screen
        // may be shown; then the screen is prepared as for a level just won.
        auto* complete = engine::World::Get().FindObjectOfType<game::CompleteLevelPanel>(true);
        if (!complete) throw std::runtime_error("the level-complete screen has no CompleteLevelPanel");
        complete->Setup();
        double until = engine::Time::FrameTime() + READY_WAIT_SECONDS;
        while (!complete->IsSetUp()) {
            if (engine::Time::FrameTime() > until || engine::Application::IsQuitRequested())
                throw std::runtime_error("the level-complete screen's strip was not built");
            _session.Step();
        }
        complete->OnCompleteLevel();
    } else if (screen.name == "key-chest") {
        // The chest room is entered with three keys, as the level-complete screen's row asks.
        game::StatisticsManager::SetKeysCount(game::CompleteLevelPanel::CHEST_KEYS);
    }
    spdlog::info("the screen {} is shown at {:.2f} s", screen.name, engine::Time::FrameTime());
    panel->Show(false);
}

}  // namespace runner
