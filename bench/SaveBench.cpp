// What a save costs the thread that calls it. StatisticsManager::Save with every record loaded
// and a preference changed (four atomic file replacements), through the direct writer and
// through the background writer, and one raw atomic write for comparison.
//
// The files go to $RR_BENCH_DIR when set (point it at the device you care about: /tmp may be
// a RAM disk, where a flush costs nothing), else to a fresh folder under the system temp folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

#include "economy/StatisticsManager.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundWriter.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("RR_BENCH_DIR");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        fs::create_directories(root);
        std::string tmpl = (root / "rinkrelay-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        _path = tmpl;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// A mid-game state: a chapter under way, a boss queue, a dozen skins.
void LoadTypicalState() {
    using game::StatisticsManager;
    auto& c = StatisticsManager::Consumable();
    for (int i = 1; i < 12; ++i) c.purchasedPlayerSkins.insert("Player" + std::to_string(i));
    auto& p = StatisticsManager::LevelProgress();
    p.indexInProgress = 3;
    for (int n = 200; n < 900; n += 10) p.info[game::LevelType::Simple].shuffledLevelNumberList.push_back(n);
    StatisticsManager::BossProgress().levelNumList = {10, 20, 23};
    StatisticsManager::CoinsCount();
    StatisticsManager::Save();
    StatisticsManager::Flush();
}

void SaveLoop(benchmark::State& state, std::shared_ptr<engine::FileWriter> writer, bool flushEach) {
    BenchFolder folder;
    game::StatisticsManager::Configure(engine::DataFolder(folder.Path()), writer);
    LoadTypicalState();
    int coins = 0;
    for (auto _ : state) {
        game::StatisticsManager::SetCoinsCount(++coins);
        game::StatisticsManager::Save();
        if (flushEach) game::StatisticsManager::Flush();
    }
    game::StatisticsManager::ResetForTests();
}

void BM_SaveDirect(benchmark::State& state) {
    SaveLoop(state, std::make_shared<engine::DirectWriter>(), false);
}
BENCHMARK(BM_SaveDirect)->Unit(benchmark::kMicrosecond);

// The figure that matters for a frame: what Save costs the main thread.
void BM_SaveBackground(benchmark::State& state) {
    SaveLoop(state, std::make_shared<engine::BackgroundWriter>(), false);
}
BENCHMARK(BM_SaveBackground)->Unit(benchmark::kMicrosecond);

// The same with a flush after each save: the disk work the writer thread does for one save.
void BM_SaveBackgroundFlushed(benchmark::State& state) {
    SaveLoop(state, std::make_shared<engine::BackgroundWriter>(), true);
}
BENCHMARK(BM_SaveBackgroundFlushed)->Unit(benchmark::kMicrosecond);

void BM_AtomicWriteRaw(benchmark::State& state) {
    BenchFolder folder;
    engine::AtomicFile file(folder.Path() / "LevelProgress.tmp");
    std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(file.Write(text));
}
BENCHMARK(BM_AtomicWriteRaw)->Arg(128)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
