/*
 * Sells one random locked skin for coins, as a chain of delayed callbacks rather than one call.
 * _isBuyPending covers the wait that BeginBuy starts and _isBuying the time from payment to
 * EndBuy; IsBuying joins the two, and both entry points refuse to start while it is true. The
 * winner is settled when DoAnimate shuffles the locked slots, before the first one lights up.
 * Prepare derives the button's look from the price, the saved coins and the slots' open state, so
 * the slots must be refreshed before it runs.
 */
#include "ui/StoreByCoinsPanel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "ui/SkinSlotButton.h"
#include "util/CollectionExtensions.h"
#include "util/DesignerEventExtensions.h"

namespace game {

namespace {

// The price of the next coin skin, or -1 without a game manager to ask.
int SkinPrice() { return GameManager::IsInstanceCreated() ? GameManager::Instance()->GetCost() : -1; }

// A step never lasts less than this, whatever the curve says: a run of zero-length steps would
// never reach its length.
constexpr float MIN_STEP = 0.01f;

}  // namespace

// Without a catalogue the list stays empty, and CommonInit then drops every slot of the page.
void StoreByCoinsPanel::Init() {
    _skinList = AddressableManager::IsInstanceCreated()
                    ? AddressableManager::Instance()->GetPlayerPerCoinsList()
                    : std::vector<std::string>{};
}

Panel* StoreByCoinsPanel::BuyButtonPanel() const {
    engine::ui::Button* button = buyButton.Get();
    return button ? button->GetComponent<Panel>() : nullptr;
}

void StoreByCoinsPanel::Prepare() {
    const int cost = SkinPrice();
    const int coins = StatisticsManager::CoinsCount();
    engine::ui::Button* button = buyButton.Get();
    // The price may equal the balance: at a price of 500, 500 coins enable the button and 499 do
    // not. A price of -1 (no game manager) disables it, as does a page with no open slot.
    if (button) button->interactable = !IsBuying() && !GetOpened().empty() && cost >= 0 && coins >= cost;
    if (engine::ui::Text* text = costValueText.Get())
        text->text = cost >= 0 ? std::to_string(cost) : std::string();
    Panel* row = BuyButtonPanel();
    // With every skin owned, a row already hidden is left alone; one still on screen goes on to be
    // hidden below.
    if (IsAllSkinsOpened() && !(row && row->IsShown())) return;
    if (!row) return;
    if (IsAllSkinsOpened() || _isNeedHideBuyButton)
        row->Hide(false);
    else
        row->Show(false);
}

// Once everything is owned the connected panels stay hidden, since there is nothing left to buy.
void StoreByCoinsPanel::ShowElements(bool immediately) {
    if (!IsAllSkinsOpened()) StorePanel::ShowElements(immediately);
}

bool StoreByCoinsPanel::IsAllSkinsOpened() const { return GetClosed().empty(); }

void StoreByCoinsPanel::BeginBuy() {
    if (IsBuying()) return;
    beginBuyEvent.Invoke();
    // Keeps the row hidden if Prepare runs during the wait, for instance when the store is
    // reopened.
    _isNeedHideBuyButton = true;
    _isBuyPending = true;
    if (Panel* row = BuyButtonPanel()) row->Hide(true);
    engine::Ref<StoreByCoinsPanel> self(this);
    engine::Tweens::DelayedCall(BUY_DELAY, [self] {
        if (StoreByCoinsPanel* page = self.Get()) {
            // Must be cleared before TryBuy, which returns at once while IsBuying is true.
            page->_isBuyPending = false;
            page->TryBuy();
        }
    }).SetLink(*this);
}

void StoreByCoinsPanel::TryBuy() {
    // A second press while a purchase runs (or waits for BeginBuy's delay) would pay twice.
    if (IsBuying()) return;
    beginBuyEvent.Invoke();
    if (engine::ui::Button* button = buyButton.Get()) button->interactable = false;
    if (GetClosed().empty()) return;
    const int cost = SkinPrice();
    // The price test comes first, so SpendCoins is not called with the -1 that stands for an
    // unknown price.
    if (cost < 0 || !Payouts::SpendCoins(cost)) {
        spdlog::info("store: {} coins do not cover the skin's price {}; nothing is bought",
                     StatisticsManager::CoinsCount(), cost);
        // Undoes what BeginBuy and the line disabling the button did: with the flag down, Prepare
        // can show the row again and works out afresh whether it can be pressed.
        _isNeedHideBuyButton = false;
        Prepare();
        return;
    }
    // Set only after the coins are taken. From here the purchase has to reach EndBuy, which is
    // where the flag is cleared.
    _isBuying = true;
    _isNeedHideBuyButton = false;
    engine::Ref<StoreByCoinsPanel> self(this);
    DoAnimate([self](SkinSlotButton& winner) {
        if (StoreByCoinsPanel* page = self.Get()) page->OnBuy(winner);
    });
}

// Linear interpolation between curve points. With the default curve, x = 0.3 lies halfway to the
// second point and gives 0.09 s; x = 0.8 gives 0.21 s.
float StoreByCoinsPanel::Evaluate(const std::vector<engine::Vec2>& curve, float x) {
    if (curve.empty()) return MIN_STEP;
    if (x <= curve.front().x) return curve.front().y;
    // The first segment whose right end reaches x is used, so the points must be in ascending
    // order of x.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const engine::Vec2& a = curve[i - 1];
        const engine::Vec2& b = curve[i];
        if (x <= b.x) {
            const float span = b.x - a.x;
            return span > 0 ? a.y + (b.y - a.y) * (x - a.x) / span : b.y;
        }
    }
    return curve.back().y;
}

