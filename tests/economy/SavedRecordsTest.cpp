/*
 * Checks the JSON form of the saved records: the exact text written, what is read back, and which
 * input is refused. Two helpers carry the tests, one from text to a record and one from a record
 * to text. Reading fills a record that already holds its defaults, so missing keys leave those in
 * place and unknown keys are ignored, but a known key of the wrong type makes the load fail with a
 * reason.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "economy/BossProgress.h"
#include "economy/Consumable.h"
#include "economy/ItemCostTable.h"
#include "economy/LevelProgress.h"
#include "engine/storage/JsonFields.h"

using namespace game;
using engine::JsonFields;

namespace {

// FromJson runs only if the text parsed as an object, so the reason comes from whichever step
// failed. It is handed out whether or not the load succeeded, and a caller that does not need it
// passes nothing.
template <class T>
bool Load(const std::string& text, T& record, std::string* whyOut = nullptr) {
    nlohmann::json object;
    std::string why;
    bool ok = JsonFields::ParseObject(text, object, why) && FromJson(object, record, why);
    if (whyOut) *whyOut = why;
    return ok;
}

template <class T>
std::string Text(const T& record) {
    return JsonFields::Dump(ToJson(record));
}

// The whole text is compared, so a change in key order or spacing fails here as well. Only Coins
// was set, yet all three level types are written.
TEST(SavedRecordsTest, RecordsAreWrittenCompactInDeclaredOrder) {
    EXPECT_EQ(Text(Consumable{}),
              R"({"selectedPlayerSkin":"Player00","purchasedPlayerSkins":["Player00"],)"
              R"("selectedEmotionListName":"Default","purchasedEmotionList":["Default"]})");

    LevelProgress progress;
    progress.indexInProgress = 4;
    progress.info[LevelType::Coins] = InfoPerLevelType{30, true, false, {50, 20}};
    EXPECT_EQ(
        Text(progress),
        R"({"info":{)"
        R"("Simple":{"lastLevelNumber":-1,"isRandom":false,"wasRandomLevelIndexCorrected":false,"shuffledLevelNumberList":[]},)"
        R"("Coins":{"lastLevelNumber":30,"isRandom":true,"wasRandomLevelIndexCorrected":false,"shuffledLevelNumberList":[50,20]},)"
        R"("Boss":{"lastLevelNumber":-1,"isRandom":false,"wasRandomLevelIndexCorrected":false,"shuffledLevelNumberList":[]}},)"
        R"("indexInProgress":4})");

    EXPECT_EQ(Text(BossProgress{2, {1, 2, 3}}), R"({"currentIndex":2,"levelNumList":[1,2,3]})");
    // Costs are written sorted by skin name, not in the order they were added: Player02 goes in
    // first and comes out second.
    EXPECT_EQ(Text(ItemCostTable{{{"Player02", 400}, {"Player01", 200}}}),
              R"({"skinCostDict":{"Player01":200,"Player02":400}})");
}

TEST(SavedRecordsTest, EveryRecordRoundTrips) {
    Consumable c;
    c.selectedPlayerSkin = "Player07";
    c.purchasedPlayerSkins.insert("Player07");
    c.purchasedEmotionList.insert("Angry");
    Consumable c2;
    ASSERT_TRUE(Load(Text(c), c2));
    EXPECT_EQ(c2.selectedPlayerSkin, "Player07");
    EXPECT_EQ(c2.purchasedPlayerSkins, c.purchasedPlayerSkins);
    EXPECT_EQ(c2.purchasedEmotionList, c.purchasedEmotionList);

    // One type has a last level and no list, another a list in falling order, which must not come
    // back sorted.
    LevelProgress p;
    p.indexInProgress = 6;
    p.info[LevelType::Boss] = InfoPerLevelType{23, false, true, {}};
    p.info[LevelType::Simple] = InfoPerLevelType{1013, true, false, {400, 210}};
    LevelProgress p2;
    ASSERT_TRUE(Load(Text(p), p2));
    // Comparing the two texts covers every written field at once, including those of the untouched
    // Coins entry.
    EXPECT_EQ(Text(p2), Text(p));
}

// Reading a set inserts into what the record already holds. The free starting items therefore stay
// owned even if the file leaves them out, as the empty emotion list shows.
TEST(SavedRecordsTest, SavedSetsAreAddedToTheDefaultMembers) {
    Consumable c;
    ASSERT_TRUE(Load(R"({"purchasedPlayerSkins":["Player05"],"purchasedEmotionList":[]})", c));
    EXPECT_EQ(c.purchasedPlayerSkins, (std::set<std::string>{"Player00", "Player05"}));
    EXPECT_EQ(c.purchasedEmotionList, (std::set<std::string>{"Default"}));
    EXPECT_EQ(c.selectedPlayerSkin, "Player00");  // Missing: the default stays.
}

// Bonus is no known level type and future no known key. Both are passed over without failing the
// load, and Bonus adds no entry.
TEST(SavedRecordsTest, ALevelProgressHoldingOnlySimpleKeepsDefaultEntriesForTheOthers) {
    LevelProgress p;
    ASSERT_TRUE(
        Load(R"({"info":{"Simple":{"lastLevelNumber":40,"isRandom":true,"shuffledLevelNumberList":[7]},)"
             R"("Bonus":{"lastLevelNumber":9}},"indexInProgress":3,"future":1})",
             p));
    EXPECT_EQ(p.indexInProgress, 3);
    // Checked before the lookups below, since looking up a missing type with [] could add it and
    // hide the gap.
    ASSERT_EQ(p.info.size(), 3u);
    const InfoPerLevelType& simple = p.info[LevelType::Simple];
    EXPECT_EQ(simple.lastLevelNumber, 40);
    EXPECT_TRUE(simple.isRandom);
    // This flag is missing inside an entry that is otherwise present, so defaults hold for single
    // fields as well as for whole entries.
    EXPECT_FALSE(simple.wasRandomLevelIndexCorrected);
    EXPECT_EQ(simple.shuffledLevelNumberList, std::vector<int>{7});
    for (LevelType t : {LevelType::Coins, LevelType::Boss}) {
        const InfoPerLevelType& info = p.info[t];
        EXPECT_EQ(info.lastLevelNumber, -1) << ToString(t);
        EXPECT_FALSE(info.isRandom) << ToString(t);
        EXPECT_FALSE(info.wasRandomLevelIndexCorrected) << ToString(t);
        EXPECT_TRUE(info.shuffledLevelNumberList.empty()) << ToString(t);
    }
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct WrongType {
    const char* name;
    const char* text;
};

class SavedRecordsWrongTypeTest : public ::testing::TestWithParam<WrongType> {};

// A text is tried on three records in turn, and the test needs just one of them to refuse it. A
// record ignores keys that are not its own: selectedPlayerSkin as a number passes LevelProgress
// and fails at Consumable. The && stops at the first failure, so a later success cannot overwrite
// the reason.
TEST_P(SavedRecordsWrongTypeTest, AKnownKeyOfTheWrongTypeMakesTheFileUnreadable) {
    LevelProgress p;
    Consumable c;
    BossProgress b;
    std::string why;
    std::string text = GetParam().text;
    bool ok = Load(text, p, &why) && Load(text, c, &why) && Load(text, b, &why);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(why.empty());
}

// 4294967296 is 2 to the power of 32, one more than 32 bits can hold; cut down to an int it would
// quietly become 0. Numbers for flags, fractions for indexes and null for lists are refused too,
// not converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedRecordsWrongTypeTest,
    ::testing::Values(WrongType{"IndexAsString", R"({"indexInProgress":"3"})"},
                      WrongType{"IndexAsFraction", R"({"indexInProgress":2.5})"},
                      WrongType{"IndexTooLarge", R"({"indexInProgress":4294967296})"},
                      WrongType{"InfoAsArray", R"({"info":[]})"},
                      WrongType{"EntryAsNumber", R"({"info":{"Boss":3}})"},
                      WrongType{"FlagAsNumber", R"({"info":{"Coins":{"isRandom":1}}})"},
                      WrongType{"ListWithString",
                                R"({"info":{"Simple":{"shuffledLevelNumberList":[1,"2"]}}})"},
                      WrongType{"SkinAsNumber", R"({"selectedPlayerSkin":0})"},
                      WrongType{"SetWithNull", R"({"purchasedPlayerSkins":["Player01",null]})"},
                      WrongType{"QueueAsNull", R"({"levelNumList":null})"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SavedRecordsTest, ACostTableRejectsACostThatIsNoInt) {
    ItemCostTable t;
    std::string why;
    EXPECT_FALSE(Load(R"({"skinCostDict":{"Player01":"cheap"}})", t, &why));
    // The reason names the skin whose cost is wrong, so the bad entry can be found in a long
    // table.
    EXPECT_NE(why.find("Player01"), std::string::npos);
    // An object without skinCostDict is still a valid table, just an empty one.
    ASSERT_TRUE(Load(R"({"other":1})", t));
    EXPECT_TRUE(t.skinCostDict.empty());
}

}  // namespace
