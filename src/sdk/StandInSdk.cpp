/*
 * Plays the publisher's SDK locally. Initialize loads the remote configuration, on a loader thread
 * where threads exist, and publishes it as a snapshot guarded by a mutex, with atomics for cheap
 * polling. Advert calls are answered from the policy and the pacing limits; rewarded outcomes wait
 * in a queue until Pump hands them to their callbacks. The queue, the random state and the pacing
 * counters have no lock, so they belong to the main thread.
 */
#include "sdk/StandInSdk.h"

#include <spdlog/spdlog.h>

#include "engine/storage/FileReading.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Time.h"
#include "engine/platform/Threads.h"

namespace sdk {

// The parameter is moved from first, so the later initialisers read the _settings member instead.
// This relies on _settings being declared before _callLog and _randomState.
StandInSdk::StandInSdk(StandInSettings settings)
    : _settings(std::move(settings)),
      _callLog(_settings.dataDir),
      _randomState(_settings.advertPolicy.seed) {}

StandInSdk::~StandInSdk() {
    // The loader works on this object's members, and destroying a std::thread that is still
    // joinable ends the program. It is not joinable when Initialize was never called or when the
    // load ran inline.
    if (_loader.joinable()) _loader.join();
}

// ---- Set-up and the remote configuration -----------------------------------------------------

void StandInSdk::Initialize(const VelorConfig& config) {
    if (_initializeCalled) {
        spdlog::warn("publisher SDK: already initialised; the second set-up is ignored");
        return;
    }
    _initializeCalled = true;
    spdlog::info("publisher SDK (stand-in): starting, application key {}, rewarded adverts {}",
                 config.appKey.empty() ? "not set" : "set", ToString(_settings.advertPolicy));
    // Without threads (the browser build) the configuration is read here; it is a small file.
    if constexpr (engine::THREADS_AVAILABLE)
        _loader = std::thread([this] { LoadRemoteConfiguration(); });
    else
        LoadRemoteConfiguration();
}

bool StandInSdk::IsInitialized() const { return _initialized.load(std::memory_order_acquire); }

// The predicate is checked before sleeping and after each wake-up, so a load that has already
// finished returns at once and a spurious wake-up does not end the wait early.
bool StandInSdk::WaitUntilInitialized(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_settingsMutex);
    _initializedChanged.wait_for(lock, timeout, [this] { return IsInitialized(); });
    return IsInitialized();
}

std::optional<std::filesystem::path> StandInSdk::RemoteConfigurationPath() const {
    // A path given explicitly is returned without checking that it exists, so a mistyped one gets
    // a warning from ReadGameSettings instead of silently giving way to the packaged file.
    if (_settings.remoteConfigPath) return _settings.remoteConfigPath;
    std::error_code ec;
    auto packaged = _settings.contentDir / REMOTE_CONFIG_FILE_NAME;
    if (!_settings.contentDir.empty() && std::filesystem::exists(packaged, ec)) return packaged;
    return std::nullopt;
}

namespace {
// The "game_settings" object of the file at `path`, or an empty object (with a warning saying
// why) when there is none to take.
nlohmann::json ReadGameSettings(const std::filesystem::path& path) {
    // Never blocks on a FIFO nor reads a device without end: see engine::ReadRegularFile.
    std::string text, why;
    switch (engine::ReadRegularFile(path, engine::MAX_SAVED_FILE_BYTES, text, why)) {
        case engine::FileReadResult::Ok: break;
        case engine::FileReadResult::Missing: why = "no such file"; [[fallthrough]];
        case engine::FileReadResult::Refused:
            spdlog::warn("remote configuration {}: cannot be read ({}); the built-in defaults apply",
                         path.string(), why);
            return nlohmann::json::object();
    }
    // With exceptions off, bad JSON yields a discarded value. A parse exception escaping on the
    // loader thread would end the program.
    auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        spdlog::warn("remote configuration {}: not valid JSON; the built-in defaults apply", path.string());
        return nlohmann::json::object();
    }
    // Both checks must come before the lookup below: operator[] throws on a value such as an
    // array, and on an object it would insert a null for a missing key.
    if (!document.is_object() || !document.contains(StandInSdk::GAME_SETTINGS_KEY)) {
        spdlog::warn("remote configuration {}: no \"{}\" object; the built-in defaults apply", path.string(),
                     StandInSdk::GAME_SETTINGS_KEY);
        return nlohmann::json::object();
    }
    auto& settings = document[StandInSdk::GAME_SETTINGS_KEY];
    if (!settings.is_object()) {
        spdlog::warn("remote configuration {}: \"{}\" is not an object; the built-in defaults apply",
                     path.string(), StandInSdk::GAME_SETTINGS_KEY);
        return nlohmann::json::object();
    }
    // `settings` is a reference into `document`, so a plain return would copy the whole section.
    return std::move(settings);
}
}  // namespace

void StandInSdk::LoadRemoteConfiguration() {
    nlohmann::json settings = nlohmann::json::object();
    if (auto path = RemoteConfigurationPath()) {
        settings = ReadGameSettings(*path);
        spdlog::info("remote configuration {}: {} game settings", path->string(), settings.size());
    } else {
        spdlog::info("no remote configuration file; the built-in defaults apply");
    }
    {
        // Flags and snapshot change under the mutex that WaitUntilInitialized holds while testing
        // its predicate, so the notification cannot slip in between its test and its sleep.
        // _initialized is stored last: whoever sees it true also sees revision 1, which is reached
        // even when no file was found and the object is empty.
        std::lock_guard lock(_settingsMutex);
        _snapshot.gameSettings = std::move(settings);
        _snapshot.revision += 1;
        _revision.store(_snapshot.revision, std::memory_order_release);
        _initialized.store(true, std::memory_order_release);
    }
    _initializedChanged.notify_all();
}

