#pragma once
// CupPanel: the row of cups on the boss-end screen, one slot per boss of the tournament. Set up
// from the saved cup count: the slots of the cups won before the latest victory show their won
// look, the newest cup's slot is where the screen's achieved cup lands (UnopenedPosition), and
// the slots after it stay empty. The row then grows in, slot after slot.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class RectTransform;
}

namespace game {

class CupPanel : public engine::Component {
public:
    static constexpr float STAGGER = 0.1f;  // seconds between one slot's zoom and the next

    std::vector<engine::Ref<engine::ui::RectTransform>> cups;       // the slots, in order
    std::vector<engine::Ref<engine::SceneObject>> cupEnabledIcons;  // each slot's won look

    // Reads the saved cup count; lights the slots won before the latest victory; shrinks every
    // slot to nothing.
    void Init();
    // Slot i zooms to full size over `duration` (out-back) after i * STAGGER seconds;
    // `onComplete` runs when the last has grown (at once when there are no slots).
    void ShowCups(float duration, std::function<void()> onComplete);
    // The newest cup's slot, or nullptr without slots. A count outside the row takes the
    // nearest slot.
    engine::ui::RectTransform* UnopenedSlot() const;
    // The centre of that slot on the screen (pixels); the origin without a slot.
    engine::Vec2 UnopenedPosition() const;
    int CupCount() const { return _cupCount; }

    static void Describe();

private:
    int _cupCount = 0;
};

}  // namespace game
