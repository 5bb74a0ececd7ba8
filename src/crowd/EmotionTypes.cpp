/*
 * Turns the designers' JSON into emotion records and converts between enumeration values and their
 * names. The Load functions fetch a resource and pass it to the matching Read function, which
 * checks each entry, skips a bad one with a warning and keeps the rest in file order. A scheme
 * goes one level deeper: each of its entries loads the emotion list it names. Two constant tables
 * stand behind all of this, deciding which names and numbers are accepted.
 */
#include "crowd/EmotionTypes.h"

#include <spdlog/spdlog.h>

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data/Assets.h"

namespace game {

namespace {

using Json = nlohmann::json;

// A number in a file is accepted only if its value stands here, and AllEmotionTypes returns this
// order, so a new emotion needs a row in its place by value. Raise the array size with it: a size
// larger than the number of rows compiles, but fills the rest with value 0 and an empty name.
constexpr std::array<std::pair<EmotionType, std::string_view>, 30> EMOTION_NAMES{{
    {EmotionType::Smile, "Smile"},
    {EmotionType::Laugh, "Laugh"},
    {EmotionType::LaughTears, "LaughTears"},
    {EmotionType::WinkTongue, "WinkTongue"},
    {EmotionType::Unamused, "Unamused"},
    {EmotionType::Pensive, "Pensive"},
    {EmotionType::Sleeping, "Sleeping"},
    {EmotionType::Dizzy, "Dizzy"},
    {EmotionType::Sunglasses, "Sunglasses"},
    {EmotionType::Confused, "Confused"},
    {EmotionType::Crying, "Crying"},
    {EmotionType::Fear, "Fear"},
    {EmotionType::Triumph, "Triumph"},
    {EmotionType::Mad, "Mad"},
    {EmotionType::Confounded, "Confounded"},
    {EmotionType::Poo, "Poo"},
    {EmotionType::AlmostDone2, "AlmostDone2"},
    {EmotionType::AlmostDone3, "AlmostDone3"},
    {EmotionType::AlmostDone5, "AlmostDone5"},
    {EmotionType::Anger1, "Anger1"},
    {EmotionType::Anger2, "Anger2"},
    {EmotionType::Bored1, "Bored1"},
    {EmotionType::Bored2, "Bored2"},
    {EmotionType::Fail1, "Fail1"},
    {EmotionType::Fail2, "Fail2"},
    {EmotionType::Fail4, "Fail4"},
    {EmotionType::Fail5, "Fail5"},
    {EmotionType::NothingToDo4, "NothingToDo4"},
    {EmotionType::Win1, "Win1"},
    {EmotionType::Win2, "Win2"},
}};

// The position of a name is its ReactionType value: "SoClose" at index 3 is value 3. Inserting or
// reordering here without the same change in the enumeration would shift every later name. As
// above, the size must match the number of names.
constexpr std::array<std::string_view, 23> REACTION_NAMES{
    "LongHadDisk",
    "FastGoalForSelf",
    "FastGoalForOther",
    "SoClose",
    "FastBouncesAndBack",
    "BouncesAndBack",
    "BouncesAndGoalSelf",
    "BouncesAndGoalOther",
    "LongNoPass",
    "BonusCollected100Coins",
    "BonusCollectedMore50Coins",
    "BonusCollectedLess50Coins",
    "BonusCollected0Coins",
    "CollectedKey",
    "BossReactionOnHit",
    "BossReactionOnDeath",
    "BossReactionOnPlayerFail",
    "PlayerReactionOnHitBossSelf",
    "PlayerReactionOnHitBossOther",
    "PlayerReactionOnBossDeathSelf",
    "PlayerReactionOnBossDeathOther",
    "BossReactionOnBeginLevel",
    "BossReactionOnNoLongHit",
};

// A name of the enumeration, or a number that is one of its values.
std::optional<EmotionType> ReadEmotionType(const Json& j) {
    // Text has to be a name; digits in quotes are not converted.
    if (j.is_string()) return EmotionTypeNamed(j.get<std::string>());
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        // The search demands one exact value, so 4 gives LaughTears while 3, the mask of Smile and
        // Laugh together, gives nothing.
        for (const auto& [type, name] : EMOTION_NAMES)
            if (static_cast<std::int64_t>(type) == v) return type;
    }
    return std::nullopt;
}

// Reactions are numbered without gaps, so a range check does the work of a search: 0 to 22 are
// accepted, 23 and -1 are not.
std::optional<ReactionType> ReadReactionType(const Json& j) {
    if (j.is_string()) return ReactionTypeNamed(j.get<std::string>());
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v >= 0 && v < static_cast<std::int64_t>(REACTION_NAMES.size())) return static_cast<ReactionType>(v);
    }
    return std::nullopt;
}

// Only a missing or non-text "emoji" fails. An empty text is accepted and gives an icon without a
// picture.
std::optional<EmotionIcon> ReadIcon(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("emoji");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return EmotionIcon{it->get<std::string>()};
}

// The result points into `doc`, so it may be used only as long as the document lives. Null means
// the warning has already been given, and callers just return their empty record.
const Json* ArrayAt(const Json& doc, const char* key, const std::string& source) {
    if (doc.is_object())
        if (auto it = doc.find(key); it != doc.end() && it->is_array()) return &*it;
    spdlog::warn("emotions: '{}' has no \"{}\" list", source, key);
    return nullptr;
}

}  // namespace

