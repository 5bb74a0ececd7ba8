#pragma once
// StatisticsManager: the one owner of everything that survives a restart.
//
// Counters live in the key-value preferences (one key each, created with its default on the
// first read); three records live as JSON files in the data folder and are loaded on first
// access, then kept in memory for the rest of the run: every change is made on the cached
// record and reaches the disk at the next Save. All members are static; only the main thread
// uses them.
//
// Every save is one set of files, all or nothing (see engine::SaveSet): after a crash the
// files agree with each other. Configure finishes or undoes a save that a crash cut short.
//
// Start-up calls Configure with the data folder and the writer that saves go through; quit
// calls Flush so that the last save is on disk before the program ends.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "economy/BossProgress.h"
#include "economy/Consumable.h"
#include "economy/LevelProgress.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Preferences.h"

namespace game {

class StatisticsManager {
public:
    StatisticsManager() = delete;

    static constexpr int COMPLETED_LEVEL_COUNT_VALUE_DEFAULT = 0;
    static constexpr int COMPLETED_SIMPLE_LEVEL_COUNT_VALUE_DEFAULT = 0;
    static constexpr int COIN_COUNT_VALUE_DEFAULT = 0;
    static constexpr int KEY_COUNT_VALUE_DEFAULT = 0;
    static constexpr int SKIN_PROGRESS_VALUE_DEFAULT = 0;
    static constexpr int CUP_COUNT_VALUE_DEFAULT = 0;
    static constexpr int NEXT_SKIN_INDEX_PER_PERCENT_VALUE_DEFAULT = 0;

    static constexpr int MAX_KEY_COUNT = 3;
    static constexpr int MAX_CUP_COUNT = 3;        // Cups of one round of bosses.
    static constexpr int MAX_SKIN_PROGRESS = 100;  // The skin-progress bar, in percent.

    // The preference keys of the eight counters, the graphics-quality choice and the sound switch.
    static constexpr const char* COMPLETED_LEVEL_COUNT_KEY = "completed_level_count";
    static constexpr const char* COMPLETED_SIMPLE_LEVEL_COUNT_KEY = "completed_simple_level_count";
    static constexpr const char* COIN_COUNT_KEY = "coin_count";
    static constexpr const char* KEY_COUNT_KEY = "key_count";
    static constexpr const char* SKIN_PROGRESS_KEY = "skin_progress";
    static constexpr const char* CUP_COUNT_KEY = "cup_count";
    static constexpr const char* NEXT_SKIN_INDEX_PER_PERCENT_KEY = "next_skin_index_per_percent";
    static constexpr const char* VIBRATION_KEY = "vibration";
    static constexpr const char* HIGH_QUALITY_KEY = "high_quality";
    static constexpr const char* SOUND_KEY = "sound";

    static constexpr const char* CONSUMABLE_FILE_NAME = "StatisticsManager.tmp";
    static constexpr const char* LEVEL_PROGRESS_FILE_NAME = "LevelProgress.tmp";
    static constexpr const char* BOSS_PROGRESS_FILE_NAME = "BossProgress.tmp";

    // Points the saved state at `folder` (preferences in "preferences.json" there) and sends
    // every write through `writer`. Forgets the cached records. Without a call, the first use
    // takes the platform's data folder and writes directly.
    static void Configure(const engine::DataFolder& folder, std::shared_ptr<engine::FileWriter> writer);
    // Flushes, then forgets the configuration and every cached record.
    static void ResetForTests();
    // Returns once every save made so far is on disk.
    static void Flush();
    // The folder and the writer the saved state uses (configured on first use when nobody did),
    // for the other files the game keeps beside it.
    static const engine::DataFolder& Folder();
    static std::shared_ptr<engine::FileWriter> Writer();

    static int CompletedLevelCount();
    static void SetCompletedLevelCount(int value);
    static int CompletedSimpleLevelCount();
    static void SetCompletedSimpleLevelCount(int value);
    // Writing raises CoinChange with the new balance.
    static int CoinsCount();
    static void SetCoinsCount(int value);
    // Writing clamps to [0, 3] and raises KeyChange with the clamped count.
    static int KeysCount();
    static void SetKeysCount(int value);
    static int SkinProgress();
    static void SetSkinProgress(int value);
    static int CupCount();
    static void SetCupCount(int value);
    static int NextSkinIndexPerPercent();
    static void SetNextSkinIndexPerPercent(int value);
    // True exactly when the stored "vibration" is 1; writing stores 1 or 0.
    static bool VibrationActive();
    static void SetVibrationActive(bool value);
    // The graphics quality the player chose ("high_quality" 1 for high, 0 for low); nothing
    // while they never chose, and reading does not store a default: until a choice is made the
    // device's default decides at each start, and may differ from one start to the next.
    static std::optional<bool> HighQualityChoice();
    static void SetHighQualityChoice(bool value);
    // The sound switch ("sound" 1 on, 0 off); on while the player never switched it, and
    // reading stores nothing, so a game that never touches the switch saves what it saved before.
    static bool SoundActive();
    static void SetSoundActive(bool value);

    static void AddCoin();
    static void AddCoin(int value);
    static void AddKey(int value);

    // The cached records, loaded (or created and written with their defaults) on first access.
    static game::Consumable& Consumable();
    static game::LevelProgress& LevelProgress();
    static game::BossProgress& BossProgress();

    // Writes the preferences (when changed) and the consumables, level-progress and
    // boss-progress files (each only when its record has been loaded), as one set: after a
    // crash the disk holds all of this save or none of it.
    static void Save();
    // Erases every preference key and the three files, as one set. The cached records stay in
    // memory, so a later Save writes them again.
    static void ClearAll();

    // Whether the last save carried out reached the disk, and why not. It does not wait for
    // saves still queued (Flush first for those).
    static engine::SaveStatus LastSaveStatus();

    // While one lives, Save only takes note; the last one to close saves once. A step of the
    // game that saves several times on its way (a won level is counted, the boss queue moves
    // on, the next level is chosen) so reaches the disk whole or not at all.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };

private:
    static constexpr int _VIBRATION_DEFAULT = 1;

    static engine::Preferences& Prefs();
    // Counters outside what play can reach become the nearest value it can, with a warning
    // naming the file and the key; done once, when the preferences are first used.
    static void MendImpossibleCounters(engine::Preferences& prefs);
    static int GetInt(std::string_view name, int defaultValue);

    static void SaveConsumable();
    static void SaveLevelProgress();
    static void SaveBossProgress();
    template <class T>
    static void SaveJson(const std::optional<T>& record, const std::filesystem::path& filePath);
    template <class T>
    static void AddJson(engine::SaveSet& set, const std::optional<T>& record, const std::filesystem::path& filePath);
    static std::filesystem::path GetConsumableJsonPath();
    static std::filesystem::path GetLevelProgressJsonPath();
    static std::filesystem::path GetBossProgressJsonPath();
    static std::filesystem::path GetJsonPath(std::string_view fileName);
    template <class T>
    static T& GetFromJson(std::string_view fileName, std::optional<T>& cached);

    static inline std::optional<engine::DataFolder> _folder;
    static inline std::shared_ptr<engine::FileWriter> _writer;
    static inline std::unique_ptr<engine::Preferences> _preferences;

    static inline std::optional<game::Consumable> _consumable;
    static inline std::optional<game::LevelProgress> _levelProgress;
    static inline std::optional<game::BossProgress> _bossProgress;

    static inline bool _countersChecked = false;
    static inline int _batchDepth = 0;
    static inline bool _savePending = false;
};

}  // namespace game
