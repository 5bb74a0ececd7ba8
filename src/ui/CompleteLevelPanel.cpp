/*
 * Runs the level-complete screen from building its strip to leaving for the next level. For a won
 * level OnCompleteLevel saves the gain and sets the starting picture; AnimateProgress then starts
 * a chain in which the strip item leads to BarStep and that to FillStep, which reveals a skin and
 * brings up the buttons. The saved skin progress therefore runs ahead of the shown `_skinProgress`
 * until BarStep catches up. The button handlers leave through HidePanelAndShowRate, whose callback
 * decides what follows. Callbacks hold a Ref to the screen and do nothing once it has gone.
 */
#include "ui/CompleteLevelPanel.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"
#include "sdk/VelorApp.h"
#include "ui/LevelProgressItem.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "ui/SkinProgressPanel.h"
#include "util/DesignerEventExtensions.h"
#include "util/SaturatingMath.h"

namespace game {

namespace {

const std::vector<std::string>& PercentList() { return AddressableManager::Instance()->GetPlayerPerPercentList(); }

bool IsOwned(const std::string& skinName) {
    return StatisticsManager::Consumable().purchasedPlayerSkins.count(skinName) > 0;
}

}  // namespace

void CompleteLevelPanel::Setup() { StartCoroutine(SetupRoutine()); }

// `position` indexes the level type list unchecked, so it must lie between 0 and count - 1. With
// five levels, position 4 gets a template for the strip's end; a type other than Coins or Boss
// takes the simple pair.
const std::string& CompleteLevelPanel::TemplateKey(int position, int count) const {
    bool last = position == count - 1;
    switch (GameManager::LevelLogic().LevelTypeList()[static_cast<std::size_t>(position)]) {
        case LevelType::Coins:
            return last ? coinLastProgressItem : coinProgressItem;
        case LevelType::Boss:
            return last ? bossLastProgressItem : bossProgressItem;
        default:
            return last ? simpleLastProgressItem : simpleProgressItem;
    }
}

engine::Coroutine CompleteLevelPanel::SetupRoutine() {
    // Filled before the first wait, so HideAllButtons already works if it is called while the
    // strip is still being built.
    _panelList = {lightStreaks, getItButtonPanel, loseItButtonPanel, chestRoomButtonPanel, cupFinalButtonPanel,
                  nextButtonPanel};
    const int count = static_cast<int>(GameManager::LevelLogic().LevelTypeList().size());
    for (int i = 0; i < count; ++i) {
        const std::string& key = TemplateKey(i, count);
        engine::SceneObject* container = levelProgressContainer.Get();
        auto op = engine::Assets::Get().InstantiateAsync(key, container ? &container->GetNode() : nullptr, false);
        // Waiting for one item before asking for the next keeps the entries in chapter order, so
        // `_progressItems[i]` belongs to level i. `count` was read before these waits while
        // TemplateKey reads the list each time, so the list must not get shorter meanwhile.
        co_await op;
        engine::SceneObject* instance = op->Result();
        LevelProgressItem* item = instance ? instance->GetComponent<LevelProgressItem>() : nullptr;
        if (!item) spdlog::warn("strip item {} (template '{}') has no LevelProgressItem", i, key);
        // An empty entry keeps the later items at their chapter positions.
        _progressItems.emplace_back(item);
    }
    const int current = GameManager::LevelLogic().CurrentLevelIndex();
    _lastLevelIndex = current < count - 1 ? current : 0;
    SetupProgress(_lastLevelIndex);
    HideAllButtons();
    if (!_subscribed) {
        GameEvents::LevelEndProgress.Subscribe(this, &CompleteLevelPanel::OnLevelEndProgress);
        _subscribed = true;
    }
    _setUp = true;
}

void CompleteLevelPanel::OnDestroy() {
    // A screen destroyed before SetupRoutine reached its end has not subscribed, and the flag
    // spares it the unsubscribe.
    if (_subscribed) GameEvents::LevelEndProgress.Unsubscribe(this, &CompleteLevelPanel::OnLevelEndProgress);
    _subscribed = false;
}

// The stored gain is used twice: OnCompleteLevel adds it to the saved progress, and BarStep adds
// it to the shown one.
void CompleteLevelPanel::OnLevelEndProgress(int value) { _levelEndProgress = value; }

// Returns nullptr both for an index outside the strip and for an entry that holds no item, so
// callers need just one check.
LevelProgressItem* CompleteLevelPanel::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(_progressItems.size())) return nullptr;
    return _progressItems[static_cast<std::size_t>(index)].Get();
}

