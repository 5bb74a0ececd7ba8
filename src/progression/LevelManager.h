#pragma once
// LevelManager: loads the level stages one scene per level on top of the game scene and strings
// them into one continuous rink: each new stage joins onto the far (+z) end of the current one,
// the camera glides into it, and the stages left behind are unloaded once the camera has
// arrived. It also indexes the catalogue's level scenes by type and number (for the level
// selection), creates each stage's puck, numbers and dresses its players in the selected skin,
// and supplies the pair of ground colours the ground fades between on every stage change.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GameStates.h"
#include "core/SceneSingleton.h"
#include "engine/DesignerEvent.h"
#include "engine/Math.h"
#include "engine/SessionState.h"
#include "engine/data/Assets.h"
#include "progression/SceneInfo.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class Level;
class PlayerPlace;

struct LoadedLevelInfo {
    int sceneHandle = 0;  // the loaded scene, by handle: it reads as gone once unloaded
    engine::Ref<Level> level;
};

namespace Literals {
inline constexpr const char* DEFAULT_LITERAL = "default";
inline constexpr const char* LEVEL_LITERAL = "level";
inline constexpr const char* BOSS_PREFIX_LITERAL = "boss";
inline constexpr const char* COINS_PREFIX_LITERAL = "coins";
}  // namespace Literals

class LevelManager : public SceneSingleton<LevelManager> {
public:
    static constexpr const char* _SEPARATOR_LITERAL = "_";
    static constexpr const char* _WIN_JUMP = "HockeyPlayer2|WinJump";
    static constexpr int LOAD_PRIORITY = 100;

    std::vector<engine::Color> groundColors{{0.93f, 0.95f, 0.98f, 1}};
    std::vector<engine::Color> coinsGroundColors;  // not read by the game

    // Coins of the stage being set up: written by the stage's coin container as its objects
    // come to life, copied into the level when the stage is activated. A stage without a
    // container inherits the last value.
    static inline int CoinCount = 0;
    static inline const engine::SessionState::Member _coinCountStatic{
        "LevelManager::CoinCount", engine::SessionState::Stage::Game, [] { CoinCount = 0; }};


    // Of the single instance (nothing / defaults when there is none).
    static std::pair<engine::Color, engine::Color> GroundColorRange();
    static int CurrentLevelNumber();
    static game::LevelType LevelType();
    static Level* CurrentLevel();
    static bool IsStartingLevel();

    void Init();
    // True once a scene was activated that holds no stage (nothing could ever be played there).
    bool ActivatedWithoutStage() const { return _activatedWithoutStage; }
    void LoadStartingLevel();
    void LoadLevel(game::LevelType levelType, int levelNumber);
    static void ActivateNextLevel();
    void RestartLevel();
    void UnloadBellowStages();
    void SetSkin(const std::string& skinName);
    void UpdateSkin(Level* levelObject, bool existingAddressable);
    const std::string& SkinName() const { return _skinName; }

    const std::vector<int>& GetNumberList(game::LevelType type) const;
    const LevelInfo* FindLevelInfo(game::LevelType type, int levelNumber) const;
    static int GetNumberIndex(int inNumber, const std::vector<int>& numList);
    // The number after `inNumber` in the list (the same one when it is last); the list's first
    // number when `inNumber` is not in it; 1 for an empty list.
    static int GetNumberAfterNumber(int inNumber, const std::vector<int>& numList);
    // "level_0010" → 10, "coins_level_0130" → 130; false for names without "level", without
    // an underscore or with something other than a number after the last underscore.
    static bool ParseScenePath(const std::string& sceneName, int& levelIndex);
    static float CalculateDeltaZ(const engine::Bounds& nextBounds, const engine::Bounds& bellowBounds);
    // True while a LoadLevel has not yet produced its scene (or failed).
    bool IsLoading() const;

    static void Describe();

protected:
    void OnConstruct() override;

private:
    void CollectLevelInfo();
    void AddLoadedLevelInfo();
    void InstantiateDisk(Level& levelObject);
    void SetupPlayerPlaces(Level& levelObject);
    void SetupPlayerPlace(Level& levelObject, PlayerPlace& place);
    void LoadLevelPrivate(std::optional<engine::Bounds> bellowBounds);
    // For a level number the index does not have: the level loaded instead (made the current
    // type and number), or nullptr when the index is empty.
    const LevelInfo* SubstituteLevel();
    engine::Coroutine LoadLevelSequence(std::optional<engine::Bounds> bellowBounds);
    engine::Coroutine NextLevelActivation();
    engine::Coroutine UpdateSkinSequence(engine::Ref<Level> levelObject, bool existingAddressable);
    void SceneActivation(engine::Scene* sceneInstance, Level* loadedLevel);
    static Level* GetStageFromScene(engine::Scene* scene);
    void MoveCameraAndBellows(float dZ, bool isMoveCamera);
    static void Move(engine::SceneObject& object, float dZ);
    engine::Color GetGroundColor(const Level* toLevel) const;

    std::vector<LoadedLevelInfo> _bellowScenePathList;  // a stack: the back is the top
    engine::Ref<Level> _currentLevel;
    int _currentLevelNumber = 0;
    game::LevelType _levelType = game::LevelType::Simple;
    bool _startingLevel = false;
    std::optional<LoadedLevelInfo> _loadedLevelInfo;
    std::pair<engine::Color, engine::Color> _groundColorRange{};
    bool _hasGroundColors = false;
    std::set<std::string> _scenePathSet;
    std::map<game::LevelType, std::map<int, LevelInfo>> _numLevelInfoDict;
    std::map<game::LevelType, std::vector<int>> _numberList;
    std::string _skinName = "Player00";
    std::optional<engine::Bounds> _bellowBounds;
    std::shared_ptr<engine::SceneLoad> _loadHandle;
    // Set from the moment a LoadLevel begins until it has a load handle (or knows it has none),
    // so an activation asked for at once waits for this load, not the one before.
    bool _loadPending = false;
    std::shared_ptr<engine::SceneLoad> _activatedHandle;  // the load already made current
    std::shared_ptr<engine::UnloadOperation> _unloadHandle;
    int _currentSceneHandle = 0;
    bool _activatedWithoutStage = false;
};

}  // namespace game
