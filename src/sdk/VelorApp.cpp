/*
 * Holds the one SDK the game shares: Init stores and starts it, and Sdk hands it out afterwards.
 */
#include "sdk/VelorApp.h"

#include <cstdlib>
#include <stdexcept>

namespace game {

std::string VelorApp::ResolveAppKey(std::string_view setting) {
    if (!setting.empty()) return std::string(setting);
    // getenv gives null for an unset variable, which must not reach std::string.
    if (const char* fromEnvironment = std::getenv(APP_KEY_ENVIRONMENT)) return fromEnvironment;
    return {};
}

void VelorApp::Init(std::shared_ptr<sdk::IPublisherSdk> sdk, std::string appKey) {
    // Checked before the assignment, so a null argument leaves the SDK held so far in place.
    if (!sdk) throw std::invalid_argument("VelorApp::Init needs an SDK");
    _sdk = std::move(sdk);
    sdk::VelorConfig config;
    config.appKey = std::move(appKey);
    _sdk->Initialize(config);
}

sdk::IPublisherSdk& VelorApp::Sdk() {
    if (!_sdk) throw std::logic_error("the publisher SDK is used before VelorApp::Init");
    return *_sdk;
}

}  // namespace game
