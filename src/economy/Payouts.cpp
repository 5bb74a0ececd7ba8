/*
 * Moves coins, keys and skins in and out of the saved state and notes each change in a ledger. The
 * balance in StatisticsManager is the truth; _inFlight is only the part of it the counter does not
 * show yet, so landing coins changes the display and never the balance. CoinLanding turns a
 * flight's running count into the separate steps LandCoins expects.
 */
#include "economy/Payouts.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "economy/StatisticsManager.h"
#include "progression/LevelManager.h"
#include "util/SaturatingMath.h"

namespace game {

void CoinLanding::Arrived(int soFar) {
    // `soFar` is a running total, not a step. For 10 coins, Arrived(4) lands 4, Arrived(7) lands 3
    // more, a repeated Arrived(7) lands none and Finish lands the last 3.
    const int target = std::clamp(soFar, 0, _amount);
    if (target <= _landed) return;
    Payouts::LandCoins(target - _landed);
    _landed = target;
}

void Payouts::PayCoins(int amount, bool inFlight) {
    if (amount <= 0) return;
    const int before = StatisticsManager::CoinsCount();
    const int after = Korvex::SaturatingAdd(before, amount);
    // What the balance could not take is not held back either: it will never land.
    const int credited = after - before;
    // Held back before the balance rises, so CoinsShown read in between cannot already include
    // these coins.
    if (inFlight) _inFlight = Korvex::SaturatingAdd(_inFlight, credited);
    StatisticsManager::SetCoinsCount(after);
    StatisticsManager::Save();
    _ledger.push_back({"coins", credited, {}});
    ShownChange.Raise();
}

void Payouts::PayKeys(int count) {
    if (count <= 0) return;
    const int before = StatisticsManager::KeysCount();
    StatisticsManager::AddKey(count);
    StatisticsManager::Save();
    // Measured from the count, since the key limit may cut the gain: 3 keys with room for 1 enter
    // the ledger as 1, and with no room there is no entry.
    const int paid = StatisticsManager::KeysCount() - before;
    if (paid > 0) _ledger.push_back({"keys", paid, {}});
}

bool Payouts::SpendKey() {
    const int keys = StatisticsManager::KeysCount();
    if (keys <= 0) return false;
    StatisticsManager::SetKeysCount(keys - 1);
    StatisticsManager::Save();
    _ledger.push_back({"key_spent", 1, {}});
    return true;
}

bool Payouts::SpendCoins(int amount) {
    if (amount < 0) return false;
    const int before = StatisticsManager::CoinsCount();
    if (before < amount) return false;
    if (amount == 0) return true;
    const int after = before - amount;
    StatisticsManager::SetCoinsCount(after);
    StatisticsManager::Save();
    // Coins still flying to the counter are part of the balance; what is left of it is all
    // that can still land.
    _inFlight = std::min(_inFlight, after);
    _ledger.push_back({"spent", amount, {}});
    ShownChange.Raise();
    return true;
}

void Payouts::GiveSkin(const std::string& skinName, bool wear) {
    if (skinName.empty()) {
        spdlog::warn("a skin prize without a skin name pays nothing");
        return;
    }
    Consumable& owned = StatisticsManager::Consumable();
    // `second` is true only if the skin was not owned before; it decides the ledger entry below,
    // while wearing happens either way.
    const bool isNew = owned.purchasedPlayerSkins.insert(skinName).second;
    if (wear) {
        owned.selectedPlayerSkin = skinName;
        // Without a level manager there is nobody to dress, and the choice is only saved.
        if (LevelManager::IsInstanceCreated()) LevelManager::Instance()->SetSkin(skinName);
    }
    StatisticsManager::Save();
    if (isNew) _ledger.push_back({"skin", 1, skinName});
}

void Payouts::RecordCup() { _ledger.push_back({"cups", 1, {}}); }

void Payouts::LandCoins(int amount) {
    // The flight may have shrunk through a purchase or Reset since it began, so a late landing
    // takes just what is left, possibly nothing.
    const int landed = std::clamp(amount, 0, _inFlight);
    if (landed == 0) return;
    _inFlight -= landed;
    ShownChange.Raise();
}

int Payouts::CoinsShown() { return std::max(0, StatisticsManager::CoinsCount() - _inFlight); }

// Leaves an empty ledger behind, so no entry is handed out twice.
std::vector<Prize> Payouts::TakeLedger() { return std::exchange(_ledger, {}); }

void Payouts::Reset() {
    _inFlight = 0;
    _ledger.clear();
}

}  // namespace game
