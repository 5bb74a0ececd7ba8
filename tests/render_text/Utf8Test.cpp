#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/text/Utf8.h"

using engine::DecodeUtf8;

namespace {

// Decodes from a heap buffer of exactly the text's size, so a read past the end is caught by
// the address sanitizer rather than landing on a string's terminating zero.
std::u32string DecodeAll(const std::string& bytes) {
    auto buffer = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    std::string_view text(buffer.get(), bytes.size());
    std::u32string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t before = pos;
        out += DecodeUtf8(text, pos);
        EXPECT_GT(pos, before);
        EXPECT_LE(pos, text.size());
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8DecodeTest : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8DecodeTest, DecodesOrReplacesWithoutReadingPastTheEnd) {
    EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().expected);
}

constexpr char32_t R = engine::REPLACEMENT_CHARACTER;

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8DecodeTest,
    ::testing::Values(
        Case{"Ascii", "Goal 7", U"Goal 7"},
        Case{"TwoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        Case{"StrayContinuation",
             "A\x80"
             "B",
             {U'A', R, U'B'}},
        Case{"InvalidLeads", "\xFF\xC0\xF5", {R, R, R}}, Case{"TruncatedAtEnd", "7\xE2\x82", {U'7', R}},
        Case{"TruncatedFourByteAtEnd", "\xF0\x9F\x98", {R}}, Case{"LoneLeadAtEnd", "\xC3", {R}},
        // A lead byte interrupted by a fresh character: the character is kept.
        Case{"InterruptedByAscii",
             "\xE2\x82"
             "A",
             {R, U'A'}},
        Case{"InterruptedByLead", "\xC3\xC3\xA9", {R, U'\u00E9'}},
        Case{"Overlong", "\xC0\xAF\xE0\x80\xAF", {R, R, R, R, R}},
        Case{"Surrogate", "\xED\xA0\x80", {R, R, R}}, Case{"BeyondUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
        Case{"EmbeddedZero",
             std::string("1\0"
                         "2",
                         3),
             {U'1', U'\0', U'2'}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
