/*
 * Turns the saved cup count into the look of a row of slots and grows the row in. Init has to run
 * first: it stores the count the slot lookups use and shrinks the slots that ShowCups zooms back
 * up. Empty slot references are passed over.
 */
#include "ui/CupPanel.h"

#include <algorithm>
#include <memory>

#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CupPanel::Init() {
    _cupCount = StatisticsManager::CupCount();
    // With a count of 2, icon 0 lights and icon 1 stays dark, as index 1 is where the new cup
    // lands; a count of 0 or 1 lights none.
    for (std::size_t i = 0; i < cupEnabledIcons.size(); ++i)
        if (engine::SceneObject* won = cupEnabledIcons[i].Get())
            won->SetActive(static_cast<int>(i) < _cupCount - 1);
    for (const auto& cup : cups)
        if (engine::ui::RectTransform* slot = cup.Get()) {
            // A zoom left from an earlier showing would write over the zero scale set next.
            engine::Tweens::KillByLink(slot->GetSceneObject());
            slot->GetNode().SetLocalScale(engine::Vec3(0));
        }
}

void CupPanel::ShowCups(float duration, std::function<void()> onComplete) {
    std::vector<engine::SceneObject*> slots;
    for (const auto& cup : cups)
        if (engine::ui::RectTransform* slot = cup.Get()) slots.push_back(&slot->GetSceneObject());
    if (slots.empty()) {
        if (onComplete) onComplete();
        return;
    }
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    // Three slots at 0.5 s each start at 0, 0.1 and 0.2 s, so the row is done after 0.7 s.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Tween zoom = engine::NodeTweens::Scale(*slots[i], engine::Vec3(1), duration)
                                 .SetEase(engine::Ease::OutBack)
                                 .SetDelay(static_cast<float>(i) * STAGGER);
        // The last slot is the last to finish: every slot takes as long, each starts later.
        if (i + 1 == slots.size())
            zoom.AlsoLink(*this).OnComplete([done] {
                if (*done) (*done)();
            });
    }
}

engine::ui::RectTransform* CupPanel::UnopenedSlot() const {
    if (cups.empty()) return nullptr;
    // A count of 3 gives index 2; a count of 0 is held at index 0.
    int index = std::clamp(_cupCount - 1, 0, static_cast<int>(cups.size()) - 1);
    return cups[static_cast<std::size_t>(index)].Get();
}

engine::Vec2 CupPanel::UnopenedPosition() const {
    engine::ui::RectTransform* slot = UnopenedSlot();
    return slot ? slot->ScreenRect().Center() : engine::Vec2(0, 0);
}

void CupPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<CupPanel>("CupPanel")
        .Field("cups", &CupPanel::cups)
        .Field("cupEnabledIcons", &CupPanel::cupEnabledIcons);
}

}  // namespace game
