/*
 * Slides a strip of store pages under the finger and decides whether a touch was a tap or a swipe.
 * The position is a single value, _scrollValue, from 0 at the first page to 1 at the last; the
 * current page, the strip's offset and the page dots are derived from it. Update feeds touches to
 * OnTouchDown, Drag and OnTouchUp, which end in Snap, the tween that brings the strip to rest on a
 * page. _isPointerDown and _isSnapping keep dragging, snapping and page picking from working
 * against each other.
 */
#include "ui/StorePanelController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "ui/Panel.h"
#include "ui/StoreByCoinsPanel.h"

namespace game {

void StorePanelController::Awake() { EnsureBuilt(); }

// Buy, PickPage and PrepareAndRefresh call this too, so the pages are ready whichever call comes
// first. The flag goes up before the work, so a nested call returns at once.
void StorePanelController::EnsureBuilt() {
    if (_built) return;
    _built = true;
    Panel* own = GetComponent<Panel>();
    for (StorePanelTogglePair& pair : storePanelToggleList) {
        StorePanel* page = pair.storePanel.Get();
        if (!page) continue;
        // Gives the page the panel it hides when the worn skin is tapped.
        page->storePanelController = engine::Ref<Panel>(own);
        page->CommonInit();
    }
    SetScrollValue(_scrollValue);
    ChoosePageToggle(_scrollValue);
    if (StorePanel* page = CurrentPanel()) page->Prepare();
}

int StorePanelController::StorePanelIndex(float scrollValue) const {
    const int n = PageCount();
    if (n == 0) return 0;
    // Cuts the range into n equal parts: with four pages 0.3 gives 1.2, so page 1. A value of 1
    // gives 4, which the clamp brings back to page 3.
    const int index = static_cast<int>(static_cast<float>(n) * scrollValue);
    return std::clamp(index, 0, n - 1);
}

StorePanel* StorePanelController::CurrentPanel(float scrollbarValue) const {
    if (storePanelToggleList.empty()) return nullptr;
    return storePanelToggleList[static_cast<std::size_t>(StorePanelIndex(scrollbarValue))].storePanel.Get();
}

StorePanel* StorePanelController::CurrentPanel() const { return CurrentPanel(_scrollValue); }

// The resting position of a page; four pages rest at 0, 1/3, 2/3 and 1. StorePanelIndex maps each
// of these back to the same page. A lone page rests at 0, which avoids dividing by zero.
float StorePanelController::PageValue(int index) const {
    const int n = PageCount();
    return n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
}

void StorePanelController::SetScrollValue(float value) {
    _scrollValue = std::clamp(value, 0.0f, 1.0f);
    if (engine::ui::RectTransform* strip = pageStrip.Get()) {
        // The strip travels one page width less than its full length: with four pages 1000 wide, a
        // value of 1/3 puts it at -1000 and 1 at -3000.
        const float span = pageWidth * static_cast<float>(std::max(PageCount() - 1, 0));
        strip->anchoredPosition.x = -_scrollValue * span;
    }
}

void StorePanelController::Update() {
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            OnTouchDown(touch.position);
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            // A touch that OnTouchDown turned away leaves the flag down, so its later phases do
            // nothing.
            if (_isPointerDown) Drag(touch.position);
            break;
        case engine::TouchPhase::Ended:
            if (_isPointerDown) {
                // The last position is applied first, because OnTouchUp judges the touch by how
                // far _scrollValue has moved.
                Drag(touch.position);
                OnTouchUp();
            }
            break;
    }
}

void StorePanelController::OnTouchDown(const engine::Vec2& position) {
    engine::ui::RectTransform* area = viewport.Get();
    if (!area || !engine::ui::UiSystem::IsLaidOut(*area) || !area->ScreenRect().Contains(position)) return;
    // Presses on a panel of its own over the pages (the new-skin pop-up) are that panel's.
    engine::ui::RectTransform* hit = engine::ui::UiSystem::Hit(position);
    // Climbs from the element hit towards this object and gives up at the first Panel on the way.
    // This object itself is left out, since the store's own Panel sits on it.
    for (engine::Node* n = hit ? &hit->GetNode() : nullptr; n && n != &GetNode(); n = n->Parent())
        if (n->Owner().GetComponent<Panel>()) return;
    _isPointerDown = true;
    _scrollValueOnDown = _scrollValue;
    _pointerOnDown = position;
    // Forgets the slot of an earlier touch, so a tap on an empty spot cannot wear it.
    for (StorePanelTogglePair& pair : storePanelToggleList)
        if (StorePanel* page = pair.storePanel.Get()) page->ClearSelected();
}

