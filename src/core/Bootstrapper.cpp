/*
 * Shows the banner, waits for the SDK, then loads the game scene and swaps it in for the current
 * one. Update is polled through these stages, with _isLoading and _done marking progress.
 */
#include "core/Bootstrapper.h"

#include <spdlog/spdlog.h>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "sdk/VelorApp.h"

namespace game {

void Bootstrapper::Start() {
    if (VelorApp::HasSdk()) VelorApp::Sdk().ShowBanner();
}

void Bootstrapper::Update() {
    if (_done) return;
    if (!_isLoading) {
        if (!VelorApp::HasSdk() || !VelorApp::Sdk().IsInitialized()) return;
        _isLoading = true;
        _load = engine::Assets::Get().LoadSceneAsync(gameScene);
        return;
    }
    if (!_load || !_load->IsDone()) return;
    // Set before the result is checked, so a failed load is logged once and not retried, and the
    // first scene stays.
    _done = true;
    engine::Scene* game = _load->GetScene();
    if (_load->Failed() || !game) {
        spdlog::error("the game scene {} did not load: {}", gameScene, _load->Error());
        return;
    }
    // The new scene becomes active before the old one is unloaded.
    engine::World::Get().SetActiveScene(game);
    // The first scene has done its work; this component goes with it.
    if (engine::Scene* boot = GetSceneObject().GetScene(); boot && boot != game) engine::Assets::Get().UnloadSceneAsync(boot);
}

void Bootstrapper::Describe() {
    engine::data::ComponentRegistry::Get().Add<Bootstrapper>("Bootstrapper").Field("gameScene", &Bootstrapper::gameScene);
}

}  // namespace game
