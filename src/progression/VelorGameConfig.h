#pragma once
// VelorGameConfig: the game section of the remote configuration, every tunable of the economy
// and the rules with its built-in default. The SDK delivers it as the JSON object
// "game_settings", keyed by these field names (which is why they keep the publisher's
// spelling). The game reads it at the moment of use through GameConfig() (progression/
// GameConfig.h) and never writes it, except for the shots cache below.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

struct VelorGameConfig {
    // The largest values the remote configuration can set (larger ones are clamped when read):
    // coins of one prize, reward or price; a count of throws, bounces or levels; a factor.
    static constexpr int MAX_REMOTE_COINS = 100'000;
    static constexpr int MAX_REMOTE_COUNT = 10'000;
    static constexpr int MAX_REMOTE_FACTOR = 1'000;
    // The fewest bounces after which a puck may be sent back (auto_return_bounce_count).
    static constexpr int MIN_REMOTE_RETURN_BOUNCES = 2;

    int begin_prize_coin = 10;
    int end_prize_coin = 50;
    int boss_coin_min = 300;
    int boss_coin_max = 500;
    int gift_coin_min = 400;
    int gift_coin_max = 500;
    int stepPrizeCoin = 5;  // Must be positive: the key chest's prizes step by it.
    int multiplyCoins = 5;
    int costPerSkin = 200;
    int costPerSkinMultiply = 2;
    int gift_per_level = 10;
    float gift_skin_chance = 0.4f;
    bool use_default_graphic = false;
    bool game_over = true;
    int game_over_shots = 10;
    bool game_over_boss = true;
    int game_over_boss_shots = 10;
    bool auto_return = true;
    int auto_return_bounce_count = 10;
    bool use_puck_super = false;
    int puck_super_throw_count = 5;
    bool use_holes = true;  // Not read by the game.
    bool isUseSimpleLowRandomLevelNum = true;
    int simpleLowRandomLevelNum = 200;
    std::string stageTemplate = "ssssscB";
    int hd_min_api = 26;
    int hd_min_coresCount = 6;
    int hd_min_memory = 3500;  // Megabytes.
    int max_count_crowd = 50;  // Not read by the game.
    int progress_low = 7;      // Percent.
    int progress_mid = 9;
    int progress_high = 12;
    float keyChance = 0.6f;
    std::string level_list_name = "level_list_2";  // Not read by the game.
    // Comma-separated scene names; empty means the catalogue's packaged list.
    std::string simple_levels = DefaultSimpleLevels();
    std::string coin_levels = DefaultCoinLevels();
    std::string boss_levels = DefaultBossLevels();
    // Per-level throw limits: "name=count" pieces separated by commas.
    std::string levels_shots_count;

    // The throw limit given to the level scene `lvlName` in levels_shots_count, or -1 when
    // there is none. The string is parsed into the cache on the first call that finds the
    // cache empty: pieces split at commas, each split at "="; exactly two parts whose second
    // reads as a decimal integer (white space around it and a sign allowed) count, under the
    // first part exactly as written. A later piece for the same name wins. A count
    // above MAX_REMOTE_COUNT is held at it.
    int GetRemoteShotsCount(std::string_view lvlName) const;

    // Reads `gameSettings` (a JSON object) field by field over the defaults: a missing key keeps
    // its default; a value of the wrong type keeps the default and logs a warning naming the
    // key; unknown keys are ignored. An int field takes only JSON integers, a float field any JSON
    // number; a number outside the range the field can use (a percent beyond 0 to 100, a chance
    // beyond 0 to 1, coins or counts below 0 or beyond the maxima above, anything beyond int) is
    // clamped to that range, with a warning naming the key. Anything but an object gives the
    // defaults, with a warning.
    static VelorGameConfig FromJson(const nlohmann::json& gameSettings);
    // Every field above (not the cache), keys in declared order.
    nlohmann::ordered_json ToJson() const;

    // The shipped scene lists, joined by commas: 98 simple, 13 coin and 15 boss levels.
    static const std::string& DefaultSimpleLevels();
    static const std::string& DefaultCoinLevels();
    static const std::string& DefaultBossLevels();

private:
    // The parsed levels_shots_count, filled on first use.
    mutable std::map<std::string, int, std::less<>> _remoteShotsCount;
};

}  // namespace game
