// The game's command line: what it refuses, and that it says why in one plain sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

namespace {

// What one run of the parser left behind. An empty code means the program should carry on with
// options; a value is the exit status to stop with, 2 for a refusal and 0 after help.
struct Parsed {
    std::optional<int> code;
    std::string errors;
    app::Options options;
};

// Takes the arguments by value because argv needs writable characters. The program name goes in
// front before any pointer is taken, since inserting moves the strings and would leave earlier
// pointers dangling. The pointers are good only until this function returns. Standard error is
// captured around the call alone, so errors holds just the parser's own words.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "rinkrelay");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed out;
    testing::internal::CaptureStderr();
    out.code = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), out.options);
    out.errors = testing::internal::GetCapturedStderr();
    return out;
}

// A command line and a piece of the message it must produce. The text is searched for, not
// compared whole, so a row may give only the part that matters to it.
struct Refused {
    std::vector<std::string> args;
    std::string says;
};

class RefusedCommandLine : public testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, StopsWithStatusTwoAndSaysWhy) {
    const Refused& c = GetParam();
    Parsed p = Parse(c.args);
    // Reading front and back requires at least one argument in every row.
    ASSERT_TRUE(p.code.has_value()) << "accepted: " << c.args.front() << " " << c.args.back();
    EXPECT_EQ(*p.code, 2);
    EXPECT_NE(p.errors.find(c.says), std::string::npos) << p.errors;
    // No range printed to hundreds of digits.
    EXPECT_LT(p.errors.size(), 300u) << p.errors;
}

// Beyond plain bad words, the rows probe the edges of number parsing. 99999999999 does not fit a
// 32-bit int, and 18446744073709551616 is one more than a 64-bit seed can hold. "12abc" and "2.5"
// begin with valid digits, so the whole argument has to be consumed. "nan" compares false with any
// bound, so a test for being too small or too large lets it through. In the row with both --screen
// and --stage the fault is the combination.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedCommandLine,
    testing::Values(
        Refused{{"--levels", "0"}, "--levels: must be a whole number of at least 1, not '0'"},
        Refused{{"--levels", "-1"}, "must be a whole number of at least 1, not '-1'"},
        Refused{{"--levels", "abc"}, "must be a whole number of at least 1, not 'abc'"},
        Refused{{"--levels", "2.5"}, "must be a whole number of at least 1"},
        Refused{{"--levels", "99999999999"}, "must be a whole number of at least 1"},
        Refused{{"levels", "check", "--seeds", "0"}, "--seeds: must be a whole number of at least 1"},
        Refused{{"levels", "check", "--jobs", "0"}, "--jobs: must be a whole number of at least 1, not '0'"},
        Refused{{"levels", "check", "--jobs", "-3"}, "--jobs: must be a whole number of at least 1, not '-3'"},
        Refused{{"levels", "check", "--jobs", "many"}, "--jobs: must be a whole number of at least 1, not 'many'"},
        Refused{{"--seed", "-1"}, "--seed: must be a whole number from 0 to 18446744073709551615, not '-1'"},
        Refused{{"--seed", "18446744073709551616"}, "must be a whole number from 0 to 18446744073709551615"},
        Refused{{"--seed", "12abc"}, "must be a whole number from 0"},
        Refused{{"--at-seconds", "1e9"}, "--at-seconds: must be a number of seconds from 0 to 3600, not '1e9'"},
        Refused{{"--at-seconds", "nan"}, "--at-seconds: must be a number of seconds from 0 to 3600"},
        Refused{{"--at-seconds", "-1"}, "from 0 to 3600"},
        Refused{{"--max-game-seconds", "nan"}, "--max-game-seconds: must be a number of seconds above 0, not 'nan'"},
        Refused{{"--max-game-seconds", "inf"}, "must be a number of seconds above 0"},
        Refused{{"--max-game-seconds", "0"}, "must be a number of seconds above 0"},
        Refused{{"--stage", ""}, "--stage: needs the name of a stage"},
        Refused{{"--screen", "bogus"},
                "--screen: 'bogus' is not a screen of the game; the screens are level-complete, level-failed, continue, "
                "key-chest, tournament, boss-end, bonus-end, gift, store, settings"},
        Refused{{"--screen", "level-failed", "--stage", "level_0010"}, "--stage excludes --screen"},
        Refused{{"--size", "10x10"}, "--size: expected WxH between 64 and 8192"},
        Refused{{"--quality", "medium"}, "--quality: must be low or high, not 'medium'"},
        Refused{{"--quality", "HIGH"}, "--quality: must be low or high, not 'HIGH'"},
        Refused{{"--quality", ""}, "--quality: must be low or high, not ''"},
        Refused{{"--workers", "-1"}, "--workers: must be a whole number from 0 to 64, not '-1'"},
        Refused{{"--workers", "65"}, "--workers: must be a whole number from 0 to 64, not '65'"},
        Refused{{"--workers", "two"}, "--workers: must be a whole number from 0 to 64, not 'two'"}));

TEST(Options, TakesTheEndsOfEveryRange) {
    // The seed is the largest unsigned 64-bit value and the level count the largest 32-bit int, so
    // a parser that goes through a narrower or signed type fails here.
    Parsed p = Parse({"--seed", "18446744073709551615", "--levels", "2147483647", "--at-seconds", "3600",
                      "--max-game-seconds", "0.5", "--stage", "level_0010"});
    ASSERT_FALSE(p.code.has_value()) << p.errors;
    EXPECT_EQ(p.options.seed, 18446744073709551615u);
    EXPECT_EQ(p.options.levels, 2147483647);
    // Kept apart from the number, which alone cannot tell a given value from a default.
    EXPECT_TRUE(p.options.levelsGiven);
    EXPECT_DOUBLE_EQ(p.options.atSeconds, 3600);
    EXPECT_DOUBLE_EQ(p.options.maxGameSeconds, 0.5);
    EXPECT_EQ(p.options.stage, "level_0010");

    for (const char* quality : {"low", "high"}) {
        Parsed q = Parse({"--quality", quality});
        ASSERT_FALSE(q.code.has_value()) << q.errors;
        EXPECT_EQ(q.options.quality, quality);
    }
    EXPECT_EQ(Parse({}).options.quality, "") << "without the option the saved choice or the device decides";

    // Zero is a real value for these three, unlike for --levels, where counting starts at 1.
    Parsed zero = Parse({"--seed", "0", "--at-seconds", "0", "--workers", "0"});
    ASSERT_FALSE(zero.code.has_value()) << zero.errors;
    EXPECT_EQ(zero.options.seed, 0u);
    EXPECT_EQ(zero.options.workers, 0);
    EXPECT_EQ(Parse({"--workers", "64"}).options.workers, 64);
    // An optional keeps "not given" apart from the valid choice of 0 workers.
    EXPECT_FALSE(Parse({}).options.workers.has_value()) << "without the option the machine's default";
}

TEST(Options, HelpEndsWell) {
    // Help goes to standard output, which Parse does not capture, so the capture has to start
    // before the call.
    testing::internal::CaptureStdout();
    Parsed p = Parse({"--help"});
    std::string help = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(p.code.has_value());
    // Asking for help also stops the program, but as a success.
    EXPECT_EQ(*p.code, 0);
    EXPECT_NE(help.find("--at-seconds"), std::string::npos);
}

}  // namespace
