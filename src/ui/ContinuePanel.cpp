/*
 * Offers the next coin skin with its price, and a buy button that shows only while the coins cover
 * it. Show refreshes both and then brings up the panel. TryBuy only raises onBuy: taking the coins
 * and giving the skin is up to its listeners.
 */
#include "ui/ContinuePanel.h"

#include <string>

#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/Panel.h"

namespace game {

namespace {

// The price of the next coin skin, or -1 without a game manager to ask.
int SkinPrice() { return GameManager::IsInstanceCreated() ? GameManager::Instance()->GetCost() : -1; }

// A price of -1 must fail here, since any balance from 0 up would otherwise cover it. Exactly
// enough coins will do: 300 buys at 300.
bool CanAfford(int price) { return price >= 0 && StatisticsManager::CoinsCount() >= price; }

}  // namespace

void ContinuePanel::CheckOnVisibleBuyButton() {
    int price = SkinPrice();
    if (engine::ui::Text* text = priceText.Get())
        text->text = price >= 0 ? std::to_string(price) : std::string();
    if (Panel* button = buyButton.Get()) {
        if (CanAfford(price))
            button->Show(true);
        else
            button->Hide(true);
    }
}

void ContinuePanel::TryBuy() {
    // Price and coins are read again, as either may have changed since the button was shown.
    if (CanAfford(SkinPrice())) onBuy.Invoke();
}

void ContinuePanel::Show() {
    CheckOnVisibleBuyButton();
    if (Panel* panel = GetComponent<Panel>()) panel->Show(false);
}

void ContinuePanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<ContinuePanel>("ContinuePanel")
        .Field("buyButton", &ContinuePanel::buyButton)
        .Field("priceText", &ContinuePanel::priceText)
        .Field("onBuy", &ContinuePanel::onBuy)
        .Operation("CheckOnVisibleBuyButton", &ContinuePanel::CheckOnVisibleBuyButton)
        .Operation("TryBuy", &ContinuePanel::TryBuy)
        .Operation("Show", &ContinuePanel::Show);
}

}  // namespace game
