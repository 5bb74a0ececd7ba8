#pragma once
// StorePanelController: the store. Its pages lie side by side on one strip, which a horizontal
// scroll value (0 = the first page, 1 = the last) places; a swipe moves the strip under the
// finger and, let go, snaps it to the next page in the swipe's direction (or back, for a short
// one); a tap on a page's dot in the indicator snaps to that page. A finger that comes up
// without having moved is a tap: the current page wears the skin whose slot was touched.
//
// Only touches that begin on the strip's viewport count: the close button, the buy button and
// the indicator are pressed as buttons, never taken for a swipe. The pages are built the first
// time the store is opened (or asked to buy), once the catalogue is complete. Opening the store
// runs PrepareAndRefresh through the layout (the panel's show). Nothing of the play stops while
// it is up; its full-screen backdrop keeps a finger on it from reaching the ice.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "ui/StorePanelTogglePair.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class Panel;
class StoreByCoinsPanel;

class StorePanelController : public engine::Component {
public:
    static constexpr float _LIMIT = 0.1f;
    // Movement of the scroll value up to which a finger's lift is a tap.
    static constexpr float TAP_LIMIT = 0.05f;

    float snapDuration = 0.3f;
    std::vector<StorePanelTogglePair> storePanelToggleList;
    // The strip of pages, moved by the scroll value, and the area a swipe must begin in.
    engine::Ref<engine::ui::RectTransform> pageStrip;
    engine::Ref<engine::ui::RectTransform> viewport;
    // Canvas units from one page to the next on the strip.
    float pageWidth = 1080;

    // The buy entry of other screens (the continue screen's offer) and of the buy button: the
    // coin page's purchase, shown on that page.
    void Buy();
    void PrepareAndRefresh();
    StorePanel* CurrentPanel() const;
    StorePanel* CurrentPanel(float scrollbarValue) const;
    int StorePanelIndex(float scrollValue) const;
    void Snap(float begin, float end, std::function<void()> postAction = {});
    void TryCompleteSnap(float value, float delta);
    void ChoosePageToggle(float end);
    void HideAllPanelElements();
    void RefreshAll();
    StoreByCoinsPanel* FindStoreByCoinsPanel() const;
    // A dot of the page indicator: snaps to page `index`.
    void PickPage(int index);
    // The store's own panel, hidden (the close button).
    void Close();

    float ScrollValue() const { return _scrollValue; }
    void SetScrollValue(float value);
    bool IsSnapping() const { return _isSnapping; }
    int PageCount() const { return static_cast<int>(storePanelToggleList.size()); }
    // The scroll value at which page `index` is in view.
    float PageValue(int index) const;
    // Sets the pages up unless they are (the first opening, or a purchase asked before it).
    void EnsureBuilt();

    static void Describe();

protected:
    void Awake() override;
    void Update() override;

private:
    void OnTouchDown(const engine::Vec2& position);
    void OnTouchUp();
    void Drag(const engine::Vec2& position);
    void ShowPage(StorePanel* page, bool immediately);

    float _scrollValue = 0;
    bool _isSnapping = false;
    bool _isPointerDown = false;
    float _scrollValueOnDown = 0;
    engine::Vec2 _pointerOnDown{0, 0};
    bool _built = false;
    engine::Tween _snap;
};

}  // namespace game
