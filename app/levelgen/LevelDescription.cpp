/*
 * Turns the parsed JSON description into the seed, borders, variants and families, checking it on
 * the way. Read takes the global settings first, then fills a local Family and appends it only
 * once its checks have passed. The helpers return false with a reason in `why`, and Read puts the
 * family's name in front of it. An optional key that is left out keeps a default, so the
 * description only has to say what differs.
 */
#include "LevelDescription.h"

#include <cmath>
#include <cstdio>

namespace levelgen {

// Halves round upwards: a ramp from 2 to 5 gives 3.5 at t = 0.5, which becomes 4.
int Ramp::IntAt(double t) const { return static_cast<int>(std::floor(At(t) + 0.5)); }

namespace {

// A missing key counts as success and leaves `ramp` as the caller set it, which is how a Family
// keeps its own defaults, such as 3 players.
bool ReadRamp(const nlohmann::json& j, const char* key, Ramp& ramp, std::string& why) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (v.is_number()) {
        ramp.from = ramp.to = v.get<double>();
        return true;
    }
    // The ends may come in either order: [5, 2] falls from 5 to 2 over the family.
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        ramp.from = v[0].get<double>();
        ramp.to = v[1].get<double>();
        return true;
    }
    why = std::string("\"") + key + "\" must be a number or [first, last]";
    return false;
}

// "scenes": ["level_1000", ...] or {"prefix": "level_", "from": 10, "to": 90, "step": 10}.
bool ReadScenes(const nlohmann::json& j, std::vector<std::string>& out, std::string& why) {
    if (!j.contains("scenes")) {
        why = "a family needs \"scenes\"";
        return false;
    }
    // A lone name or range is wrapped in an array of one, so a single loop reads both forms, and
    // one list may mix names with ranges.
    for (const auto& item : j["scenes"].is_array() ? j["scenes"] : nlohmann::json::array({j["scenes"]})) {
        if (item.is_string()) {
            out.push_back(item.get<std::string>());
            continue;
        }
        if (!item.is_object() || !item.contains("prefix") || !item.contains("from") || !item.contains("to")) {
            why = "a scene range needs \"prefix\", \"from\" and \"to\"";
            return false;
        }
        const std::string prefix = item["prefix"].get<std::string>();
        const int from = item["from"].get<int>(), to = item["to"].get<int>();
        const int step = item.value("step", 1);
        // A step of 0 or less would keep the loop below from ever passing `to`. Equal ends are
        // fine and give one scene.
        if (step <= 0 || to < from) {
            why = "a scene range must count upwards";
            return false;
        }
        // `to` is included only when a step lands on it: 10 to 95 by 10 ends at 90. Numbers are
        // padded to four digits, so the prefix "level_" with 10 gives "level_0010".
        for (int n = from; n <= to; n += step) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04d", n);
            out.push_back(prefix + digits);
        }
    }
    return true;
}

}  // namespace

bool LevelDescription::Read(const nlohmann::json& j, std::string& why) {
    if (!j.is_object() || !j.contains("families") || !j["families"].is_array()) {
        why = "the description needs a \"families\" array";
        return false;
    }
    seed = j.value("seed", std::uint64_t{1});
    if (j.contains("borders")) {
        const auto& b = j["borders"];
        // Each side falls back to the value the member already holds, so a partial "borders"
        // object changes only the sides it names.
        topBorder = b.value("top", topBorder);
        bottomBorder = b.value("bottom", bottomBorder);
        leftBorder = b.value("left", leftBorder);
        rightBorder = b.value("right", rightBorder);
    }
    if (j.contains("variants")) variants = j["variants"].get<std::map<std::string, int>>();
    for (const auto& fj : j["families"]) {
        Family f;
        f.name = fj.value("name", "");
        const std::string kind = fj.value("type", "Simple");
        if (kind == "Simple") f.kind = StageKind::Simple;
        else if (kind == "Coins") f.kind = StageKind::Coins;
        else if (kind == "Boss") f.kind = StageKind::Boss;
        else {
            why = f.name + ": unknown type \"" + kind + "\"";
            return false;
        }
        if (!ReadScenes(fj, f.scenes, why)) {
            why = f.name + ": " + why;
            return false;
        }
        // The chain stops at the first ramp that fails, so `why` still holds that ramp's message
        // when the family's name is added.
        bool ok = ReadRamp(fj, "players", f.players, why) && ReadRamp(fj, "diagonal", f.diagonal, why) &&
                  ReadRamp(fj, "sideways", f.sideways, why) && ReadRamp(fj, "holes", f.holes, why) &&
                  ReadRamp(fj, "keys", f.keys, why) && ReadRamp(fj, "teleports", f.teleports, why) &&
                  ReadRamp(fj, "movingGates", f.movingGates, why) && ReadRamp(fj, "almostGoal", f.almostGoal, why) &&
                  ReadRamp(fj, "moverSpeed", f.moverSpeed, why) && ReadRamp(fj, "coins", f.coins, why) &&
                  ReadRamp(fj, "frontRows", f.frontRows, why) && ReadRamp(fj, "sideRows", f.sideRows, why);
        if (!ok) {
            why = f.name + ": " + why;
            return false;
        }
        f.keyChanceShare = fj.value("keyChanceShare", 0.0);
        f.bonusDuration = fj.value("bonusDuration", 20.0);
        if (fj.contains("obstacles")) {
            for (auto it = fj["obstacles"].begin(); it != fj["obstacles"].end(); ++it) {
                Ramp r;
                // Template names are not checked here; the generator places nothing for a kind it
                // does not know.
                if (!ReadRamp(fj["obstacles"], it.key().c_str(), r, why)) {
                    why = f.name + ": " + why;
                    return false;
                }
                f.obstacles[it.key()] = r;
            }
        }
        if (fj.contains("coinShapes")) f.coinShapes = fj["coinShapes"].get<std::vector<std::string>>();
        if (fj.contains("winConditions")) f.winConditions = fj["winConditions"].get<std::vector<std::string>>();
        if (fj.contains("bossHealth")) f.bossHealth = fj["bossHealth"].get<std::vector<int>>();
        // The generator looks up a boss's health by the scene's index, so the two lists must be
        // equally long.
        if (f.kind == StageKind::Boss && f.bossHealth.size() != f.scenes.size()) {
            why = f.name + ": \"bossHealth\" needs one value per scene";
            return false;
        }
        // Coin stages pick their shape and win condition by index modulo the list's size, so
        // neither list may be empty.
        if (f.kind == StageKind::Coins && f.coinShapes.empty()) f.coinShapes = {"triangle"};
        if (f.kind == StageKind::Coins && f.winConditions.empty()) f.winConditions = {"CollectCoins"};
        for (const auto& w : f.winConditions)
            if (w != "CollectCoins" && w != "TimeOut") {
                why = f.name + ": unknown win condition \"" + w + "\"";
                return false;
            }
        families.push_back(std::move(f));
    }
    return true;
}

}  // namespace levelgen
