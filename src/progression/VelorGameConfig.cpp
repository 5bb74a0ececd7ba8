#include "progression/VelorGameConfig.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <variant>

#include "progression/SceneNameParsing.h"

namespace game {

namespace {

using Member = std::variant<int VelorGameConfig::*, float VelorGameConfig::*, bool VelorGameConfig::*,
                            std::string VelorGameConfig::*>;

constexpr double INT_LOW = std::numeric_limits<int>::min();
constexpr double INT_HIGH = std::numeric_limits<int>::max();

// The range of values a number can take and still mean something: coins the economy can pay
// and add up, a count of throws or bounces a level can reach, a percent, a probability. A
// remote number outside it is clamped to it (with a warning naming the key), so nothing
// downstream has to guard its arithmetic against the ends of int. A non-positive step keeps
// its own fallback (RemoteConfigFallbacks.h). Fields only compared with a device's figures, or
// not read at all, take any int.
struct Range {
    double low = INT_LOW;
    double high = INT_HIGH;
};

constexpr double MAX_COINS = VelorGameConfig::MAX_REMOTE_COINS;
constexpr double MAX_COUNT = VelorGameConfig::MAX_REMOTE_COUNT;
constexpr Range COINS{0, MAX_COINS};
// A throw limit of 0 or less means "no limit"; -1 keeps that meaning for anything below.
constexpr Range SHOTS{-1, MAX_COUNT};
constexpr Range COUNT{0, MAX_COUNT};
constexpr Range PERCENT{0, 100};
constexpr Range PROBABILITY{0, 1};
constexpr Range ANY{};

struct Field {
    const char* key;
    Member member;
    Range range = ANY;
};

// Every remote key, in the record's declared order: reading and writing both walk this table,
// so a field cannot be read under one name and written under another.
constexpr std::array FIELDS = {
    Field{"begin_prize_coin", &VelorGameConfig::begin_prize_coin, COINS},
    Field{"end_prize_coin", &VelorGameConfig::end_prize_coin, COINS},
    Field{"boss_coin_min", &VelorGameConfig::boss_coin_min, COINS},
    Field{"boss_coin_max", &VelorGameConfig::boss_coin_max, COINS},
    Field{"gift_coin_min", &VelorGameConfig::gift_coin_min, COINS},
    Field{"gift_coin_max", &VelorGameConfig::gift_coin_max, COINS},
    Field{"stepPrizeCoin", &VelorGameConfig::stepPrizeCoin, Range{INT_LOW, MAX_COINS}},
    Field{"multiplyCoins", &VelorGameConfig::multiplyCoins, Range{0, VelorGameConfig::MAX_REMOTE_FACTOR}},
    Field{"costPerSkin", &VelorGameConfig::costPerSkin, COINS},
    Field{"costPerSkinMultiply", &VelorGameConfig::costPerSkinMultiply,
          Range{0, VelorGameConfig::MAX_REMOTE_FACTOR}},
    Field{"gift_per_level", &VelorGameConfig::gift_per_level, COUNT},
    Field{"gift_skin_chance", &VelorGameConfig::gift_skin_chance, PROBABILITY},
    Field{"use_default_graphic", &VelorGameConfig::use_default_graphic},
    Field{"game_over", &VelorGameConfig::game_over},
    Field{"game_over_shots", &VelorGameConfig::game_over_shots, SHOTS},
    Field{"game_over_boss", &VelorGameConfig::game_over_boss},
    Field{"game_over_boss_shots", &VelorGameConfig::game_over_boss_shots, SHOTS},
    Field{"auto_return", &VelorGameConfig::auto_return},
    // A return at 0 bounces would send every throw straight back, at 1 every pass played off a
    // board: with no throw limit to end it, such a level could go on for ever.
    Field{"auto_return_bounce_count", &VelorGameConfig::auto_return_bounce_count,
          Range{VelorGameConfig::MIN_REMOTE_RETURN_BOUNCES, MAX_COUNT}},
    Field{"use_puck_super", &VelorGameConfig::use_puck_super},
    Field{"puck_super_throw_count", &VelorGameConfig::puck_super_throw_count, COUNT},
    Field{"use_holes", &VelorGameConfig::use_holes},
    Field{"isUseSimpleLowRandomLevelNum", &VelorGameConfig::isUseSimpleLowRandomLevelNum},
    Field{"simpleLowRandomLevelNum", &VelorGameConfig::simpleLowRandomLevelNum},
    Field{"stageTemplate", &VelorGameConfig::stageTemplate},
    Field{"hd_min_api", &VelorGameConfig::hd_min_api},
    Field{"hd_min_coresCount", &VelorGameConfig::hd_min_coresCount},
    Field{"hd_min_memory", &VelorGameConfig::hd_min_memory},
    Field{"max_count_crowd", &VelorGameConfig::max_count_crowd},
    Field{"progress_low", &VelorGameConfig::progress_low, PERCENT},
    Field{"progress_mid", &VelorGameConfig::progress_mid, PERCENT},
    Field{"progress_high", &VelorGameConfig::progress_high, PERCENT},
    Field{"keyChance", &VelorGameConfig::keyChance, PROBABILITY},
    Field{"level_list_name", &VelorGameConfig::level_list_name},
    Field{"simple_levels", &VelorGameConfig::simple_levels},
    Field{"coin_levels", &VelorGameConfig::coin_levels},
    Field{"boss_levels", &VelorGameConfig::boss_levels},
    Field{"levels_shots_count", &VelorGameConfig::levels_shots_count},
};

const char* JsonTypeName(const nlohmann::json& value) {
    if (value.is_number_integer()) return "integer";
    if (value.is_number_float()) return "number";
    return value.type_name();
}

void WarnWrongType(const char* key, const char* expected, const nlohmann::json& value) {
    spdlog::warn("remote configuration: \"{}\" should be {}, not {}; the default is kept", key, expected,
                 JsonTypeName(value));
}

void WarnClamped(const char* key, const nlohmann::json& value, const std::string& used) {
    spdlog::warn("remote configuration: \"{}\" is {}, outside the range it can use; using {}", key,
                 value.dump(), used);
}

bool ReadInto(const char* key, const nlohmann::json& value, Range range, int& field) {
    if (!value.is_number_integer()) return WarnWrongType(key, "an integer", value), false;
    // Integers arrive as 64-bit signed or unsigned; both are compared as such, never as int.
    auto low = static_cast<std::int64_t>(range.low);
    auto high = static_cast<std::int64_t>(range.high);
    std::int64_t clamped = 0;
    if (value.is_number_unsigned())
        clamped = value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)
                      ? high
                      : std::max(static_cast<std::int64_t>(value.get<std::uint64_t>()), low);
    else
        clamped = std::clamp(value.get<std::int64_t>(), low, high);
    field = static_cast<int>(clamped);
    if (value != nlohmann::json(clamped)) WarnClamped(key, value, std::to_string(field));
    return true;
}

bool ReadInto(const char* key, const nlohmann::json& value, Range range, float& field) {
    if (!value.is_number()) return WarnWrongType(key, "a number", value), false;
    double read = value.get<double>();
    double clamped = std::clamp(read, range.low, range.high);
    field = static_cast<float>(clamped);
    if (clamped != read) WarnClamped(key, value, fmt::format("{}", field));
    return true;
}

bool ReadInto(const char* key, const nlohmann::json& value, Range, bool& field) {
    if (!value.is_boolean()) return WarnWrongType(key, "true or false", value), false;
    field = value.get<bool>();
    return true;
}

bool ReadInto(const char* key, const nlohmann::json& value, Range, std::string& field) {
    if (!value.is_string()) return WarnWrongType(key, "a string", value), false;
    field = value.get<std::string>();
    return true;
}

std::string JoinNumbered(std::string_view prefix, std::initializer_list<std::pair<int, int>> ranges,
                         int step) {
    std::string out;
    for (auto [first, last] : ranges)
        for (int n = first; n <= last; n += step) {
            if (!out.empty()) out += ',';
            out += fmt::format("{}{:04}", prefix, n);
        }
    return out;
}

}  // namespace

