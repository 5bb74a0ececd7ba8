/*
 * Builds a store page and keeps its slots in step with the saved skins. _buttonList and _skinList
 * are parallel: position i in one belongs to position i in the other, and CommonInit sets this up
 * before anything else may use the page. Refresh copies ownership and the worn skin from the save
 * into the slots, and GetOpened and GetClosed read it back from there. A tap is recorded by
 * OnTouch and acted on later by SelectSkin.
 */
#include "ui/StorePanel.h"

#include <spdlog/spdlog.h>

#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"
#include "ui/Panel.h"
#include "ui/SkinSlotButton.h"

namespace game {

namespace {

bool IsOwned(const std::string& skinName) {
    return StatisticsManager::Consumable().purchasedPlayerSkins.count(skinName) > 0;
}

}  // namespace

SkinSlotButton* StorePanel::Selected() const { return _selected.Get(); }

void StorePanel::ClearSelected() { _selected = {}; }

// Slots that no longer exist are skipped, so a position in the result may differ from the slot's
// own Index().
std::vector<SkinSlotButton*> StorePanel::Slots() const {
    std::vector<SkinSlotButton*> slots;
    for (const auto& ref : _buttonList)
        if (SkinSlotButton* slot = ref.Get()) slots.push_back(slot);
    return slots;
}

void StorePanel::CommonInit() {
    // Starting from empty lists lets the page be built again without doubling its slots or
    // listeners.
    _buttonList.clear();
    _touchListeners.clear();
    // The pages may be built while the store is still coming up (its object not yet active):
    // the slots the layout switched off are the ones left out.
    for (SkinSlotButton* slot : GetSceneObject().GetComponentsInChildren<SkinSlotButton>(true)) {
        if (!slot->GetSceneObject().ActiveSelf()) continue;
        _buttonList.emplace_back(slot);
        if (engine::ui::Toggle* toggle = slot->toggle.Get()) {
            engine::Ref<SkinSlotButton> ref(slot);
            // The toggle's new value is ignored: a change either way counts as a touch. The
            // listener is held in a member of the page whose pointer it captures.
            _touchListeners.emplace_back(*this, toggle->onValueChanged, [this, ref](bool) {
                if (SkinSlotButton* s = ref.Get()) OnTouch(*s);
            });
        }
    }
    // Has to fill _skinList before the trimming below. After that there are never more slots than
    // skins, which SetSkinSprite and Refresh rely on when they index _skinList without a check.
    // Ten slots and nine skins lose the last slot; nine slots and ten skins leave the tenth skin
    // without one.
    Init();
    // A slot without a skin would show nothing and sell nothing: the layout holds one too many.
    while (_buttonList.size() > _skinList.size()) {
        if (SkinSlotButton* extra = _buttonList.back().Get()) {
            spdlog::error("store page {} has more slots than skins ({}); slot {} is hidden",
                          GetSceneObject().Name(), _skinList.size(), extra->GetSceneObject().Name());
            extra->GetSceneObject().SetActive(false);
        }
        _buttonList.pop_back();
    }
    SetSkinSprite();
    Refresh();
}

void StorePanel::SetSkinSprite() {
    const AddressableManager* catalogue =
        AddressableManager::IsInstanceCreated() ? AddressableManager::Instance() : nullptr;
    for (std::size_t i = 0; i < _buttonList.size(); ++i) {
        SkinSlotButton* slot = _buttonList[i].Get();
        if (!slot) continue;
        slot->SetIndex(static_cast<int>(i));
        // A skin missing from the catalogue is logged and gets an empty sprite name, but its slot
        // stays in place so that later indices do not shift.
        const PlayerInfo* info = catalogue ? catalogue->Get(_skinList[i]) : nullptr;
        if (!info)
            spdlog::error("store page {}: skin {} is not in the catalogue", GetSceneObject().Name(),
                          _skinList[i]);
        if (engine::ui::Image* icon = slot->icon.Get())
            icon->sprite = info ? info->iconSprite : std::string();
    }
}

// Each toggle is first put off and locked, then owned skins are unlocked and the worn one lit, so
// nothing of the earlier look survives.
void StorePanel::Refresh() {
    const std::string& worn = StatisticsManager::Consumable().selectedPlayerSkin;
    for (std::size_t i = 0; i < _buttonList.size(); ++i) {
        SkinSlotButton* slot = _buttonList[i].Get();
        if (!slot) continue;
        engine::ui::Toggle* toggle = slot->toggle.Get();
        if (toggle) {
            toggle->SetIsOn(false, false);
            toggle->interactable = false;
        }
        if (IsOwned(_skinList[i])) {
            if (toggle) toggle->interactable = true;
            slot->SetOpen(true);
            if (toggle && _skinList[i] == worn) toggle->SetIsOn(true, false);
        } else {
            slot->SetOpen(false);
        }
    }
}

void StorePanel::PrepareAndRefresh() {
    Prepare();
    Refresh();
}

void StorePanel::OnTouch(SkinSlotButton& slot) {
    // The press has already flipped the toggle. It is put off here, and the Refresh that follows a
    // tap lights whichever skin is really worn.
    SetSlotToggle(slot, false);
    _selected = engine::Ref<SkinSlotButton>(&slot);
}

void StorePanel::SetSlotToggle(SkinSlotButton& slot, bool on) {
    if (engine::ui::Toggle* toggle = slot.toggle.Get()) toggle->SetIsOn(on, false);
}

void StorePanel::SelectSkin() {
    SkinSlotButton* slot = Selected();
    if (!slot || !slot->IsOpen()) return;
    SelectSkin(slot->Index());
    // Needed even if the skin did not change, because OnTouch switched the touched toggle off.
    Refresh();
}

// An index outside the list is ignored. The choice is saved whether or not a level manager exists;
// one that does is told the new skin at once.
void StorePanel::SelectSkin(int index) {
    if (index < 0 || index >= static_cast<int>(_skinList.size())) return;
    const std::string& skin = _skinList[static_cast<std::size_t>(index)];
    Consumable& saved = StatisticsManager::Consumable();
    if (skin == saved.selectedPlayerSkin) {
        if (Panel* store = storePanelController.Get()) store->Hide(false);
        return;
    }
    saved.selectedPlayerSkin = skin;
    StatisticsManager::Save();
    if (LevelManager::IsInstanceCreated()) LevelManager::Instance()->SetSkin(skin);
}

std::vector<SkinSlotButton*> StorePanel::GetOpened() const {
    std::vector<SkinSlotButton*> out;
    for (SkinSlotButton* slot : Slots())
        if (slot->IsOpen()) out.push_back(slot);
    return out;
}

// Goes by the slots' state at the last Refresh, not by the save, so a skin just given still counts
// as closed until the page is refreshed.
std::vector<SkinSlotButton*> StorePanel::GetClosed() const {
    std::vector<SkinSlotButton*> out;
    for (SkinSlotButton* slot : Slots())
        if (!slot->IsOpen()) out.push_back(slot);
    return out;
}

void StorePanel::ShowElements(bool immediately) {
    for (const auto& ref : connectedPanels)
        if (Panel* p = ref.Get(); p && !p->IsShown()) p->Show(immediately);
}

void StorePanel::HideElements(bool immediately) {
    for (const auto& ref : connectedPanels)
        if (Panel* p = ref.Get(); p && p->IsShown()) p->Hide(immediately);
}

}  // namespace game