// With index 2 in a strip of five, items 0 and 1 become Completed, item 2 Next, and items 3 and 4
// Locked.
void CompleteLevelPanel::SetupProgress(int index) {
    for (int i = 0; i < static_cast<int>(_progressItems.size()); ++i) {
        LevelProgressItem* item = Item(i);
        if (!item) continue;
        item->SetState(i < index    ? LevelProgressState::Completed
                       : i == index ? LevelProgressState::Next
                                    : LevelProgressState::Locked);
    }
}

void CompleteLevelPanel::HideAllButtons() {
    for (const auto& p : _panelList)
        if (Panel* row = p.Get()) row->Hide(true);
}

void CompleteLevelPanel::OnCompleteLevel() {
    // The rows and rays of the last showing go first: this level's row comes up on its own.
    HideAllButtons();
    SkinProgressPanel* bar = skinProgressPanel.Get();
    // Once the bar has no skin left to win, its progress is neither advanced nor saved, and the
    // progress panel is hidden below.
    const bool allOwned = IsSkinPerPercentCompletedAll();
    if (!allOwned) {
        // Keeps the value from before this level as the start of the animation, while the saved
        // value already includes the gain. From 70 with a gain of 40, the bar starts at 0.7 and
        // 100 is saved, the sum of 110 being clamped.
        _skinProgress = StatisticsManager::SkinProgress();
        if (bar) bar->SetProgress(static_cast<float>(_skinProgress) / 100.0f);
        StatisticsManager::SetSkinProgress(std::clamp(Korvex::SaturatingAdd(_skinProgress, _levelEndProgress), 0, FULL_PROGRESS));
        StatisticsManager::Save();
    }
    if (bar) {
        // TryOpenSkin swaps the progress panel for the unlocked skin; this swaps them back before
        // the next animation.
        if (Panel* unlocked = bar->unlockedSkinPanel.Get()) unlocked->Hide(true);
        if (Panel* progress = bar->progressPanel.Get()) {
            if (allOwned) progress->Hide(true);
            else progress->Show(true);
        }
    }
    const int current = GameManager::LevelLogic().CurrentLevelIndex();
    const int count = static_cast<int>(GameManager::LevelLogic().LevelTypeList().size());
    // The current index already points past the won level, so the won one lies just before it: 3
    // gives 2. An index of 0 means a chapter has just been finished, and the won level is then the
    // strip's last.
    _lastLevelIndex = current == 0 ? count - 1 : current - 1;
    // This marks the won level itself as Next, which leaves AnimateProgress the visible change to
    // Completed.
    SetupProgress(_lastLevelIndex);
    if (engine::ui::Text* header = headerLevelNum.Get())
        header->text = fmt::format("level {0}", StatisticsManager::CompletedLevelCount());
    if (auto* animator = GetComponent<engine::Animator>(); animator && animator->HasState(SHOW_STATE))
        animator->Play(SHOW_STATE);
}

// Starts the chain of steps, each begun by the callback of the one before. Without an item to
// animate no callback would come, so the chain then starts directly at the bar.
void CompleteLevelPanel::AnimateProgress() {
    engine::Ref<CompleteLevelPanel> self(this);
    LevelProgressItem* item = Item(_lastLevelIndex);
    if (!item) {
        BarStep();
        return;
    }
    item->SetStateWithAction(LevelProgressState::Completed, [self] {
        if (CompleteLevelPanel* screen = self.Get()) screen->BarStep();
    });
}

