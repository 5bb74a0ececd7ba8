/*
 * Checks two formatters against tables of patterns: one writes a number of seconds as a time span,
 * the other puts an integer into a text with place holders. Both return an empty optional for a
 * pattern they cannot read, which a row marks with a null text.
 */
#include <gtest/gtest.h>

#include "glue/TextFormats.h"

using game::FormatComposite;
using game::FormatTimeSpan;

namespace {

struct TimeSpanCase {
    double seconds;
    const char* pattern;
    const char* text;  // nullptr: the pattern cannot be read
};

class TimeSpanFormat : public ::testing::TestWithParam<TimeSpanCase> {};

TEST_P(TimeSpanFormat, WritesTheSpanAsTheCustomPatternSays) {
    const TimeSpanCase& c = GetParam();
    std::optional<std::string> text = FormatTimeSpan(c.seconds, c.pattern);
    // A null expectation needs its own branch, since it cannot be compared as a string. The
    // message reads the optional only when the check fails, which is when it holds a value.
    if (!c.text)
        EXPECT_FALSE(text.has_value()) << *text;
    else
        EXPECT_EQ(text.value_or("<none>"), c.text);
}

// 9.9996 carries over to 10:00 instead of being cut to 09:99, and 0.29f, slightly below 0.29 as a
// double, still gives 29. FF drops trailing zeros but leaves the quoted point, so 2 becomes "2.".
// Custom patterns lose the sign, while G keeps it. A colon must be quoted or escaped, and a lone s
// needs a leading percent sign.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TimeSpanFormat,
    ::testing::Values(TimeSpanCase{65.5, "ss':'ff", "05:50"},  // whole minutes are not shown
                      TimeSpanCase{65.5, "mm':'ss", "01:05"}, TimeSpanCase{0.29f, "ss\\.ff", "00.29"},
                      TimeSpanCase{9.999, "s'.'fff", "9.999"}, TimeSpanCase{9.9996, "ss':'ff", "10:00"},
                      TimeSpanCase{3725.25, "hh\":\"mm\":\"ss", "01:02:05"}, TimeSpanCase{90061, "d'd 'h", "1d 1"},
                      TimeSpanCase{1.5, "%s", "1"}, TimeSpanCase{1.05, "s'.'FF", "1.05"}, TimeSpanCase{1.5, "s'.'FF", "1.5"},
                      TimeSpanCase{2, "s'.'FF", "2."}, TimeSpanCase{-5.25, "ss':'ff", "05:25"},
                      TimeSpanCase{1, "ss:ff", nullptr}, TimeSpanCase{1, "sss", nullptr}, TimeSpanCase{1, "ss'open", nullptr},
                      TimeSpanCase{1, "ffffffff", nullptr}, TimeSpanCase{1, "s", nullptr},
                      TimeSpanCase{65.5, "c", "00:01:05.5000000"}, TimeSpanCase{90061, "c", "1.01:01:01"},
                      TimeSpanCase{65.5, "g", "0:01:05.5"}, TimeSpanCase{-65.5, "G", "-0:00:01:05.5000000"}, TimeSpanCase{1, "ss\\", nullptr}, TimeSpanCase{1, "%%", nullptr}),
    [](const ::testing::TestParamInfo<TimeSpanCase>& p) { return "case" + std::to_string(p.index); });

struct CompositeCase {
    const char* pattern;
    int value;
    const char* text;  // nullptr: the pattern cannot be read
};

class CompositeFormat : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeFormat, PutsTheValueInItsPlaceHolder) {
    const CompositeCase& c = GetParam();
    std::optional<std::string> text = FormatComposite(c.pattern, c.value);
    if (!c.text)
        EXPECT_FALSE(text.has_value()) << *text;
    else
        EXPECT_EQ(text.value_or("<none>"), c.text);
}

// D3 counts digits without the sign, so -7 becomes -007. A positive width pads on the left and a
// negative one on the right. Hexadecimal shows the 32-bit two's complement, so -1 is FFFFFFFF.
// Doubled braces stand for one literal brace, which turns {{{0}}} into {1} for the value 1. Only
// index 0 exists, so {1} is unreadable.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CompositeFormat,
    ::testing::Values(CompositeCase{"Text {0}", 5, "Text 5"}, CompositeCase{"x{0}y{0}", 2, "x2y2"},
                      CompositeCase{"{0:D3}", 7, "007"}, CompositeCase{"{0:D3}", -7, "-007"},
                      CompositeCase{"{0,5}", 42, "   42"}, CompositeCase{"{0,-5}|", 42, "42   |"},
                      CompositeCase{"{0:N0}", 1234567, "1,234,567"}, CompositeCase{"{0:N}", -1234, "-1,234.00"},
                      CompositeCase{"{0:F1}", 3, "3.0"}, CompositeCase{"{0:X}", 255, "FF"}, CompositeCase{"{0:x4}", 255, "00ff"},
                      CompositeCase{"{0:X}", -1, "FFFFFFFF"}, CompositeCase{"{0:00}", 5, "05"}, CompositeCase{"{{{0}}}", 1, "{1}"},
                      CompositeCase{"{1}", 1, nullptr}, CompositeCase{"{0", 1, nullptr}, CompositeCase{"a}", 1, nullptr},
                      CompositeCase{"{0:Q}", 1, nullptr}, CompositeCase{"{x}", 1, nullptr}),
    [](const ::testing::TestParamInfo<CompositeCase>& p) { return "case" + std::to_string(p.index); });

}  // namespace
