#pragma once
// IPublisherSdk: everything the game asks of the publisher's SDK, and nothing more. The game
// reaches it through VelorApp::Sdk(); tests and the desktop build plug in StandInSdk.
//
// Threads. Every call is made on the main thread. The SDK may work in the background (its
// set-up, the remote configuration), but it hands results back only through the calls below:
// IsInitialized and GameSettingsRevision may change value between two frames, and advert
// callbacks run inside Pump(), which the game loop calls once per frame.
//
// The remote configuration. The SDK knows its game section only as the JSON object
// "game_settings"; turning it into the game's record (defaults for what is missing, checks of
// what would break the game) is the game's part, in progression/GameConfig.h.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "sdk/VelorConfig.h"

namespace sdk {

// One state of the remote game section. `revision` is 0 while nothing has arrived yet (and
// `gameSettings` is then an empty object) and grows by one every time the SDK replaces it.
struct GameSettingsSnapshot {
    std::uint64_t revision = 0;
    nlohmann::json gameSettings = nlohmann::json::object();
};

// Called once per rewarded advert when it has closed; true means the reward is due.
using RewardedCallback = std::function<void(bool success)>;

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;

    // Starts the SDK's set-up, including the fetch of the remote configuration, in the
    // background. Called once, at program start.
    virtual void Initialize(const VelorConfig& config) = 0;
    // True once set-up has finished; from then on GameSettings holds the remote values.
    virtual bool IsInitialized() const = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    // May show an interstitial advert; there is no result and the game goes on at once.
    virtual void ShowInterstitial(std::string_view placement) = 0;

    // True when a rewarded advert can be shown for `placement` now.
    virtual bool IsRewardedAvailable(std::string_view placement) = 0;
    // Shows a rewarded advert. `onClosed` is called exactly once, never inside this call: it is
    // delivered by a later Pump(). Whatever the callback touches must still be valid then (or
    // the callback must check, e.g. through an engine::Ref).
    virtual void ShowRewarded(std::string_view placement, RewardedCallback onClosed) = 0;

    // Analytics. `levelNumber` is the count of completed levels + 1 at a start, and the count
    // including this level at a completion.
    virtual void LevelStarted(int levelNumber) = 0;
    virtual void LevelCompleted(int levelNumber, int score) = 0;

    // May show the rate-the-app pop-up; the result is not reported.
    virtual void ShowRateApp() = 0;

    // Cheap to call every frame: compare it with the revision of the settings last read.
    virtual std::uint64_t GameSettingsRevision() const = 0;
    // A copy of the remote game section with its revision.
    virtual GameSettingsSnapshot GameSettings() const = 0;

    // Delivers what has become due since the last call (advert callbacks). The game loop calls
    // it once per frame on the main thread.
    virtual void Pump() = 0;
};

}  // namespace sdk
