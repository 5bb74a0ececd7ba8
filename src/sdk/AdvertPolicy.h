#pragma once
// AdvertPolicy: how the stand-in SDK answers for rewarded adverts, chosen on the command line
// or in a setting so that every branch of the game's reward code can be played and tested.
//
// String forms (ParseAdvertPolicy / ToString):
//   "available-success"  every placement has an advert, and every advert ends with the reward;
//   "available-failure"  every placement has an advert, and every advert ends without it;
//   "unavailable"        no placement has an advert; a show ends without the reward;
//   "random"             each availability query and each outcome is a coin toss from seed 0;
//   "random:SEED"        the same from the decimal SEED, so a run replays exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

enum class AdvertPolicyKind { AvailableSuccess, AvailableFailure, Unavailable, Random };

struct AdvertPolicy {
    AdvertPolicyKind kind = AdvertPolicyKind::AvailableSuccess;
    std::uint64_t seed = 0;  // Used by Random only.

    friend bool operator==(const AdvertPolicy&, const AdvertPolicy&) = default;
};

// The policy named by `text`, or nothing when `text` is none of the forms above.
std::optional<AdvertPolicy> ParseAdvertPolicy(std::string_view text);

// The string form that ParseAdvertPolicy reads back ("random:SEED" for Random).
std::string ToString(const AdvertPolicy& policy);

}  // namespace sdk
