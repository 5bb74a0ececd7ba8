/*
 * Runs the boss-end screen as a chain of tweens, where the end of one step starts the next: cup
 * grows, row grows, cup flies to its slot, gift ring fills. The chain stops there and waits for
 * the player: OnOk closes the screen, or after the last cup OnClaim draws and pays the prize and
 * OnOk then flies any coins before the hide. InitState has to come first, since it reads the cup
 * count and clears the prize state that guard both buttons. The tweens started here carry the
 * screen's instance id, so a new showing can kill what is left of an old one.
 */
#include "ui/EndBossPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progression/AddressableManager.h"
#include "ui/CupPanel.h"
#include "ui/Panel.h"
#include "ui/RewardCoinFlight.h"

namespace game {

namespace {

void ShowRow(const engine::Ref<Panel>& row) {
    if (Panel* p = row.Get()) p->Show(false);
}

void HideNow(const engine::Ref<Panel>& row) {
    if (Panel* p = row.Get()) p->Hide(true);
}

// The rectangle of `rect`'s parent, whose units its anchored position is in.
const engine::ui::RectTransform* ParentRect(const engine::ui::RectTransform& rect) {
    // Null when there is no parent or the parent has no rectangle; the cup's flight is then left
    // out.
    const engine::Node* parent = rect.GetNode().Parent();
    return parent ? parent->Owner().GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

// Defined here, where RewardCoinFlight is a complete type, as the unique_ptr member needs it.
EndBossPanel::EndBossPanel() = default;
EndBossPanel::~EndBossPanel() = default;

void EndBossPanel::Awake() {
    _flight = std::make_unique<RewardCoinFlight>(FLYING_COINS, coinIconTemplate);
    // The callbacks hold a Ref and test it, since a tween or listener may fire after the screen is
    // destroyed.
    engine::Ref<EndBossPanel> self(this);
    // However the screen goes, nothing of its prize stays held back on the counter.
    if (Panel* p = panel.Get())
        _hideListener = engine::ScopedListener<>(*p, p->onHideEnd, [self] {
            if (EndBossPanel* s = self.Get()) s->LandRest();
        });
}

// Destruction may come without a finished hide, so the hide listener alone would not cover it.
void EndBossPanel::OnDestroy() { LandRest(); }

void EndBossPanel::LandRest() {
    // No flight exists before Awake, so there is nothing to land then.
    if (_flight) _flight->LandRest();
}

void EndBossPanel::EnablePanel() {
    InitState();
    engine::Ref<EndBossPanel> self(this);
    auto showCups = [self] {
        EndBossPanel* screen = self.Get();
        if (!screen) return;
        CupPanel* row = screen->cupPanel.Get();
        // Without a row its step is skipped and the chain goes straight on to the cup's move.
        if (!row) {
            screen->MoveAchievedCup();
            return;
        }
        row->ShowCups(CUPS_SHOW_DURATION, [self] {
            if (EndBossPanel* s = self.Get()) s->MoveAchievedCup();
        });
    };
    engine::ui::RectTransform* cup = achievedCup.rectTransform.Get();
    // Without a cup a plain wait of the same length takes its place, so the later steps keep their
    // timing and still get started.
    engine::Tween grow = cup ? engine::NodeTweens::Scale(cup->GetSceneObject(), engine::Vec3(CUP_GROW_SCALE),
                                                         CUP_GROW_DURATION)
                                   .SetEase(engine::Ease::OutQuad)
                                   .AlsoLink(*this)
                             : engine::Tweens::Wait(CUP_GROW_DURATION).SetLink(*this);
    grow.SetDelay(CUP_GROW_DELAY).SetId(GetInstanceId()).OnComplete(showCups);
}

void EndBossPanel::InitState() {
    // Nothing of an earlier showing goes on into this one, and its prize is not this one's.
    engine::Tweens::Kill(GetInstanceId());
    // Coins still held back from the last prize are released before its amount is forgotten below.
    LandRest();
    _cupCount = StatisticsManager::CupCount();
    // Undef means that nothing has been claimed yet; OnClaim relies on it to pay once per showing.
    _prizeType = PrizeType::Undef;
    _claimed = {};
    _rewardCoinCount = 0;
    _flightStarted = false;
    for (const engine::Ref<Panel>* row : {&okButton, &claimButton, &lightStreaks, &giftIcon, &skinIcon})
        HideNow(*row);
    // The row's zooms do not carry this screen's id, so the kill above misses them; Init ends them
    // itself.
    if (CupPanel* row = cupPanel.Get()) row->Init();
    if (engine::ui::RectTransform* cup = achievedCup.rectTransform.Get()) {
        // Ends any tween still moving or scaling the cup, which would otherwise fight the start
        // values set next.
        engine::Tweens::KillByLink(cup->GetSceneObject());
        cup->anchoredPosition = {0, 200};
        cup->GetNode().SetLocalScale(engine::Vec3(0));
    }
    // The arrow starts 100 units off its resting place and unseen; ShowGiftIcon slides it to the
    // origin while it fades in.
    if (engine::ui::RectTransform* pointer = arrow.rectTransform.Get()) pointer->anchoredPosition = {0, -100};
    SetArrowAlpha(0);
    HideNow(coinContainer);
}

void EndBossPanel::MoveAchievedCup() {
    engine::Ref<EndBossPanel> self(this);
    auto fly = [self] {
        if (EndBossPanel* screen = self.Get()) screen->FlyCupToItsSlot();
    };
    // A short pause between the row's last zoom and the cup's flight, killed with the rest if the
    // screen is prepared anew.
    engine::Tweens::DelayedCall(CUP_MOVE_DELAY, fly).SetId(GetInstanceId()).SetLink(*this);
}

void EndBossPanel::FlyCupToItsSlot() {
    engine::ui::RectTransform* cup = achievedCup.rectTransform.Get();
    CupPanel* row = cupPanel.Get();
    const engine::ui::RectTransform* parent = cup ? ParentRect(*cup) : nullptr;
    engine::ui::RectTransform* slot = row ? row->UnopenedSlot() : nullptr;
    // Any missing piece skips the flight but not the gift step; without that call neither OK nor
    // the claim would come up.
    if (!cup || !parent || !slot) {
        ShowGiftIcon();
        return;
    }
    // Shrinks from the grown size of 3 back to 1 over the same time and ease as the move below, so
    // both end together.
    engine::NodeTweens::Scale(cup->GetSceneObject(), engine::Vec3(1), CUP_MOVE_DURATION)
        .SetEase(engine::Ease::InOutQuad)
        .SetId(GetInstanceId());
    // The slot's centre in the units the cup is placed in (its parent's).
    const engine::Vec2 scale = parent->ToScreen().scale;
    // Both centres are in screen pixels while anchoredPosition is in the parent's units, hence the
    // division: 300 pixels at a scale of 2 is a shift of 150 units.
    const engine::Vec2 shift = (row->UnopenedPosition() - cup->ScreenRect().Center()) / scale;
    engine::Ref<engine::ui::RectTransform> cupRef(cup);
    engine::Ref<EndBossPanel> self(this);
    auto place = [cupRef](engine::Vec2 p) {
        if (engine::ui::RectTransform* c = cupRef.Get()) c->anchoredPosition = p;
    };
    engine::Tweens::FromTo(place, cup->anchoredPosition, cup->anchoredPosition + shift, CUP_MOVE_DURATION)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(cup->GetSceneObject())
        .AlsoLink(*this)
        .SetId(GetInstanceId())
        .OnComplete([self] {
            if (EndBossPanel* s = self.Get()) s->ShowGiftIcon();
        });
}

// The alpha goes to the arrow's own image and, where a CanvasGroup exists, to the group as well,
// held there between 0 and 1.
void EndBossPanel::SetArrowAlpha(float alpha) {
    arrow.SetAlpha(alpha);
    if (engine::ui::RectTransform* pointer = arrow.rectTransform.Get())
        if (auto* group = pointer->GetComponent<engine::ui::CanvasGroup>())
            group->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void EndBossPanel::PlayGift(const char* state) {
    Panel* gift = giftIcon.Get();
    auto* animator = gift ? gift->GetComponent<engine::Animator>() : nullptr;
    // A missing gift, animator or state leaves the animation out and the sequence unharmed.
    if (animator && animator->HasState(state)) animator->Play(state);
}

void EndBossPanel::ShowGiftIcon() {
    engine::Ref<EndBossPanel> self(this);
    // Before the last cup OK comes up at once. With it the player has to claim first, and OnClaim
    // brings the OK row later.
    if (_cupCount != TOURNAMENT_CUPS) ShowRow(okButton);
    if (engine::ui::RectTransform* pointer = arrow.rectTransform.Get()) {
        engine::Ref<engine::ui::RectTransform> pointerRef(pointer);
        engine::Tweens::FromTo(
            [pointerRef](engine::Vec2 p) {
                if (engine::ui::RectTransform* a = pointerRef.Get()) a->anchoredPosition = p;
            },
            pointer->anchoredPosition, engine::Vec2(0, 0), 0.5f)
            .SetEase(engine::Ease::InOutQuad)
            .SetLink(*this)
            .SetId(GetInstanceId());
    }
    engine::Tweens::FromTo(
        [self](float a) {
            if (EndBossPanel* s = self.Get()) s->SetArrowAlpha(a);
        },
        0.0f, 1.0f, 0.3f)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this)
        .SetId(GetInstanceId());
    PlayGift(GIFT_IDLE_STATE);
    ShowRow(giftIcon);
    // The second cup fills the ring from 1/3 to 2/3. The cast keeps the division from being cut to
    // whole numbers, and the clamp turns the -1/3 of a zero count into 0.
    const float before = std::clamp(static_cast<float>(_cupCount - 1) / TOURNAMENT_CUPS, 0.0f, 1.0f);
    const float after = std::clamp(static_cast<float>(_cupCount) / TOURNAMENT_CUPS, 0.0f, 1.0f);
    engine::Ref<engine::ui::Image> ring = giftIconProgress;
    // Set now because the tween waits 0.5 s before it starts; the ring shows the earlier cups'
    // share meanwhile.
    if (engine::ui::Image* r = ring.Get()) r->fillAmount = before;
    engine::Tweens::FromTo(
        [ring](float f) {
            if (engine::ui::Image* r = ring.Get()) r->fillAmount = f;
        },
        before, after, RING_FILL_DURATION)
        .SetEase(engine::Ease::Linear)
        .SetDelay(RING_FILL_DELAY)
        .SetLink(*this)
        .SetId(GetInstanceId())
        .OnComplete([self] {
            EndBossPanel* s = self.Get();
            // The claim opens only when the ring is full, which the count of three stands for.
            if (!s || s->_cupCount != TOURNAMENT_CUPS) return;
            s->PlayGift(GIFT_READY_STATE);
            ShowRow(s->lightStreaks);
            ShowRow(s->claimButton);
        });
}

void EndBossPanel::OnClaim() {
    // One claim per showing, and only with the third cup.
    if (_cupCount != TOURNAMENT_CUPS || _prizeType != PrizeType::Undef) return;
    if (Panel* row = claimButton.Get()) row->Hide(false);
    engine::Ref<EndBossPanel> self(this);
    auto offerOk = [self] {
        if (EndBossPanel* s = self.Get()) ShowRow(s->okButton);
    };
    // OK returns 2 s after the claim, whichever prize is drawn, which leaves time to see it.
    engine::Tweens::DelayedCall(OK_AFTER_CLAIM, offerOk).SetId(GetInstanceId()).SetLink(*this);
    TournamentPrize prize = TournamentPrize::Draw();
    if (prize.type == PrizeType::Skin) {
        OpenSkinPerCup(prize.skinName);
        _prizeType = PrizeType::Skin;
    } else {
        OpenCoins(prize.coins);
        _prizeType = PrizeType::Coins;
    }
    // Kept for ClaimedPrize; the payment itself has already been made by the branch above.
    _claimed = prize;
    if (Panel* gift = giftIcon.Get()) gift->Hide(false);
}

void EndBossPanel::OpenCoins(int amount) {
    // A negative amount counts as 0, and OnOk then closes the screen without a flight.
    _rewardCoinCount = std::max(amount, 0);
    // Credited and saved now; the counter holds the coins back until the flight lands them.
    if (_flight) _flight->Pay(_rewardCoinCount);
    ShowRow(coinContainer);
    if (engine::ui::Text* value = coinValueText.Get()) value->text = fmt::format("{0}", _rewardCoinCount);
}

void EndBossPanel::OpenSkinPerCup(const std::string& skinName) {
    Payouts::GiveSkin(skinName, true);
    // The tournament is paid: the next boss begins a new one.
    StatisticsManager::SetCupCount(0);
    // Saves the zeroed count. The screen's own _cupCount stays as read, so this showing still
    // counts as the third cup.
    StatisticsManager::Save();
    ShowRow(skinIcon);
    ShowRow(lightStreaks);
    if (engine::ui::Image* icon = skinIconImage.Get()) {
        const PlayerInfo* info =
            AddressableManager::IsInstanceCreated() ? AddressableManager::Instance()->Get(skinName) : nullptr;
        icon->sprite = info ? info->iconSprite : std::string();
    }
}

void EndBossPanel::OnOk() {
    if (_flightStarted) return;  // the flight hides the screen when it is over
    // A coin prize flies first. The plain hide below serves a showing without a claim, a skin, or
    // a prize of 0 coins.
    if (_prizeType == PrizeType::Coins && _rewardCoinCount > 0) {
        CoinsFlight();
        return;
    }
    if (Panel* p = panel.Get()) p->Hide(false);
}

void EndBossPanel::CoinsFlight() {
    // Repeats OnOk's tests because this step is public and can be called directly.
    if (_flightStarted || _rewardCoinCount <= 0 || !_flight) return;
    // Stays set until the next InitState, so another OK neither starts a second flight nor hides
    // the screen under the first.
    _flightStarted = true;
    if (Panel* row = okButton.Get()) row->Hide(false);
    engine::Ref<EndBossPanel> self(this);
    _flight->Fly(
        coinIconTransform.Get(), targetCoinIconPosition.Get(), canvasTransform,
        [self](int left) {
            EndBossPanel* s = self.Get();
            if (!s) return;
            // The count and the text follow what is still to land: a prize of 120 runs down from
            // there as the coins arrive.
            s->_rewardCoinCount = left;
            if (engine::ui::Text* value = s->coinValueText.Get()) value->text = fmt::format("{0}", left);
        },
        [self] {
            EndBossPanel* screen = self.Get();
            if (!screen) return;
            auto hide = [self] {
                if (EndBossPanel* s = self.Get())
                    if (Panel* p = s->panel.Get()) p->Hide(false);
            };
            // Holds the screen for 1 s after the last coin. The id lets InitState cancel this
            // hide, which would otherwise close a new showing.
            engine::Tweens::DelayedCall(HIDE_AFTER_FLIGHT, hide).SetId(screen->GetInstanceId()).SetLink(*screen);
        });
}

// EnablePanel, OnClaim and OnOk are the operations the layout binds; the other steps are reached
// through them.
void EndBossPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<EndBossPanel>("EndBossPanel")
        .Field("panel", &EndBossPanel::panel)
        .Field("okButton", &EndBossPanel::okButton)
        .Field("claimButton", &EndBossPanel::claimButton)
        .Field("lightStreaks", &EndBossPanel::lightStreaks)
        .Field("giftIcon", &EndBossPanel::giftIcon)
        .Field("giftIconProgress", &EndBossPanel::giftIconProgress)
        .Field("skinIcon", &EndBossPanel::skinIcon)
        .Field("achievedCup", &EndBossPanel::achievedCup)
        .Field("arrow", &EndBossPanel::arrow)
        .Field("cupPanel", &EndBossPanel::cupPanel)
        .Field("skinIconImage", &EndBossPanel::skinIconImage)
        .Field("coinContainer", &EndBossPanel::coinContainer)
        .Field("coinIconTransform", &EndBossPanel::coinIconTransform)
        .Field("coinValueText", &EndBossPanel::coinValueText)
        .Field("canvasTransform", &EndBossPanel::canvasTransform)
        .Field("targetCoinIconPosition", &EndBossPanel::targetCoinIconPosition)
        .Field("coinIconTemplate", &EndBossPanel::coinIconTemplate)
        .Operation("EnablePanel", &EndBossPanel::EnablePanel)
        .Operation("OnClaim", &EndBossPanel::OnClaim)
        .Operation("OnOk", &EndBossPanel::OnOk);
}

}  // namespace game
