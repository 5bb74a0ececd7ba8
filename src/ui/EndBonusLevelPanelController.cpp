/*
 * Works out what a finished coin level pays, shows it, and pays it once per showing. OnBeginShow
 * sets the amount and clears the flags of the last showing; the advert path and the plain path
 * then both end in CollectCoins, where the flag _isCoinsCollected lets the first one through. The
 * amount on display is a forecast: the collect works it out again from the throw reward, the coins
 * it really takes from the game logic, and the factor. The screen hides once the coin flight
 * reports its end, or at once when there is nothing to pay.
 */
#include "ui/EndBonusLevelPanelController.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/GameLogic.h"
#include "core/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/GameConfig.h"
#include "sdk/VelorApp.h"
#include "ui/Panel.h"
#include "ui/RewardCoinFlight.h"
#include "util/SaturatingMath.h"

namespace game {

namespace {

// Null when no game logic exists; the callers then count its coins as zero.
GameLogic* Logic() { return GameLogic::IsInstanceCreated() ? GameLogic::Instance() : nullptr; }

// The advert's factor: never below 1, or the advert would pay less than declining it.
int AdvertFactor() { return std::max(GameConfig().multiplyCoins, 1); }

// `value` times `factor`, held within what an int holds.
int Multiplied(int value, int factor) { return Korvex::SaturatingToInt(static_cast<double>(value) * factor); }

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// RewardCoinFlight, and the unique_ptr needs the full type to delete it.
EndBonusLevelPanelController::EndBonusLevelPanelController() = default;
EndBonusLevelPanelController::~EndBonusLevelPanelController() = default;

game::Panel* EndBonusLevelPanelController::Panel() {
    if (!_panel) _panel = GetComponent<game::Panel>();
    return _panel.Get();
}

// Made at the first payout and reused by later showings, so coinIconTemplate has to be set before
// then.
RewardCoinFlight& EndBonusLevelPanelController::Flight() {
    if (!_flight) _flight = std::make_unique<RewardCoinFlight>(FLYING_COINS, coinIconTemplate);
    return *_flight;
}

void EndBonusLevelPanelController::OnBeginShow() {
    if (game::Panel* counter = mainCoinPanel.Get(); counter && !counter->IsShown()) counter->Show(false);
    if (engine::ui::Text* caption = rewardText.Get())
        caption->text = fmt::format(REWARD_CAPTION, AdvertFactor());
    GameLogic* logic = Logic();
    // A negative reward counts as 0, so it cannot eat into the collected coins.
    _throwReward = logic ? std::max(logic->GetRewardCoinCount(), 0) : 0;
    // Only the coins nobody has banked yet: those are the ones this screen is to pay.
    const int collected = logic ? logic->UnbankedCoinCount() : 0;
    // A throw reward of 30 and 12 unbanked coins show as 42. The reward is also kept by itself,
    // because the collect adds it to a fresh count of the coins.
    _rewardCoinCount = Korvex::SaturatingAdd(_throwReward, collected);
    // Without this reset, a factor won in an earlier showing would multiply this payout too.
    _factor = 1;
    if (game::Panel* row = noThankYouButton.Panel()) {
        // Hidden and shown again, so its entrance plays anew each showing.
        row->Hide(true);
        row->Show(false);
    }
    if (game::Panel* row = rewardButton.Panel()) row->Show(true);
    _isCoinsCollected = false;
    _isRewardPending = false;
    ShowCoinCount();
    const bool available =
        VelorApp::HasSdk() && VelorApp::Sdk().IsRewardedAvailable(VelorApp::AD_REWARDED_COINS_X5);
    // With no advert to play, the button cannot be pressed and the spinner shows in its place as
    // the sign of loading.
    if (engine::ui::Button* button = rewardButton.Button()) button->interactable = available;
    if (engine::SceneObject* spinner = loadingIconGo.Get()) spinner->SetActive(!available);
    if (auto* animator = GetComponent<engine::Animator>(); animator && animator->HasState(SHOW_STATE))
        animator->Play(SHOW_STATE);
}

void EndBonusLevelPanelController::ShowCoinCount() {
    if (engine::ui::Text* text = coinValueText.Get()) text->text = std::to_string(_rewardCoinCount);
}

void EndBonusLevelPanelController::HideButtons(bool immediately) {
    if (game::Panel* row = rewardButton.Panel()) row->Hide(immediately);
    if (game::Panel* row = noThankYouButton.Panel()) row->Hide(immediately);
}

void EndBonusLevelPanelController::OnReward() {
    // Stops a second press while the advert plays or after the payout has begun.
    if (_isCoinsCollected || _isRewardPending) return;
    if (game::Panel* row = rewardButton.Panel()) row->Hide(true);
    engine::Ref<EndBonusLevelPanelController> self(this);
    auto collectNextUpdate = [self] {
        EndBonusLevelPanelController* screen = self.Get();
        if (!screen) return;
        // The collect waits for the next update. Should "no thanks" be pressed in between,
        // CollectCoins finds its flag set and returns. The link ties the waiting call to the
        // screen's life.
        engine::Tweens::DelayedCall(0, [self] {
            if (EndBonusLevelPanelController* s = self.Get()) s->CollectCoins();
        }).SetLink(*screen);
    };
    if (!VelorApp::HasSdk()) {
        collectNextUpdate();
        return;
    }
    // Set before the call, so that an answer arriving from inside ShowRewarded clears the flag and
    // is not overwritten afterwards.
    _isRewardPending = true;
    VelorApp::Sdk().ShowRewarded(VelorApp::AD_REWARDED_COINS_X5, [self, collectNextUpdate](bool success) {
        EndBonusLevelPanelController* screen = self.Get();
        if (!screen) return;
        screen->_isRewardPending = false;
        // Taken meanwhile without the advert: the payout is over, the advert's answer pays nothing.
        if (screen->_isCoinsCollected) return;
        // On success 42 becomes 210 at a factor of 5. On failure the factor stays 1 and the plain
        // amount is still collected.
        if (success) {
            screen->_factor = AdvertFactor();
            screen->_rewardCoinCount = Multiplied(screen->_rewardCoinCount, screen->_factor);
            screen->ShowCoinCount();
        }
        collectNextUpdate();
    });
}

void EndBonusLevelPanelController::CollectCoins() {
    if (_isCoinsCollected) return;
    // Raised before anything is taken, so a later press or a late advert answer finds the payout
    // closed.
    _isCoinsCollected = true;
    // The level's coins are handed over here and nowhere else; should anything have banked them
    // since the screen came up, only the reward for the throws is left to pay.
    GameLogic* logic = Logic();
    // With reward 30, 12 coins taken and factor 5 the payout is (30 + 12) * 5 = 210; had the 12
    // been banked meanwhile, taken is 0 and it is 150.
    const int taken = logic ? logic->TakeCollectedCoins() : 0;
    _rewardCoinCount = Multiplied(Korvex::SaturatingAdd(_throwReward, taken), _factor);
    game::Panel* screen = Panel();
    if (_rewardCoinCount <= 0) {
        if (screen) screen->Hide(false);
        return;
    }
    HideButtons(false);
    engine::Ref<EndBonusLevelPanelController> self(this);
    Flight().Start(
        _rewardCoinCount, taken, iconObject.Get(), targetCoinIconPosition.Get(), canvasTransform,
        [](int) { Haptics::LightImpact(); },
        [self] {
            // The screen may be gone when the flight ends, so it is reached through the Ref and
            // not through a captured this.
            if (EndBonusLevelPanelController* s = self.Get())
                if (game::Panel* p = s->Panel()) p->Hide(false);
        });
}

void EndBonusLevelPanelController::OnDestroy() { _flight.reset(); }

// The three operations are the entry points the layout binds; the other methods are called from
// code.
void EndBonusLevelPanelController::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<EndBonusLevelPanelController>("EndBonusLevelPanelController")
        .Field("mainCoinPanel", &EndBonusLevelPanelController::mainCoinPanel)
        .Field("loadingIconGo", &EndBonusLevelPanelController::loadingIconGo)
        .Field("coinValueText", &EndBonusLevelPanelController::coinValueText)
        .Field("rewardButton", &EndBonusLevelPanelController::rewardButton)
        .Field("noThankYouButton", &EndBonusLevelPanelController::noThankYouButton)
        .Field("canvasTransform", &EndBonusLevelPanelController::canvasTransform)
        .Field("targetCoinIconPosition", &EndBonusLevelPanelController::targetCoinIconPosition)
        .Field("rewardText", &EndBonusLevelPanelController::rewardText)
        .Field("iconObject", &EndBonusLevelPanelController::iconObject)
        .Field("coinIconTemplate", &EndBonusLevelPanelController::coinIconTemplate)
        .Operation("OnBeginShow", &EndBonusLevelPanelController::OnBeginShow)
        .Operation("OnReward", &EndBonusLevelPanelController::OnReward)
        .Operation("CollectCoins", &EndBonusLevelPanelController::CollectCoins);
}

}  // namespace game
