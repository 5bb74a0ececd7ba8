#pragma once
// The JSON report of a headless run: one entry per level played, in order, and the saved
// counters at the end under their preference keys.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
};

struct RunReport {
    std::vector<LevelReport> levels;
    nlohmann::ordered_json saved = nlohmann::ordered_json::object();

    nlohmann::ordered_json ToJson() const;
    // Writes the report; false (with the reason) when the file cannot be written.
    bool Write(const std::filesystem::path& file, std::string& why) const;
};

// The eight saved counters, by their preference keys.
nlohmann::ordered_json SavedCounters();

}  // namespace runner
