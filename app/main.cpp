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

    auto writer = std::make_shared<engine::BackgroundWriter>();
    engine::DataFolder folder = engine::DataFolder::FromOption(options.dataDir);
    game::StatisticsManager::Configure(folder, writer);
    spdlog::info("saved state in {}", folder.Root().string());

    std::printf("Rink Relay: the engine, the saved state and the content layer are built; the playable game is not there yet.\n");
    std::printf("Saved coins %d, keys %d, levels completed %d.\n", game::StatisticsManager::CoinsCount(),
                game::StatisticsManager::KeysCount(), game::StatisticsManager::CompletedLevelCount());
    game::StatisticsManager::Save();
    game::StatisticsManager::Flush();
    return 0;
}
