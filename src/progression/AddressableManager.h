#pragma once
// AddressableManager: the catalogue of the addressable content, built once at start-up from the
// three packaged lists and the remote configuration's scene lists:
//
//   - the level scenes with their level types, all simple ones, then the coin ones, then the
//     boss ones (the level manager indexes them by number);
//   - every skin by name, and the skin names of each unlock kind sorted byte-wise (the store
//     pages, the key chest, the progress bar and the tournament take theirs from here);
//   - the packaged boss list (the tournament board's names and pictures).
//
// The collection starts when the manager is constructed and finishes one frame later, then
// raises loadingEndEvent, which the scene data binds to the level manager's start-up. The
// frame's wait stands in for the asset system's initialisation (our asset layer is ready at
// once): every manager of the game scene has been constructed by then, so whatever the event
// starts finds them. Until the event has been raised the lists are empty.
//
// Names that select content files come from outside (the remote configuration's scene lists,
// and skin and template names of the skin list, which the saved state refers back to). A name
// that engine::IsSafeContentName refuses is dropped where it enters the catalogue, with an error
// naming it, and the others still count; so is a name the content has no scene of (it would be
// asked for and never come), with a warning. Remote names are trimmed of the white space around
// them ("level_0010, level_0020"). An empty scene name (a doubled or trailing comma) is kept: the
// level manager drops it, as it has no level number. A remote list that leaves its type without
// a single scene the level manager would index gives way to the packaged list of the type, with
// a warning, so every type the packaged content has can always be played.
//
// A skin list with a name used twice or an unlock kind outside PerType is a content error: the
// collection stops at that skin (the error is logged) and loadingEndEvent is never raised.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/Coroutine.h"
#include "engine/DesignerEvent.h"
#include "progression/BossList.h"
#include "progression/LevelList.h"
#include "progression/PlayerList.h"
#include "progression/SceneInfo.h"

namespace game {

class AddressableManager : public SceneSingleton<AddressableManager> {
public:
    static constexpr const char* BOSS_LIST_PATH = "Lists/BossList";
    static constexpr const char* LEVEL_LIST_PATH = "Lists/LevelList";
    static constexpr const char* PLAYER_LIST_PATH = "Lists/PlayerList";

    // Resource paths of the packaged lists (content/resources/PATH.json), read by the collection.
    std::string bossList = BOSS_LIST_PATH;
    std::string levelList = LEVEL_LIST_PATH;
    std::string playerList = PLAYER_LIST_PATH;
    // Scene name of the level played once when the game starts.
    std::string startingLevel = "level_0000";
    // Raised once, when the catalogue is complete.
    engine::DesignerEvent<> loadingEndEvent;

    // The skin names of one unlock kind, sorted byte-wise.
    const std::vector<std::string>& GetPlayerPerCoinsList() const { return _playerPerCoinsList; }
    const std::vector<std::string>& GetPlayerPerKeysList() const { return _playerPerKeysList; }
    const std::vector<std::string>& GetPlayerPerPercentList() const { return _playerPerPercentList; }
    const std::vector<std::string>& GetPlayerPerCupsList() const { return _playerPerCupsList; }

    // The skin of that name, or nullptr. The record lives as long as the manager.
    const PlayerInfo* Get(std::string_view playerName) const;
    int GetPlayerSkinCount() const { return static_cast<int>(_namePlayerInfoDict.size()); }
    // Every skin name in the order of the packaged skin list.
    const std::vector<std::string>& GetAllSkins() const { return _playerList; }
    const std::string& StartingSceneName() const { return startingLevel; }
    // The level scenes: simple, then coins, then boss, each in the order of its list.
    const std::vector<SceneInfo>& GetSceneList() const { return _sceneInfoList; }

    // The packaged lists as the collection read them (empty before it, or when unreadable).
    const BossList& GetBossList() const { return _bossList; }
    const LevelList& GetLevelList() const { return _levelList; }
    const PlayerList& GetPlayerList() const { return _playerListAsset; }

    // True once loadingEndEvent has been raised.
    bool IsCollected() const { return _collected; }

    // Registers the manager and its serialized fields for scene data.
    static void Describe();

protected:
    void OnConstruct() override;

private:
    engine::Coroutine Collect();
    void ReadPackagedLists();
    void CollectPlayerInfo();
    void CollectSceneInfo();
    // Appends (name, type) for the scenes of one list; names that are not plain content names,
    // or that the content has no scene of, are dropped with a message naming them and `source`.
    void AddScenes(const std::vector<std::string>& names, LevelType type, std::string_view source);
    // True when an entry from `first` on is one the level manager will index as a level.
    bool HasIndexableScene(std::size_t first) const;
    std::vector<std::string>& KindList(const PlayerInfo& info);

    // `levels` split at every `separator`; every piece trimmed of surrounding white space, empty
    // ones included, in order.
    static std::vector<std::string> ParseLevels(std::string_view levels, char separator);

    BossList _bossList;
    LevelList _levelList;
    PlayerList _playerListAsset;

    std::map<std::string, PlayerInfo, std::less<>> _namePlayerInfoDict;
    std::vector<std::string> _playerPerCoinsList;
    std::vector<std::string> _playerPerKeysList;
    std::vector<std::string> _playerPerPercentList;
    std::vector<std::string> _playerPerCupsList;
    std::vector<std::string> _playerList;
    std::vector<SceneInfo> _sceneInfoList;
    bool _collected = false;
};

}  // namespace game
