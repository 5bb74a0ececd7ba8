#pragma once
// ScoreManager: the two currencies on the play screen. The coin balance is a short text ("99k+"
// once it passes 99000, "12.3k" past a thousand); the keys are a row of icons that light up one
// by one. A key picked up on the ice shows its icon where the key was, slides the key panel in,
// and the icon flies up into the next free slot, which lights as it lands; the panel leaves a
// moment later.
//
// The counts shown are the saved balance plus what the level being played has collected and not
// yet banked, less the coins a reward screen has paid whose flight has not landed them yet. The layout binds CollectKey to the game logic's key event, OnKeysPanelEndShow to the
// key panel's show end, and the display operations to the statistics listener's coin and key
// events (which carry the new saved values; the operations without an argument read the counts
// themselves).
//
// It sits on the interface, so it never survives a scene load of its own accord.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class RectTransform;
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

class MovedItemAnimation;
class Panel;

class ScoreManager : public SceneSingleton<ScoreManager> {
public:
    static constexpr int COIN_TEXT_LIMIT = 99000;     // above it the counter reads "99k+"
    static constexpr int COIN_DIGITS_LIMIT = 1000;    // up to it the counter shows every digit
    static constexpr float KEYS_PANEL_LINGER = 0.4f;  // seconds the lit key stays in view

    engine::Ref<Panel> keysPanel;
    engine::Ref<engine::ui::RectTransform> canvasTransform;  // parent of the flying icons
    float upliftDuration = 0.3f;
    std::vector<engine::Ref<engine::ui::Toggle>> keyIconArr;  // in the order they light up
    engine::Ref<engine::ui::Text> coinsValueText;
    std::string keyIconTemplate;  // the icon that flies

    ScoreManager();

    int GetCoinCount() const;
    int GetKeyCount() const;
    void ShowCoinCount(int value);
    void ShowKeyCount(int value);
    void ShowCoinCount() { ShowCoinCount(GetCoinCount()); }
    void ShowKeyCount() { ShowKeyCount(GetKeyCount()); }
    void CollectKey(engine::SceneObject* go);
    void OnKeysPanelEndShow();
    void AnimateKeyFlight(engine::SceneObject* go);

    // The counter's text for a coin balance.
    static std::string CoinText(int value);

    // One flight per key slot (for tests).
    const std::vector<std::shared_ptr<MovedItemAnimation>>& MovedKeyInfoList() const {
        return _movedKeyInfoList;
    }
    bool IsWaitingForKeysPanel() const { return static_cast<bool>(_startAnimation); }

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;

private:
    void OnShownCoinsChange();

    std::vector<std::shared_ptr<MovedItemAnimation>> _movedKeyInfoList;
    std::function<void()> _startAnimation;
    engine::Ref<engine::SceneObject> _waitingIcon;  // the icon shown where the key was
};

}  // namespace game
