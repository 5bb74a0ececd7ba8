/*
 * Converts an AdvertPolicy to and from its text form. Parsing accepts exact, case-sensitive
 * spellings only and gives nothing for any other text, so the caller decides what a bad setting
 * means.
 */
#include "sdk/AdvertPolicy.h"

#include <charconv>

namespace sdk {

namespace {
constexpr std::string_view RANDOM_PREFIX = "random:";
}

std::optional<AdvertPolicy> ParseAdvertPolicy(std::string_view text) {
    if (text == "available-success") return AdvertPolicy{AdvertPolicyKind::AvailableSuccess};
    if (text == "available-failure") return AdvertPolicy{AdvertPolicyKind::AvailableFailure};
    if (text == "unavailable") return AdvertPolicy{AdvertPolicyKind::Unavailable};
    if (text == "random") return AdvertPolicy{AdvertPolicyKind::Random, 0};
    if (text.starts_with(RANDOM_PREFIX)) {
        // The whole rest must be one decimal number that fits 64 bits: "random:42" gives seed 42,
        // while "random:", "random:-1", "random:12x" and a number too large all fall through to
        // nullopt.
        std::string_view digits = text.substr(RANDOM_PREFIX.size());
        std::uint64_t seed = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
        if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size())
            return AdvertPolicy{AdvertPolicyKind::Random, seed};
    }
    return std::nullopt;
}

std::string ToString(const AdvertPolicy& policy) {
    switch (policy.kind) {
        case AdvertPolicyKind::AvailableSuccess:
            return "available-success";
        case AdvertPolicyKind::AvailableFailure:
            return "available-failure";
        case AdvertPolicyKind::Unavailable:
            return "unavailable";
        case AdvertPolicyKind::Random:
            // The seed is written even when it is 0, so "random" comes back as "random:0", which
            // parses to an equal policy.
            return std::string(RANDOM_PREFIX) + std::to_string(policy.seed);
    }
    return "available-success";
}

}  // namespace sdk
