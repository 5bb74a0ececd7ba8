#include "ui/LevelFailedPanel.h"

#include <span>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "util/CollectionExtensions.h"

namespace game {

void LevelFailedPanel::BeginShow() {
    if (auto* animator = GetComponent<engine::Animator>(); animator && animator->HasState(SHOW_STATE))
        animator->Play(SHOW_STATE);
    if (engine::SceneObject* skip = skipButton.Get()) skip->SetActive(true);
    std::vector<engine::Ref<engine::SceneObject>> present;
    for (const auto& e : emoji) {
        if (engine::SceneObject* o = e.Get()) {
            o->SetActive(false);
            present.push_back(e);
        }
    }
    _shown = {};
    if (present.empty()) return;
    _shown = Korvex::Extensions::RandomElement(std::span(present));
    _shown->SetActive(true);
}

void LevelFailedPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<LevelFailedPanel>("LevelFailedPanel")
        .Field("emoji", &LevelFailedPanel::emoji)
        .Field("skipButton", &LevelFailedPanel::skipButton)
        .Operation("BeginShow", &LevelFailedPanel::BeginShow);
}

}  // namespace game
