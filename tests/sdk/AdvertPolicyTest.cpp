/*
 * Checks the text form of the advert policy in both directions: accepted spellings parse to the
 * expected kind and seed and survive a trip through ToString, while near misses parse to nothing.
 */
#include <gtest/gtest.h>

#include "sdk/AdvertPolicy.h"

using namespace sdk;

TEST(AdvertPolicyTest, EveryStringFormReadsBack) {
    struct Case {
        const char* text;
        AdvertPolicy policy;
    };
    // Plain "random" means seed 0. The last row is the largest unsigned 64-bit seed, so parsing
    // through a signed or narrower type would fail here.
    for (const Case& c :
         {Case{"available-success", {AdvertPolicyKind::AvailableSuccess}},
          Case{"available-failure", {AdvertPolicyKind::AvailableFailure}},
          Case{"unavailable", {AdvertPolicyKind::Unavailable}}, Case{"random", {AdvertPolicyKind::Random, 0}},
          Case{"random:42", {AdvertPolicyKind::Random, 42}},
          Case{"random:18446744073709551615", {AdvertPolicyKind::Random, 18446744073709551615ull}}}) {
        auto parsed = ParseAdvertPolicy(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.policy) << c.text;
        // Compares policies rather than text, so ToString may spell seed 0 either way.
        EXPECT_EQ(ParseAdvertPolicy(ToString(*parsed)), parsed) << c.text;
    }
}

TEST(AdvertPolicyTest, OtherTextIsRefused) {
    // Matching is exact in case and spacing, and a seed must be plain decimal digits up to the end
    // of the text.
    for (const char* text : {"", "Available-Success", "success", "random:", "random:-1", "random:12x",
                             "random:0x10", "random: 5", "unavailable "})
        EXPECT_FALSE(ParseAdvertPolicy(text)) << '"' << text << '"';
}
