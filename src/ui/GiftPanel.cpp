/*
 * Runs one gift from the closed icon to the collected reward. EnablePanel resets the showing and
 * fixes the coin amount, OnOpen plays the rewarded advert, and the advert's callback decides
 * between OpenSkin and OpenCoins before the collect row appears. OnCollect then either starts the
 * coin flight or hides the screen. The flags _isOpening, _isOpened and _isCollected carry this
 * order between the button handlers, so EnablePanel has to run at the start of a showing.
 */
#include "ui/GiftPanel.h"

#include <algorithm>
#include <vector>

#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"
#include "sdk/VelorApp.h"
#include "ui/Panel.h"
#include "ui/RewardCoinFlight.h"
#include "util/CollectionExtensions.h"

namespace game {

namespace {

void ShowRow(const engine::Ref<Panel>& p, bool immediately) {
    if (Panel* panel = p.Get()) panel->Show(immediately);
}

void HideRow(const engine::Ref<Panel>& p, bool immediately) {
    if (Panel* panel = p.Get()) panel->Hide(immediately);
}

bool IsOwned(const std::string& skinName) {
    return StatisticsManager::Consumable().purchasedPlayerSkins.count(skinName) > 0;
}

}  // namespace

// Both are defaulted here because destroying _flight needs the complete RewardCoinFlight, which
// the header only declares.
GiftPanel::GiftPanel() = default;
GiftPanel::~GiftPanel() = default;

// The flight is built on the first request and kept until OnDestroy, so coinIconTemplate is read
// at first use and not at construction, when it is still empty.
RewardCoinFlight& GiftPanel::Flight() {
    if (!_flight) _flight = std::make_unique<RewardCoinFlight>(FLYING_COINS, coinIconTemplate);
    return *_flight;
}

void GiftPanel::HidePanel() { HideRow(panel, false); }

void GiftPanel::EnablePanel() {
    ShowRow(giftIcon, true);
    HideRow(skinIcon, true);
    HideRow(coinContainer, true);
    HideRow(okButton, true);
    ShowRow(openRow, true);
    ShowRow(closeRow, true);
    _isOpening = false;
    _isOpened = false;
    _isCollected = false;
    _giftSkin.clear();
    const VelorGameConfig& config = GameConfig();
    // Drawn now, before the advert: the gift's coins are fixed for this showing.
    _rewardCoinCount = engine::Random::Range(config.gift_coin_min, config.gift_coin_max);
    const bool available =
        VelorApp::HasSdk() && VelorApp::Sdk().IsRewardedAvailable(VelorApp::AD_REWARDED_GIFT);
    if (engine::ui::Button* button = openButton.Get()) button->interactable = available;
    if (engine::SceneObject* spinner = loadingIconGo.Get()) spinner->SetActive(!available);
    if (auto* animator = GetComponent<engine::Animator>(); animator && animator->HasState(SHOW_STATE))
        animator->Play(SHOW_STATE);
}

void GiftPanel::OnOpen() {
    if (_isOpening || _isOpened) return;
    HideRow(openRow, true);
    HideRow(closeRow, true);
    if (!VelorApp::HasSdk()) {
        HidePanel();  // no advert can open it: the gift is gone
        return;
    }
    // Set before ShowRewarded, whose callback clears it. Set afterwards, a callback that ran
    // inside the call would leave the flag true, and OnOpen and OnClose would then refuse each
    // press.
    _isOpening = true;
    engine::Ref<GiftPanel> self(this);
    VelorApp::Sdk().ShowRewarded(VelorApp::AD_REWARDED_GIFT, [self](bool success) {
        GiftPanel* screen = self.Get();
        if (!screen) return;
        screen->_isOpening = false;
        if (!success) {
            screen->HidePanel();
            return;
        }
        screen->_isOpened = true;
        // IsAllSkinOpened and RandomSkinName test the same catalogue with IsOwned, so when this is
        // false there is a name for OpenSkin to give. An empty catalogue counts as all owned and
        // leads to coins.
        const bool all = IsAllSkinOpened();
        const float draw = engine::Random::Value();
        HideRow(screen->giftIcon, false);
        if (IsSkinGift(draw, GameConfig().gift_skin_chance, all)) {
            ShowRow(screen->skinIcon, false);
            screen->OpenSkin(screen->RandomSkinName());
        } else {
            screen->OpenCoins();
        }
        ShowRow(screen->okButton, false);
    });
}

// With a chance of 0.25, a draw of 0.10 gives a skin, while 0.25 and 0.80 give coins; once all
// skins are owned the draw no longer matters.
bool GiftPanel::IsSkinGift(float draw, float chance, bool allSkinsOwned) {
    return !allSkinsOwned && draw < chance;
}

void GiftPanel::OpenCoins() {
    ShowRow(coinContainer, false);
    if (engine::ui::Text* text = coinValueText.Get()) text->text = std::to_string(_rewardCoinCount);
}

std::string GiftPanel::RandomSkinName() const {
    if (!AddressableManager::IsInstanceCreated()) return {};
    std::vector<std::string> left;
    for (const std::string& skin : AddressableManager::Instance()->GetAllSkins())
        if (!IsOwned(skin)) left.push_back(skin);
    // With five skins and three owned, two are in the list; with none left the function returns
    // before RandomElement would have to pick from nothing.
    if (left.empty()) return {};
    return Korvex::Extensions::RandomElement(left);
}

bool GiftPanel::IsAllSkinOpened() {
    // The catalogue's skins that are owned, not the size of the saved set: a saved name the
    // catalogue no longer has is no skin to count.
    if (!AddressableManager::IsInstanceCreated()) return true;
    const auto& skins = AddressableManager::Instance()->GetAllSkins();
    return std::all_of(skins.begin(), skins.end(), IsOwned);
}

void GiftPanel::OpenSkin(const std::string& skinName) {
    if (skinName.empty()) return;
    _giftSkin = skinName;
    // The skin is given before its icon is looked up, so a missing image or catalogue entry
    // affects only the picture, not the gift.
    Payouts::GiveSkin(skinName, true);
    if (engine::ui::Image* icon = skinIconImage.Get()) {
        const PlayerInfo* info =
            AddressableManager::IsInstanceCreated() ? AddressableManager::Instance()->Get(skinName) : nullptr;
        icon->sprite = info ? info->iconSprite : std::string();
    }
}

void GiftPanel::OnCollect() {
    if (_isCollected || !_isOpened) return;
    // Set before the flight or the hide begins, so a second press of the collect button cannot
    // start another flight.
    _isCollected = true;
    HideRow(okButton, false);
    Panel* coins = coinContainer.Get();
    if (coins && coins->IsShown())
        CoinsFlight();
    else
        HidePanel();
}

void GiftPanel::OnClose() {
    if (_isOpening || _isOpened) return;
    HidePanel();
}

void GiftPanel::CoinsFlight() {
    // An amount of zero or less has nothing to fly, and without a flight there is no end to wait
    // for, so the screen hides directly.
    if (_rewardCoinCount <= 0) {
        HidePanel();
        return;
    }
    engine::Ref<GiftPanel> self(this);
    Flight().Start(_rewardCoinCount, 0, coinIconTransform.Get(), targetCoinIconPosition.Get(),
                   canvasTransform, {}, [self] {
                       GiftPanel* screen = self.Get();
                       if (!screen) return;
                       // The delayed call is linked to the screen and also looks it up again
                       // through the Ref, so a screen destroyed during that second is not touched.
                       engine::Tweens::DelayedCall(HIDE_AFTER_FLIGHT, [self] {
                           if (GiftPanel* s = self.Get()) s->HidePanel();
                       }).SetLink(*screen);
                   });
}

void GiftPanel::OnDestroy() { _flight.reset(); }

// The strings are the names the layout binds to, so renaming one here means changing the layout as
// well.
void GiftPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<GiftPanel>("GiftPanel")
        .Field("panel", &GiftPanel::panel)
        .Field("coinContainer", &GiftPanel::coinContainer)
        .Field("giftIcon", &GiftPanel::giftIcon)
        .Field("skinIcon", &GiftPanel::skinIcon)
        .Field("okButton", &GiftPanel::okButton)
        .Field("skinIconImage", &GiftPanel::skinIconImage)
        .Field("loadingIconGo", &GiftPanel::loadingIconGo)
        .Field("openButton", &GiftPanel::openButton)
        .Field("coinIconTransform", &GiftPanel::coinIconTransform)
        .Field("coinValueText", &GiftPanel::coinValueText)
        .Field("canvasTransform", &GiftPanel::canvasTransform)
        .Field("targetCoinIconPosition", &GiftPanel::targetCoinIconPosition)
        .Field("coinIconTemplate", &GiftPanel::coinIconTemplate)
        .Field("openRow", &GiftPanel::openRow)
        .Field("closeRow", &GiftPanel::closeRow)
        .Operation("EnablePanel", &GiftPanel::EnablePanel)
        .Operation("OnOpen", &GiftPanel::OnOpen)
        .Operation("OnCollect", &GiftPanel::OnCollect)
        .Operation("OnClose", &GiftPanel::OnClose)
        .Operation("OpenCoins", &GiftPanel::OpenCoins);
}

}  // namespace game
