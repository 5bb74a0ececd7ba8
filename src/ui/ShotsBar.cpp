/*
 * Keeps its own count of the throws left and shows it in two ways: SetShots writes the text at
 * once, while Update moves the fill and its colour gradually. A new level resets count and maximum
 * through Setup, and each throw event then takes one off.
 */
#include "ui/ShotsBar.h"

#include <fmt/format.h>

#include "core/GameEvents.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "level/Level.h"
#include "progression/LevelManager.h"
#include "ui/ShotsPanel.h"
#include "util/SaturatingMath.h"

namespace game {

void ShotsBar::Awake() {
    GameEvents::LevelReady.Subscribe(this, &ShotsBar::OnLevelReady);
    GameEvents::DiskThrow.Subscribe(this, &ShotsBar::OnDiskThrow);
}

void ShotsBar::OnDestroy() {
    GameEvents::LevelReady.Unsubscribe(this, &ShotsBar::OnLevelReady);
    GameEvents::DiskThrow.Unsubscribe(this, &ShotsBar::OnDiskThrow);
}

void ShotsBar::OnLevelReady(LevelType) {
    Level* level = LevelManager::CurrentLevel();
    // With no level the maximum is -1, which counts as no limit, so the bar hides.
    Setup(level ? level->MaxShotsCount : -1);
    // Set directly, so the bar starts a level full instead of easing up from the last level's
    // remainder.
    if (engine::ui::Image* bar = fillBar.Get()) bar->fillAmount = GetTargetFillAmount();
    // No throw limit (a limit of 0 or less): nothing to count down, and no "-3/0". The bar comes
    // back for a level that counts again (it still hears the events while inactive).
    GetSceneObject().SetActive(ShotsPanel::HasThrowLimit(_maxShots));
}

// The event's number is ignored: the count is right only if the event comes once per throw.
void ShotsBar::OnDiskThrow(int) { SetShots(Korvex::SaturatingSub(_shots, 1)); }

void ShotsBar::Setup(int health) {
    _maxShots = health;
    SetShots(health);
}

void ShotsBar::SetShots(int shots) {
    _shots = shots;
    if (engine::ui::Text* text = shotsValue.Get()) text->text = fmt::format("{}/{}", _shots, _maxShots);
}

float ShotsBar::GetTargetFillAmount() const {
    // The casts keep the fraction: 3 of 10 gives 0.3, where integer division would give 0.
    return _maxShots > 0 ? static_cast<float>(_shots) / static_cast<float>(_maxShots) : 0.0f;
}

void ShotsBar::Update() {
    engine::ui::Image* bar = fillBar.Get();
    if (!bar) return;
    // Closes 5% of the gap per call: from 1 towards 0.9 it goes to 0.995, then 0.99025.
    bar->fillAmount += (GetTargetFillAmount() - bar->fillAmount) * EASE_FACTOR;
    float fill = bar->fillAmount;
    // The limits test the eased fill, so the colour changes as the bar passes them. The last throw
    // is tested by count: with a limit of 5 the fill is still heading for 0.2, which alone would
    // give midColor.
    bar->color = fill < 0.1f || _shots == 1 ? lowColor : fill < 0.5f ? midColor : fullColor;
}

void ShotsBar::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<ShotsBar>("ShotsBar")
        .Field("fillBar", &ShotsBar::fillBar)
        .Field("shotsValue", &ShotsBar::shotsValue)
        .Field("fullColor", &ShotsBar::fullColor)
        .Field("midColor", &ShotsBar::midColor)
        .Field("lowColor", &ShotsBar::lowColor)
        .Operation("Setup", &ShotsBar::Setup)
        .Operation("OnShot", &ShotsBar::OnShot);
}

}  // namespace game
