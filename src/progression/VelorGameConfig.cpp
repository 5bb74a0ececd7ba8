#include "progression/VelorGameConfig.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <limits>
#include <variant>

#include "progression/SceneNameParsing.h"

namespace game {

namespace {

using Member = std::variant<int VelorGameConfig::*, float VelorGameConfig::*, bool VelorGameConfig::*,
                            std::string VelorGameConfig::*>;

struct Field {
    const char* key;
    Member member;
};

// Every remote key, in the record's declared order: reading and writing both walk this table,
// so a field cannot be read under one name and written under another.
constexpr std::array FIELDS = {
    Field{"begin_prize_coin", &VelorGameConfig::begin_prize_coin},
    Field{"end_prize_coin", &VelorGameConfig::end_prize_coin},
    Field{"boss_coin_min", &VelorGameConfig::boss_coin_min},
    Field{"boss_coin_max", &VelorGameConfig::boss_coin_max},
    Field{"gift_coin_min", &VelorGameConfig::gift_coin_min},
    Field{"gift_coin_max", &VelorGameConfig::gift_coin_max},
    Field{"stepPrizeCoin", &VelorGameConfig::stepPrizeCoin},
    Field{"multiplyCoins", &VelorGameConfig::multiplyCoins},
    Field{"costPerSkin", &VelorGameConfig::costPerSkin},
    Field{"costPerSkinMultiply", &VelorGameConfig::costPerSkinMultiply},
    Field{"gift_per_level", &VelorGameConfig::gift_per_level},
    Field{"gift_skin_chance", &VelorGameConfig::gift_skin_chance},
    Field{"use_default_graphic", &VelorGameConfig::use_default_graphic},
    Field{"game_over", &VelorGameConfig::game_over},
    Field{"game_over_shots", &VelorGameConfig::game_over_shots},
    Field{"game_over_boss", &VelorGameConfig::game_over_boss},
    Field{"game_over_boss_shots", &VelorGameConfig::game_over_boss_shots},
    Field{"auto_return", &VelorGameConfig::auto_return},
    Field{"auto_return_bounce_count", &VelorGameConfig::auto_return_bounce_count},
    Field{"use_puck_super", &VelorGameConfig::use_puck_super},
    Field{"puck_super_throw_count", &VelorGameConfig::puck_super_throw_count},
    Field{"use_holes", &VelorGameConfig::use_holes},
    Field{"isUseSimpleLowRandomLevelNum", &VelorGameConfig::isUseSimpleLowRandomLevelNum},
    Field{"simpleLowRandomLevelNum", &VelorGameConfig::simpleLowRandomLevelNum},
    Field{"stageTemplate", &VelorGameConfig::stageTemplate},
    Field{"hd_min_api", &VelorGameConfig::hd_min_api},
    Field{"hd_min_coresCount", &VelorGameConfig::hd_min_coresCount},
    Field{"hd_min_memory", &VelorGameConfig::hd_min_memory},
    Field{"max_count_crowd", &VelorGameConfig::max_count_crowd},
    Field{"progress_low", &VelorGameConfig::progress_low},
    Field{"progress_mid", &VelorGameConfig::progress_mid},
    Field{"progress_high", &VelorGameConfig::progress_high},
    Field{"keyChance", &VelorGameConfig::keyChance},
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

bool ReadInto(const char* key, const nlohmann::json& value, int& field) {
    if (!value.is_number_integer()) return WarnWrongType(key, "an integer", value), false;
    // Integers arrive as 64-bit signed or unsigned; anything beyond int is as unusable as text.
    bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <=
                                                 static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                           : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                 value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        spdlog::warn("remote configuration: \"{}\" is out of range ({}); the default is kept", key,
                     value.dump());
        return false;
    }
    field = static_cast<int>(value.get<std::int64_t>());
    return true;
}

bool ReadInto(const char* key, const nlohmann::json& value, float& field) {
    if (!value.is_number()) return WarnWrongType(key, "a number", value), false;
    field = value.get<float>();
    return true;
}

bool ReadInto(const char* key, const nlohmann::json& value, bool& field) {
    if (!value.is_boolean()) return WarnWrongType(key, "true or false", value), false;
    field = value.get<bool>();
    return true;
}

bool ReadInto(const char* key, const nlohmann::json& value, std::string& field) {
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
                if (ParseDecimalInt(piece.substr(equals + 1), count))
                    _remoteShotsCount.insert_or_assign(std::string(piece.substr(0, equals)), count);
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
        std::visit([&](auto member) { ReadInto(field.key, *it, config.*member); }, field.member);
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
