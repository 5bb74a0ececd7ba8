#pragma once
// StandInSdk: the publisher SDK as the desktop build and the tests have it. It does what the
// game relies on and records every call, without any network:
//
// - Set-up loads the remote configuration on a background thread: the "game_settings" object
//   of a JSON file ({"game_settings": {...}}), taken from `remoteConfigPath` when it is given,
//   else from `contentDir`/remote_config.json when that exists, else nothing (the game's
//   built-in defaults apply). A file that cannot be read or parsed, or that has no usable
//   "game_settings" object, is reported with a warning and counts as none. IsInitialized turns
//   true when the load has finished, whatever its outcome.
// - Rewarded adverts follow the AdvertPolicy. A show decides its outcome at once and queues the
//   callback; Pump() (once per frame, main thread) delivers it, exactly once.
// - Interstitials and the rating pop-up are paced as a publisher's SDK paces them (AdvertPacing
//   below): the game asks at every chance it has and the SDK decides. What is let through, and
//   what is declined, is a line in `dataDir`/analytics.jsonl; so are the banner and analytics
//   (see SdkCallLog for the line format and below for the events).
//
// Events written: "banner_show", "banner_hide", "interstitial" {placement},
// "interstitial_declined" {placement, reason}, "rewarded_show" {placement, available},
// "rewarded_closed" {placement, success}, "level_started" {level}, "level_completed" {level,
// score}, "rate_app", "rate_app_declined".
//
// The application key is never logged or written anywhere; the log says only whether it is set.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sdk/AdvertPolicy.h"
#include "sdk/IPublisherSdk.h"
#include "sdk/SdkCallLog.h"

namespace sdk {

// How often interstitials and the rating pop-up get through. A publisher configures these on
// its side; the defaults are the usual ones: no interstitial for a player's first levels or first
// half minute, then at most one a minute, and the rating pop-up once. The times are game time
// (the engine's frame clock, or `StandInSettings::gameClock`), never the wall clock, so a run
// replays exactly, however fast it is played.
struct AdvertPacing {
    // No interstitial while the level last reported started (LevelStarted: the completed count
    // + 1) is at most this: the first levels are played without one.
    int interstitialFreeLevels = 3;
    // No interstitial before this much game time has passed.
    double interstitialFreeSeconds = 30;
    // At least this much game time from one interstitial shown to the next.
    double secondsBetweenInterstitials = 60;
    // The rating pop-up is shown this many times at most (per SDK session); later requests are
    // declined.
    int rateAppMaxShows = 1;

    // Every request gets through: for tests of the call log itself.
    static AdvertPacing Unpaced() { return {0, 0, 0, std::numeric_limits<int>::max()}; }
};

struct StandInSettings {
    // The application's data folder; analytics.jsonl is written there.
    std::filesystem::path dataDir;
    // The remote configuration file (--remote-config); when unset, the content folder's.
    std::optional<std::filesystem::path> remoteConfigPath;
    std::filesystem::path contentDir = RR_CONTENT_DIR;
    AdvertPolicy advertPolicy;
    AdvertPacing pacing;
    // Game time in seconds, read when an interstitial is asked for; unset: engine::Time's frame
    // time.
    std::function<double()> gameClock;
};

class StandInSdk final : public IPublisherSdk {
public:
    static constexpr const char* REMOTE_CONFIG_FILE_NAME = "remote_config.json";
    static constexpr const char* GAME_SETTINGS_KEY = "game_settings";

    explicit StandInSdk(StandInSettings settings);
    // Waits for the background load to finish. Callbacks still queued are dropped uncalled.
    ~StandInSdk() override;
    StandInSdk(const StandInSdk&) = delete;
    StandInSdk& operator=(const StandInSdk&) = delete;

    void Initialize(const VelorConfig& config) override;
    bool IsInitialized() const override;

    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial(std::string_view placement) override;
    bool IsRewardedAvailable(std::string_view placement) override;
    void ShowRewarded(std::string_view placement, RewardedCallback onClosed) override;
    void LevelStarted(int levelNumber) override;
    void LevelCompleted(int levelNumber, int score) override;
    void ShowRateApp() override;

    std::uint64_t GameSettingsRevision() const override;
    GameSettingsSnapshot GameSettings() const override;

    // Delivers every rewarded callback queued before this call, in the order of the shows. A
    // callback that shows another advert queues it for the next Pump.
    void Pump() override;

    // For tests and tools: blocks until set-up has finished or `timeout` has passed; returns
    // IsInitialized(). The game itself polls IsInitialized once per frame instead.
    bool WaitUntilInitialized(std::chrono::milliseconds timeout) const;
    // The number of rewarded callbacks waiting for Pump.
    std::size_t PendingCallbackCount() const { return _pending.size(); }
    const std::filesystem::path& CallLogPath() const { return _callLog.Path(); }
    const AdvertPolicy& GetAdvertPolicy() const { return _settings.advertPolicy; }
    // Changes the answers from the next query or show on (a debug menu, a test's second half).
    void SetAdvertPolicy(const AdvertPolicy& policy);

private:
    struct PendingReward {
        std::string placement;
        bool success;
        RewardedCallback callback;
    };

    void LoadRemoteConfiguration();
    std::optional<std::filesystem::path> RemoteConfigurationPath() const;
    bool DrawBit();
    double GameSeconds() const;
    // Why an interstitial asked for now is declined, or nullptr when it may be shown.
    const char* InterstitialRefusal() const;

    StandInSettings _settings;
    SdkCallLog _callLog;

    std::thread _loader;
    std::atomic<bool> _initialized = false;
    bool _initializeCalled = false;
    mutable std::mutex _settingsMutex;
    mutable std::condition_variable _initializedChanged;
    GameSettingsSnapshot _snapshot;
    std::atomic<std::uint64_t> _revision = 0;

    std::deque<PendingReward> _pending;
    std::uint64_t _randomState = 0;

    int _lastLevelStarted = 0;
    std::optional<double> _lastInterstitialAt;
    int _rateAppShows = 0;
};

}  // namespace sdk
