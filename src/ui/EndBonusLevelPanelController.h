#pragma once
// EndBonusLevelPanelController: the bonus-end screen after a coin level. It shows what the level
// earned, the reward for its throws plus the coins collected on the ice, and offers to multiply
// it by `multiplyCoins` for watching a rewarded advert ("COLLECT X5"); "no thanks" takes it as it
// is. Either way the coins fly to the coin counter and the screen hides when they are in.
//
// One banking path for a level's coins. The coins collected in a coin level are banked here,
// exactly once: the collect takes them from the game logic (TakeCollectedCoins), so the level's
// own banking (SaveCollectedCoins) adds nothing afterwards and the counter stops adding them
// while they fly in with the reward. The whole payout is credited and saved when it starts;
// only the display runs up (RewardCoinFlight). A second press, or the advert's answer after a
// press of "no thanks", pays nothing more. A level that earned nothing just hides the screen.
//
// The layout binds OnBeginShow to the start of the screen's show (its Panel is on the same
// object), OnReward to the advert button and CollectCoins to the no-thanks button.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/ButtonPanelPair.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Panel;
class RewardCoinFlight;

class EndBonusLevelPanelController : public engine::Component {
public:
    static constexpr const char* SHOW_STATE = "coins_screen_show";
    static constexpr const char* REWARD_CAPTION = "COLLECT X{0}";
    static constexpr int FLYING_COINS = 40;

    engine::Ref<game::Panel> mainCoinPanel;  // the coin counter, when it shows and hides
    engine::Ref<engine::SceneObject> loadingIconGo;
    engine::Ref<engine::ui::Text> coinValueText;
    ButtonPanelPair rewardButton;
    ButtonPanelPair noThankYouButton;
    engine::Ref<engine::ui::RectTransform> canvasTransform;         // parent of the flying coins
    engine::Ref<engine::ui::RectTransform> targetCoinIconPosition;  // the coin counter
    engine::Ref<engine::ui::Text> rewardText;
    engine::Ref<engine::ui::RectTransform> iconObject;  // the coins start around it
    std::string coinIconTemplate;

    EndBonusLevelPanelController();
    ~EndBonusLevelPanelController() override;

    // The screen's own Panel.
    game::Panel* Panel();
    // Prepares a showing: the amount, the caption, the rows, the advert's availability.
    void OnBeginShow();
    // The advert button: the amount times `multiplyCoins` when the advert pays, as it is
    // otherwise; collected at the next update either way.
    void OnReward();
    // Takes the coins: pays them and flies them to the counter, once per showing.
    void CollectCoins();
    void ShowCoinCount();
    void HideButtons(bool immediately);

    // What this showing pays (for tests and the debugger).
    int RewardCoinCount() const { return _rewardCoinCount; }
    bool IsCoinsCollected() const { return _isCoinsCollected; }

    static void Describe();

protected:
    void OnDestroy() override;

private:
    RewardCoinFlight& Flight();

    engine::Ref<game::Panel> _panel;
    int _rewardCoinCount = 0;
    bool _isCoinsCollected = false;
    // The reward for the throws, and the factor the advert has multiplied the amount by: the
    // payout is (reward + the coins taken at the collect) times the factor.
    int _throwReward = 0;
    int _factor = 1;
    bool _isRewardPending = false;  // the advert is playing
    std::unique_ptr<RewardCoinFlight> _flight;
};

}  // namespace game
