#pragma once
// The emotions' vocabulary: the emotions (one bit each, so a set of them is a mask), the
// situations that make a figure react, and the designer records that tie them to pictures.
//
// A picture is an emoji (EmotionIcon), drawn in colour from the emoji font by the interface's
// text. Designer data lives under content/resources/Emotions/:
//   Reactions.json      {"reactions": [{"reaction": "LongHadDisk", "emotions": <mask>}, ...]}
//   Default.json ...    an emotion list: {"emotions": [{"type": "Smile", "icon": {"emoji": "😊"}}, ...]}
//   EmotionScheme.json  {"emotionList": [{"name": "Default", "emotionList": "Emotions/Default",
//                                         "preview": {"emoji": "😊"}}, ...]}
// Names are those of the enumerations below; a number is taken as the value itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

enum class EmotionType : std::int32_t {
    Smile = 1,
    Laugh = 2,
    LaughTears = 4,
    WinkTongue = 8,
    Unamused = 16,
    Pensive = 32,
    Sleeping = 64,
    Dizzy = 128,
    Sunglasses = 256,
    Confused = 512,
    Crying = 1024,
    Fear = 2048,
    Triumph = 4096,
    Mad = 8192,
    Confounded = 16384,
    Poo = 32768,
    AlmostDone2 = 65536,
    AlmostDone3 = 131072,
    AlmostDone5 = 262144,
    Anger1 = 524288,
    Anger2 = 1048576,
    Bored1 = 2097152,
    Bored2 = 4194304,
    Fail1 = 8388608,
    Fail2 = 16777216,
    Fail4 = 33554432,
    Fail5 = 67108864,
    NothingToDo4 = 134217728,
    Win1 = 268435456,
    Win2 = 536870912,
};

enum class ReactionType : std::int32_t {
    LongHadDisk = 0,
    FastGoalForSelf = 1,
    FastGoalForOther = 2,
    SoClose = 3,  // declared for the designers; nothing in the game raises it
    FastBouncesAndBack = 4,
    BouncesAndBack = 5,
    BouncesAndGoalSelf = 6,
    BouncesAndGoalOther = 7,
    LongNoPass = 8,
    BonusCollected100Coins = 9,
    BonusCollectedMore50Coins = 10,
    BonusCollectedLess50Coins = 11,
    BonusCollected0Coins = 12,
    CollectedKey = 13,
    BossReactionOnHit = 14,
    BossReactionOnDeath = 15,
    BossReactionOnPlayerFail = 16,
    PlayerReactionOnHitBossSelf = 17,
    PlayerReactionOnHitBossOther = 18,
    PlayerReactionOnBossDeathSelf = 19,
    PlayerReactionOnBossDeathOther = 20,
    BossReactionOnBeginLevel = 21,
    BossReactionOnNoLongHit = 22,
};

enum class EmotionPanelState : std::int32_t { Hidden = 0, Showing = 1, Shown = 2, Hiding = 3 };

// Every declared emotion, in ascending order of value; every reaction, in order.
const std::vector<EmotionType>& AllEmotionTypes();
const std::vector<ReactionType>& AllReactionTypes();
std::string_view NameOf(EmotionType type);
std::string_view NameOf(ReactionType type);
std::optional<EmotionType> EmotionTypeNamed(std::string_view name);
std::optional<ReactionType> ReactionTypeNamed(std::string_view name);

// A picture: the emoji (or any short text) shown in a bubble.
struct EmotionIcon {
    std::string emoji;
    friend bool operator==(const EmotionIcon&, const EmotionIcon&) = default;
};

// Which emotions may show a reaction: a mask of EmotionType bits.
struct ReactionEmotionsPair {
    ReactionType reaction = ReactionType::LongHadDisk;
    std::int32_t emotions = 0;
};

// One emotion (a single type) and its picture.
struct EmotionSprite {
    EmotionType type = EmotionType::Smile;
    EmotionIcon icon;
};

// A set of pictures, one per emotion type (a designer asset).
struct EmotionList {
    std::string source;  // the resource it was read from, for messages; empty when made in code
    std::vector<EmotionSprite> emotions;
};

// A named emotion list, as the player's saved choice names it.
struct EmotionInfo {
    std::string name;
    EmotionList emotionList;
    EmotionIcon preview;
};

// Every named emotion list (a designer asset); empty when created.
struct EmotionScheme {
    std::vector<EmotionInfo> emotionList;
};

// Readers of the designer files. Entries that cannot be read (an unknown name, a field of the
// wrong type) are left out, each with a warning naming the file; a missing or damaged file gives
// an empty record and a warning.
std::vector<ReactionEmotionsPair> ReadReactions(const nlohmann::json& doc, const std::string& source);
EmotionList ReadEmotionList(const nlohmann::json& doc, const std::string& source);
// Each entry's list is loaded from the resource it names.
EmotionScheme ReadEmotionScheme(const nlohmann::json& doc, const std::string& source);

std::vector<ReactionEmotionsPair> LoadReactions(const std::string& resource);
EmotionList LoadEmotionList(const std::string& resource);
EmotionScheme LoadEmotionScheme(const std::string& resource);

}  // namespace game