std::uint64_t StandInSdk::GameSettingsRevision() const { return _revision.load(std::memory_order_acquire); }

GameSettingsSnapshot StandInSdk::GameSettings() const {
    std::lock_guard lock(_settingsMutex);
    return _snapshot;
}

// ---- Adverts ---------------------------------------------------------------------------------

void StandInSdk::SetAdvertPolicy(const AdvertPolicy& policy) {
    _settings.advertPolicy = policy;
    // Restarts the stream, so setting the same Random policy again replays the same answers.
    // Outcomes already queued keep their value.
    _randomState = policy.seed;
}

// One random bit from a splitmix64 stream of our own: the game's shared generator must not move
// because an advert was asked for.
bool StandInSdk::DrawBit() {
    // Each draw advances the state by a fixed step and mixes a copy of it; the top bit is the
    // answer. Availability queries and shows share this one stream, so an extra query shifts every
    // later outcome.
    std::uint64_t z = (_randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (z >> 63) != 0;
}

void StandInSdk::ShowBanner() { _callLog.Append("banner_show"); }

void StandInSdk::HideBanner() { _callLog.Append("banner_hide"); }

double StandInSdk::GameSeconds() const {
    return _settings.gameClock ? _settings.gameClock() : engine::Time::FrameTime();
}

// The first rule that fails names the reason in the log. With the default pacing, level 3 is still
// declined and level 4 may pass; after an interstitial at 40 s, a request at 99 s is "too soon"
// and one at 100 s passes.
const char* StandInSdk::InterstitialRefusal() const {
    const AdvertPacing& pacing = _settings.pacing;
    if (_lastLevelStarted <= pacing.interstitialFreeLevels) return "first levels";
    double now = GameSeconds();
    if (now < pacing.interstitialFreeSeconds) return "first seconds";
    if (_lastInterstitialAt && now - *_lastInterstitialAt < pacing.secondsBetweenInterstitials)
        return "too soon";
    return nullptr;
}

void StandInSdk::ShowInterstitial(std::string_view placement) {
    if (const char* reason = InterstitialRefusal()) {
        _callLog.Append("interstitial_declined", {{"placement", std::string(placement)}, {"reason", reason}});
        return;
    }
    // Only an interstitial that was let through restarts the interval; declined requests do not
    // push the next one back.
    _lastInterstitialAt = GameSeconds();
    _callLog.Append("interstitial", {{"placement", std::string(placement)}});
}

bool StandInSdk::IsRewardedAvailable(std::string_view) {
    switch (_settings.advertPolicy.kind) {
        case AdvertPolicyKind::AvailableSuccess:
        case AdvertPolicyKind::AvailableFailure:
            return true;
        case AdvertPolicyKind::Unavailable:
            return false;
        case AdvertPolicyKind::Random:
            // Asking twice may give two different answers, and the answer does not bind a
            // following ShowRewarded, which draws its own bit for the outcome.
            return DrawBit();
    }
    return false;
}

void StandInSdk::ShowRewarded(std::string_view placement, RewardedCallback onClosed) {
    bool available = true;
    bool success = false;
    switch (_settings.advertPolicy.kind) {
        case AdvertPolicyKind::AvailableSuccess:
            success = true;
            break;
        case AdvertPolicyKind::AvailableFailure:
            success = false;
            break;
        case AdvertPolicyKind::Unavailable:
            available = false;
            break;
        case AdvertPolicyKind::Random:
            success = DrawBit();
            break;
    }
    _callLog.Append("rewarded_show", {{"placement", std::string(placement)}, {"available", available}});
    // Queued even when no advert is available, so the caller still gets its callback, with false.
    // The placement is copied because the view may not outlive this call.
    _pending.push_back({std::string(placement), success, std::move(onClosed)});
}

void StandInSdk::Pump() {
    // Only what was queued before this call: a callback that shows another advert must not
    // see it close within the same frame.
    for (std::size_t due = _pending.size(); due > 0 && !_pending.empty(); --due) {
        PendingReward reward = std::move(_pending.front());
        // Taken off the queue before the call, so a callback that throws is still called once.
        _pending.pop_front();
        _callLog.Append("rewarded_closed", {{"placement", reward.placement}, {"success", reward.success}});
        if (reward.callback) reward.callback(reward.success);
    }
}

// ---- Analytics and rating --------------------------------------------------------------------

void StandInSdk::LevelStarted(int levelNumber) {
    // Feeds the free-levels rule in InterstitialRefusal. It holds the latest number reported, not
    // the highest.
    _lastLevelStarted = levelNumber;
    _callLog.Append("level_started", {{"level", levelNumber}});
}

void StandInSdk::LevelCompleted(int levelNumber, int score) {
    _callLog.Append("level_completed", {{"level", levelNumber}, {"score", score}});
}

void StandInSdk::ShowRateApp() {
    // With the default limit of 1, the first request is logged as "rate_app" and each later one as
    // "rate_app_declined".
    if (_rateAppShows >= _settings.pacing.rateAppMaxShows) {
        _callLog.Append("rate_app_declined");
        return;
    }
    _rateAppShows += 1;
    _callLog.Append("rate_app");
}

}  // namespace sdk
