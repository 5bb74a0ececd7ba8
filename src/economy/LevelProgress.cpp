/*
 * Saves, loads and checks the state of the level selection, leaving each type's entry to the
 * functions of InfoPerLevelType and adding the entry's place to their messages. The checks come in
 * two kinds. MendImpossibleValues changes values that are wrong whatever the catalogue holds; the
 * two Warn functions compare a position with the actual levels and only log, changing nothing.
 */
#include "economy/LevelProgress.h"

#include <optional>
#include <string_view>

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "economy/StatisticsManager.h"
#include "engine/storage/JsonFields.h"

namespace game {

using engine::JsonFields;

namespace {

std::optional<LevelType> LevelTypeFromName(std::string_view name) {
    // Compares with ToString, which ToJson uses for its keys, so writing and reading agree on the
    // names. A level type missing from this list would be saved but skipped on loading.
    for (LevelType t : {LevelType::Simple, LevelType::Coins, LevelType::Boss})
        if (name == ToString(t)) return t;
    return std::nullopt;
}

}  // namespace

nlohmann::ordered_json ToJson(const LevelProgress& record) {
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    for (const auto& [type, entry] : record.info) info[ToString(type)] = ToJson(entry);
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["info"] = std::move(info);
    j["indexInProgress"] = record.indexInProgress;
    return j;
}

bool FromJson(const nlohmann::json& object, LevelProgress& record, std::string& why) {
    if (auto it = object.find("info"); it != object.end()) {
        if (!it->is_object()) {
            why = "\"info\" is not an object";
            return false;
        }
        for (const auto& [name, value] : it->items()) {
            std::optional<LevelType> type = LevelTypeFromName(name);
            if (!type) continue;
            if (!value.is_object()) {
                why = "\"info\".\"" + name + "\" is not an object";
                return false;
            }
            // A new entry, not the record's own: keys absent from the saved entry take their
            // defaults, and an entry that fails never reaches the record. Types read before the
            // failure stay replaced.
            InfoPerLevelType entry;
            if (!FromJson(value, entry, why)) {
                // Puts the place before the inner reason, so a bad boss entry reads "info"."Boss":
                // followed by what was wrong in it.
                why = "\"info\".\"" + name + "\": " + why;
                return false;
            }
            record.info[*type] = std::move(entry);
        }
    }
    return JsonFields::ReadInt(object, "indexInProgress", record.indexInProgress, why);
}

void MendImpossibleValues(LevelProgress& record, std::vector<std::string>& notes) {
    for (auto& [type, info] : record.info)
        MendImpossibleValues(info, fmt::format("\"info\".\"{}\".", ToString(type)), notes);
    if (record.indexInProgress < 0) {
        notes.push_back(fmt::format("\"indexInProgress\" is {}, below the chapter's start; 0 is used instead: the "
                                    "chapter starts again",
                                    record.indexInProgress));
        record.indexInProgress = 0;
    }
}

void WarnIfLevelPositionLost(LevelType type, const InfoPerLevelType& info, const std::vector<int>& numList) {
    // With -1 no level was chosen yet, so there is no position to lose. An empty list has no level
    // to start again from, and front() below needs at least one.
    if (info.lastLevelNumber == -1 || numList.empty()) return;
    // With levels {1, 2, 3}, a last number of 2 returns silently, while 12 is reported with level
    // 1 as the new start.
    if (std::find(numList.begin(), numList.end(), info.lastLevelNumber) != numList.end()) return;
    spdlog::warn("{}: \"info\".\"{}\".\"lastLevelNumber\" is {}, which is no {} level of the catalogue; the {} "
                 "levels start again from level {}",
                 StatisticsManager::LEVEL_PROGRESS_FILE_NAME, ToString(type), info.lastLevelNumber, ToString(type),
                 ToString(type), numList.front());
}

void WarnIfChapterPositionLost(int indexInProgress, int chapterLength) {
    // Positions count from 0: a chapter of 5 levels accepts 0 to 4, and 5 already warns. A chapter
    // of length 0 warns for every position.
    if (indexInProgress >= 0 && indexInProgress < chapterLength) return;
    spdlog::warn("{}: \"indexInProgress\" is {}, outside the chapter of {} levels; the chapter starts again",
                 StatisticsManager::LEVEL_PROGRESS_FILE_NAME, indexInProgress, chapterLength);
}

}  // namespace game
