#include "progression/RemoteConfigFallbacks.h"

#include <spdlog/spdlog.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/GameStates.h"
#include "engine/ContentNames.h"
#include "progression/SceneNameParsing.h"

namespace game {

namespace {

// A name quoted for the log, with anything unprintable escaped: it comes from outside.
std::string Quoted(std::string_view name) {
    return nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool TemplateUses(std::string_view stageTemplate, char letter) {
    for (char c : stageTemplate)
        if (c == letter || c == letter - 'a' + 'A') return true;
    return false;
}

struct SceneList {
    LevelType type;
    char letter;
    const char* key;
    std::string VelorGameConfig::*field;
    const std::string& (*shipped)();
};

// In the catalogue's order: a scene name indexed under an earlier type is not indexed again.
const std::array SCENE_LISTS = {
    SceneList{LevelType::Simple, 's', "simple_levels", &VelorGameConfig::simple_levels,
              &VelorGameConfig::DefaultSimpleLevels},
    SceneList{LevelType::Coins, 'c', "coin_levels", &VelorGameConfig::coin_levels,
              &VelorGameConfig::DefaultCoinLevels},
    SceneList{LevelType::Boss, 'b', "boss_levels", &VelorGameConfig::boss_levels,
              &VelorGameConfig::DefaultBossLevels},
};

// Walks the names of one list as the level manager will index them, adding each indexed name
// to `indexed`; returns how many it indexes. Unsafe names are reported when `report` is set.
int IndexableScenes(std::string_view list, const char* key, std::set<std::string, std::less<>>& indexed,
                    bool report) {
    int count = 0;
    for (std::string_view name : SplitSceneList(list)) {
        if (name.empty()) continue;  // A doubled or trailing comma: dropped later, no number.
        if (!engine::IsSafeContentName(name)) {
            if (report)
                spdlog::error(
                    "remote configuration: \"{}\" names the scene {}, which is not a plain content name; "
                    "it is refused",
                    key, Quoted(name));
            continue;
        }
        if (name.find("default") != std::string_view::npos || indexed.contains(name)) continue;
        indexed.emplace(name);
        int number = 0;
        if (ParseSceneLevelNumber(name, number)) ++count;
    }
    return count;
}

}  // namespace

void ApplyRemoteConfigFallbacks(VelorGameConfig& config, std::string_view startingScene) {
    const VelorGameConfig defaults;

    if (config.stepPrizeCoin <= 0) {
        spdlog::warn("remote configuration: \"stepPrizeCoin\" is {}, but must be positive; using {}",
                     config.stepPrizeCoin, defaults.stepPrizeCoin);
        config.stepPrizeCoin = defaults.stepPrizeCoin;
    }

    const std::string& stageTemplate = config.stageTemplate;
    if (!stageTemplate.empty() && !TemplateUses(stageTemplate, 'b') && !TemplateUses(stageTemplate, 'c') &&
        !TemplateUses(stageTemplate, 's')) {
        spdlog::warn(
            "remote configuration: \"stageTemplate\" {} holds none of the letters b, c, s; using \"{}\"",
            Quoted(stageTemplate), STAGE_TEMPLATE_FALLBACK);
        config.stageTemplate = STAGE_TEMPLATE_FALLBACK;
    }
    std::string_view chapter = config.stageTemplate.empty() ? STAGE_TEMPLATE_FALLBACK : config.stageTemplate;

    // The level manager indexes the starting scene never, and every other name at most once.
    std::set<std::string, std::less<>> indexed{std::string(startingScene)};
    for (const SceneList& list : SCENE_LISTS) {
        std::string& names = config.*list.field;
        // An empty string already means the shipped list.
        std::string_view effective =
            names.empty() ? std::string_view(list.shipped()) : std::string_view(names);
        auto before = indexed;
        int usable = IndexableScenes(effective, list.key, indexed, !names.empty());
        if (usable == 0 && TemplateUses(chapter, list.letter)) {
            spdlog::warn("remote configuration: \"{}\" gives no usable {} level; using the shipped list",
                         list.key, ToString(list.type));
            names = list.shipped();
            indexed = std::move(before);
            IndexableScenes(names, list.key, indexed, false);
        }
    }
}

}  // namespace game
