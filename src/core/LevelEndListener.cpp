/*
 * Filters the bus's LevelEnd by kind and passes it on without the kind, from Awake until
 * OnDestroy.
 */
#include "core/LevelEndListener.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void LevelEndListener::Awake() { GameEvents::LevelEnd.Subscribe(this, &LevelEndListener::OnLevelEnd); }

void LevelEndListener::OnDestroy() { GameEvents::LevelEnd.Unsubscribe(this, &LevelEndListener::OnLevelEnd); }

void LevelEndListener::OnLevelEnd(LevelEndType kind) {
    // With kinds holding Boss and Gift, a Boss ending invokes the event and a Loose one does not.
    if (kinds.empty() || std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) onLevelEnd.Invoke();
}

void LevelEndListener::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<LevelEndListener>("LevelEndListener")
        .Field("kinds", &LevelEndListener::kinds)
        .Field("onLevelEnd", &LevelEndListener::onLevelEnd);
}

}  // namespace game
