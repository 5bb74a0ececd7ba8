/*
 * Checks the repair of a remote configuration before the game uses it: a bad value is replaced by
 * its default with a warning that names the key, and a good one passes unchanged and silently. The
 * stage template is settled first, because it decides which level types need a usable scene list.
 * A list with at least one usable scene is kept whole, even if other names in it are refused with
 * an error.
 */
#include <gtest/gtest.h>

#include "progression/RemoteConfigFallbacks.h"
#include "support/LogCapture.h"

using game::ApplyRemoteConfigFallbacks;
using game::VelorGameConfig;

namespace {

// A configuration as it arrives, checked; `log` sees what the check said.
class RemoteConfigFallbacksTest : public ::testing::Test {
protected:
    // Takes a copy, so the caller's record still holds what was sent and can be compared with the
    // result. The log is cleared first, so Warned speaks of the latest check alone.
    VelorGameConfig Checked(VelorGameConfig config) {
        log.Clear();
        ApplyRemoteConfigFallbacks(config);
        return config;
    }
    // The quotes are part of the search, so a key does not match inside a longer one.
    bool Warned(const std::string& key) { return log.Contains("\"" + key + "\"", spdlog::level::warn); }

    testsupport::LogCapture log;
};

}  // namespace

TEST_F(RemoteConfigFallbacksTest, TheDefaultsPassUntouchedAndSilently) {
    auto config = Checked(VelorGameConfig());
    EXPECT_EQ(config.ToJson(), VelorGameConfig().ToJson());
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

TEST_F(RemoteConfigFallbacksTest, AStepPrizeCoinThatIsNotPositiveTakesItsDefault) {
    // The last value is the smallest int. It is written as a subtraction because 2147483648 does
    // not fit in an int, and its negation would have a wider type.
    for (int step : {0, -5, -2147483647 - 1}) {
        VelorGameConfig remote;
        remote.stepPrizeCoin = step;
        EXPECT_EQ(Checked(remote).stepPrizeCoin, 5) << step;
        EXPECT_TRUE(Warned("stepPrizeCoin")) << step;
    }
    VelorGameConfig remote;
    remote.stepPrizeCoin = 1;
    EXPECT_EQ(Checked(remote).stepPrizeCoin, 1);
    EXPECT_FALSE(Warned("stepPrizeCoin"));
}

TEST_F(RemoteConfigFallbacksTest, AStageTemplateWithoutAValidLetterBecomesTheEmptyTemplatesFallback) {
    struct Case {
        const char* remote;
        const char* checked;
        bool warned;
    };
    // One valid letter is enough to keep a template as it was sent, unknown letters included. The
    // empty template also passes unchanged, since the level selection has its own fallback for it.
    for (const Case& c : {Case{"xyz", "sssssc", true}, Case{" ", "sssssc", true},
                          Case{"123!", "sssssc", true}, Case{"SBx", "SBx", false}, Case{"c", "c", false},
                          Case{"ssssscB", "ssssscB", false}, Case{"", "", false}}) {
        VelorGameConfig remote;
        remote.stageTemplate = c.remote;
        EXPECT_EQ(Checked(remote).stageTemplate, c.checked) << '"' << c.remote << '"';
        EXPECT_EQ(Warned("stageTemplate"), c.warned) << '"' << c.remote << '"';
    }
}

TEST_F(RemoteConfigFallbacksTest, ASceneListWithoutAUsableSceneForAUsedTypeBecomesTheShippedList) {
    struct Case {
        const char* what;
        const char* simple;
        const char* coins;
        const char* boss;
        const char* fallenBack;  // The key that falls back, or nullptr.
    };
    // An empty list is left empty and stands for the shipped one. That is why level_0010 and
    // level_0020 count as taken in the coin list: the shipped simple list already has them. With
    // level_0500 in two lists, the simple one keeps it and the boss list falls back.
    for (const Case& c : {
             Case{"paths only", "../level_0010,/abs/level_0020,sub/level_0030", "", "", "simple_levels"},
             Case{"no numbers", "level_x,intro,", "", "", "simple_levels"},
             Case{"only commas", ",,,", "", "", "simple_levels"},
             Case{"default scenes", "", "default_coins_level_0010", "", "coin_levels"},
             Case{"the starting scene", "level_0000", "", "", "simple_levels"},
             Case{"taken by the simple list", "", "level_0010,level_0020", "", "coin_levels"},
             Case{"taken by a remote simple list", "level_0500", "", "level_0500", "boss_levels"},
             Case{"one good name among bad ones", "../x,level_0500,", "", "", nullptr},
             Case{"no letter in the name", "lvl_0010", "", "", "simple_levels"},
         }) {
        VelorGameConfig remote;
        remote.simple_levels = c.simple;
        remote.coin_levels = c.coins;
        remote.boss_levels = c.boss;
        auto config = Checked(remote);
        for (auto [key, value, shipped] :
             {std::tuple{"simple_levels", &config.simple_levels, &VelorGameConfig::DefaultSimpleLevels()},
              std::tuple{"coin_levels", &config.coin_levels, &VelorGameConfig::DefaultCoinLevels()},
              std::tuple{"boss_levels", &config.boss_levels, &VelorGameConfig::DefaultBossLevels()}}) {
            // Compared as strings, since comparing the two char pointers would compare addresses.
            // The null test comes first because a null pointer must not reach the string
            // constructor.
            bool fallsBack = c.fallenBack && std::string(c.fallenBack) == key;
            std::string original = remote.ToJson()[key];
            EXPECT_EQ(*value, fallsBack ? *shipped : original) << c.what << ": " << key;
            // The search includes the start of the message, so another warning about the same key
            // would not count as a fallback.
            EXPECT_EQ(log.Contains(std::string("\"") + key + "\" gives no usable", spdlog::level::warn),
                      fallsBack)
                << c.what << ": " << key;
        }
    }
}

TEST_F(RemoteConfigFallbacksTest, OnlyTypesThatTheTemplateUsesNeedAScene) {
    VelorGameConfig remote;
    // No boss letter, so the boss list is neither checked nor replaced, however unusable it is.
    remote.stageTemplate = "sssssc";
    remote.boss_levels = "nothing_usable";
    auto config = Checked(remote);
    EXPECT_EQ(config.boss_levels, "nothing_usable");
    EXPECT_FALSE(Warned("boss_levels"));

    // An empty template is the level selection's "sssssc": coins are used, bosses are not.
    remote.stageTemplate = "";
    // The boss list is still the unusable one from above, so this check shows one list replaced
    // and the other left alone.
    remote.coin_levels = "nothing_usable";
    config = Checked(remote);
    EXPECT_EQ(config.coin_levels, VelorGameConfig::DefaultCoinLevels());
    EXPECT_EQ(config.boss_levels, "nothing_usable");

    // A template that fell back is the one checked against.
    remote.stageTemplate = "???";
    remote.boss_levels = "nothing_usable";
    config = Checked(remote);
    EXPECT_EQ(config.stageTemplate, "sssssc");
    EXPECT_EQ(config.boss_levels, "nothing_usable");
}

TEST_F(RemoteConfigFallbacksTest, UnsafeSceneNamesAreRefusedWithAnErrorNamingThemButLeftInTheList) {
    VelorGameConfig remote;
    // The last name has a single backslash. The log shows it escaped, which is why the text
    // searched for below has two.
    remote.simple_levels = "level_0010,../../etc/level_0020,/tmp/level_0030,sub\\level_0040";
    remote.boss_levels = "boss_level_0001,..";
    auto config = Checked(remote);
    // Refusing a name only reports it; the list is passed on as it was sent, so code that reads it
    // later still meets these names.
    EXPECT_EQ(config.simple_levels, remote.simple_levels);
    EXPECT_EQ(config.boss_levels, remote.boss_levels);
    for (const char* name :
         {"\"../../etc/level_0020\"", "\"/tmp/level_0030\"", "\"sub\\\\level_0040\"", "\"..\""})
        EXPECT_TRUE(log.Contains(name, spdlog::level::err)) << name;
    EXPECT_TRUE(log.Contains("\"simple_levels\"", spdlog::level::err));
    EXPECT_FALSE(log.Contains("\"level_0010\"", spdlog::level::err));
    EXPECT_FALSE(log.Contains("shipped list", spdlog::level::warn)) << "a usable name remains: no fallback";
}