void StorePanelController::Drag(const engine::Vec2& position) {
    if (_isSnapping) return;
    engine::ui::RectTransform* strip = pageStrip.Get();
    const float pixelsPerUnit = strip && strip->ToScreen().scale.x > 0 ? strip->ToScreen().scale.x : 1.0f;
    const float span = pageWidth * static_cast<float>(std::max(PageCount() - 1, 0));
    if (span <= 0) return;
    // Screen pixels become strip units. At scale 2, with four pages 1000 wide, a finger moving 600
    // pixels left gives -300 units of a span of 3000, so the scroll value grows by 0.1.
    const float moved = (position.x - _pointerOnDown.x) / pixelsPerUnit;
    SetScrollValue(_scrollValueOnDown - moved / span);
}

void StorePanelController::OnTouchUp() {
    // Cleared first, as TryCompleteSnap does nothing while the pointer is down.
    _isPointerDown = false;
    const float delta = _scrollValue - _scrollValueOnDown;
    if (std::abs(delta) > TAP_LIMIT) {
        TryCompleteSnap(_scrollValueOnDown, delta);
        return;
    }
    // A tap may have shifted the strip slightly, so it goes back to where the touch began, and the
    // page from that moment gets the selection. RefreshAll then relights the toggle that OnTouch
    // put off.
    Snap(_scrollValue, _scrollValueOnDown);
    if (StorePanel* page = CurrentPanel(_scrollValueOnDown)) page->SelectSkin();
    RefreshAll();
}

void StorePanelController::TryCompleteSnap(float value, float delta) {
    if (_isSnapping || _isPointerDown) return;
    const int n = PageCount();
    if (n == 0) return;
    // The distance needed shrinks as pages are added, since a page is then a smaller part of the
    // range: with four pages it is a quarter of _LIMIT. Shorter swipes slide back.
    if (std::abs(delta) < _LIMIT / static_cast<float>(n)) {
        Snap(value + delta, value);
        return;
    }
    // A swipe moves one page at most, however long it is. From page 1 of four, a positive delta
    // leads to page 2, at value 2/3.
    const int target = StorePanelIndex(value) + (delta > 0 ? 1 : -1);
    if (target < 0 || target > n - 1) {
        // Nothing lies that way: the strip goes back where the swipe began.
        Snap(value + delta, value);
        return;
    }
    // The old page's own elements go as the slide starts; those of the next page appear when it
    // ends.
    if (StorePanel* page = CurrentPanel(value)) page->HideElements(false);
    StorePanel* next = storePanelToggleList[static_cast<std::size_t>(target)].storePanel.Get();
    engine::Ref<StorePanel> nextRef(next);
    Snap(value + delta, PageValue(target), [nextRef] {
        if (StorePanel* p = nextRef.Get()) {
            p->ShowElements(false);
            p->Prepare();
            p->Refresh();
        }
    });
}

// A call made while another snap runs is dropped together with its postAction. The dots switch to
// the target page at the start of the slide, not at its end.
void StorePanelController::Snap(float begin, float end, std::function<void()> postAction) {
    if (_isSnapping) return;
    ChoosePageToggle(end);
    _isSnapping = true;
    SetScrollValue(begin);
    engine::Ref<StorePanelController> self(this);
    _snap = engine::Tweens::FromTo(
                [self](float v) {
                    if (StorePanelController* c = self.Get()) c->SetScrollValue(v);
                },
                begin, end, snapDuration)
                .OnComplete([self, postAction = std::move(postAction)] {
                    // Lowered before postAction, so that whatever it calls finds the strip at
                    // rest.
                    if (StorePanelController* c = self.Get()) c->_isSnapping = false;
                    if (postAction) postAction();
                })
                .SetLink(*this);
}

void StorePanelController::ChoosePageToggle(float end) {
    const int current = StorePanelIndex(end);
    for (std::size_t i = 0; i < storePanelToggleList.size(); ++i)
        if (engine::ui::Toggle* dot = storePanelToggleList[i].pageToggle.Get())
            dot->SetIsOn(static_cast<int>(i) == current, false);
}

