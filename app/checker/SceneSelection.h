#pragma once
// SceneSelection: which stages the level checker looks at. The catalogue's scenes are the
// starting level and the simple, coin and boss lists, taken as the catalogue takes them (the
// remote configuration's list for a kind when it is not empty, else the packaged level list);
// the test stages are the scenes under content/levels/test. Needs the session's SDK (for the
// configuration) and the content folder in place.
#include <optional>
#include <string>
#include <vector>

#include "core/GameStates.h"

namespace checker {

struct SelectedScene {
    std::string name;
    std::optional<game::LevelType> catalogueType;  // the kind the catalogue lists it under
};

// The starting level first, then simple, coin and boss scenes in catalogue order, each once.
std::vector<SelectedScene> CatalogueScenes();
// The hand-written test stages (content/levels/test), by name.
std::vector<SelectedScene> TestScenes();
// Every stage scene of the content (all but the game scene), by name.
std::vector<SelectedScene> ContentScenes();

// `source` is "catalogue", "test" or "content"; empty picks the catalogue when there are no
// patterns and catalogue plus content otherwise. Patterns ('*' and '?' globs, or plain names)
// pick from those; a plain name that matches nothing is kept, so a missing scene is reported.
// Nothing (with `why`) for an unknown source or patterns that select nothing.
std::optional<std::vector<SelectedScene>> SelectScenes(const std::string& source, const std::vector<std::string>& patterns,
                                                       std::string& why);

}  // namespace checker
