// rinkrelay: the game. Until the play exists this starts what exists and says so.
#include <chrono>
#include <cstdio>

#include "Options.h"
#include "core/CoreComponents.h"
#include "economy/EconomyComponents.h"
#include "economy/StatisticsManager.h"
#include "engine/EngineComponents.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/data/Assets.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DataFolder.h"
#include "progression/GameConfig.h"
#include "progression/ProgressionComponents.h"
#include "sdk/StandInSdk.h"
#include "sdk/VelorApp.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    if (!engine::SetLogLevel(options.logLevel)) spdlog::warn("unknown log level '{}'", options.logLevel);

    std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    spdlog::info("seed {}", seed);

    engine::Assets::Get().SetContentRoot(options.contentDir.empty() ? RR_CONTENT_DIR : options.contentDir);
    engine::RegisterEngineComponents();
    game::RegisterCoreComponents();
    game::RegisterEconomyComponents();
    game::RegisterProgressionComponents();

    auto writer = std::make_shared<engine::BackgroundWriter>();
    engine::DataFolder folder = engine::DataFolder::FromOption(options.dataDir);
    game::StatisticsManager::Configure(folder, writer);
    spdlog::info("saved state in {}", folder.Root().string());

    // The publisher SDK: its stand-in reads the remote configuration in the background.
    auto policy = sdk::ParseAdvertPolicy(options.advertPolicy);
    if (!policy) {
        spdlog::error("unknown advert policy '{}'", options.advertPolicy);
        return 2;
    }
    sdk::StandInSettings sdkSettings;
    sdkSettings.dataDir = folder.Root();
    if (!options.remoteConfig.empty()) sdkSettings.remoteConfigPath = options.remoteConfig;
    sdkSettings.contentDir = engine::Assets::Get().ContentRoot();
    sdkSettings.advertPolicy = *policy;
    auto standIn = std::make_shared<sdk::StandInSdk>(sdkSettings);
    game::VelorApp::Init(standIn, game::VelorApp::ResolveAppKey());
    if (!standIn->WaitUntilInitialized(std::chrono::seconds(10))) spdlog::warn("the SDK did not initialise in time");

    std::printf("Rink Relay: the engine, the saved state and the content layer are built; the playable game is not there yet.\n");
    std::printf("Saved coins %d, keys %d, levels completed %d.\n", game::StatisticsManager::CoinsCount(),
                game::StatisticsManager::KeysCount(), game::StatisticsManager::CompletedLevelCount());
    std::printf("Stage template \"%s\", %d throws per level.\n", game::GameConfig().stageTemplate.c_str(),
                game::GameConfig().game_over_shots);
    game::StatisticsManager::Save();
    game::StatisticsManager::Flush();
    game::VelorApp::Reset();
    return 0;
}
