#include "economy/StatisticsManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "core/GameEvents.h"
#include "engine/storage/JsonFields.h"

namespace game {

namespace {

// Sums of saved counters stop at the ends of int instead of wrapping round: a debug menu that
// adds a thousand coins at a time must not turn a rich player into a debtor.
int SaturatedSum(int a, int b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- Configuration ---------------------------------------------------------------------------

void StatisticsManager::Configure(const engine::DataFolder& folder,
                                  std::shared_ptr<engine::FileWriter> writer) {
    // A program that ends through exit() without its quit step still gets its last save onto
    // the disk, while the logger that reports a failed write is still there.
    static const bool flushAtExit = [] { return std::atexit([] { StatisticsManager::Flush(); }) == 0; }();
    (void)flushAtExit;
    if (_writer) _writer->Flush();
    // A save that a crash cut short is finished or undone before anything is read, so the
    // files read below agree with each other.
    engine::SaveSet::Recover(folder.Root());
    _folder = folder;
    _writer = std::move(writer);
    _preferences =
        std::make_unique<engine::Preferences>(folder.File(engine::Preferences::DEFAULT_FILE_NAME), _writer);
    _countersChecked = false;
    _consumable.reset();
    _levelProgress.reset();
    _bossProgress.reset();
}

void StatisticsManager::ResetForTests() {
    if (_writer) _writer->Flush();
    _folder.reset();
    _writer.reset();
    _preferences.reset();
    _countersChecked = false;
    _batchDepth = 0;
    _savePending = false;
    _consumable.reset();
    _levelProgress.reset();
    _bossProgress.reset();
}

void StatisticsManager::Flush() {
    if (_writer) _writer->Flush();
}

const engine::DataFolder& StatisticsManager::Folder() {
    Prefs();
    return *_folder;
}

std::shared_ptr<engine::FileWriter> StatisticsManager::Writer() {
    Prefs();
    return _writer;
}

engine::Preferences& StatisticsManager::Prefs() {
    if (!_preferences) {
        engine::DataFolder folder = engine::DataFolder::PlatformDefault();
        spdlog::info("Saved state in {}", folder.Root().string());
        Configure(folder, std::make_shared<engine::DirectWriter>());
    }
    if (!_countersChecked) {
        _countersChecked = true;
        MendImpossibleCounters(*_preferences);
    }
    return *_preferences;
}

// The range each saved counter can hold in play. A file edited by hand, damaged in a way that
// still parses, or written by a faulty version can hold anything else: a negative coin balance
// would make every price look affordable to a check that subtracts, four cups would never
// start a new tournament.
void StatisticsManager::MendImpossibleCounters(engine::Preferences& prefs) {
    struct Range {
        const char* key;
        int min, max;
    };
    constexpr int ANY = std::numeric_limits<int>::max();
    const Range ranges[] = {{COMPLETED_LEVEL_COUNT_KEY, 0, ANY},
                            {COMPLETED_SIMPLE_LEVEL_COUNT_KEY, 0, ANY},
                            {COIN_COUNT_KEY, 0, ANY},
                            {KEY_COUNT_KEY, 0, MAX_KEY_COUNT},
                            {SKIN_PROGRESS_KEY, 0, MAX_SKIN_PROGRESS},
                            {CUP_COUNT_KEY, 0, MAX_CUP_COUNT},
                            {NEXT_SKIN_INDEX_PER_PERCENT_KEY, 0, ANY},
                            {VIBRATION_KEY, 0, 1},
                            {HIGH_QUALITY_KEY, 0, 1},
                            {SOUND_KEY, 0, 1}};
    auto mend = [&prefs](const char* key, int value, int sound, const char* why) {
        spdlog::warn("{}: \"{}\" is {}, {}; {} is used instead", prefs.File().string(), key, value, why, sound);
        prefs.SetInt(key, sound);
    };
    for (const Range& r : ranges) {
        if (!prefs.HasKey(r.key)) continue;
        int value = prefs.GetInt(r.key);
        if (value < r.min || value > r.max) mend(r.key, value, std::clamp(value, r.min, r.max), "which cannot be");
    }
    // Every simple level completed is a level completed.
    if (prefs.HasKey(COMPLETED_SIMPLE_LEVEL_COUNT_KEY) && prefs.HasKey(COMPLETED_LEVEL_COUNT_KEY)) {
        int simple = prefs.GetInt(COMPLETED_SIMPLE_LEVEL_COUNT_KEY);
        int all = prefs.GetInt(COMPLETED_LEVEL_COUNT_KEY);
        if (simple > all) mend(COMPLETED_SIMPLE_LEVEL_COUNT_KEY, simple, all, "more than the levels completed");
    }
}

// ---- Preferences -----------------------------------------------------------------------------

int StatisticsManager::GetInt(std::string_view name, int defaultValue) {
    engine::Preferences& prefs = Prefs();
    if (!prefs.HasKey(name)) {
        prefs.SetInt(name, defaultValue);
        // With everything else, so that what is on disk is always one save's state.
        Save();
    }
    return prefs.GetInt(name, defaultValue);
}

int StatisticsManager::CompletedLevelCount() {
    return GetInt(COMPLETED_LEVEL_COUNT_KEY, COMPLETED_LEVEL_COUNT_VALUE_DEFAULT);
}
void StatisticsManager::SetCompletedLevelCount(int value) {
    Prefs().SetInt(COMPLETED_LEVEL_COUNT_KEY, value);
}

int StatisticsManager::CompletedSimpleLevelCount() {
    return GetInt(COMPLETED_SIMPLE_LEVEL_COUNT_KEY, COMPLETED_SIMPLE_LEVEL_COUNT_VALUE_DEFAULT);
}
void StatisticsManager::SetCompletedSimpleLevelCount(int value) {
    Prefs().SetInt(COMPLETED_SIMPLE_LEVEL_COUNT_KEY, value);
}

int StatisticsManager::CoinsCount() { return GetInt(COIN_COUNT_KEY, COIN_COUNT_VALUE_DEFAULT); }
void StatisticsManager::SetCoinsCount(int value) {
    Prefs().SetInt(COIN_COUNT_KEY, value);
    GameEvents::OnCoinChange(value);
}

int StatisticsManager::KeysCount() { return GetInt(KEY_COUNT_KEY, KEY_COUNT_VALUE_DEFAULT); }
void StatisticsManager::SetKeysCount(int value) {
    int clamped = std::clamp(value, 0, MAX_KEY_COUNT);
    Prefs().SetInt(KEY_COUNT_KEY, clamped);
    GameEvents::OnKeyChange(clamped);
}

int StatisticsManager::SkinProgress() { return GetInt(SKIN_PROGRESS_KEY, SKIN_PROGRESS_VALUE_DEFAULT); }
void StatisticsManager::SetSkinProgress(int value) { Prefs().SetInt(SKIN_PROGRESS_KEY, value); }

int StatisticsManager::CupCount() { return GetInt(CUP_COUNT_KEY, CUP_COUNT_VALUE_DEFAULT); }
void StatisticsManager::SetCupCount(int value) { Prefs().SetInt(CUP_COUNT_KEY, value); }

int StatisticsManager::NextSkinIndexPerPercent() {
    return GetInt(NEXT_SKIN_INDEX_PER_PERCENT_KEY, NEXT_SKIN_INDEX_PER_PERCENT_VALUE_DEFAULT);
}
void StatisticsManager::SetNextSkinIndexPerPercent(int value) {
    Prefs().SetInt(NEXT_SKIN_INDEX_PER_PERCENT_KEY, value);
}

bool StatisticsManager::VibrationActive() { return GetInt(VIBRATION_KEY, _VIBRATION_DEFAULT) == 1; }
void StatisticsManager::SetVibrationActive(bool value) { Prefs().SetInt(VIBRATION_KEY, value ? 1 : 0); }

std::optional<bool> StatisticsManager::HighQualityChoice() {
    engine::Preferences& prefs = Prefs();
    if (!prefs.HasKey(HIGH_QUALITY_KEY)) return std::nullopt;
    return prefs.GetInt(HIGH_QUALITY_KEY) == 1;
}
void StatisticsManager::SetHighQualityChoice(bool value) { Prefs().SetInt(HIGH_QUALITY_KEY, value ? 1 : 0); }

bool StatisticsManager::SoundActive() {
    engine::Preferences& prefs = Prefs();
    return !prefs.HasKey(SOUND_KEY) || prefs.GetInt(SOUND_KEY) == 1;
}
void StatisticsManager::SetSoundActive(bool value) { Prefs().SetInt(SOUND_KEY, value ? 1 : 0); }

void StatisticsManager::AddCoin() { AddCoin(1); }
void StatisticsManager::AddCoin(int value) { SetCoinsCount(SaturatedSum(CoinsCount(), value)); }
void StatisticsManager::AddKey(int value) { SetKeysCount(SaturatedSum(KeysCount(), value)); }

// ---- Records ---------------------------------------------------------------------------------

game::Consumable& StatisticsManager::Consumable() { return GetFromJson(CONSUMABLE_FILE_NAME, _consumable); }
game::LevelProgress& StatisticsManager::LevelProgress() {
    return GetFromJson(LEVEL_PROGRESS_FILE_NAME, _levelProgress);
}
game::BossProgress& StatisticsManager::BossProgress() {
    return GetFromJson(BOSS_PROGRESS_FILE_NAME, _bossProgress);
}

std::filesystem::path StatisticsManager::GetJsonPath(std::string_view fileName) {
    Prefs();  // Makes sure a folder is configured.
    return _folder->File(fileName);
}
std::filesystem::path StatisticsManager::GetConsumableJsonPath() { return GetJsonPath(CONSUMABLE_FILE_NAME); }
std::filesystem::path StatisticsManager::GetLevelProgressJsonPath() {
    return GetJsonPath(LEVEL_PROGRESS_FILE_NAME);
}
std::filesystem::path StatisticsManager::GetBossProgressJsonPath() {
    return GetJsonPath(BOSS_PROGRESS_FILE_NAME);
}

template <class T>
T& StatisticsManager::GetFromJson(std::string_view fileName, std::optional<T>& cached) {
    if (cached) return *cached;
    const std::filesystem::path path = GetJsonPath(fileName);
    cached.emplace();
    T loaded;
    auto status = _writer->Read(path, [&loaded](const std::string& text, std::string& why) {
        nlohmann::json object;
        if (!engine::JsonFields::ParseObject(text, object, why)) return false;
        T record;  // The defaults, with the file applied on top.
        if (!FromJson(object, record, why)) return false;
        loaded = std::move(record);
        return true;
    });
    switch (status) {
        case engine::AtomicFile::ReadStatus::Ok:
        case engine::AtomicFile::ReadStatus::FromBackup: {
            // Read well but meaning what no play leaves behind: mended, and said. The mended
            // record reaches the disk with the next save.
            std::vector<std::string> notes;
            MendImpossibleValues(loaded, notes);
            for (const std::string& note : notes) spdlog::warn("{}: {}", path.string(), note);
            *cached = std::move(loaded);
            break;
        }
        case engine::AtomicFile::ReadStatus::Missing:
        case engine::AtomicFile::ReadStatus::Damaged: SaveJson(cached, path); break;
    }
    return *cached;
}

template <class T>
void StatisticsManager::SaveJson(const std::optional<T>& record, const std::filesystem::path& filePath) {
    engine::SaveSet set;
    AddJson(set, record, filePath);
    if (!set.Empty()) _writer->Commit(std::move(set));
}

template <class T>
void StatisticsManager::AddJson(engine::SaveSet& set, const std::optional<T>& record,
                                const std::filesystem::path& filePath) {
    if (!record) return;  // Never loaded, so never changed: the file stays as it is.
    set.Write(filePath, engine::JsonFields::Dump(ToJson(*record)));
}

void StatisticsManager::SaveConsumable() { SaveJson(_consumable, GetConsumableJsonPath()); }
void StatisticsManager::SaveLevelProgress() { SaveJson(_levelProgress, GetLevelProgressJsonPath()); }
void StatisticsManager::SaveBossProgress() { SaveJson(_bossProgress, GetBossProgressJsonPath()); }

// ---- Whole state -----------------------------------------------------------------------------

// The counters and the records describe one moment of the game: a level counted in the
// preferences and the level position in "LevelProgress.tmp" must never be seen apart. So
// every save hands the writer one set of all its files, committed all or nothing.
void StatisticsManager::Save() {
    if (_batchDepth > 0) {
        _savePending = true;
        return;
    }
    engine::SaveSet set;
    Prefs().AddTo(set);
    AddJson(set, _consumable, GetConsumableJsonPath());
    AddJson(set, _levelProgress, GetLevelProgressJsonPath());
    AddJson(set, _bossProgress, GetBossProgressJsonPath());
    if (!set.Empty()) _writer->Commit(std::move(set));
}

void StatisticsManager::ClearAll() {
    engine::SaveSet set;
    Prefs().DeleteAll(set);
    set.Remove(GetConsumableJsonPath());
    set.Remove(GetLevelProgressJsonPath());
    set.Remove(GetBossProgressJsonPath());
    _writer->Commit(std::move(set));
}

engine::SaveStatus StatisticsManager::LastSaveStatus() {
    if (!_writer) return {};
    return _writer->Status();
}

StatisticsManager::SaveBatch::SaveBatch() { ++_batchDepth; }

StatisticsManager::SaveBatch::~SaveBatch() {
    if (--_batchDepth > 0 || !_savePending) return;
    _savePending = false;
    Save();
}

}  // namespace game
