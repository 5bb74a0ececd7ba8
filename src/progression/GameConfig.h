#pragma once
// GameConfig: the game-configuration accessor. Every reader of a tunable calls GameConfig() at
// the moment of use and keeps no copy; the record is never missing: before the SDK has settings
// (or without an SDK) it holds the built-in defaults.
//
// The SDK hands over its "game_settings" JSON object; RemoteGameConfig turns each new revision of
// it into a VelorGameConfig once (reading it field by field, then applying the fallbacks of
// RemoteConfigFallbacks.h), so the warnings about bad values are logged once per revision and
// not at every read. Main thread only, like every reader.
#include <memory>
#include <optional>

#include "progression/VelorGameConfig.h"
#include "sdk/IPublisherSdk.h"

namespace game {

class RemoteGameConfig {
public:
    // The record for `sdk` as it is now: re-read when `sdk` is another SDK than last time or
    // its settings revision has changed; the defaults when `sdk` is empty.
    const VelorGameConfig& Get(const std::shared_ptr<const sdk::IPublisherSdk>& sdk);

private:
    std::weak_ptr<const sdk::IPublisherSdk> _source;
    std::optional<std::uint64_t> _revision;
    VelorGameConfig _config;
};

// The record of the game's SDK (VelorApp::Sdk()), or the one a ScopedGameConfig puts in place.
const VelorGameConfig& GameConfig();

// For tests: while it lives, GameConfig() returns `config` as given (no fallbacks applied), so a
// test sets a tunable without an SDK or a file. Scopes nest; the innermost wins.
class ScopedGameConfig {
public:
    explicit ScopedGameConfig(VelorGameConfig config);
    ~ScopedGameConfig();
    ScopedGameConfig(const ScopedGameConfig&) = delete;
    ScopedGameConfig& operator=(const ScopedGameConfig&) = delete;
    VelorGameConfig& Config() { return _config; }

private:
    VelorGameConfig _config;
    const VelorGameConfig* _previous;
};

}  // namespace game