// Repeats on the shown value the clamped sum OnCompleteLevel saved, so 70 with a gain of 40 ends
// at 100 and the bar gets 1.0. Each call adds the gain again: it should run once per
// OnCompleteLevel, which sets the starting value anew. Without a bar the next step follows at
// once.
void CompleteLevelPanel::BarStep() {
    _skinProgress = std::clamp(Korvex::SaturatingAdd(_skinProgress, _levelEndProgress), 0, FULL_PROGRESS);
    SkinProgressPanel* bar = skinProgressPanel.Get();
    if (!bar) {
        FillStep();
        return;
    }
    engine::Ref<CompleteLevelPanel> self(this);
    bar->AnimateProgress(static_cast<float>(_skinProgress) / 100.0f, BAR_DURATION, [self] {
        if (CompleteLevelPanel* screen = self.Get()) screen->FillStep();
    });
}

// The item's fill does not hold up the rest: the skin and the buttons follow without waiting for
// it, and its callback only marks the next item.
void CompleteLevelPanel::FillStep() {
    if (LevelProgressItem* item = Item(_lastLevelIndex)) {
        engine::Ref<CompleteLevelPanel> self(this);
        item->AnimateProgress(ITEM_FILL_DURATION, [self] {
            CompleteLevelPanel* screen = self.Get();
            if (!screen) return;
            const int current = GameManager::LevelLogic().CurrentLevelIndex();
            // At 0 the won level ended its chapter, so this strip has no following item to mark as
            // Next.
            if (current == 0) return;
            if (LevelProgressItem* next = screen->Item(current))
                next->SetStateWithAction(LevelProgressState::Next, {});
        });
    }
    TryOpenSkin();
    ShowButtons();
}

std::string CompleteLevelPanel::IconOf(const std::string& skinName) {
    const PlayerInfo* info = AddressableManager::Instance()->Get(skinName);
    return info ? info->iconSprite : std::string();
}

void CompleteLevelPanel::TryOpenSkin() {
    // Tests the shown progress, which BarStep has raised by now. This method only displays the
    // skin; the grant is made in OnGetIt after the advert.
    if (_skinProgress < FULL_PROGRESS) return;
    const auto& list = PercentList();
    const int index = StatisticsManager::NextSkinIndexPerPercent();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const std::string& skin = list[static_cast<std::size_t>(index)];
    // A skin that is already owned is not announced as unlocked.
    if (IsOwned(skin)) return;
    SkinProgressPanel* bar = skinProgressPanel.Get();
    if (bar) {
        if (Panel* progress = bar->progressPanel.Get()) progress->Hide(false);
        if (Panel* unlocked = bar->unlockedSkinPanel.Get()) unlocked->Show(false);
        bar->SetUnlockedSkinIcon(IconOf(skin));
    }
    if (Panel* rays = lightStreaks.Get()) rays->Show(false);
}

void CompleteLevelPanel::ShowButtons() {
    // The first case that holds wins: a full bar with three keys brings up the skin rows and not
    // the chest room. The saved progress is tested here, and both OnGetIt and OnLoseIt set it back
    // to 0; otherwise the skin rows would come up again after the next level.
    if (StatisticsManager::SkinProgress() >= FULL_PROGRESS) {
        const bool available =
            VelorApp::HasSdk() && VelorApp::Sdk().IsRewardedAvailable(VelorApp::AD_REWARDED_PERCENT);
        // Without a ready advert the button is disabled and the spinner shows, but the row for
        // declining still comes up, so the player can go on.
        if (engine::ui::Button* button = getItButton.Get()) button->interactable = available;
        if (engine::SceneObject* spinner = loadingIconGo.Get()) spinner->SetActive(!available);
        if (Panel* row = getItButtonPanel.Get()) row->Show(false);
        if (Panel* row = loseItButtonPanel.Get()) row->Show(false);
    } else if (StatisticsManager::KeysCount() >= CHEST_KEYS) {
        if (Panel* row = chestRoomButtonPanel.Get()) row->Show(false);
    } else if (GameManager::LevelLogic().NextIsBossLevel()) {
        if (Panel* row = cupFinalButtonPanel.Get()) row->Show(false);
    } else if (Panel* row = nextButtonPanel.Get()) {
        row->Show(false);
    }
}

