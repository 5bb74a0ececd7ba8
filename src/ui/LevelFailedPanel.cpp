/*
 * Prepares the failed screen on each BeginShow: it starts the show animation, switches the skip
 * button back on, copies the kept loss reason into the text and picks one emoji to leave visible.
 */
#include "ui/LevelFailedPanel.h"

#include <span>

#include "core/GameLogic.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "util/CollectionExtensions.h"

namespace game {

void LevelFailedPanel::BeginShow() {
    if (auto* animator = GetComponent<engine::Animator>(); animator && animator->HasState(SHOW_STATE))
        animator->Play(SHOW_STATE);
    if (engine::SceneObject* skip = skipButton.Get()) skip->SetActive(true);
    // The screen follows a loss, whose reason the game has kept; shown with none (a tool opening
    // it alone), it keeps the text it has.
    if (engine::ui::Text* reason = reasonText.Get(); reason && GameLogic::IsInstanceCreated())
        if (const std::string& why = GameLogic::Instance()->LooseDesc(); !why.empty()) reason->text = why;
    // Empty references are left out, so the random pick lands on an object that exists; with four
    // entries and one of them empty, the pick is among three.
    std::vector<engine::Ref<engine::SceneObject>> present;
    for (const auto& e : emoji) {
        if (engine::SceneObject* o = e.Get()) {
            o->SetActive(false);
            present.push_back(e);
        }
    }
    // Cleared before the early return, so ShownEmoji does not report an earlier showing's emoji
    // when none is present.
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
        .Field("reasonText", &LevelFailedPanel::reasonText)
        .Operation("BeginShow", &LevelFailedPanel::BeginShow);
}

}  // namespace game
