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
#include "engine/ui/Graphic.h"
#include "economy/StatisticsManager.h"
#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"
#include "progression/LevelSelectionLogic.h"
#include "runner/Presses.h"
#include "runner/ScreenWatch.h"
#include "ui/CompleteLevelPanel.h"
#include "ui/EndBossPanel.h"
#include "ui/LevelFailedPanel.h"
#include "ui/Panel.h"
#include "ui/Screens.h"
#include "ui/SettingsPanelController.h"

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

// The tournament's screens open as after a boss victory: a saved cup count of 1 to 3 as it is,
// none yet as the third (so the gift is full), and a boss queue (the catalogue's first bosses when
// none was chosen yet) from which the game logic builds its list. The board comes up as the flow
// brings it after the boss-end screen: that screen's claim is made first, paying its prize.
void ScreenRunner::OpenTournament(bool board) {
    using game::StatisticsManager;
    int cups = StatisticsManager::CupCount();
    if (cups < 1 || cups > game::EndBossPanel::TOURNAMENT_CUPS) StatisticsManager::SetCupCount(game::EndBossPanel::TOURNAMENT_CUPS);
    std::vector<int>& queue = StatisticsManager::BossProgress().levelNumList;
    if (queue.empty()) {
        for (int number : game::LevelManager::Instance()->GetNumberList(game::LevelType::Boss)) {
            if (static_cast<int>(queue.size()) == game::BossSelectionLogic::BOSS_QUEUE_SIZE) break;
            queue.push_back(number);
        }
    }
    StatisticsManager::Save();
    game::GameLogic::Instance()->FillBossList();
    if (!board) return;
    auto* endBoss = engine::World::Get().FindObjectOfType<game::EndBossPanel>(true);
    if (!endBoss) return;
    endBoss->InitState();
    endBoss->OnClaim();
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
    } else if (screen.name == "boss-end" || screen.name == "tournament") {
        OpenTournament(screen.name == "tournament");
    } else if (screen.name == "level-failed") {
        // Opened as after running out of throws, the commonest loss.
        auto* failed = engine::World::Get().FindObjectOfType<game::LevelFailedPanel>(true);
        if (failed && failed->reasonText && game::GameLogic::Instance()->LooseDesc().empty())
            failed->reasonText->text = game::GameLogic::OUT_OF_SHOTS;
    } else if (screen.name == "key-chest") {
        // The chest room is entered with three keys, as the level-complete screen's row asks.
        game::StatisticsManager::SetKeysCount(game::CompleteLevelPanel::CHEST_KEYS);
    }
    if (screen.name == "settings") {
        // The drawer is what the settings button opens: it brings its screen up and slides out.
        auto* drawer = panel->GetSceneObject().GetComponentInChildren<game::SettingsPanelController>(true);
        if (!drawer) throw std::runtime_error("the settings screen has no SettingsPanelController");
        spdlog::info("the screen {} is shown at {:.2f} s", screen.name, engine::Time::FrameTime());
        drawer->ShowSettings();
        return;
    }
    // The store is prepared by its own show (its pages built and refreshed from the saved state).
    // The bonus-end and gift screens prepare themselves as their show starts (the layout binds
    // that): the bonus-end screen reads the starting stage's reward and coins, the gift screen
    // draws its coins and asks for its advert. Nothing else is set up for them.
    spdlog::info("the screen {} is shown at {:.2f} s", screen.name, engine::Time::FrameTime());
    panel->Show(false);
}

}  // namespace runner
