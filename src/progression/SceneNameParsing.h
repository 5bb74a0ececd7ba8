#pragma once
// The two small parsing rules that level scene names and throw limits share: the decimal
// integer as the game has always read it, and the level number at the end of a scene name.
#include <string_view>
#include <vector>

namespace game {

// `text` without the white space (space, tab, line breaks, vertical tab, form feed) around it.
std::string_view TrimWhiteSpace(std::string_view text);

// The scene names of a remote or packaged scene list: `text` split at every `separator`, each
// piece trimmed of surrounding white space ("level_0010, level_0020" is the ordinary way people
// write a list, and a name with a space in front is not a scene anyone has). Empty pieces are
// kept, in order, for the level manager to drop.
std::vector<std::string_view> SplitSceneList(std::string_view text, char separator = ',');

// Reads `text` as a decimal integer: optional white space, an optional "+" or "-", at least one
// digit, optional white space, nothing else, and within int's range. Sets `value` on success.
bool ParseDecimalInt(std::string_view text, int& value);

// The level number of a level scene name: the name must contain "level" and an "_", and the
// text after its last "_" must read as a decimal integer ("coins_level_0130" gives 130).
// `levelNumber` is 0 when the name has none.
bool ParseSceneLevelNumber(std::string_view sceneName, int& levelNumber);

}  // namespace game