// The list is built on the first call and shared afterwards, so the returned reference stays valid
// for later use.
const std::vector<EmotionType>& AllEmotionTypes() {
    static const std::vector<EmotionType> all = [] {
        std::vector<EmotionType> v;
        for (const auto& [type, name] : EMOTION_NAMES) v.push_back(type);
        return v;
    }();
    return all;
}

const std::vector<ReactionType>& AllReactionTypes() {
    static const std::vector<ReactionType> all = [] {
        std::vector<ReactionType> v;
        for (std::size_t i = 0; i < REACTION_NAMES.size(); ++i) v.push_back(static_cast<ReactionType>(i));
        return v;
    }();
    return all;
}

// A mask with several bits matches no row and gives "?".
std::string_view NameOf(EmotionType type) {
    for (const auto& [t, name] : EMOTION_NAMES)
        if (t == type) return name;
    return "?";
}

std::string_view NameOf(ReactionType type) {
    // A negative value becomes a huge unsigned one, so the single comparison below rejects both
    // ends.
    auto i = static_cast<std::size_t>(type);
    return i < REACTION_NAMES.size() ? REACTION_NAMES[i] : "?";
}

// The comparison is exact, including case: "Smile" is found, "smile" is not.
std::optional<EmotionType> EmotionTypeNamed(std::string_view name) {
    for (const auto& [type, n] : EMOTION_NAMES)
        if (n == name) return type;
    return std::nullopt;
}

std::optional<ReactionType> ReactionTypeNamed(std::string_view name) {
    for (std::size_t i = 0; i < REACTION_NAMES.size(); ++i)
        if (REACTION_NAMES[i] == name) return static_cast<ReactionType>(i);
    return std::nullopt;
}

std::vector<ReactionEmotionsPair> ReadReactions(const Json& doc, const std::string& source) {
    std::vector<ReactionEmotionsPair> out;
    const Json* list = ArrayAt(doc, "reactions", source);
    if (!list) return out;
    for (const Json& e : *list) {
        // The order of the tests matters: `[]` on a const JSON object requires the key to be
        // there, so is_object and contains must come first.
        std::optional<ReactionType> reaction = e.is_object() && e.contains("reaction") ? ReadReactionType(e["reaction"]) : std::nullopt;
        const Json* mask = e.is_object() && e.contains("emotions") ? &e["emotions"] : nullptr;
        // The mask must be a whole number; a name or a list of names is refused. For example, 5
        // allows Smile (1) and LaughTears (4). Bits that belong to no emotion are not checked
        // here.
        if (!reaction || !mask || !mask->is_number_integer()) {
            spdlog::warn("emotions: '{}' has a reaction that cannot be read: {}", source, e.dump());
            continue;
        }
        // A reaction listed twice gives two pairs; nothing is merged.
        out.push_back({*reaction, static_cast<std::int32_t>(mask->get<std::int64_t>())});
    }
    return out;
}

EmotionList ReadEmotionList(const Json& doc, const std::string& source) {
    EmotionList out;
    // Set before the list is looked up, so that even an empty result tells which resource it came
    // from.
    out.source = source;
    const Json* list = ArrayAt(doc, "emotions", source);
    if (!list) return out;
    for (const Json& e : *list) {
        std::optional<EmotionType> type = e.is_object() && e.contains("type") ? ReadEmotionType(e["type"]) : std::nullopt;
        std::optional<EmotionIcon> icon = e.is_object() && e.contains("icon") ? ReadIcon(e["icon"]) : std::nullopt;
        // Both parts are required: a known type without a readable icon is dropped as a whole.
        if (!type || !icon) {
            spdlog::warn("emotions: '{}' has an emotion that cannot be read: {}", source, e.dump());
            continue;
        }
        out.emotions.push_back({*type, std::move(*icon)});
    }
    return out;
}

// An entry needs a name and a resource name, both as text. If the list it names comes back empty,
// the entry is still kept, so its name remains available.
EmotionScheme ReadEmotionScheme(const Json& doc, const std::string& source) {
    EmotionScheme out;
    const Json* list = ArrayAt(doc, "emotionList", source);
    if (!list) return out;
    for (const Json& e : *list) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("emotionList") ||
            !e["emotionList"].is_string()) {
            spdlog::warn("emotions: '{}' has a list entry that cannot be read: {}", source, e.dump());
            continue;
        }
        EmotionInfo info;
        info.name = e["name"].get<std::string>();
        info.emotionList = LoadEmotionList(e["emotionList"].get<std::string>());
        // The preview is optional: when it is absent or unreadable the entry stays, with an empty
        // preview and no warning.
        if (e.contains("preview"))
            if (std::optional<EmotionIcon> preview = ReadIcon(e["preview"])) info.preview = *preview;
        out.emotionList.push_back(std::move(info));
    }
    return out;
}

std::vector<ReactionEmotionsPair> LoadReactions(const std::string& resource) {
    auto doc = engine::Assets::Get().LoadResource(resource);
    return doc ? ReadReactions(*doc, resource) : std::vector<ReactionEmotionsPair>{};
}

EmotionList LoadEmotionList(const std::string& resource) {
    auto doc = engine::Assets::Get().LoadResource(resource);
    // An empty list still carries the resource name in `source`, just as one that was read does.
    if (!doc) return EmotionList{resource, {}};
    return ReadEmotionList(*doc, resource);
}

EmotionScheme LoadEmotionScheme(const std::string& resource) {
    auto doc = engine::Assets::Get().LoadResource(resource);
    return doc ? ReadEmotionScheme(*doc, resource) : EmotionScheme{};
}

}  // namespace game
