/*
 * Splits scene lists and reads the numbers in scene names. The returned pieces are views into the
 * caller's text, so that text must outlive them. Splitting and integer reading both trim through
 * TrimWhiteSpace, and a level number is the integer reader's result for the name's tail.
 */
#include "progression/SceneNameParsing.h"

#include <charconv>

namespace game {

namespace {
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitSceneList(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        auto at = text.find(separator);
        // With no separator left, `at` is npos and substr takes the whole rest: "a,,b" gives "a",
        // "" and "b", and an empty text gives one empty piece.
        pieces.push_back(TrimWhiteSpace(text.substr(0, at)));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

bool ParseDecimalInt(std::string_view text, int& value) {
    text = TrimWhiteSpace(text);
    // from_chars takes a "-" but not a "+"; a "+" followed by another sign stays an error.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its plus and read as -5.
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    int parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that is no digit, so "12a" fails on `end`, while a
    // number beyond int fails on `ec`.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool ParseSceneLevelNumber(std::string_view sceneName, int& levelNumber) {
    levelNumber = 0;
    if (sceneName.find("level") == std::string_view::npos) return false;
    auto separator = sceneName.rfind('_');
    if (separator == std::string_view::npos) return false;
    int parsed = 0;
    if (!ParseDecimalInt(sceneName.substr(separator + 1), parsed)) return false;
    levelNumber = parsed;
    return true;
}

}  // namespace game
