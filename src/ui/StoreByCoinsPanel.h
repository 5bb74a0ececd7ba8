#pragma once
// StoreByCoinsPanel: the store's page of skins bought with coins, the only page that sells. Its
// buy button takes the price of the next coin skin (GameManager::GetCost, growing with every coin
// skin owned) and gives one of the skins not yet owned, picked at random: a highlight runs over
// the locked slots, slowing down, and stops on the winner, which is then owned, worn and
// presented in the new-skin pop-up.
//
// A purchase runs: BeginBuy (the button hidden) → 0.3 s → TryBuy (the coins taken, through
// Payouts, saved at once) → the highlight (about commonDuration) → OnBuy (the skin owned and worn,
// saved; the pop-up) → as the pop-up starts to hide, the page is refreshed and the button comes
// back unless every coin skin is owned. One purchase at a time: a press while one is under way
// (a double press, the continue screen's offer meanwhile) buys nothing, and nothing is taken
// unless the saved coins cover the price.
#include <functional>
#include <vector>

#include "engine/DesignerEvent.h"
#include "engine/Math.h"
#include "ui/StorePanel.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class OpenSkinPanel;

class StoreByCoinsPanel : public StorePanel {
public:
    static constexpr float BUY_DELAY = 0.3f;

    engine::DesignerEvent<> beginBuyEvent;
    engine::DesignerEvent<> endBuyEvent;
    // Seconds of one highlight step by the fraction of steps done (x), as points joined by
    // straight lines, held flat past either end. Every value must be positive.
    std::vector<engine::Vec2> durationCurve{{0, 0.06f}, {0.6f, 0.12f}, {1, 0.3f}};
    // The highlight runs at least this long.
    float commonDuration = 2;
    engine::Ref<OpenSkinPanel> openSkinPanel;
    // A button on an object that also carries a Panel.
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Text> costValueText;

    bool IsNeedHideBuyButton() const { return _isNeedHideBuyButton; }
    void SetIsNeedHideBuyButton(bool value) { _isNeedHideBuyButton = value; }
    // From BeginBuy or TryBuy until the pop-up of the skin bought starts to hide.
    bool IsBuying() const { return _isBuying || _isBuyPending; }

    void Init() override;
    void Prepare() override;
    // The base's, but only while some slot is still locked.
    void ShowElements(bool immediately) override;

    void BeginBuy();
    void TryBuy();
    // True when no slot is locked (also for a page without slots).
    bool IsAllSkinsOpened() const;
    void OnBuy(SkinSlotButton& slot);
    // The highlight run over the locked slots; `postAction` gets the winner.
    void DoAnimate(std::function<void(SkinSlotButton&)> postAction);

    // One step of a highlight run: which of the shuffled locked slots is lit, for how long.
    struct HighlightStep {
        int slot = 0;
        float duration = 0;
    };
    // The steps over `closedCount` shuffled locked slots of a page of `slotCount` slots: pass
    // after pass over them, step k lasting `curve` at k / slotCount, until the steps last longer
    // than `commonDuration`. The last step's slot is the winner.
    static std::vector<HighlightStep> HighlightRun(int closedCount, int slotCount,
                                                   const std::vector<engine::Vec2>& curve,
                                                   float commonDuration);
    static float Evaluate(const std::vector<engine::Vec2>& curve, float x);

    static void Describe();

private:
    Panel* BuyButtonPanel() const;
    void EndBuy();

    bool _isNeedHideBuyButton = false;
    bool _isBuyPending = false;  // BeginBuy's wait before TryBuy
    bool _isBuying = false;      // coins taken, the skin not yet presented
};

}  // namespace game
