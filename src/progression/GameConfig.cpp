/*
 * Turns the SDK's settings into one cached record and returns a reference to it, unless a scoped
 * override is in place. The SDK and the revision last read decide whether the cache still holds.
 */
#include "progression/GameConfig.h"

#include "progression/RemoteConfigFallbacks.h"
#include "sdk/VelorApp.h"

namespace game {

namespace {
const VelorGameConfig* g_override = nullptr;
}

const VelorGameConfig& RemoteGameConfig::Get(const std::shared_ptr<const sdk::IPublisherSdk>& sdk) {
    if (!sdk) {
        if (_revision || !_source.expired()) {
            _source.reset();
            _revision.reset();
            _config = VelorGameConfig();
        }
        return _config;
    }
    // A weak pointer that still locks to `sdk` cannot be a new SDK at a reused address.
    bool sameSource = _source.lock() == sdk;
    if (sameSource && _revision == sdk->GameSettingsRevision()) return _config;

    sdk::GameSettingsSnapshot snapshot = sdk->GameSettings();
    _config = VelorGameConfig::FromJson(snapshot.gameSettings);
    ApplyRemoteConfigFallbacks(_config);
    _source = sdk;
    // Taken from the same snapshot as the settings, so a change made after the snapshot shows as a
    // different revision on the next call and is read then.
    _revision = snapshot.revision;
    return _config;
}

const VelorGameConfig& GameConfig() {
    if (g_override) return *g_override;
    static RemoteGameConfig config;
    return config.Get(VelorApp::SdkShared());
}

ScopedGameConfig::ScopedGameConfig(VelorGameConfig config)
    : _config(std::move(config)), _previous(g_override) {
    g_override = &_config;
}

ScopedGameConfig::~ScopedGameConfig() { g_override = _previous; }

}  // namespace game
