#pragma once
// LotteryPanelController: the key chest. A grid of closed chests, each hiding a prize drawn for
// this showing: coins mostly, and one skin (the top prize, pictured above the chests) while a key
// skin is still to be won. Opening a chest costs one key. When the keys run out with chests still
// closed, the screen offers three more keys for a rewarded advert and a way out; when every chest
// is open it offers to collect. Coins won fly from the chest to the coin counter while the
// counter runs up.
//
// Paying. Whatever a chest holds is the player's the moment it opens: its coins are credited and
// written through Payouts before anything flies, a won skin is owned, worn and written at once.
// The counter then only catches up (the coins land on it as the count runs), so a game closed
// during the count-up has lost nothing, and a screen that leaves mid-count lands the rest.
//
// Set-up. The chest list, one coin flight per chest and the prize table are made at the first
// showing (Init, InitGenerator). Each showing then draws all prizes again, closes every chest and
// zooms them in in a new random order. The layout binds OnBeginShow and OnEndShow to the start
// and end of the screen's own show, OnReward and OnContinue to the reward and continue buttons
// (the collect button leaves the same way), and what follows the hide (the next level).
//
// Missing optional parts (the key display, a row, the pop-up, the counter) are skipped: the
// screen never waits for a part it does not have.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "ui/ButtonPanelPair.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Image;
class RectTransform;
class Toggle;
}  // namespace engine::ui

namespace game {

class ChoosePrizeController;
class CoinLanding;
class ConcretePrize;
class MovedItemAnimation;
class OpenSkinPanel;
class Panel;
class SkinPrize;

class LotteryPanelController : public engine::Component {
public:
    static constexpr int COUNT_COIN_PER_BUTTON = 8;

    int addedKeyCount = 3;
    bool autoApplySkinPrize = true;
    std::string coinIconTemplate;
    std::string coinPrizeButton;
    std::string skinPrizeButton;
    engine::Ref<engine::SceneObject> loadingIconGo;
    engine::Ref<engine::SceneObject> keysPanel;
    ButtonPanelPair collectButton;
    ButtonPanelPair rewardButton;
    ButtonPanelPair continueButton;
    engine::Ref<engine::ui::Image> topPrizeImage;
    std::string coinSprite;
    engine::Ref<OpenSkinPanel> openSkinPanel;
    engine::Ref<engine::ui::RectTransform> canvasTransform;
    engine::Ref<engine::ui::RectTransform> commonCoinIcon;
    float commonDelayZoomIn = 0.2f;
    float durationZoomIn = 0.5f;
    float singleDelayZoomIn = 0.02f;

    // The screen's own panel.
    Panel* GetPanel();

    void OnBeginShow();
    // Zooms the chests in; without a key, goes straight to Check.
    void OnEndShow();
    // A chest's button was pressed: opens it when a key is held, else nothing.
    void OnChoose(ChoosePrizeController* chest);
    void OnReward();
    void OnContinue();
    void Hide();

    // Decides what follows an opening: collect (no chest closed), nothing (keys left), or the
    // reward and continue rows (chests closed, no keys).
    void Check();
    void ShowKeys();
    void Generate();
    // The number of chests still closed.
    int ShownCount() const;
    // The key skins not owned yet that the catalogue knows, in list order.
    static std::vector<std::string> FindCloseSkin();

    // What this showing holds (tests, the debugger).
    const std::vector<std::shared_ptr<ConcretePrize>>& Prizes() const { return _prizes; }
    const std::vector<engine::Ref<ChoosePrizeController>>& Chests() const { return _choosePrizeList; }
    // The chests opened for coins in this showing, in opening order.
    const std::vector<int>& OpenedCoinChests() const { return _openedButtonIndex; }
    // The coin flight of chest `index`, or nullptr.
    const MovedItemAnimation* CoinFlight(int index) const;
    // The total the counter runs to.
    int RewardedCoinCount() const { return _rewardedCoinCount; }
    // The picture of the top prize of this showing.
    const std::string& TopPrizeSprite() const { return _topPrizeSprite; }

    static void Describe();

    void OnDestroy() override;

private:
    void Init();
    void InitGenerator();
    Panel* MakePrizeButton(const std::string& templateName, ChoosePrizeController& chest);
    void CollectRewardedCoins(int buttonIndex, int rewardCount);
    void AddSkin(const SkinPrize& skinPrize);
    void OnCloseSkinPanel();
    void HideButtons(bool immediately);
    void ResetButtons();
    void ZeroZoomChooseButtons();
    void ShuffledShowChooseButtons();
    std::shared_ptr<MovedItemAnimation> CreateConfigAnimation();
    // The rest of the coins the counter is still counting up land at once.
    void LandCounter();
    // The prize of chest `index`, or nullptr when the index is outside this showing's prizes.
    const ConcretePrize* PrizeAt(int index) const;

    bool _needInitGenerator = true;
    std::vector<engine::Ref<ChoosePrizeController>> _choosePrizeList;
    engine::Ref<Panel> _panel;
    int _rewardedCoinCount = 0;
    engine::Tween _coinTextTween;
    // The coins the running count-up lands on the counter.
    std::shared_ptr<CoinLanding> _landing;
    std::vector<std::shared_ptr<ConcretePrize>> _prizes;
    std::vector<std::shared_ptr<MovedItemAnimation>> _rewardToCommonInfoList;
    std::vector<engine::Ref<engine::ui::Toggle>> _keysList;
    engine::Ref<Panel> _keysPanel;
    std::vector<int> _openedButtonIndex;
    std::string _topPrizeSprite;
};

}  // namespace game
