/*
 * Turns what a run gathered into JSON and writes it to a file. AddPayments folds paid prizes into
 * a level's totals, ToJson builds the document from the fields as they stand, and Write dumps that
 * as text. RecordSavedState fills in the counters, skins and save outcome, so it has to come
 * before Write; until then the report holds an empty "saved" object and says the save succeeded.
 */
#include "runner/Report.h"

#include <fstream>

#include "economy/StatisticsManager.h"
#include "runner/GameSession.h"

namespace runner {

// Adds to the running totals, so the same payments passed twice count twice. Coins 50, spent 20
// and key_spent 3 give coinsBanked 50, coinsSpent 20, keysSpent 3 and one entry in prizes: banked
// coins are not reduced by what was spent.
void LevelReport::AddPayments(const std::vector<game::Prize>& paid) {
    for (const game::Prize& p : paid) {
        if (p.kind == "spent") {
            coinsSpent += p.amount;
        } else if (p.kind == "key_spent") {
            keysSpent += p.amount;
        } else {
            if (p.kind == "coins") coinsBanked += p.amount;
            prizes.push_back(p);
        }
    }
}

namespace {

nlohmann::ordered_json PrizesJson(const std::vector<game::Prize>& prizes) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const game::Prize& p : prizes) {
        nlohmann::ordered_json entry = {{"kind", p.kind}, {"amount", p.amount}};
        // A prize without a name has no "name" key at all, so a reader must not expect one.
        if (!p.name.empty()) entry["name"] = p.name;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

nlohmann::ordered_json RunReport::ToJson() const {
    nlohmann::ordered_json levelsJson = nlohmann::ordered_json::array();
    for (const LevelReport& l : levels) {
        levelsJson.push_back({{"type", l.type},
                              {"number", l.number},
                              {"scene", l.scene},
                              {"result", l.result},
                              {"throws", l.throws},
                              {"loose_desc", l.looseDesc},
                              {"coins", l.coins},
                              {"keys", l.keys},
                              {"game_seconds", l.gameSeconds},
                              {"screens", l.screens},
                              {"coins_banked", l.coinsBanked},
                              {"prizes", PrizesJson(l.prizes)},
                              {"coins_spent", l.coinsSpent},
                              {"keys_spent", l.keysSpent}});
    }
    nlohmann::ordered_json report = {{"levels", levelsJson}, {"saved", saved}, {"saved_to_disk", savedToDisk},
                                     {"owned_skins", ownedSkins}};
    if (!savedToDisk) report["save_error"] = saveError;
    return report;
}

bool RunReport::Write(const std::filesystem::path& file, std::string& why) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        why = "cannot open " + file.string() + " for writing";
        return false;
    }
    out << ToJson().dump(2) << "\n";
    // Closing flushes what is still buffered, so a full disk may show only here; the stream is
    // checked after it for that reason. The old file was already emptied on opening, so a failed
    // write does not leave the earlier report behind.
    out.close();
    if (!out) {
        why = "cannot write " + file.string();
        return false;
    }
    return true;
}

nlohmann::ordered_json SavedCounters() {
    using game::StatisticsManager;
    return {{StatisticsManager::COMPLETED_LEVEL_COUNT_KEY, StatisticsManager::CompletedLevelCount()},
            {StatisticsManager::COMPLETED_SIMPLE_LEVEL_COUNT_KEY, StatisticsManager::CompletedSimpleLevelCount()},
            {StatisticsManager::COIN_COUNT_KEY, StatisticsManager::CoinsCount()},
            {StatisticsManager::KEY_COUNT_KEY, StatisticsManager::KeysCount()},
            {StatisticsManager::SKIN_PROGRESS_KEY, StatisticsManager::SkinProgress()},
            {StatisticsManager::CUP_COUNT_KEY, StatisticsManager::CupCount()},
            {StatisticsManager::NEXT_SKIN_INDEX_PER_PERCENT_KEY, StatisticsManager::NextSkinIndexPerPercent()},
            {StatisticsManager::VIBRATION_KEY, StatisticsManager::VibrationActive() ? 1 : 0}};
}

void RecordSavedState(GameSession& session, RunReport& report) {
    // Reading a counter the game never wrote stores it, so the counters come before the save.
    report.saved = SavedCounters();
    const auto& owned = game::StatisticsManager::Consumable().purchasedPlayerSkins;
    report.ownedSkins.assign(owned.begin(), owned.end());
    // The status is read after this call, so it tells of this save and not an earlier one.
    session.Save();
    engine::SaveStatus status = game::StatisticsManager::LastSaveStatus();
    report.savedToDisk = status.savedToDisk;
    report.saveError = status.error;
}

}  // namespace runner
