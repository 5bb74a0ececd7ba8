#pragma once
// LevelEndListener: turns the end of a level into a designer event for the screens, once the
// ending's bookkeeping is done — after the bus's LevelEnd has reached the managers, so the won
// level is counted and the next one chosen when the event's bindings run. `kinds` picks the
// endings it answers (LevelEndType values; empty: every ending). Place it after the managers in a
// scene: subscribers are called in the order they subscribed.
#include <vector>

#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace game {

class LevelEndListener : public engine::Component {
public:
    std::vector<LevelEndType> kinds;
    engine::DesignerEvent<> onLevelEnd;

    static void Describe();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelEnd(LevelEndType kind);
};

}  // namespace game