// ---- Shots per level -------------------------------------------------------------------------

int VelorGameConfig::GetRemoteShotsCount(std::string_view lvlName) const {
    // An empty cache is parsed again on every call; a string without a valid piece gives the
    // same empty result each time, so nothing is lost but the work.
    if (_remoteShotsCount.empty()) {
        std::string_view rest = levels_shots_count;
        while (true) {
            auto comma = rest.find(',');
            std::string_view piece = rest.substr(0, comma);
            auto equals = piece.find('=');
            if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos) {
                int count = 0;
                // No limit can be above the most throws a level can count (one of 0 or less is
                // not the level's own limit, and is left as it is).
                if (ParseDecimalInt(piece.substr(equals + 1), count))
                    _remoteShotsCount.insert_or_assign(std::string(piece.substr(0, equals)),
                                                       std::min(count, MAX_REMOTE_COUNT));
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    auto it = _remoteShotsCount.find(lvlName);
    return it == _remoteShotsCount.end() ? -1 : it->second;
}

// ---- JSON ------------------------------------------------------------------------------------

VelorGameConfig VelorGameConfig::FromJson(const nlohmann::json& gameSettings) {
    VelorGameConfig config;
    if (!gameSettings.is_object()) {
        spdlog::warn("remote configuration: game settings are {}, not an object; the defaults apply",
                     JsonTypeName(gameSettings));
        return config;
    }
    for (const Field& field : FIELDS) {
        auto it = gameSettings.find(field.key);
        if (it == gameSettings.end()) continue;
        std::visit([&](auto member) { ReadInto(field.key, *it, field.range, config.*member); }, field.member);
    }
    return config;
}

nlohmann::ordered_json VelorGameConfig::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& field : FIELDS)
        std::visit([&](auto member) { out[field.key] = this->*member; }, field.member);
    return out;
}

// ---- Shipped scene lists ---------------------------------------------------------------------

const std::string& VelorGameConfig::DefaultSimpleLevels() {
    static const std::string list = JoinNumbered("level_", {{10, 910}}, 10) + "," +
                                    JoinNumbered("level_", {{1000, 1002}, {1010, 1013}}, 1);
    return list;
}

const std::string& VelorGameConfig::DefaultCoinLevels() {
    static const std::string list = JoinNumbered("coins_level_", {{10, 130}}, 10);
    return list;
}

const std::string& VelorGameConfig::DefaultBossLevels() {
    static const std::string list = JoinNumbered("boss_level_", {{1, 3}}, 1) + "," +
                                    JoinNumbered("boss_level_", {{10, 20}}, 10) + "," +
                                    JoinNumbered("boss_level_", {{23, 32}}, 1);
    return list;
}

}  // namespace game