void CompleteLevelPanel::OnGetIt() {
    // No advert can run without the SDK, so the offer counts as declined and the player still
    // reaches the next level.
    if (!VelorApp::HasSdk()) {
        OnLoseIt();
        return;
    }
    engine::Ref<CompleteLevelPanel> self(this);
    VelorApp::Sdk().ShowRewarded(VelorApp::AD_REWARDED_PERCENT, [self](bool success) {
        CompleteLevelPanel* screen = self.Get();
        if (!screen) return;
        if (!success) {
            screen->OnLoseIt();
            return;
        }
        // The list and index are read when the advert reports back, not when it starts, so the
        // check below applies to the values used for the grant.
        const auto& list = PercentList();
        const int index = StatisticsManager::NextSkinIndexPerPercent();
        if (index < 0 || index >= static_cast<int>(list.size())) {
            // No skin is waiting at that index (the catalogue changed): nothing to grant.
            spdlog::warn("no percent skin at index {} of {}, declining instead", index, list.size());
            screen->OnLoseIt();
            return;
        }
        // A copy, because the callback that shows the skin runs later, when the screen has been
        // hidden.
        const std::string skin = list[static_cast<std::size_t>(index)];
        {
            // The skin, the bar's restart and the next skin to win reach the disk together.
            StatisticsManager::SaveBatch oneSave;
            Payouts::GiveSkin(skin);
            // The grant has to come first, so that this search finds the skin at `index` owned and
            // passes over it. With index 2 granted out of five, it looks at 3 and 4, then at 0 and
            // 1. A result of -1 means no skin is left, and the stored index stays as it is.
            const int next = GetFreeSkinIndex(list, index);
            if (next != -1) StatisticsManager::SetNextSkinIndexPerPercent(next);
            StatisticsManager::SetSkinProgress(0);
            StatisticsManager::Save();
        }
        screen->HidePanelAndShowRate([self, skin] {
            if (CompleteLevelPanel* s = self.Get()) s->ShowOpenedSkinPanel(skin);
        });
    });
}

void CompleteLevelPanel::OnLoseIt() {
    // The search starts one past the declined skin, so another one is offered next time if there
    // is any. With three skins and index 2 it starts at 3, finds nothing there and wraps to 0; the
    // declined skin comes back at once only when the others are owned.
    const int next = GetFreeSkinIndex(PercentList(), Korvex::SaturatingAdd(StatisticsManager::NextSkinIndexPerPercent(), 1));
    if (next != -1) StatisticsManager::SetNextSkinIndexPerPercent(next);
    StatisticsManager::SetSkinProgress(0);
    StatisticsManager::Save();
    engine::Ref<CompleteLevelPanel> self(this);
    HidePanelAndShowRate([self] {
        if (CompleteLevelPanel* s = self.Get()) s->NextLevel();
    });
}

void CompleteLevelPanel::OnChestRoom() {
    engine::Ref<CompleteLevelPanel> self(this);
    HidePanelAndShowRate([self] {
        if (CompleteLevelPanel* s = self.Get()) s->ShowKeyChest();
    });
}

void CompleteLevelPanel::ShowKeyChest() {
    // The key chest's own hide goes on to the next level.
    if (Panel* chest = keyChestPanel.Get())
        chest->Show(false);
    else
        NextLevel();
}

void CompleteLevelPanel::OnNext() {
    engine::Ref<CompleteLevelPanel> self(this);
    HidePanelAndShowRate([self] {
        if (CompleteLevelPanel* s = self.Get()) s->NextLevel();
    });
}

void CompleteLevelPanel::OnCupFinal() { OnNext(); }

bool CompleteLevelPanel::IsSkinPerPercentCompletedAll() {
    const auto& list = PercentList();
    return std::all_of(list.begin(), list.end(), IsOwned);
}

// Searches from the start index to the end, then from 0 up to the start index. A negative start
// counts as 0 and leaves the second pass empty. A start past the end leaves the first pass empty,
// and the second covers the whole list: with four skins and a start of 4, it tries 0 to 3.
int CompleteLevelPanel::GetFreeSkinIndex(const std::vector<std::string>& skinList, int lastSkinIndex) {
    const int count = static_cast<int>(skinList.size());
    for (int i = std::max(lastSkinIndex, 0); i < count; ++i)
        if (!IsOwned(skinList[static_cast<std::size_t>(i)])) return i;
    for (int i = 0; i < std::min(lastSkinIndex, count); ++i)
        if (!IsOwned(skinList[static_cast<std::size_t>(i)])) return i;
    return -1;
}

