#pragma once
// TournamentPrize: what the third cup of a tournament pays. The prize is the first skin of the
// catalogue's cup-skin list that the player does not own yet, or, once all of them are owned, a
// number of coins drawn from boss_coin_min (included) to boss_coin_max (excluded).
//
// One screen pays it: the boss-end screen claims it and pays it through Payouts; the tournament
// board that follows only shows what was paid (its own claim would pay the same tournament a
// second time).
#include <string>

namespace game {

struct TournamentPrize {
    enum class PrizeType { Undef = 0, Coins = 1, Skin = 2 };

    PrizeType type = PrizeType::Undef;
    std::string skinName;  // the skin, for a skin prize
    int coins = 0;         // the amount, for a coin prize

    bool IsClaimed() const { return type != PrizeType::Undef; }

    // The first unowned skin of the cup-skin list; empty when all are owned (or without a
    // catalogue).
    static std::string GetUnopenedSkinPerCup();
    // The prize a claim would give now: that skin, else the coins (drawn from the shared
    // generator, as every game decision is). Pays nothing.
    static TournamentPrize Draw();
};

}  // namespace game
