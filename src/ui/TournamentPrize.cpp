/*
 * Chooses a prize by looking for an unowned cup skin first and falling back to coins, without
 * changing what the player owns.
 */
#include "ui/TournamentPrize.h"

#include "economy/StatisticsManager.h"
#include "engine/Random.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"

namespace game {

std::string TournamentPrize::GetUnopenedSkinPerCup() {
    if (!AddressableManager::IsInstanceCreated()) return {};
    const auto& owned = StatisticsManager::Consumable().purchasedPlayerSkins;
    // List order decides, so repeated draws name the same skin until it is owned.
    for (const std::string& skin : AddressableManager::Instance()->GetPlayerPerCupsList())
        if (owned.count(skin) == 0) return skin;
    return {};
}

TournamentPrize TournamentPrize::Draw() {
    TournamentPrize prize;
    prize.skinName = GetUnopenedSkinPerCup();
    // An empty name also comes from a missing catalogue, which therefore pays coins.
    if (!prize.skinName.empty()) {
        prize.type = PrizeType::Skin;
        return prize;
    }
    const VelorGameConfig& config = GameConfig();
    prize.type = PrizeType::Coins;
    prize.coins = engine::Random::Range(config.boss_coin_min, config.boss_coin_max);
    return prize;
}

}  // namespace game
