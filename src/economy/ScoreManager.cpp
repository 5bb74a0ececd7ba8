#include "economy/ScoreManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/GameLogic.h"
#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "util/SaturatingMath.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "ui/MovedItemAnimation.h"
#include "ui/Panel.h"

namespace game {

namespace {

void ReleaseIcon(engine::SceneObject* icon) {
    if (icon && !engine::Assets::Get().ReleaseInstance(icon)) engine::Destroy(icon);
}

// Where a key on the ice shows on the canvas, in the canvas's units.
engine::Vec3 KeyOnCanvas(const engine::Camera& camera, const engine::SceneObject& key,
                         const engine::ui::RectTransform& canvas) {
    engine::Vec3 screen = camera.WorldToScreenPoint(key.GetNode().Position());
    return MovedItemAnimation::ScreenToPosition({screen.x, screen.y}, canvas);
}

}  // namespace

ScoreManager::ScoreManager() {
    // A part of the play screen's interface, which a scene load must take with it.
    _dontDestroyOnLoad = false;
}

void ScoreManager::OnConstruct() {
    Payouts::ShownChange.Subscribe(this, &ScoreManager::OnShownCoinsChange);
    ShowKeyCount(GetKeyCount());
    ShowCoinCount(GetCoinCount());
    for (std::size_t i = 0; i < keyIconArr.size(); ++i) {
        auto flight = std::make_shared<MovedItemAnimation>();
        flight->animatedCnt = 1;
        flight->endScale = 1;
        flight->beginSpreadRadius = 0;
        flight->endSpreadRadius = 0;
        flight->additionalDelay = 0;
        flight->commonDuration = 0;
        flight->flyDuration = upliftDuration;
        flight->itemTemplate = keyIconTemplate;
        flight->parentTransform = canvasTransform;
        flight->isUseZoom = true;
        _movedKeyInfoList.push_back(std::move(flight));
    }
}

void ScoreManager::OnDestruct() { Payouts::ShownChange.Unsubscribe(this, &ScoreManager::OnShownCoinsChange); }

void ScoreManager::OnShownCoinsChange() { ShowCoinCount(GetCoinCount()); }

int ScoreManager::GetCoinCount() const {
    // Read only when the game logic is up: the display must never be what creates it.
    int collected = GameLogic::IsInstanceCreated() ? GameLogic::Instance()->UnbankedCoinCount() : 0;
    return Korvex::SaturatingAdd(Payouts::CoinsShown(), collected);
}

int ScoreManager::GetKeyCount() const {
    int collected = GameLogic::IsInstanceCreated() ? GameLogic::Instance()->GetCollectedKeyCount() : 0;
    return StatisticsManager::KeysCount() + collected;
}

std::string ScoreManager::CoinText(int value) {
    if (value > COIN_TEXT_LIMIT) return "99k+";
    if (value <= COIN_DIGITS_LIMIT) return std::to_string(value);
    // Whole hundreds, as thousands with one decimal: 1299 reads 1.2k, never rounded up.
    double thousands = std::trunc(static_cast<double>(value) / 100.0) / 10.0;
    return fmt::format("{:.1f}k", thousands);
}

void ScoreManager::ShowCoinCount(int value) {
    if (engine::ui::Text* text = coinsValueText.Get()) text->text = CoinText(value);
}

void ScoreManager::ShowKeyCount(int value) {
    for (const auto& icon : keyIconArr)
        if (engine::ui::Toggle* toggle = icon.Get()) toggle->SetIsOn(false);
    const int lit = std::clamp(value, 0, static_cast<int>(keyIconArr.size()));
    for (int i = 0; i < lit; ++i)
        if (engine::ui::Toggle* toggle = keyIconArr[static_cast<std::size_t>(i)].Get()) toggle->SetIsOn(true);
}

void ScoreManager::CollectKey(engine::SceneObject* go) {
    engine::Camera* camera = engine::Camera::Main();
    engine::ui::RectTransform* canvas = canvasTransform.Get();
    if (!camera || !go) return;
    // A key taken while the panel was still coming in replaces the one waiting; its icon goes
    // with it rather than staying on the screen for good.
    ReleaseIcon(_waitingIcon.Get());
    engine::SceneObject* icon = engine::Assets::Get().Instantiate(
        keyIconTemplate, canvas ? &canvas->GetSceneObject().GetNode() : nullptr);
    if (icon && canvas)
        if (auto* rect = icon->GetComponent<engine::ui::RectTransform>()) {
            engine::Vec3 at = KeyOnCanvas(*camera, *go, *canvas);
            rect->anchorMin = {0, 0};
            rect->anchorMax = {0, 0};
            rect->anchoredPosition = {at.x, at.y};
        }
    _waitingIcon = engine::Ref<engine::SceneObject>(icon);
    engine::Ref<engine::SceneObject> key(go);
    _startAnimation = [this, key] {
        ReleaseIcon(_waitingIcon.Get());
        _waitingIcon.Reset();
        AnimateKeyFlight(key.Get());
    };
    if (Panel* panel = keysPanel.Get()) panel->Show(true);
}

void ScoreManager::OnKeysPanelEndShow() {
    if (!_startAnimation) return;
    // Taken out first: the flight may start the next wait.
    std::function<void()> start = std::move(_startAnimation);
    _startAnimation = nullptr;
    start();
}

void ScoreManager::AnimateKeyFlight(engine::SceneObject* go) {
    _startAnimation = nullptr;
    engine::Camera* camera = engine::Camera::Main();
    engine::ui::RectTransform* canvas = canvasTransform.Get();
    const int slots = static_cast<int>(keyIconArr.size());
    if (!camera || !go || !canvas || slots == 0) return;
    const int keys = GetKeyCount();  // already counts the new key
    const int k = std::clamp(keys, 1, slots) - 1;
    engine::ui::Toggle* icon = keyIconArr[static_cast<std::size_t>(k)].Get();
    if (!icon) return;
    // A fourth key while three are held flies to the last slot and leaves it lit.
    if (slots >= keys) icon->SetIsOn(false);

    engine::ui::RectTransform* slot = icon->GetComponent<engine::ui::RectTransform>();
    // The key panel has only just come up: lay the interface out now so the slot's place is the
    // one it shows in, not the one of the last frame (or none).
    if (!slot || !engine::ui::UiSystem::IsLaidOut(*slot) || !engine::ui::UiSystem::IsLaidOut(*canvas))
        engine::ui::UiSystem::Layout();
    const engine::Vec3 start = KeyOnCanvas(*camera, *go, *canvas);
    const engine::Vec3 end = slot ? MovedItemAnimation::PositionOf(*slot, *canvas) : engine::Vec3(0, 0, 0);

    MovedItemAnimation& flight = *_movedKeyInfoList[static_cast<std::size_t>(k)];
    flight.beginPosFunc = [start](int) { return start; };
    flight.endPos = end;
    engine::Ref<engine::ui::Toggle> lit(icon);
    engine::Ref<ScoreManager> self(this);
    flight.completeFlyAction = [lit, self] {
        if (engine::ui::Toggle* t = lit.Get()) t->SetIsOn(true);
        ScoreManager* score = self.Get();
        if (!score) return;
        engine::Tweens::DelayedCall(KEYS_PANEL_LINGER, [self] {
            if (ScoreManager* s = self.Get())
                if (Panel* panel = s->keysPanel.Get()) panel->Hide(false);
        }).SetLink(*score);
    };
    flight.TryMove();
}

void ScoreManager::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<ScoreManager>("ScoreManager");
    b.Field("keysPanel", &ScoreManager::keysPanel)
        .Field("canvasTransform", &ScoreManager::canvasTransform)
        .Field("upliftDuration", &ScoreManager::upliftDuration)
        .Field("keyIconArr", &ScoreManager::keyIconArr)
        .Field("coinsValueText", &ScoreManager::coinsValueText)
        .Field("keyIconTemplate", &ScoreManager::keyIconTemplate)
        .Operation("ShowCoinCount", static_cast<void (ScoreManager::*)(int)>(&ScoreManager::ShowCoinCount))
        .Operation("ShowKeyCount", static_cast<void (ScoreManager::*)(int)>(&ScoreManager::ShowKeyCount))
        // The same, for the counts the manager reads itself (saved plus collected in this level).
        .Operation("ShowCurrentCoinCount",
                   static_cast<void (ScoreManager::*)()>(&ScoreManager::ShowCoinCount))
        .Operation("ShowCurrentKeyCount", static_cast<void (ScoreManager::*)()>(&ScoreManager::ShowKeyCount))
        .Operation("CollectKey", &ScoreManager::CollectKey)
        .Operation("OnKeysPanelEndShow", &ScoreManager::OnKeysPanelEndShow);
}

}  // namespace game
