#pragma once
// VelorApp: the game's side of the publisher SDK. It holds the advertising placement names the
// game passes, the SDK feature switches, and the SDK the game talks to.
//
// Start-up calls Init once, before the start-up scene begins polling IsInitialized:
//     auto sdk = std::make_shared<sdk::StandInSdk>(settings);
//     game::VelorApp::Init(sdk, game::VelorApp::ResolveAppKey(appKeySetting));
// and every call site then uses game::VelorApp::Sdk(). Shutdown (and a test's tear-down) calls
// Reset, which lets the SDK go.
//
// The application key is a setting, not a constant of the code: it comes from the program's
// configuration or the environment variable RINKRELAY_APP_KEY, and is empty otherwise.
#include <memory>
#include <string>
#include <string_view>

#include "engine/SessionState.h"
#include "sdk/IPublisherSdk.h"

namespace game {

class VelorApp {
public:
    VelorApp() = delete;

    static constexpr const char* AD_INTERSTITIAL = "ad_interstitial_default";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_FAILED = "ad_interstitial_failed";
    static constexpr const char* AD_REWARDED_COINS_X5 = "ad_rewarded_coinsx5";
    static constexpr const char* AD_REWARDED_3_KEYS = "ad_rewarded_get3keys";
    static constexpr const char* AD_REWARDED_SKIP = "ad_rewarded_skip";
    static constexpr const char* AD_REWARDED_GIFT = "ad_rewarded_gift";
    static constexpr const char* AD_REWARDED_PERCENT = "ad_rewarded_percent";

    static constexpr bool purchasesEnabled = false;
    static constexpr bool notificationsEnabled = false;

    static constexpr const char* APP_KEY_ENVIRONMENT = "RINKRELAY_APP_KEY";

    // The application key: `setting` when it is not empty, else the value of the environment
    // variable RINKRELAY_APP_KEY, else empty.
    static std::string ResolveAppKey(std::string_view setting = {});

    // Makes `sdk` the game's SDK and starts it with a VelorConfig whose appKey is `appKey`
    // (every other field keeps its default). A second call replaces the SDK held before.
    static void Init(std::shared_ptr<sdk::IPublisherSdk> sdk, std::string appKey);

    // The SDK given to Init. Calling it before Init (or after Reset) is a programming error:
    // it throws std::logic_error.
    static sdk::IPublisherSdk& Sdk();
    // The same, shared; empty before Init. For holders that must notice a replaced SDK.
    static std::shared_ptr<sdk::IPublisherSdk> SdkShared() { return _sdk; }
    static bool HasSdk() { return _sdk != nullptr; }

    // Forgets the SDK (it is destroyed here unless someone else still holds it).
    static void Reset() { _sdk.reset(); }

private:
    static inline std::shared_ptr<sdk::IPublisherSdk> _sdk;
    // The SDK is the session's: let go when a session ends, given anew by the next.
    static inline const engine::SessionState::Member _sdkStatic{"VelorApp", engine::SessionState::Stage::Game,
                                                                [] { Reset(); }};
};

}  // namespace game