void CompleteLevelPanel::HidePanelAndShowRate(std::function<void()> onHideEnd) {
    Panel* screen = panel.Get();
    if (screen) {
        // Attached before Hide is called, so the action is in place even if the hide ends at once.
        if (onHideEnd) DesignerEventExtensions::AddDisposableAction(screen->onHideEnd, std::move(onHideEnd));
        screen->Hide(false);
    } else if (onHideEnd) {
        onHideEnd();  // nothing to hide: go on at once
    }
    // Requested as soon as the calls above return, without waiting for a hide animation, and also
    // when there was no screen to hide.
    GameManager::Instance()->ShowRateAppPopup();
}

void CompleteLevelPanel::NextLevel() { GameManager::Instance()->Next(); }

void CompleteLevelPanel::ShowOpenedSkinPanel(const std::string& skinName) {
    OpenSkinPanel* popup = openSkinPanel.Get();
    Panel* popupPanel = popup ? popup->panel.Get() : nullptr;
    if (!popupPanel) {
        NextLevel();  // no pop-up to close: the game goes on
        return;
    }
    popup->SetIcon(IconOf(skinName));
    // The next level waits for the pop-up to close. Without this action nothing here would carry
    // the game on after a granted skin.
    DesignerEventExtensions::AddDisposableAction(popupPanel->onHideEnd, this, &CompleteLevelPanel::NextLevel);
    popupPanel->Show(false);
}

void CompleteLevelPanel::Describe() {
    // The strings are the names under which the fields and operations are registered, so renaming
    // a member in code does not require changing its string. OnLevelEndProgress is not among them
    // because SetupRoutine subscribes it directly.
    engine::data::ComponentRegistry::Get()
        .Add<CompleteLevelPanel>("CompleteLevelPanel")
        .Field("panel", &CompleteLevelPanel::panel)
        .Field("skinProgressPanel", &CompleteLevelPanel::skinProgressPanel)
        .Field("levelProgressContainer", &CompleteLevelPanel::levelProgressContainer)
        .Field("loadingIconGo", &CompleteLevelPanel::loadingIconGo)
        .Field("getItButton", &CompleteLevelPanel::getItButton)
        .Field("lightStreaks", &CompleteLevelPanel::lightStreaks)
        .Field("getItButtonPanel", &CompleteLevelPanel::getItButtonPanel)
        .Field("loseItButtonPanel", &CompleteLevelPanel::loseItButtonPanel)
        .Field("chestRoomButtonPanel", &CompleteLevelPanel::chestRoomButtonPanel)
        .Field("cupFinalButtonPanel", &CompleteLevelPanel::cupFinalButtonPanel)
        .Field("nextButtonPanel", &CompleteLevelPanel::nextButtonPanel)
        .Field("openSkinPanel", &CompleteLevelPanel::openSkinPanel)
        .Field("keyChestPanel", &CompleteLevelPanel::keyChestPanel)
        .Field("headerLevelNum", &CompleteLevelPanel::headerLevelNum)
        .Field("simpleProgressItem", &CompleteLevelPanel::simpleProgressItem)
        .Field("coinProgressItem", &CompleteLevelPanel::coinProgressItem)
        .Field("bossProgressItem", &CompleteLevelPanel::bossProgressItem)
        .Field("simpleLastProgressItem", &CompleteLevelPanel::simpleLastProgressItem)
        .Field("coinLastProgressItem", &CompleteLevelPanel::coinLastProgressItem)
        .Field("bossLastProgressItem", &CompleteLevelPanel::bossLastProgressItem)
        .Operation("Setup", &CompleteLevelPanel::Setup)
        .Operation("OnCompleteLevel", &CompleteLevelPanel::OnCompleteLevel)
        .Operation("AnimateProgress", &CompleteLevelPanel::AnimateProgress)
        .Operation("OnGetIt", &CompleteLevelPanel::OnGetIt)
        .Operation("OnLoseIt", &CompleteLevelPanel::OnLoseIt)
        .Operation("OnChestRoom", &CompleteLevelPanel::OnChestRoom)
        .Operation("OnNext", &CompleteLevelPanel::OnNext)
        .Operation("OnCupFinal", &CompleteLevelPanel::OnCupFinal);
}

}  // namespace game
