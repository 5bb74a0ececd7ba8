#include "progression/AddressableManager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "engine/ContentNames.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "progression/GameConfig.h"
#include "progression/SceneNameParsing.h"

namespace game {

namespace {

// A name quoted for the log, with anything unprintable escaped: it may come from outside.
std::string Quoted(std::string_view name) {
    return nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A packaged list read from its resource. A missing or unreadable list is logged and reads as
// empty: the lists of the other kinds, and the remote scene lists, still make a catalogue.
template <class List>
List ReadList(const std::string& path, const char* what) {
    auto json = engine::Assets::Get().LoadResource(path);  // logs what is wrong with the path
    if (!json) {
        spdlog::error("catalogue: the {} '{}' cannot be read; it is taken as empty", what, path);
        return {};
    }
    try {
        return json->get<List>();
    } catch (const std::exception& e) {
        spdlog::error("catalogue: the {} '{}' is not valid ({}); it is taken as empty", what, path, e.what());
        return {};
    }
}

}  // namespace

void AddressableManager::OnConstruct() { StartCoroutine(Collect()); }

engine::Coroutine AddressableManager::Collect() {
    // Our asset layer needs no initialisation: it is ready when the program has pointed it at the
    // content folder. The one frame waited here is what the wait for it gave the game: the
    // managers constructed with this one (in the same scene load) have all been constructed
    // before the lists are built and loadingEndEvent starts the level manager.
    co_await engine::NextFrame{};
    ReadPackagedLists();
    CollectPlayerInfo();
    CollectSceneInfo();
    _collected = true;
    loadingEndEvent.Invoke();
}

void AddressableManager::ReadPackagedLists() {
    _bossList = ReadList<BossList>(bossList, "boss list");
    _levelList = ReadList<LevelList>(levelList, "level list");
    _playerListAsset = ReadList<PlayerList>(playerList, "skin list");
}

std::vector<std::string>& AddressableManager::KindList(const PlayerInfo& info) {
    switch (info.per) {
        case PerType::PerCoins:
            return _playerPerCoinsList;
        case PerType::PerKeys:
            return _playerPerKeysList;
        case PerType::PerPercent:
            return _playerPerPercentList;
        case PerType::PerCups:
            return _playerPerCupsList;
    }
    throw std::out_of_range(fmt::format("skin list '{}': the skin {} has the unknown unlock kind {}",
                                        playerList, Quoted(info.playerName),
                                        static_cast<std::int32_t>(info.per)));
}

void AddressableManager::CollectPlayerInfo() {
    for (const PlayerInfo& info : _playerListAsset.playerInfoList) {
        // The saved state keeps skins by these names and the level manager instantiates the
        // template by name; a skin that could not be named safely is left out of the catalogue,
        // so no name the catalogue hands out can select a file outside the content folder.
        if (!engine::IsSafeContentName(info.playerName)) {
            spdlog::error(
                "catalogue: skin list '{}' names the skin {}, which is not a plain content name; it is "
                "dropped",
                playerList, Quoted(info.playerName));
            continue;
        }
        if (!engine::IsSafeContentName(info.templateName)) {
            spdlog::error(
                "catalogue: the skin {} of skin list '{}' names the figure {}, which is not a plain content "
                "name; "
                "the skin is dropped",
                Quoted(info.playerName), playerList, Quoted(info.templateName));
            continue;
        }
        std::vector<std::string>& kind = KindList(info);
        if (_namePlayerInfoDict.contains(info.playerName))
            throw std::invalid_argument(fmt::format("skin list '{}': the skin name {} is used twice",
                                                    playerList, Quoted(info.playerName)));
        kind.push_back(info.playerName);
        _namePlayerInfoDict.emplace(info.playerName, info);
        _playerList.push_back(info.playerName);
    }
    for (auto* kind :
         {&_playerPerCoinsList, &_playerPerKeysList, &_playerPerPercentList, &_playerPerCupsList})
        std::stable_sort(kind->begin(), kind->end());
}

void AddressableManager::CollectSceneInfo() {
    _sceneInfoList.clear();
    const VelorGameConfig& config = GameConfig();
    struct Source {
        const std::string& remote;
        const char* key;
        const std::vector<std::string>& packaged;
        const char* packagedKey;
        LevelType type;
    };
    const Source sources[] = {
        {config.simple_levels, "simple_levels", _levelList.simpleLevels, "simpleLevels", LevelType::Simple},
        {config.coin_levels, "coin_levels", _levelList.coinsLevels, "coinsLevels", LevelType::Coins},
        {config.boss_levels, "boss_levels", _levelList.bossLevels, "bossLevels", LevelType::Boss},
    };
    for (const Source& s : sources) {
        const std::string packagedSource =
            fmt::format("the level list '{}' (\"{}\")", levelList, s.packagedKey);
        if (s.remote.empty()) {
            AddScenes(s.packaged, s.type, packagedSource);
            continue;
        }
        const std::size_t first = _sceneInfoList.size();
        AddScenes(ParseLevels(s.remote, ','), s.type,
                  fmt::format("the remote configuration's \"{}\"", s.key));
        // The level manager would index nothing of this type, and the level selection would
        // wait for a level of it for ever: the remote list is given up for the packaged one.
        if (!HasIndexableScene(first)) {
            spdlog::warn(
                "catalogue: the remote configuration's \"{}\" names no {} level the content has; {} is "
                "used instead",
                s.key, ToString(s.type), packagedSource);
            _sceneInfoList.resize(first);
            AddScenes(s.packaged, s.type, packagedSource);
        }
    }
}

bool AddressableManager::HasIndexableScene(std::size_t first) const {
    // The level manager's rules: a name with "default", the starting scene or a name already
    // indexed under an earlier entry is skipped, and the name must carry a level number.
    for (std::size_t i = first; i < _sceneInfoList.size(); ++i) {
        const std::string& name = _sceneInfoList[i].sceneName;
        if (name.find("default") != std::string::npos || name == startingLevel) continue;
        bool earlier =
            std::any_of(_sceneInfoList.begin(), _sceneInfoList.begin() + static_cast<std::ptrdiff_t>(first),
                        [&](const SceneInfo& info) { return info.sceneName == name; });
        int number = 0;
        if (!earlier && ParseSceneLevelNumber(name, number)) return true;
    }
    return false;
}

void AddressableManager::AddScenes(const std::vector<std::string>& names, LevelType type,
                                   std::string_view source) {
    for (const std::string& name : names) {
        if (!name.empty() && !engine::IsSafeContentName(name)) {
            spdlog::error(
                "catalogue: {} names the scene {}, which is not a plain content name; it is dropped", source,
                Quoted(name));
            continue;
        }
        // A scene that is not there would be asked for and never come: the stage before it would
        // wait for it for ever.
        if (!name.empty() && !engine::Assets::Get().HasScene(name)) {
            spdlog::warn("catalogue: {} names the scene {}, which the content does not have; it is dropped",
                         source, Quoted(name));
            continue;
        }
        _sceneInfoList.push_back(SceneInfo{name, type});
    }
}

std::vector<std::string> AddressableManager::ParseLevels(std::string_view levels, char separator) {
    std::vector<std::string> pieces;
    for (std::string_view piece : SplitSceneList(levels, separator)) pieces.emplace_back(piece);
    return pieces;
}

const PlayerInfo* AddressableManager::Get(std::string_view playerName) const {
    auto it = _namePlayerInfoDict.find(playerName);
    return it == _namePlayerInfoDict.end() ? nullptr : &it->second;
}

void AddressableManager::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<AddressableManager>("AddressableManager");
    DescribeSingleton(b);
    b.Field("bossList", &AddressableManager::bossList)
        .Field("levelList", &AddressableManager::levelList)
        .Field("playerList", &AddressableManager::playerList)
        .Field("startingLevel", &AddressableManager::startingLevel)
        .Field("loadingEndEvent", &AddressableManager::loadingEndEvent);
}

}  // namespace game
