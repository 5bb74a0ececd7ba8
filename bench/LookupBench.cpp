#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include "actors/IceHole.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/physics/Collider.h"
#include "level/Level.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace {

// A real stage with ice holes, colliders, places and a boss, loaded alone into a session (and so
// left inactive: the look-ups include inactive objects). The look-ups are the ones the bot and
// the game make over a stage every frame.
class LoadedStage {
public:
    LoadedStage() {
        spdlog::set_level(spdlog::level::warn);
        runner::SessionSettings settings;
        settings.seed = 7;
        settings.dataDir = _dir.Path();
        _session = std::make_unique<runner::GameSession>(settings);
        engine::Assets::Get().LoadScene("boss_level_0010");
        level = engine::World::Get().FindObjectOfType<game::Level>(true);
    }
    game::Level* level = nullptr;

private:
    testsupport::TempDir _dir;
    std::unique_ptr<runner::GameSession> _session;
};

void BM_LookupIceHolesInStage(benchmark::State& state) {
    LoadedStage stage;
    if (!stage.level) return state.SkipWithError("no level in the stage");
    engine::SceneObject& root = stage.level->GetSceneObject();
    std::size_t found = 0;
    for (auto _ : state) {
        auto holes = root.GetComponentsInChildren<game::IceHole>(true);
        found = holes.size();
        benchmark::DoNotOptimize(holes.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_LookupIceHolesInStage)->Unit(benchmark::kMicrosecond);

// Colliders are a base class: every box, sphere, capsule and mesh collider of the stage.
void BM_LookupCollidersInStage(benchmark::State& state) {
    LoadedStage stage;
    if (!stage.level) return state.SkipWithError("no level in the stage");
    engine::SceneObject& root = stage.level->GetSceneObject();
    std::size_t found = 0;
    for (auto _ : state) {
        auto colliders = root.GetComponentsInChildren<engine::Collider>(true);
        found = colliders.size();
        benchmark::DoNotOptimize(colliders.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_LookupCollidersInStage)->Unit(benchmark::kMicrosecond);

// One GetComponent per object of the stage, of a type most objects do not have.
void BM_LookupComponentOnEveryObject(benchmark::State& state) {
    LoadedStage stage;
    if (!stage.level) return state.SkipWithError("no level in the stage");
    std::vector<engine::SceneObject*> objects = stage.level->GetSceneObject().GetScene()->AllObjects();
    for (auto _ : state) {
        int holes = 0;
        for (engine::SceneObject* o : objects) holes += o->GetComponent<game::IceHole>() != nullptr;
        benchmark::DoNotOptimize(holes);
    }
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_LookupComponentOnEveryObject)->Unit(benchmark::kMicrosecond);

void BM_LookupFindObjectsOfType(benchmark::State& state) {
    LoadedStage stage;
    if (!stage.level) return state.SkipWithError("no level in the stage");
    std::size_t found = 0;
    for (auto _ : state) {
        auto colliders = engine::World::Get().FindObjectsOfType<engine::Collider>(true);
        found = colliders.size();
        benchmark::DoNotOptimize(colliders.data());
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["components"] = static_cast<double>(engine::World::Get().ComponentCount());
}
BENCHMARK(BM_LookupFindObjectsOfType)->Unit(benchmark::kMicrosecond);

}  // namespace
