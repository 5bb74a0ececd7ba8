/*
 * Builds the ordered list of scenes to check from a source name and a set of patterns.
 * SelectScenes gathers the catalogue first, since it serves both as a source of candidates and as
 * the table that level types are looked up in, then collects the candidates and filters them.
 * AddOnce and a set of seen names make the first mention of a scene fix its position. Failure
 * comes back as nullopt with the reason in `why`.
 */
#include "checker/SceneSelection.h"

#include <fnmatch.h>

#include <algorithm>
#include <set>

#include "engine/data/Assets.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"
#include "progression/LevelList.h"

namespace checker {

namespace {

// `start` ends one past size(), which stops the loop. "a,,b" yields the pieces [0,1), [2,2) and
// [3,4), so the result is {"a", "b"}; an empty list yields nothing. Spaces are not trimmed and
// stay part of the name.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        // Empty pieces name no level; the level manager drops them as well.
        if (end > start) out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void AddOnce(std::vector<SelectedScene>& out, std::set<std::string>& seen, SelectedScene scene) {
    if (seen.insert(scene.name).second) out.push_back(std::move(scene));
}

// '[' counts as well because fnmatch reads it as the start of a character set. SelectScenes uses
// this to tell a plain name from a glob.
bool IsPattern(const std::string& p) { return p.find_first_of("*?[") != std::string::npos; }

}  // namespace

std::vector<SelectedScene> CatalogueScenes() {
    game::LevelList packaged;
    if (auto json = engine::Assets::Get().LoadResource(game::AddressableManager::LEVEL_LIST_PATH)) {
        try {
            packaged = json->get<game::LevelList>();
        } catch (const std::exception&) {
            // Unreadable: the packaged lists count as empty, as the catalogue takes them.
        }
    }
    const game::VelorGameConfig& config = game::GameConfig();
    std::vector<SelectedScene> out;
    std::set<std::string> seen;
    // The game starts on the catalogue's own starting level (a field of the manager, not the list).
    const game::AddressableManager defaults;
    // Entered before the lists, so it stays in front even when one of them names it again.
    AddOnce(out, seen, {defaults.startingLevel, std::nullopt});
    struct Source {
        const std::string& remote;
        const std::vector<std::string>& packaged;
        game::LevelType type;
    };
    const Source sources[] = {{config.simple_levels, packaged.simpleLevels, game::LevelType::Simple},
                              {config.coin_levels, packaged.coinsLevels, game::LevelType::Coins},
                              {config.boss_levels, packaged.bossLevels, game::LevelType::Boss}};
    // The conditional yields a temporary vector (a copy when the packaged list is taken), which
    // the range-for keeps alive. A remote list holding just "," is not empty, so it gives no
    // scenes for its kind and does not fall back to the packaged list.
    for (const Source& s : sources)
        for (const std::string& name : s.remote.empty() ? s.packaged : SplitList(s.remote))
            if (!name.empty()) AddOnce(out, seen, {name, s.type});
    return out;
}

std::vector<SelectedScene> TestScenes() {
    std::vector<SelectedScene> out;
    const engine::Assets& assets = engine::Assets::Get();
    // Both sides are normalised because the comparison is by path text. Comparing the parent path
    // leaves out scenes in subfolders of the test folder.
    std::filesystem::path folder = (assets.ContentRoot() / "levels" / "test").lexically_normal();
    for (const std::string& name : assets.SceneNames())
        if (assets.ScenePath(name).lexically_normal().parent_path() == folder) out.push_back({name, std::nullopt});
    return out;
}

std::vector<SelectedScene> ContentScenes() {
    std::vector<SelectedScene> out;
    for (const std::string& name : engine::Assets::Get().SceneNames())
        if (name != "Game") out.push_back({name, std::nullopt});
    return out;
}

std::optional<std::vector<SelectedScene>> SelectScenes(const std::string& source, const std::vector<std::string>& patterns,
                                                       std::string& why) {
    std::vector<SelectedScene> candidates;
    // Built whatever the source is, because the type lookup further down needs it.
    std::vector<SelectedScene> catalogue = CatalogueScenes();
    if (source == "catalogue" || (source.empty() && patterns.empty())) {
        candidates = catalogue;
    } else if (source == "test") {
        candidates = TestScenes();
    } else if (source == "content") {
        candidates = ContentScenes();
    } else if (source.empty()) {
        // Catalogue scenes go first and the content adds what they lack, so a pattern can reach a
        // stage outside the catalogue.
        candidates = catalogue;
        std::set<std::string> seen;
        for (const auto& s : candidates) seen.insert(s.name);
        for (SelectedScene s : ContentScenes()) AddOnce(candidates, seen, std::move(s));
    } else {
        why = "unknown scene source '" + source + "' (catalogue, test or content)";
        return std::nullopt;
    }
    // Scenes the catalogue lists keep their kind whichever source named them.
    for (SelectedScene& c : candidates)
        for (const SelectedScene& k : catalogue)
            if (c.name == k.name) c.catalogueType = k.catalogueType;
    if (patterns.empty()) {
        if (candidates.empty()) why = "no scenes in '" + source + "'";
        if (candidates.empty()) return std::nullopt;
        return candidates;
    }
    std::vector<SelectedScene> out;
    std::set<std::string> seen;
    // The result follows the order of the patterns and, within a pattern, that of the candidates.
    // With flags 0, '*' also matches across '/'.
    for (const std::string& p : patterns) {
        bool matched = false;
        for (const SelectedScene& c : candidates)
            if (fnmatch(p.c_str(), c.name.c_str(), 0) == 0) {
                AddOnce(out, seen, c);
                matched = true;
            }
        // The kept name has no type, as no candidate was found to take one from.
        if (!matched && !IsPattern(p)) AddOnce(out, seen, {p, std::nullopt});
    }
    // A plain name adds at least itself, so this is reached just when the patterns are globs and
    // none of them matched.
    if (out.empty()) {
        why = "no scene matches the given --scene patterns";
        return std::nullopt;
    }
    return out;
}

}  // namespace checker
