// The emotions' tables: which emotions a reaction may show, which picture an emotion has in the
// selected list, the lists found by name with the default behind them, duplicates refused with a
// warning, and the packaged designer data complete.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "crowd/EmotionFixture.h"
#include "support/LogCapture.h"

namespace emotiontest {
namespace {

using game::EmotionType;
using game::ReactionType;

// Builds the mask a reaction row stores: each emotion's value is ORed in, so the order of the
// arguments and repeats make no difference, and no arguments give 0.
constexpr std::int32_t Bits(std::initializer_list<EmotionType> types) {
    std::int32_t mask = 0;
    for (EmotionType t : types) mask |= static_cast<std::int32_t>(t);
    return mask;
}

class EmotionTables : public EmotionFixture {
protected:
    void SetUp() override {
        EmotionFixture::SetUp();
        controller = &MakeController();
        // The controller fills its tables in its first frame. A test that changes them must do so
        // after this, or its values would meet the start-up ones.
        loop.RunFrames(1);
    }
    // Not owned: the controller is a component of a scene object, made anew for each test.
    game::EmotionController* controller = nullptr;
};

// The packaged data: every reaction the game raises has emotions, every emotion has a picture in
// both lists of the scheme, and the saved choice's default names the default list.
TEST_F(EmotionTables, ThePackagedDataGivesEveryReactionAPictureInEveryList) {
    ASSERT_EQ(controller->emotionScheme.emotionList.size(), 2u);
    EXPECT_EQ(controller->emotionScheme.emotionList[0].name, "Default");
    EXPECT_EQ(controller->emotionScheme.emotionList[1].name, "Animals");
    for (const char* list : {"Default", "Animals"}) {
        controller->SetEmotionList(list);
        for (ReactionType r : game::AllReactionTypes()) {
            // SoClose is exempt, so nothing here is claimed about its emotions or pictures.
            if (r == ReactionType::SoClose) continue;
            ASSERT_FALSE(controller->EmotionsOf(r).empty()) << game::NameOf(r);
            // Get draws one of the reaction's emotions at random, so a single call could miss an
            // emotion without a picture; twenty make that less likely.
            for (int i = 0; i < 20; ++i) {
                const game::EmotionIcon* icon = controller->Get(r);
                ASSERT_NE(icon, nullptr) << list << " " << game::NameOf(r);
                EXPECT_FALSE(icon->emoji.empty());
            }
        }
    }
    // The draws above are only a sample. The sizes also show that neither list has fewer entries
    // than there are emotions.
    EXPECT_EQ(controller->FindEmotionList("Default").emotions.size(), game::AllEmotionTypes().size());
    EXPECT_EQ(controller->FindEmotionList("Animals").emotions.size(), game::AllEmotionTypes().size());
}

TEST_F(EmotionTables, AReactionShowsTheEmotionsOfItsMaskInAscendingOrder) {
    // Win2 is named first on purpose: the expected order, Smile, Poo, Win2, comes from the values
    // in the mask, not from the way it was written.
    controller->reactions = {{ReactionType::CollectedKey, Bits({EmotionType::Win2, EmotionType::Smile, EmotionType::Poo})},
                             {ReactionType::LongNoPass, 0}};
    // Assigning the rows is not enough: the emotions of each reaction are collected from them
    // here, and EmotionsOf and Get answer from the result.
    controller->CollectReactionEmotions();
    EXPECT_EQ(controller->EmotionsOf(ReactionType::CollectedKey),
              (std::vector<EmotionType>{EmotionType::Smile, EmotionType::Poo, EmotionType::Win2}));
    EXPECT_TRUE(controller->EmotionsOf(ReactionType::LongNoPass).empty());
    EXPECT_EQ(controller->Get(ReactionType::LongNoPass), nullptr);   // an empty list
    EXPECT_EQ(controller->Get(ReactionType::LongHadDisk), nullptr);  // no list at all
    // Each of the three is drawn, and nothing else.
    std::set<std::string> drawn;
    // With an even draw, the chance that 200 tries miss one of three emotions is negligible, and
    // the fixture's fixed seed makes the run repeatable. The pictures come from the list selected
    // at start-up, so changing its emoji for these three breaks the expectation.
    for (int i = 0; i < 200; ++i) drawn.insert(controller->Get(ReactionType::CollectedKey)->emoji);
    EXPECT_EQ(drawn, (std::set<std::string>{"😊", "💩", "🏆"}));
}

TEST_F(EmotionTables, AnEmotionWithoutAPictureInTheListGivesNothing) {
    controller->reactions = {{ReactionType::CollectedKey, Bits({EmotionType::Fear})}};
    controller->CollectReactionEmotions();
    // The reaction can draw only Fear and the list pictures only Smile, so Get returns null
    // instead of borrowing another emotion's picture.
    controller->SetEmotionList(game::EmotionList{"", {{EmotionType::Smile, {"😊"}}}});
    EXPECT_EQ(controller->Get(ReactionType::CollectedKey), nullptr);
}

TEST_F(EmotionTables, AReactionListedTwiceKeepsTheFirstWithAWarning) {
    testsupport::LogCapture log;
    controller->reactions = {{ReactionType::CollectedKey, Bits({EmotionType::Smile})},
                             {ReactionType::CollectedKey, Bits({EmotionType::Poo})}};
    controller->CollectReactionEmotions();
    EXPECT_TRUE(log.Contains("the reaction CollectedKey is listed twice", spdlog::level::warn));
    // The two masks are not merged: the result is Smile alone, not Smile and Poo.
    EXPECT_EQ(controller->EmotionsOf(ReactionType::CollectedKey), std::vector<EmotionType>{EmotionType::Smile});
}

TEST_F(EmotionTables, AnEmotionListedTwiceKeepsTheFirstWithAWarning) {
    testsupport::LogCapture log;
    // One emotion leaves the draw a single outcome, so the picture returned at the end tells which
    // of the two entries was kept.
    controller->reactions = {{ReactionType::CollectedKey, Bits({EmotionType::Smile})}};
    controller->CollectReactionEmotions();
    controller->SetEmotionList(game::EmotionList{"Emotions/Twice", {{EmotionType::Smile, {"😊"}}, {EmotionType::Smile, {"🐱"}}}});
    EXPECT_TRUE(log.Contains("'Emotions/Twice' has the emotion Smile twice", spdlog::level::warn));
    EXPECT_EQ(controller->Get(ReactionType::CollectedKey)->emoji, "😊");
}

// A name of the scheme, exactly as written, finds its list; anything else falls back to the
// default list, with a warning.
TEST_F(EmotionTables, AListIsFoundByItsExactNameAndFallsBackToTheDefault) {
    // A source found nowhere in the scheme tells a real fallback from the scheme's own list named
    // Default.
    controller->defaultEmotionList = game::EmotionList{"fallback", {{EmotionType::Smile, {"🙂"}}}};
    EXPECT_EQ(controller->FindEmotionList("Animals").source, "Emotions/Animals");
    EXPECT_EQ(controller->FindEmotionList("Default").source, "Emotions/Default");
    for (const char* name : {"animals", "Animal", "", "Robots"}) {
        // A fresh capture for each name, so that an earlier name's warning cannot satisfy the
        // check for a later one.
        testsupport::LogCapture log;
        EXPECT_EQ(controller->FindEmotionList(name).source, "fallback") << name;
        EXPECT_TRUE(log.Contains("not found emotion list", spdlog::level::warn)) << name;
    }
}

TEST_F(EmotionTables, EntriesThatCannotBeReadAreLeftOutWithAWarning) {
    testsupport::LogCapture log;
    // A type may be a name or a number. Grin is no known name and Laugh has no icon, so both are
    // dropped with one warning each; Smile and 4 remain, which puts LaughTears at index 1.
    auto list = game::ReadEmotionList(nlohmann::json::parse(R"({"emotions": [
        {"type": "Smile", "icon": {"emoji": "😊"}},
        {"type": "Grin", "icon": {"emoji": "😁"}},
        {"type": "Laugh"},
        {"type": 4, "icon": {"emoji": "😂"}}]})"),
                                      "Emotions/Test");
    ASSERT_EQ(list.emotions.size(), 2u);
    EXPECT_EQ(list.emotions[1].type, EmotionType::LaughTears);
    // Counted before the reactions are read, since their warnings would go to the same capture.
    EXPECT_EQ(log.Messages(spdlog::level::warn).size(), 2u);
    auto reactions = game::ReadReactions(nlohmann::json::parse(R"({"reactions": [
        {"reaction": "CollectedKey", "emotions": 3},
        {"reaction": "Sneezed", "emotions": 3},
        {"reaction": 22, "emotions": 1}]})"),
                                         "Emotions/TestReactions");
    ASSERT_EQ(reactions.size(), 2u);
    EXPECT_EQ(reactions[1].reaction, ReactionType::BossReactionOnNoLongHit);
    // An array where an object is expected gives no rows instead of an exception.
    EXPECT_TRUE(game::ReadReactions(nlohmann::json::parse("[]"), "x").empty());
}

}  // namespace
}  // namespace emotiontest
