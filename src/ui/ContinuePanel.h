#pragma once
// ContinuePanel: the continue screen after a lost level. It offers the player a new skin for
// coins, at the price of the next coin skin, but only when the saved coins cover that price; the
// buy button is hidden otherwise. Declining is the layout's own button, which hides the screen;
// what follows its hide (the level-failed screen, a retry) is the flow's.
//
// The purchase itself is the store's (a random coin skin not yet owned, with its highlight and
// pop-up): TryBuy hands it on through onBuy, to which the layout binds the store's Buy, so the
// screen keeps no rule of the store's. The layout binds CheckOnVisibleBuyButton to the screen's
// show, and TryBuy to the buy button. Show() shows the screen as the flow does.
#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Object.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class Panel;

class ContinuePanel : public engine::Component {
public:
    engine::Ref<Panel> buyButton;
    engine::Ref<engine::ui::Text> priceText;
    // The store's purchase of a coin skin.
    engine::DesignerEvent<> onBuy;

    // The price of the next coin skin in the text, and the buy button shown (at once) only
    // when the saved coins reach it. Without a game manager there is no price: no button.
    void CheckOnVisibleBuyButton();
    // The buy button: hands the purchase to the store, while the coins still cover the price.
    void TryBuy();
    // Shows the screen (its own Panel, animated), with the buy button set as above.
    void Show();

    static void Describe();
};

}  // namespace game
