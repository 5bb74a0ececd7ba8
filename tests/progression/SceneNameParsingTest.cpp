/*
 * Runs two parsers of numbers in scene names over tables of inputs. One accepts a whole string as
 * a signed decimal int; the other takes the digits behind the last underscore. Both report success
 * by return value and write the number to an output argument.
 */
#include <gtest/gtest.h>

#include "progression/SceneNameParsing.h"

using namespace game;

TEST(SceneNameParsingTest, DecimalIntegersAllowWhiteSpaceAndOneSign) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    for (const Case& c :
         {Case{"12", true, 12}, Case{" 12\t", true, 12}, Case{"-3", true, -3}, Case{"+3", true, 3},
          Case{"0010", true, 10}, Case{"2147483647", true, 2147483647},
          Case{"-2147483648", true, -2147483647 - 1}, Case{"2147483648", false, 0}, Case{"", false, 0},
          Case{" ", false, 0}, Case{"+", false, 0}, Case{"-", false, 0}, Case{"+-3", false, 0},
          Case{"--3", false, 0}, Case{"- 3", false, 0}, Case{"3x", false, 0}, Case{"1 2", false, 0},
          Case{"1.0", false, 0}, Case{"0x10", false, 0}}) {
        int value = 0;
        EXPECT_EQ(ParseDecimalInt(c.text, value), c.ok) << '"' << c.text << '"';
        // After a failure value is not compared, so the test leaves open what a failed parse
        // writes there.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(SceneNameParsingTest, TheLevelNumberFollowsTheLastUnderscore) {
    struct Case {
        const char* name;
        bool ok;
        int number;
    };
    for (const Case& c :
         {Case{"level_0010", true, 10}, Case{"coins_level_0130", true, 130}, Case{"boss_level_0001", true, 1},
          Case{"level_10", true, 10}, Case{"level0010", false, 0}, Case{"level_00x", false, 0},
          Case{"scene_0010", false, 0}, Case{"level_", false, 0}, Case{"level_12_x", false, 0}}) {
        // Compared even on failure: for level_00x the parser has to replace this -1 with 0.
        int number = -1;
        EXPECT_EQ(ParseSceneLevelNumber(c.name, number), c.ok) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}
