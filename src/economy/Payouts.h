#pragma once
// Payouts: the one way the reward screens pay the player. Whatever a screen pays is credited to
// the saved state and written at that moment; the coins that then fly to the counter only move
// the display. So a game closed during a flight (or a 1.2 s count-up) has lost nothing, and no
// flight can bank the same coins twice.
//
// While coins are in flight the counter shows the balance without them (CoinsShown) and each
// landing step brings some of them in (LandCoins), so the counter still runs up as the icons
// arrive. A screen that leaves before its flight is over lands the rest (LandAllCoins).
//
// Spending goes the same way (SpendCoins): taken from the saved state and written at once, so a
// purchase is never paid twice nor lost by a game closed during its animation.
//
// Every payment is also written to a ledger the headless runner reads after each level (what
// the level's ending and its screens paid); the game itself never reads it.
#include <string>
#include <string_view>
#include <vector>

#include "core/EventList.h"
#include "engine/SessionState.h"

namespace game {

struct Prize {
    // Paid: "coins", "keys", "cups" or "skin". Taken: "spent" (coins taken by a purchase),
    // "key_spent".
    std::string kind;
    int amount = 0;    // coins, keys or cups; 1 for a skin
    std::string name;  // the skin's name
};

// The landing of one payment's coins on the counter, step by step as a flight's count runs:
// Arrived(n) lands whatever of the first n coins has not landed yet; Finish lands the rest. A
// landing never lands more than its own amount, so two flights cannot take each other's coins.
class CoinLanding {
public:
    explicit CoinLanding(int amount) : _amount(amount > 0 ? amount : 0) {}
    void Arrived(int soFar);
    void Finish() { Arrived(_amount); }
    int Amount() const { return _amount; }
    int Landed() const { return _landed; }

private:
    int _amount = 0;
    int _landed = 0;
};

class Payouts {
public:
    // Credits `amount` coins (negative or zero amounts pay nothing) and saves. With `inFlight`
    // the counter holds them back until they land.
    static void PayCoins(int amount, bool inFlight = true);
    // Credits keys (held at the key limit) and saves.
    static void PayKeys(int count);
    // Takes one key and saves; false (nothing taken) when none is held.
    static bool SpendKey();
    // Takes `amount` coins (a purchase) and saves; false, with nothing taken, when the balance
    // does not cover it or the amount is negative. Nothing is free but a price of 0.
    static bool SpendCoins(int amount);
    // Owns the skin, wears it when `wear` (the level manager re-dresses the players) and saves.
    // A skin already owned is worn but not paid again.
    static void GiveSkin(const std::string& skinName, bool wear = true);
    // A cup won (the game logic counts the cups; this only writes the ledger).
    static void RecordCup();

    // Coins credited whose flight has not landed them yet.
    static int CoinsInFlight() { return _inFlight; }
    // `amount` of the coins in flight land on the counter (never more than are in flight).
    static void LandCoins(int amount);
    static void LandAllCoins() { LandCoins(_inFlight); }
    // The saved balance less the coins still in flight: what the counter shows (besides the
    // coins of the level being played, which the counter adds itself).
    static int CoinsShown();

    // Raised when what the counter shows changes through a landing or a payment.
    static inline EventList<> ShownChange;

    // What was paid since the last call, in order; the ledger is emptied.
    static std::vector<Prize> TakeLedger();
    // Forgets the coins in flight and the ledger (a new game session, tests).
    static void Reset();

private:
    static inline int _inFlight = 0;
    static inline std::vector<Prize> _ledger;
    static inline const engine::SessionState::Member _session{"Payouts", engine::SessionState::Stage::Game, [] {
        Reset();
        ShownChange.Clear();
    }};
};

}  // namespace game
