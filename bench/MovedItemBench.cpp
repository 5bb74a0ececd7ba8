/*
 * Times a whole icon flight, from the call that starts it to the frame after the last landing, by
 * stepping an engine loop over a UI canvas. The flight reports landings through a callback into a
 * counter, and that counter decides when an iteration ends. The world and the tweens are global
 * state, so both are cleared before the set-up and again at the end.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/EngineComponents.h"
#include "engine/Loop.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "ui/MovedItemAnimation.h"

namespace {

// One reward paid out as the largest screens pay it: 50 icons made, flown with zoom and
// destroyed as they land, the count beside them, frame after frame until the last has landed.
void BM_FlyFiftyIconsToACounter(benchmark::State& state) {
    engine::World::Get().Clear();
    engine::Tweens::Reset();
    engine::RegisterEngineComponents();
    engine::ui::RegisterUiComponents();
    engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    engine::Camera::SetScreenSize(1080, 1920);
    engine::Loop loop;
    engine::ui::UiSystem::Install(loop);
    engine::SceneObject* canvasObject = engine::SceneObject::Create("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    auto* canvas = canvasObject->AddComponent<engine::ui::RectTransform>();
    auto flight = std::make_shared<game::MovedItemAnimation>();
    flight->animatedCnt = 50;
    flight->commonDuration = 0.5f;
    flight->flyDuration = 0.5f;
    flight->isUseZoom = true;
    flight->endScale = 1.5f;
    flight->spreadPos = 0.5f;
    flight->spread = {-0.3f, 0.3f};
    flight->itemTemplate = "KeyIcon";
    flight->parentTransform = canvas;
    flight->beginPosFunc = [](int) { return engine::Vec3(540, 900, 0); };
    flight->endPos = {150, 1800, 0};
    flight->addedValue = 250;
    int landed = 0;
    // The wait below relies on one call per icon: the 50th call ends it.
    flight->completeFlyAction = [&landed] { ++landed; };
    for (auto _ : state) {
        // Left at 50 from the previous flight, the count would end the wait before any icon had
        // flown.
        landed = 0;
        flight->TryMove();
        while (landed < flight->animatedCnt) loop.Step();
        loop.Step();  // the last icon destroyed
    }
    // Items are icons, not flights: 10 iterations count as 500.
    state.SetItemsProcessed(state.iterations() * flight->animatedCnt);
    engine::World::Get().Clear();
    engine::Tweens::Reset();
    engine::Assets::Get().Clear();
}
BENCHMARK(BM_FlyFiftyIconsToACounter)->Unit(benchmark::kMillisecond);

}  // namespace
