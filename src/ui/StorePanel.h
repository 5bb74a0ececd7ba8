#pragma once
// StorePanel: one page of the store, the base of the four pages (skins bought with coins, won with
// keys, unlocked by the skin bar, earned with cups). A page shows its skins in its slots, slot i
// showing skin i of its catalogue list, owned skins unlocked and the worn one lit. A tap on an
// owned skin wears it (saved, the players re-dressed); a tap on the worn one closes the store.
//
// A tap reaches a page in two halves: the slot's toggle, as the finger comes up, marks the slot
// Selected (OnTouch); the store's controller, when it has seen the finger come up without a
// swipe, asks the current page to wear what was selected (SelectSkin). A locked slot's toggle
// does not take presses, so it never becomes Selected.
//
// Connected panels are the page's own elements outside its slots (a price, a buy button, a key
// row, a line on how these skins are won): shown only while the page is the current one.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Object.h"

namespace game {

class Panel;
class SkinSlotButton;

class StorePanel : public engine::Component {
public:
    std::vector<engine::Ref<Panel>> connectedPanels;
    // The whole store's panel; set by the controller.
    engine::Ref<Panel> storePanelController;

    // The slot touched last (nullptr once a new touch has begun).
    SkinSlotButton* Selected() const;
    void ClearSelected();

    // Finds the slots, fills the skin list, gives each slot its icon and index, refreshes.
    void CommonInit();
    // Every slot's look from the saved state: owned skins unlocked and pressable, the worn one lit.
    void Refresh();
    void PrepareAndRefresh();
    // Wears skin `index` (or closes the store when it is worn already).
    void SelectSkin(int index);
    void OnTouch(SkinSlotButton& slot);
    void SetSkinSprite();
    std::vector<SkinSlotButton*> GetOpened() const;
    std::vector<SkinSlotButton*> GetClosed() const;

    // The catalogue list of this page's skins.
    virtual void Init() {}
    // Brings the page's own elements up to date when it becomes current.
    virtual void Prepare() {}
    // Wears the Selected slot's skin when it is open.
    virtual void SelectSkin();
    virtual void HideElements(bool immediately);
    virtual void ShowElements(bool immediately);

    const std::vector<std::string>& SkinList() const { return _skinList; }
    std::vector<SkinSlotButton*> Slots() const;

    // The fields every page shares, for the registration of each page.
    template <class Builder>
    static void DescribeShared(Builder& builder) {
        builder.Field("connectedPanels", &StorePanel::connectedPanels);
    }

protected:
    static void SetSlotToggle(SkinSlotButton& slot, bool on);
    std::vector<engine::Ref<SkinSlotButton>> _buttonList;
    std::vector<std::string> _skinList;

private:
    engine::Ref<SkinSlotButton> _selected;
    std::vector<engine::ScopedListener<bool>> _touchListeners;
};

}  // namespace game
