#include "runner/GameSession.h"

#include "engine/jobs/Jobs.h"

#include <chrono>
#include <stdexcept>

#include "core/GameComponents.h"
#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/EngineComponents.h"
#include "engine/Random.h"
#include "engine/SessionState.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Threads.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileReading.h"
#include "engine/ui/UiSystem.h"
#include "sdk/StandInSdk.h"
#include "sdk/VelorApp.h"

namespace runner {

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
}

namespace {

// A remote configuration named on the command line must be there and readable: a run meant
// to test it must not quietly play with the defaults, nor hang on a FIFO.
void CheckRemoteConfiguration(const std::filesystem::path& path) {
    if (path.empty()) return;
    std::string text, why;
    switch (engine::ReadRegularFile(path, engine::MAX_SAVED_FILE_BYTES, text, why)) {
        case engine::FileReadResult::Ok: return;
        case engine::FileReadResult::Missing:
            throw std::runtime_error("the remote configuration " + path.string() + " does not exist");
        case engine::FileReadResult::Refused:
            throw std::runtime_error("the remote configuration " + path.string() + " cannot be read: " + why);
    }
}

}  // namespace

GameSession::GameSession(const SessionSettings& settings) {
    CheckRemoteConfiguration(settings.remoteConfig);
    // What the engine and the game keep in statics starts afresh, so a session plays the same
    // whatever sessions ran before it in the process (the level checker runs many); then the
    // session sets what it is configured with.
    engine::SessionState::ResetAll();
    engine::Random::InitState(settings.seed);
    engine::Assets::Get().SetContentRoot(settings.contentDir.empty() ? std::filesystem::path(RR_CONTENT_DIR)
                                                                     : settings.contentDir);
    engine::Physics::LoadSettings(engine::Assets::Get().ContentRoot() / "project" / "physics.json");
    RegisterAllComponents();
    game::GameManager::ForceHighQuality(settings.highQuality);
    if (settings.workers && *settings.workers != engine::Jobs::WorkerCount()) engine::Jobs::SetWorkerCount(*settings.workers);

    engine::DataFolder folder = engine::DataFolder::FromOption(settings.dataDir.string());
    std::shared_ptr<engine::FileWriter> writer = settings.writer;
    if (!writer && engine::THREADS_AVAILABLE) writer = std::make_shared<engine::BackgroundWriter>();
    if (!writer) writer = std::make_shared<engine::DirectWriter>();
    game::StatisticsManager::Configure(folder, std::move(writer));

    auto policy = sdk::ParseAdvertPolicy(settings.advertPolicy);
    if (!policy) throw std::runtime_error("unknown advert policy '" + settings.advertPolicy + "'");
    sdk::StandInSettings sdkSettings;
    sdkSettings.dataDir = folder.Root();
    if (!settings.remoteConfig.empty()) sdkSettings.remoteConfigPath = settings.remoteConfig;
    sdkSettings.contentDir = engine::Assets::Get().ContentRoot();
    sdkSettings.advertPolicy = *policy;
    _sdk = std::make_shared<sdk::StandInSdk>(sdkSettings);
    game::VelorApp::Init(_sdk, game::VelorApp::ResolveAppKey());
    // The game waits for the SDK before its first scene; a headless run waits here.
    if (!_sdk->WaitUntilInitialized(std::chrono::seconds(30)))
        throw std::runtime_error("the publisher SDK did not initialise");
    _loop = std::make_unique<engine::Loop>();
    // Presses on the interface are the interface's, never a throw.
    engine::ui::UiSystem::Install(*_loop);
}

GameSession::~GameSession() {
    Save();
    // Nothing of this session is left for whatever runs next in the process; the SDK is let go.
    engine::SessionState::ResetAll();
}

void GameSession::LoadGameScene(bool levelCycle) {
    engine::Scene* scene = engine::Assets::Get().LoadScene("Game");
    if (!scene) throw std::runtime_error("the game scene \"Game\" is not in the content");
    engine::World::Get().SetActiveScene(scene);
    if (!levelCycle && game::GameManager::IsInstanceCreated())
        engine::DestroyImmediate(&game::GameManager::Instance()->GetSceneObject());
}

void GameSession::Step(double frameSeconds) {
    _sdk->Pump();
    _loop->Step(frameSeconds);
    if (afterFrame) afterFrame();
}

void GameSession::Save() {
    game::StatisticsManager::Save();
    game::StatisticsManager::Flush();
}

}  // namespace runner
