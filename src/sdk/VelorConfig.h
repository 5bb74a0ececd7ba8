#pragma once
// VelorConfig: the set-up record handed to the publisher SDK when it starts. The game sets only
// the application key; the advertising unit ids and the attribution key are the publisher's
// build settings and stay empty in our builds.
#include <string>

namespace sdk {

struct VelorConfig {
    std::string appKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string attributionKey;
};

}  // namespace sdk