std::vector<StoreByCoinsPanel::HighlightStep> StoreByCoinsPanel::HighlightRun(
    int closedCount, int slotCount, const std::vector<engine::Vec2>& curve, float commonDuration) {
    std::vector<HighlightStep> steps;
    if (closedCount <= 0) return steps;
    const float total = static_cast<float>(std::max(slotCount, 1));
    float sum = 0;
    int count = 0;
    // The body runs at least once, so any positive closedCount yields a step, and DoAnimate can
    // read steps.back() even with a commonDuration of zero.
    do {
        for (int i = 0; i < closedCount; ++i) {
            // The count goes on across passes, so x can exceed 1 and then holds the last duration.
            // With the default curve, 2 s, nine slots and three of them locked, the run has 12
            // steps lasting about 2.03 s and ends on shuffled slot 2.
            const float d = std::max(Evaluate(curve, static_cast<float>(count) / total), MIN_STEP);
            steps.push_back({i, d});
            sum += d;
            count += 1;
            if (sum > commonDuration) break;
        }
    } while (sum < commonDuration);
    return steps;
}

void StoreByCoinsPanel::DoAnimate(std::function<void(SkinSlotButton&)> postAction) {
    std::vector<engine::Ref<SkinSlotButton>> closed;
    for (SkinSlotButton* slot : GetClosed()) closed.emplace_back(slot);
    if (closed.empty()) return;
    // The step order is the same for the same inputs; this shuffle is what makes the winner
    // random.
    Korvex::Extensions::ShuffleSelf(closed);
    const std::vector<HighlightStep> steps = HighlightRun(
        static_cast<int>(closed.size()), static_cast<int>(_buttonList.size()), durationCurve, commonDuration);
    engine::Sequence run = engine::Tweens::NewSequence();
    for (const HighlightStep& step : steps) {
        engine::Ref<SkinSlotButton> slot = closed[static_cast<std::size_t>(step.slot)];
        run.AppendCallback([slot] {
            if (SkinSlotButton* s = slot.Get()) SetSlotToggle(*s, true);
        });
        run.AppendInterval(step.duration);
        run.AppendCallback([slot] {
            if (SkinSlotButton* s = slot.Get()) SetSlotToggle(*s, false);
        });
    }
    engine::Ref<SkinSlotButton> winner = closed[static_cast<std::size_t>(steps.back().slot)];
    run.AppendCallback([winner, postAction = std::move(postAction)] {
        if (SkinSlotButton* s = winner.Get()) postAction(*s);
    });
    run.SetLink(*this);
}

// The slot's index is also its position in _skinList, as SetSkinSprite assigned it. The button
// becomes pressable here, but IsBuying still holds until EndBuy, so a press buys nothing yet.
void StoreByCoinsPanel::OnBuy(SkinSlotButton& slot) {
    const std::string& skin = _skinList[static_cast<std::size_t>(slot.Index())];
    Payouts::GiveSkin(skin, true);
    if (engine::ui::Button* button = buyButton.Get()) button->interactable = true;
    SetSlotToggle(slot, true);
    OpenSkinPanel* popup = openSkinPanel.Get();
    Panel* popupPanel = popup ? popup->panel.Get() : nullptr;
    // Without a pop-up no hide event would ever arrive, so the purchase is ended here.
    if (!popupPanel) {
        EndBuy();
        return;
    }
    const engine::ui::Image* icon = slot.icon.Get();
    popup->SetIcon(icon ? icon->sprite : std::string());
    DesignerEventExtensions::AddDisposableAction(popupPanel->onHideStart, this, &StoreByCoinsPanel::EndBuy);
    popupPanel->Show(false);
}

// The order matters: Prepare enables the button only when _isBuying is down, and it counts open
// and closed slots, which Refresh has just updated with the new skin.
void StoreByCoinsPanel::EndBuy() {
    _isBuying = false;
    Refresh();
    Prepare();
    endBuyEvent.Invoke();
}

void StoreByCoinsPanel::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<StoreByCoinsPanel>("StoreByCoinsPanel");
    DescribeShared(b);
    b.Field("beginBuyEvent", &StoreByCoinsPanel::beginBuyEvent)
        .Field("endBuyEvent", &StoreByCoinsPanel::endBuyEvent)
        .Field("durationCurve", &StoreByCoinsPanel::durationCurve)
        .Field("commonDuration", &StoreByCoinsPanel::commonDuration)
        .Field("openSkinPanel", &StoreByCoinsPanel::openSkinPanel)
        .Field("buyButton", &StoreByCoinsPanel::buyButton)
        .Field("costValueText", &StoreByCoinsPanel::costValueText)
        .Operation("BeginBuy", &StoreByCoinsPanel::BeginBuy)
        .Operation("TryBuy", &StoreByCoinsPanel::TryBuy)
        .Operation("PrepareAndRefresh", &StoreByCoinsPanel::PrepareAndRefresh);
}

}  // namespace game