void StorePanelController::PickPage(int index) {
    EnsureBuilt();
    // The range check also protects the indexing below. A pick during a slide or a touch is
    // ignored, not queued.
    if (index < 0 || index >= PageCount() || _isSnapping || _isPointerDown) return;
    if (index == StorePanelIndex(_scrollValue)) return;
    if (StorePanel* page = CurrentPanel()) page->HideElements(false);
    engine::Ref<StorePanel> nextRef(storePanelToggleList[static_cast<std::size_t>(index)].storePanel.Get());
    // Unlike a swipe, this can cross several pages in one slide, starting from wherever the strip
    // stands.
    Snap(_scrollValue, PageValue(index), [nextRef] {
        if (StorePanel* p = nextRef.Get()) {
            p->ShowElements(false);
            p->Prepare();
            p->Refresh();
        }
    });
}

void StorePanelController::HideAllPanelElements() {
    for (StorePanelTogglePair& pair : storePanelToggleList)
        if (StorePanel* page = pair.storePanel.Get()) page->HideElements(true);
}

void StorePanelController::RefreshAll() {
    for (StorePanelTogglePair& pair : storePanelToggleList)
        if (StorePanel* page = pair.storePanel.Get()) page->Refresh();
}

void StorePanelController::ShowPage(StorePanel* page, bool immediately) {
    if (!page) return;
    page->ShowElements(immediately);
    // Prepare comes after ShowElements so that it has the last word: the coins page may hide its
    // buy row again here.
    page->Prepare();
}

void StorePanelController::PrepareAndRefresh() {
    EnsureBuilt();
    HideAllPanelElements();
    // Done before ShowPage, whose Prepare reads the flag. During a purchase the flag is left
    // alone, so reopening the store does not bring the button back early.
    if (StoreByCoinsPanel* coins = FindStoreByCoinsPanel(); coins && !coins->IsBuying())
        coins->SetIsNeedHideBuyButton(false);
    // The current page's own elements come back with the store, or a page without a Prepare
    // of its own would open bare.
    ShowPage(CurrentPanel(), true);
    RefreshAll();
}

StoreByCoinsPanel* StorePanelController::FindStoreByCoinsPanel() const {
    // The cast gives null for an empty reference as well as for another kind of page, so both are
    // passed over.
    for (const StorePanelTogglePair& pair : storePanelToggleList)
        if (auto* coins = dynamic_cast<StoreByCoinsPanel*>(pair.storePanel.Get())) return coins;
    return nullptr;
}

void StorePanelController::Buy() {
    EnsureBuilt();
    StoreByCoinsPanel* coins = FindStoreByCoinsPanel();
    if (!coins) {
        spdlog::error("FindStoreByCoinsPanel not found");
        return;
    }
    // A purchase asked from elsewhere (the continue screen) plays on the page that sells.
    if (CurrentPanel() != coins && !_isSnapping) {
        for (int i = 0; i < PageCount(); ++i) {
            if (storePanelToggleList[static_cast<std::size_t>(i)].storePanel.Get() != coins) continue;
            if (StorePanel* page = CurrentPanel()) page->HideElements(true);
            // Set directly, without Snap, so the page is in place before BeginBuy starts its
            // delay.
            SetScrollValue(PageValue(i));
            ChoosePageToggle(_scrollValue);
            coins->Refresh();
            break;
        }
    }
    coins->BeginBuy();
}

void StorePanelController::Close() {
    if (Panel* own = GetComponent<Panel>()) own->Hide(false);
}

// The strings are the registered names, separate from the C++ identifiers, so renaming a member
// does not rename its entry.
void StorePanelController::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<StorePanelController>("StorePanelController")
        .Field("snapDuration", &StorePanelController::snapDuration)
        .Field("storePanelToggleList", &StorePanelController::storePanelToggleList)
        .Field("pageStrip", &StorePanelController::pageStrip)
        .Field("viewport", &StorePanelController::viewport)
        .Field("pageWidth", &StorePanelController::pageWidth)
        .Operation("Buy", &StorePanelController::Buy)
        .Operation("PrepareAndRefresh", &StorePanelController::PrepareAndRefresh)
        .Operation("PickPage", &StorePanelController::PickPage)
        .Operation("Close", &StorePanelController::Close);
}

}  // namespace game
