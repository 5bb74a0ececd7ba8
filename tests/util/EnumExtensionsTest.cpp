/*
 * Covers the enum helpers: checking that a type is an enum, listing its declared values and
 * testing flags. Given a type that is not an enum, the helpers do not throw; they log an error
 * naming the type and return false or an empty optional. LogCapture is therefore created before
 * such a call, so that the message can be checked.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "support/LogCapture.h"
#include "util/Easing.h"
#include "util/EnumExtensions.h"
#include "util/FloatMinMax.h"

namespace ex = Korvex::Extensions;
using Korvex::EaseType;

namespace {

// High lies above bit 31, so a flag test that narrowed the values to 32 bits would lose it.
enum class Bits : std::uint64_t {
    None = 0,
    Low = 1ull << 2,
    High = 1ull << 40,
    Both = (1ull << 2) | (1ull << 40)
};

TEST(EnumExtensionsTest, CheckIsEnumNamesTheWrongType) {
    testsupport::LogCapture log;
    EXPECT_TRUE(ex::CheckIsEnum<EaseType>());
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(ex::CheckIsEnum<int>());
    EXPECT_FALSE(ex::CheckIsEnum<Korvex::FloatMinMax>());
    EXPECT_EQ(
        log.Messages(spdlog::level::err),
        (std::vector<std::string>{"Type int is not an enum!", "Type Korvex::FloatMinMax is not an enum!"}));
}

TEST(EnumExtensionsTest, ListsTheDeclaredValuesInOrder) {
    auto array = ex::EnumToArray(EaseType::OutCirc);  // the value only selects the type
    ASSERT_TRUE(array.has_value());
    ASSERT_EQ(array->size(), 22u);
    // Each value equals its index, which proves both the order and that there are no gaps from 0
    // to 21.
    for (std::size_t i = 0; i < array->size(); ++i) EXPECT_EQ(static_cast<std::size_t>((*array)[i]), i);

    auto list = ex::EnumToList<EaseType>();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, std::vector<EaseType>(array->begin(), array->end()));
}

TEST(EnumExtensionsTest, ListingANonEnumGivesNothing) {
    testsupport::LogCapture log;
    EXPECT_FALSE(ex::EnumToArray<int>(3).has_value());
    EXPECT_FALSE(ex::EnumToList<float>().has_value());
    EXPECT_TRUE(log.Contains("Type int is not an enum!", spdlog::level::err));
    EXPECT_TRUE(log.Contains("Type float is not an enum!", spdlog::level::err));
}

TEST(EnumExtensionsTest, IsFlagSetTestsTheSharedBits) {
    EXPECT_TRUE(ex::IsFlagSet(static_cast<Bits>(12), static_cast<Bits>(4)));
    // 12 is binary 1100: it shares a bit with 4 (0100) but none with 2 (0010).
    EXPECT_FALSE(ex::IsFlagSet(static_cast<Bits>(12), static_cast<Bits>(2)));
    EXPECT_TRUE(ex::IsFlagSet(Bits::Both, Bits::High));  // all 64 bits count
    EXPECT_FALSE(ex::IsFlagSet(Bits::Low, Bits::High));
    // A zero flag shares no bit with anything, so it counts as not set.
    EXPECT_FALSE(ex::IsFlagSet(Bits::Both, Bits::None));
}

TEST(EnumExtensionsTest, IsFlagSetOnANonEnumIsFalse) {
    testsupport::LogCapture log;
    // As plain integers 12 & 4 is nonzero, so false here comes from the type check and not from
    // the bits.
    EXPECT_FALSE(ex::IsFlagSet(12, 4));
    EXPECT_TRUE(log.Contains("Type int is not an enum!", spdlog::level::err));
}

}  // namespace
