#pragma once
// ShotsBar: the throws left in this level, as a coloured bar that eases towards its value and a
// "left/maximum" text. It reads the maximum when the level becomes ready, counts each throw, and
// hides itself in a level without a throw limit (a limit of 0 or less). The colour warns as the
// throws run out: full, then mid below half, then low below a tenth or on the last throw.
#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ShotsBar : public engine::Component {
public:
    engine::Ref<engine::ui::Image> fillBar;
    engine::Ref<engine::ui::Text> shotsValue;
    engine::Color fullColor{0.3f, 0.8f, 0.4f, 1};
    engine::Color midColor{1, 0.75f, 0.2f, 1};
    engine::Color lowColor{0.95f, 0.3f, 0.25f, 1};

    static constexpr float EASE_FACTOR = 0.05f;

    int Shots() const { return _shots; }
    void SetShots(int shots);
    int MaxShots() const { return _maxShots; }
    void Setup(int health);
    void OnShot(int newShots) { SetShots(newShots); }
    float GetTargetFillAmount() const;

    static void Describe();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelReady(LevelType type);
    void OnDiskThrow(int throws);
    int _maxShots = 0;
    int _shots = 0;
};

}  // namespace game
