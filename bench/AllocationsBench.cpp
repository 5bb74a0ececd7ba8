// Heap allocations per steady frame of a stage in play without the bot: the puck spins round
// the first player and nothing is tapped. Every allocation of the program (on any thread) is
// counted by the replaced operator new below; the figure is the `allocs_per_frame` counter.
// Also the interface of a screen full of pictures, laid out and drawn into the frame's list,
// against the same screen of plain images: its time and its allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <spdlog/spdlog.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "runner/GameSession.h"
#include "runner/StageRunner.h"
#include "support/TempDir.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// The replaced operators below pair malloc with free; the compiler, seeing them inlined into one
// another, takes them for the standard pair and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The frames measured come after a second of play, once every buffer has reached its size.
void BM_SteadyFrameAllocations(benchmark::State& state, const char* stage) {
    spdlog::set_level(spdlog::level::warn);
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 7;
    settings.dataDir = dir.Path();
    runner::GameSession session(settings);
    runner::StageSettings stageSettings;
    stageSettings.stage = stage;
    stageSettings.maxGameSeconds = 20;  // the frames measured may go past it: the run then ends
    std::uint64_t allocations = 0;
    stageSettings.onStarted = [&] {
        for (int i = 0; i < 60; ++i) session.Step();
        std::uint64_t before = g_allocations.load();
        for (auto _ : state) session.Step();
        allocations = g_allocations.load() - before;
    };
    runner::StageRunner run(session, stageSettings);
    run.Run();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, goal, "test_stage_goal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SteadyFrameAllocations, obstacles, "test_stage_obstacles")->Unit(benchmark::kMicrosecond);

// A phone screen (1080 x 1920) of 48 icons, 6 by 8, 160 canvas units each: the game's skins,
// bosses and prizes' pictures, or (`sprites` false) the same images plain. One frame is the
// interface's layout and its triangles appended to the draw list, as a rendered frame does.
// Plain images, sprites, or styled boxes (rounded, gradient, outline and shadow, as cards and
// buttons are drawn): a steady frame of each allocates nothing.
enum class IconLook { Plain, Sprites, Styled };

void BM_ScreenOfIcons(benchmark::State& state, IconLook look) {
    spdlog::set_level(spdlog::level::warn);
    engine::World::Get().Clear();
    engine::ui::SpriteLibrary::Clear();
    engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    engine::Camera::SetScreenSize(1080, 1920);
    const char* icons[] = {"Skins/Player00", "Skins/Player03",  "Skins/Player08", "Skins/Player12",
                           "Bosses/Boss01",  "Bosses/Boss09",   "Icons/Coin",     "Icons/Key",
                           "Icons/Chest",    "Icons/ChestOpen", "Icons/Cup",      "Icons/Gift"};
    engine::SceneObject* root = engine::SceneObject::Create("Canvas");
    root->AddComponent<engine::ui::Canvas>();
    root->AddComponent<engine::ui::RectTransform>();
    for (int i = 0; i < 48; ++i) {
        engine::SceneObject* o = engine::SceneObject::Create("Icon");
        o->GetNode().SetParent(&root->GetNode(), false);
        auto* rect = o->AddComponent<engine::ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {180.0f * static_cast<float>(i % 6) + 90,
                                  240.0f * static_cast<float>(i / 6) + 120};
        rect->sizeDelta = {160, 160};
        auto* image = o->AddComponent<engine::ui::Image>();
        if (look == IconLook::Sprites) image->sprite = std::string("Sprites/") + icons[i % 12];
        if (look == IconLook::Styled) {
            image->cornerRadius = 40;
            image->gradient = engine::ui::Image::Gradient::Vertical;
            image->gradientColor = {0.2f, 0.4f, 0.9f, 1};
            image->outlineWidth = 4;
            image->shadowColor = {0, 0, 0, 0.4f};
            image->shadowOffset = {0, -10};
            image->shadowBlur = 8;
        }
    }
    engine::DrawList list;
    auto frame = [&list] {
        list.uiVertices.clear();
        list.uiIndices.clear();
        engine::ui::UiSystem::Layout();
        engine::ui::UiSystem::AppendTo(list);
    };
    for (int i = 0; i < 3; ++i) frame();  // the pictures read and worked out, the lists at their size
    std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(list.uiVertices.data());
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["ui_vertices"] = static_cast<double>(list.uiVertices.size());
    engine::World::Get().Clear();
    engine::ui::SpriteLibrary::Clear();
}
BENCHMARK_CAPTURE(BM_ScreenOfIcons, plain, IconLook::Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenOfIcons, sprites, IconLook::Sprites)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenOfIcons, styled, IconLook::Styled)->Unit(benchmark::kMicrosecond);

}  // namespace
