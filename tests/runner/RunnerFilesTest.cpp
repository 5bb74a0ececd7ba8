/*
 * Writes small files, loads them as tap or press scripts, and checks what comes due when, and how
 * bad lines are refused. Both scripts are polled with the current time and give out at most one
 * entry a call, earliest first, so entries that are overdue come out over several calls. The last
 * test goes the other way and checks the JSON of a report, both in memory and read back from disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "runner/PressScript.h"
#include "runner/Report.h"
#include "runner/TapScript.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

TEST(TapScriptTest, ReadsTimesSkipsCommentsAndReplaysEachOnce) {
    testsupport::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before Load.
    // The times come out sorted as 1.0, 2.5, 4.
    std::ofstream(dir / "taps.txt") << "# the first pass\n2.5\n\n  1.0  # out of order\n4\n";
    runner::TapScript taps;
    std::string why;
    ASSERT_TRUE(taps.Load(dir / "taps.txt", why)) << why;
    EXPECT_FALSE(taps.TapDue(0.99));
    EXPECT_TRUE(taps.TapDue(1.0));
    EXPECT_FALSE(taps.TapDue(1.0));  // once
    EXPECT_TRUE(taps.TapDue(10));    // 2.5, late but not lost
    EXPECT_TRUE(taps.TapDue(10));    // 4
    EXPECT_TRUE(taps.Finished());
}

TEST(TapScriptTest, RefusesLinesThatAreNotTimesNamingTheLine) {
    testsupport::TempDir dir;
    // In turn: a word after a good line, two times on one line, a negative time, and "nan", which
    // standard number parsing accepts and so needs a refusal of its own.
    for (const char* bad : {"1.5\nsoon\n", "1.5 2\n", "-1\n", "nan\n"}) {
        std::ofstream(dir / "bad.txt") << bad;
        runner::TapScript taps;
        std::string why;
        EXPECT_FALSE(taps.Load(dir / "bad.txt", why)) << bad;
        EXPECT_NE(why.find("bad.txt:"), std::string::npos) << why;
    }
    runner::TapScript missing;
    std::string why;
    EXPECT_FALSE(missing.Load(dir / "none.txt", why));
}

TEST(PressScriptTest, ReadsTimesAndNamesInTimeOrderOnePressAFrame) {
    testsupport::TempDir dir;
    // Time and name may be parted by a space or a tab. Sorting by time must keep the file's order
    // for equal times: RetryButton, SkipButton, then NextRow at 3.
    std::ofstream(dir / "presses.txt") << "# leave the screen\n3 NextRow\n\n  1.5\tRetryButton  # first\n1.5 SkipButton\n";
    runner::PressScript presses;
    std::string why;
    ASSERT_TRUE(presses.Load(dir / "presses.txt", why)) << why;
    EXPECT_EQ(presses.Due(1.49), std::nullopt);
    // Two due together: one a frame, in the order of the file.
    EXPECT_EQ(presses.Due(1.5), "RetryButton");
    EXPECT_EQ(presses.Due(1.5), "SkipButton");
    // NextRow is not due until 3, so nothing is left for this time.
    EXPECT_EQ(presses.Due(1.5), std::nullopt);
    EXPECT_EQ(presses.Due(10), "NextRow");  // late but not lost
    EXPECT_TRUE(presses.Finished());
}

TEST(PressScriptTest, RefusesLinesThatAreNotATimeAndANameNamingTheFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* why;
    } cases[] = {
        {"1 NextRow\nsoon NextRow\n", 2, "not a time"},
        {"-1 NextRow\n", 1, "not a time"},
        {"nan NextRow\n", 1, "not a time"},
        {"2.5s NextRow\n", 1, "not a time"},
        {"# only a time\n\n2.5\n", 3, "no object's name"},
        {"2.5 Next Row\n", 1, "more than a time and one object's name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempDir dir;
        std::ofstream(dir / "bad.txt") << c.text;
        runner::PressScript presses;
        std::string why;
        EXPECT_FALSE(presses.Load(dir / "bad.txt", why));
        EXPECT_NE(why.find("bad.txt:" + std::to_string(c.line) + ": "), std::string::npos) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(ReportTest, KeysAndOrderAsTheToolsRead) {
    runner::RunReport report;
    runner::LevelReport level;
    level.type = "Simple";
    level.number = 10;
    level.scene = "level_0010";
    level.result = "lost";
    level.throws = 10;
    level.looseDesc = "out of shots!";
    level.screens = {"level-failed", "continue"};
    // Payments are split by kind. Coins add up to 40 + 2 = 42 banked, "spent" gives 25 coins spent
    // and "key_spent" one key spent. The four others, coins, skin, keys and coins, stay as prizes
    // in this order, so the keys are at index 2.
    level.AddPayments({{"coins", 40, ""}, {"skin", 1, "Player03"}, {"key_spent", 1, ""}, {"keys", 3, ""},
                       {"spent", 25, ""}, {"coins", 2, ""}});
    report.levels.push_back(level);
    report.saved = {{"coin_count", 5}};
    testsupport::TempDir dir;
    std::string why;
    ASSERT_TRUE(report.Write(dir / "report.json", why)) << why;
    auto j = nlohmann::json::parse(testsupport::ReadText(dir / "report.json"));
    const auto& l = j["levels"][0];
    std::vector<std::string> keys;
    // Key order is read from ToJson, not from the parsed file, because nlohmann::json sorts an
    // object's keys by name.
    auto ordered = report.ToJson();
    for (auto it = ordered["levels"][0].begin(); it != ordered["levels"][0].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "number", "scene", "result", "throws", "loose_desc", "coins", "keys",
                                              "game_seconds", "screens", "coins_banked", "prizes", "coins_spent",
                                              "keys_spent"}));
    EXPECT_EQ(l["coins_spent"], 25);
    EXPECT_EQ(l["keys_spent"], 1);
    EXPECT_EQ(l["prizes"].size(), 4u) << "what was taken is not a prize";
    EXPECT_EQ(l["coins_banked"], 42);
    EXPECT_EQ(l["prizes"][1], (nlohmann::json{{"kind", "skin"}, {"amount", 1}, {"name", "Player03"}}));
    // A payment with an empty name gets no "name" key at all.
    EXPECT_EQ(l["prizes"][2], (nlohmann::json{{"kind", "keys"}, {"amount", 3}}));
    EXPECT_EQ(l["loose_desc"], "out of shots!");
    EXPECT_EQ(l["screens"], (nlohmann::json{"level-failed", "continue"}));
    EXPECT_EQ(j["saved"]["coin_count"], 5);
    // Write does not create the missing folder; it reports failure.
    EXPECT_FALSE(report.Write(dir / "missing-folder/report.json", why));
}

}  // namespace
