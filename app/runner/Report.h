#pragma once
// The JSON report of a headless run: one entry per level played, in order, the saved
// counters at the end under their preference keys, and whether they reached the disk.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/Payouts.h"

namespace runner {

struct LevelReport {
    std::string type;    // "Simple", "Coins", "Boss"
    int number = 0;
    std::string scene;
    std::string result;  // "won", "lost", "skipped", or "unfinished" when the time ran out
    int throws = 0;
    std::string looseDesc;
    int coins = 0;
    int keys = 0;
    double gameSeconds = 0;
    // The screens that came up after the level's ending, in order, by their names
    // ("level-complete", "level-failed" ...), until the next level began.
    std::vector<std::string> screens;
    // Coins added to the saved balance by the level's ending and its screens ("coins_banked"),
    // and everything they paid, in order ("prizes").
    int coinsBanked = 0;
    std::vector<game::Prize> prizes;
    // What they took: coins ("coins_spent") and keys ("keys_spent").
    int coinsSpent = 0;
    int keysSpent = 0;

    // Takes in what was paid (the ledger of the payouts since the last look).
    void AddPayments(const std::vector<game::Prize>& paid);
};

struct RunReport {
    std::vector<LevelReport> levels;
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();
    // Whether the saved state reached the disk at the end of the run ("saved_to_disk"), and
    // why not ("save_error", only when it did not): `saved` holds the counters the game had,
    // which the disk then does not.
    bool savedToDisk = true;
    // The skins owned at the end ("owned_skins"), by name.
    std::vector<std::string> ownedSkins;
    std::string saveError;

    nlohmann::ordered_json ToJson() const;
    // Writes the report; false (with the reason) when the file cannot be written.
    bool Write(const std::filesystem::path& file, std::string& why) const;
};

// The eight saved counters, by their preference keys.
nlohmann::ordered_json SavedCounters();

class GameSession;
// Saves the session's state (and waits for the disk), then fills in the report's saved
// counters and whether they reached the disk.
void RecordSavedState(GameSession& session, RunReport& report);

}  // namespace runner
