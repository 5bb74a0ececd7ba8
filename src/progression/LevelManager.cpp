/*
 * Indexes the catalogue's scenes by type and number, then loads, activates, dresses and unloads
 * stages as play moves from one to the next. Init has to run before LoadLevel, since it builds the
 * index and makes sure there is a ground colour. LoadLevel records the stage being left and starts
 * a load; ActivateNextLevel waits for that load and shifts the old stage and the camera to meet
 * the new one, after which SceneActivation provides puck, players and skin. Stages left behind
 * gather in _bellowScenePathList until UnloadBellowStages removes them.
 */
#include "progression/LevelManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "actors/CameraMovement.h"
#include "actors/Disk.h"
#include "actors/DiskPrediction.h"
#include "actors/LookAtObject.h"
#include "actors/MeshHelper.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "core/GameEvents.h"
#include "crowd/CrowdComponents.h"
#include "crowd/CrowdSystems.h"
#include "economy/StatisticsManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "level/Level.h"
#include "progression/AddressableManager.h"
#include "progression/SceneNameParsing.h"
#include "sdk/VelorApp.h"
#include "util/CollectionExtensions.h"

namespace game {

using engine::Bounds;
using engine::Color;
using engine::SceneObject;
using engine::Vec3;

namespace {

// A permutation of 1 to 9, so the first nine figures numbered from it all differ. Callers wrap
// round at the end: a tenth figure gets the first number again.
std::array<int, 9> ShuffledJerseyNumbers() {
    std::array<int, 9> numbers{1, 2, 3, 4, 5, 6, 7, 8, 9};
    Korvex::Extensions::ShuffleSelf(std::span<int>(numbers));
    return numbers;
}

}  // namespace

// ---- Static views of the single instance -------------------------------------------------------

std::pair<Color, Color> LevelManager::GroundColorRange() {
    return IsInstanceCreated() ? Instance()->_groundColorRange : std::pair<Color, Color>{};
}
// 0 stands both for no manager and for the starting level, which LoadStartingLevel numbers 0;
// IsStartingLevel tells the two apart.
int LevelManager::CurrentLevelNumber() { return IsInstanceCreated() ? Instance()->_currentLevelNumber : 0; }
game::LevelType LevelManager::LevelType() {
    return IsInstanceCreated() ? Instance()->_levelType : game::LevelType::Simple;
}
Level* LevelManager::CurrentLevel() { return IsInstanceCreated() ? Instance()->_currentLevel.Get() : nullptr; }
bool LevelManager::IsStartingLevel() { return IsInstanceCreated() && Instance()->_startingLevel; }

void LevelManager::OnConstruct() {
    // The trajectory strip shows the puck of the stage being played.
    DiskPrediction::SetDiskSource([] {
        // Looked up at each call, so the strip follows a change of stage; without a stage or a
        // puck the answer is nullptr.
        Level* level = CurrentLevel();
        return level ? level->Disk.Get() : nullptr;
    }, this);
}

// ---- Index ----------------------------------------------------------------------------------

void LevelManager::Init() {
    AddressableManager* catalogue = AddressableManager::Instance();
    // A worn skin the catalogue no longer has (a save from an older game, a skin withdrawn)
    // falls back to the default one here, once, so the players, the store's worn slot and the
    // next save all agree on what is worn.
    Consumable& saved = StatisticsManager::Consumable();
    if (!catalogue->Get(saved.selectedPlayerSkin)) {
        spdlog::warn("not found skin {}, use default", saved.selectedPlayerSkin);
        saved.selectedPlayerSkin = SkinDefault::PLAYER_SKIN_NAME;
    }
    _skinName = saved.selectedPlayerSkin;
    // Must come before CollectLevelInfo, which skips names already in the set: the starting scene
    // gets no place in the index even when a list names it.
    _scenePathSet.insert(catalogue->StartingSceneName());
    // The crowd's systems are there before the first stage is activated.
    CrowdSystems::AddTo(engine::ecs::EntityWorld::Default());
    for (auto type : {game::LevelType::Simple, game::LevelType::Coins, game::LevelType::Boss}) {
        _numLevelInfoDict[type].clear();
        _numberList[type].clear();
    }
    CollectLevelInfo();
    // GetGroundColor reads groundColors[0] and draws an index from the list's size, so the list
    // needs at least one entry from here on.
    if (groundColors.empty()) {
        spdlog::error("the level manager has no ground colours; the ground keeps white");
        groundColors.push_back({1, 1, 1, 1});
    }
    // Both ends are the same colour, so there is no fade yet; each later stage change moves the
    // second colour into the first.
    _groundColorRange = {groundColors[0], groundColors[0]};
}

// Fills two views of the index in step: _numLevelInfoDict finds a scene by type and number, while
// _numberList keeps the numbers in catalogue order, unsorted, for stepping from one level to the
// next.
void LevelManager::CollectLevelInfo() {
    for (const SceneInfo& info : AddressableManager::Instance()->GetSceneList()) {
        const std::string& name = info.sceneName;
        if (name.find(Literals::DEFAULT_LITERAL) != std::string::npos || _scenePathSet.count(name)) continue;
        // The name counts as seen even if it turns out to carry no number. A scene listed under
        // two types therefore belongs to the first one only.
        _scenePathSet.insert(name);
        int number = 0;
        if (!ParseScenePath(name, number)) continue;
        auto& byNumber = _numLevelInfoDict[info.levelType];
        // Numbers are unique within a type, not across types: 10 can be both a simple and a boss
        // level, but a second simple 10 enters neither view.
        if (byNumber.count(number)) continue;  // the first scene with a number wins
        byNumber[number] = LevelInfo{name};
        _numberList[info.levelType].push_back(number);
    }
}

bool LevelManager::ParseScenePath(const std::string& sceneName, int& levelIndex) {
    return ParseSceneLevelNumber(sceneName, levelIndex);
}

const std::vector<int>& LevelManager::GetNumberList(game::LevelType type) const {
    // Static, so that the reference returned for a type without an entry stays valid after the
    // call.
    static const std::vector<int> EMPTY;
    auto it = _numberList.find(type);
    return it == _numberList.end() ? EMPTY : it->second;
}

const LevelInfo* LevelManager::FindLevelInfo(game::LevelType type, int levelNumber) const {
    auto t = _numLevelInfoDict.find(type);
    if (t == _numLevelInfoDict.end()) return nullptr;
    auto it = t->second.find(levelNumber);
    return it == t->second.end() ? nullptr : &it->second;
}

int LevelManager::GetNumberIndex(int inNumber, const std::vector<int>& numList) {
    auto it = std::find(numList.begin(), numList.end(), inNumber);
    return it == numList.end() ? -1 : static_cast<int>(it - numList.begin());
}

// Steps by position in the list, not by adding one. With {10, 20, 30}, 10 gives 20, the last entry
// 30 gives 30 again, and 15, which is missing, gives 10; an empty list gives 1.
int LevelManager::GetNumberAfterNumber(int inNumber, const std::vector<int>& numList) {
    if (numList.empty()) return 1;
    int index = GetNumberIndex(inNumber, numList);
    // A number that is not in the list restarts it: a new player's first coin level is the
    // list's first, not a level numbered 1 that no list holds.
    if (index < 0) return numList.front();
    return index + 1 < static_cast<int>(numList.size()) ? numList[index + 1] : numList[index];
}

// The shift along z that brings the far end of the lower stage to the near end of the next one. If
// the lower stage spans 0 to 20 and the next begins at 100, the result is 100 - 0 - 20 = 80, and
// the lower stage then ends at 100.
float LevelManager::CalculateDeltaZ(const Bounds& nextBounds, const Bounds& bellowBounds) {
    return (nextBounds.Min() - bellowBounds.Min()).z - bellowBounds.Size().z;
}

// ---- Loading --------------------------------------------------------------------------------

void LevelManager::LoadStartingLevel() {
    _currentLevelNumber = 0;
    _levelType = game::LevelType::Simple;
    _startingLevel = true;
    // Called directly and not through LoadLevelSequence, so _loadHandle is already set when
    // ActivateNextLevel looks at it.
    LoadLevelPrivate(std::nullopt);
    ActivateNextLevel();
}

void LevelManager::LoadLevel(game::LevelType levelType, int levelNumber) {
    // Recorded before activation replaces the current stage: MoveCameraAndBellows shifts the stage
    // in this record, and AddLoadedLevelInfo later queues it for unloading.
    _loadedLevelInfo = LoadedLevelInfo{_currentSceneHandle, _currentLevel};
    if (_startingLevel) _startingLevel = false;
    _currentLevelNumber = levelNumber;
    _levelType = levelType;
    // Set before the coroutine starts, because LoadLevelSequence may first wait for an unload
    // while _loadHandle still holds the previous, finished load. Without the flag IsLoading would
    // answer false and NextLevelActivation would end without the new stage.
    _loadPending = true;
    std::optional<Bounds> bellow;
    if (Level* current = _currentLevel.Get()) bellow = current->levelBounds;
    StartCoroutine(LoadLevelSequence(bellow));
}

engine::Coroutine LevelManager::LoadLevelSequence(std::optional<Bounds> bellowBounds) {
    if (_unloadHandle && !_unloadHandle->IsDone()) co_await _unloadHandle;
    LoadLevelPrivate(bellowBounds);
    _loadPending = false;
}

// The presence of bounds chooses the scene: with them it comes from the index by _levelType and
// _currentLevelNumber, without them it is the catalogue's starting scene.
void LevelManager::LoadLevelPrivate(std::optional<Bounds> bellowBounds) {
    std::string sceneName;
    if (bellowBounds) {
        const LevelInfo* info = FindLevelInfo(_levelType, _currentLevelNumber);
        if (!info) {
            spdlog::error("Not found isSimple {} level {}", ToString(_levelType), _currentLevelNumber);
            info = SubstituteLevel();
        }
        if (!info) {
            // With no handle, NextLevelActivation returns early and the stage being played stays
            // current.
            _loadHandle.reset();
            return;
        }
        sceneName = info->sceneName;
    } else {
        sceneName = AddressableManager::Instance()->StartingSceneName();
    }
    _bellowBounds = bellowBounds;
    _loadHandle = engine::Assets::Get().LoadSceneAsync(sceneName, LOAD_PRIORITY);
}

const LevelInfo* LevelManager::SubstituteLevel() {
    // Nothing loaded would leave the stage that is played now waiting for one that never comes:
    // the first level of the type stands in, else the first level of any type.
    for (auto type : {_levelType, game::LevelType::Simple, game::LevelType::Coins, game::LevelType::Boss}) {
        const std::vector<int>& numbers = GetNumberList(type);
        if (numbers.empty()) continue;
        spdlog::warn("the {} level {} is loaded instead", ToString(type), numbers.front());
        // Type and number change along with the scene, so the static views report the level that
        // is really loaded. If boss level 7 is missing and the boss numbers are {3, 9}, the
        // manager goes on as boss level 3.
        _levelType = type;
        _currentLevelNumber = numbers.front();
        return FindLevelInfo(type, numbers.front());
    }
    return nullptr;
}

bool LevelManager::IsLoading() const { return _loadPending || (_loadHandle && !_loadHandle->IsDone()); }

void LevelManager::ActivateNextLevel() {
    LevelManager* self = Instance();
    self->StartCoroutine(self->NextLevelActivation());
}

engine::Coroutine LevelManager::NextLevelActivation() {
    while (IsLoading()) co_await engine::WaitForEndOfFrame{};
    // No load (a level number missing from the index, logged when it was asked for), or the
    // load that is already the current stage: there is nothing new to activate.
    if (!_loadHandle || _loadHandle == _activatedHandle) co_return;
    std::shared_ptr<engine::SceneLoad> handle = _loadHandle;
    // Marked before the outcome is known, so a second ActivateNextLevel neither activates the same
    // load again nor reports its failure twice.
    _activatedHandle = handle;
    engine::Scene* scene = handle->GetScene();
    if (!scene) {
        spdlog::error("scene '{}' could not be loaded: {}", handle->SceneName(), handle->Error());
        co_return;
    }
    Level* toLevel = GetStageFromScene(scene);
    if (Level* current = _currentLevel.Get()) {
        // The fade starts where the ground is now: the colour the last change faded to.
        _groundColorRange = {_groundColorRange.second, GetGroundColor(toLevel)};
        // The new stage stays where its scene places it; the camera and the stage being left are
        // shifted to meet it, before the new one is switched on.
        if (toLevel) MoveCameraAndBellows(CalculateDeltaZ(toLevel->levelBounds, current->levelBounds), true);
    }
    if (toLevel) toLevel->GetSceneObject().SetActive(true);
    SceneActivation(scene, toLevel);
}

Level* LevelManager::GetStageFromScene(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (SceneObject* root : scene->RootObjects())
        if (auto* level = root->GetComponent<Level>()) return level;
    return nullptr;
}

void LevelManager::Move(SceneObject& object, float dZ) {
    Vec3 p = object.GetNode().Position();
    object.GetNode().SetPosition({p.x, p.y, p.z + dZ});
}

// Works on the record made by LoadLevel, so it has to run before SceneActivation, where
// AddLoadedLevelInfo clears that record.
void LevelManager::MoveCameraAndBellows(float dZ, bool isMoveCamera) {
    if (isMoveCamera)
        if (engine::Camera* camera = engine::Camera::Main()) Move(camera->GetSceneObject(), dZ);
    if (!_loadedLevelInfo) return;
    Level* previous = _loadedLevelInfo->level.Get();
    if (!previous) return;
    // The crowd of that stage moves with it, in the crowd's own entity world.
    engine::ecs::EntityManager& entities = engine::ecs::EntityWorld::Default().Entities();
    entities.Add(entities.Create(), CrowdOffset{static_cast<std::int32_t>(previous->GetInstanceId()), dZ});
    if (game::Disk* disk = previous->Disk.Get()) disk->DisableEffects();
    Move(previous->GetSceneObject(), dZ);
    // InstantiateDisk creates the puck without a parent, so moving the stage object does not carry
    // it along; it needs the same shift of its own.
    if (game::Disk* disk = previous->Disk.Get()) Move(disk->GetSceneObject(), dZ);
    // The stage behind is left for the new one: its puck is played no more, so it leaves the
    // picture instead of lying in the old gates while the camera glides on (the stage's
    // unload destroys it later).
    for (game::Disk* disk : {previous->Disk.Get(), previous->OriginalDisk.Get()})
        if (disk) disk->GetSceneObject().SetActive(false);
}

// Level 10 gets the first ground colour and other numbers a random one. A coin stage overrides
// either with a random hue at fixed saturation 0.43 and value 0.3, so its grounds differ in hue
// alone.
Color LevelManager::GetGroundColor(const Level* toLevel) const {
    Color picked = _currentLevelNumber == 10
                       ? groundColors[0]
                       : groundColors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(groundColors.size())))];
    if (toLevel && toLevel->levelType == game::LevelType::Coins)
        return Color::HSVToRGB(engine::Random::Value(), 0.43f, 0.3f);
    return picked;
}

// ---- Activation -------------------------------------------------------------------------------

void LevelManager::SceneActivation(engine::Scene* sceneInstance, Level* loadedLevel) {
    spdlog::info("SceneActivation");
    _currentSceneHandle = sceneInstance ? sceneInstance->Handle() : 0;
    _currentLevel = loadedLevel;
    CrowdSystems::Jump().currentLevel = loadedLevel;
    // Once true, it is not cleared by a later activation that does find a stage.
    _activatedWithoutStage = _activatedWithoutStage || !loadedLevel;
    if (!loadedLevel) {
        spdlog::error("scene '{}' has no object with a stage component",
                      sceneInstance ? engine::Assets::Get().ScenePath(sceneInstance->Name()).string() : "?");
        return;
    }
    InstantiateDisk(*loadedLevel);
    SetupPlayerPlaces(*loadedLevel);
    loadedLevel->CoinCount = CoinCount;
    // False because the figures now in place came with the scene: UpdateSkinSequence destroys them
    // directly, without trying ReleaseInstance.
    UpdateSkin(loadedLevel, false);
    if (SceneObject* slot = loadedLevel->BeginSlot())
        if (game::Disk* disk = loadedLevel->Disk.Get()) disk->GetNode().SetPosition(slot->GetNode().Position());
    AddLoadedLevelInfo();
    GameEvents::OnNextBounds(loadedLevel->cameraBounds);
    GameEvents::OnLoadEnd();
    CameraMovement::Enable = true;
}

// Queues the stage just left for UnloadBellowStages. After the starting level's load there is no
// record, so nothing is queued.
void LevelManager::AddLoadedLevelInfo() {
    if (_loadedLevelInfo) _bellowScenePathList.push_back(*_loadedLevelInfo);
    _loadedLevelInfo.reset();
}

void LevelManager::InstantiateDisk(Level& levelObject) {
    engine::Scene* scene = levelObject.GetSceneObject().GetScene();
    SceneObject* instance = engine::Assets::Get().Instantiate(levelObject.diskTemplate, nullptr, scene);
    if (!instance) {
        spdlog::error("stage '{}' has no puck template '{}'", levelObject.Name(), levelObject.diskTemplate);
        return;
    }
    // Parked here until SceneActivation sets it on the stage's begin slot; a stage without such a
    // slot leaves it at this position.
    instance->GetNode().SetPositionAndRotation({0, 100, 0}, engine::QUAT_IDENTITY);
    game::Disk* disk = instance->GetComponent<game::Disk>();
    levelObject.Disk = disk;
    levelObject.OriginalDisk = disk;
    if (disk) disk->SetRadius(0.5f);
}

void LevelManager::SetupPlayerPlaces(Level& levelObject) {
    levelObject.PlayerPlaceList.clear();
    auto numbers = ShuffledJerseyNumbers();
    std::size_t k = 0;
    for (PlayerPlace* place : levelObject.GetSceneObject().GetComponentsInChildren<PlayerPlace>(true)) {
        SetupPlayerPlace(levelObject, *place);
        levelObject.PlayerPlaceList.emplace_back(place);
        if (Player* player = place->player.Get()) player->SetNumber(numbers[k]);
        k = (k + 1) % numbers.size();
    }
}

void LevelManager::SetupPlayerPlace(Level& levelObject, PlayerPlace& place) {
    if (Player* player = place.player.Get())
        if (auto* look = player->GetSceneObject().GetComponentInChildren<LookAtObject>(true))
            look->SetLookAt(levelObject.Disk ? &levelObject.Disk->GetSceneObject() : nullptr);
    if (SceneObject* ring = place.orbitRing.Get()) {
        auto* filter = ring->GetComponent<engine::MeshFilter>();
        if (!filter) filter = ring->AddComponent<engine::MeshFilter>();
        // The grab radius is the outer edge and the line's width goes inwards: radius 3 and width
        // 0.2 give a ring from 2.8 to 3.
        filter->SetMesh(MeshHelper::CreateRing(place.grabLineRadius - place.grabLineWidth, place.grabLineRadius, 64,
                                               {0, 0.01f, 0.1f}));
    }
}

// ---- Skins --------------------------------------------------------------------------------------

void LevelManager::SetSkin(const std::string& skinName) {
    _skinName = skinName;
    UpdateSkin(_currentLevel.Get(), true);
}

void LevelManager::UpdateSkin(Level* levelObject, bool existingAddressable) {
    if (!levelObject) return;
    StartCoroutine(UpdateSkinSequence(engine::Ref<Level>(levelObject), existingAddressable));
}

// Replaces the figures one place at a time and waits for each new one, removing the old figure
// only once its successor exists. A place whose new figure fails to load keeps the old one.
engine::Coroutine LevelManager::UpdateSkinSequence(engine::Ref<Level> levelRef, bool existingAddressable) {
    AddressableManager* catalogue = AddressableManager::Instance();
    const PlayerInfo* info = catalogue->Get(_skinName);
    if (!info) {
        spdlog::error("not found skin {}, use default", _skinName);
        info = catalogue->Get("Player00");
        if (!info) co_return;
    }
    std::string templateName = info->templateName;
    auto numbers = ShuffledJerseyNumbers();
    std::size_t i = 0;
    // A copy, because the loop suspends at each figure and the stage, with its own list, may be
    // gone before it resumes.
    std::vector<engine::Ref<PlayerPlace>> places = levelRef ? levelRef->PlayerPlaceList : std::vector<engine::Ref<PlayerPlace>>{};
    for (auto& placeRef : places) {
        PlayerPlace* place = placeRef.Get();
        SceneObject* core = place ? place->orbitCore.Get() : nullptr;
        if (!core) continue;
        // The core's first child is taken as the present figure. It is held by Ref since it can be
        // destroyed during the wait below.
        engine::Ref<SceneObject> old(core->GetNode().ChildCount() > 0 ? &core->GetNode().GetChild(0)->Owner() : nullptr);
        Player* oldPlayer = old ? old->GetComponent<Player>() : nullptr;
        bool wasWin = oldPlayer && oldPlayer->IsWinState;
        // The emotion clocks of the figure go on with the new one, or every player would look
        // idle for ever at the first spin.
        float lastHave = oldPlayer ? oldPlayer->LastHaveDiskTime : 0;
        float inaction = oldPlayer ? oldPlayer->BeginInactionEmotionTime : 0;
        float boring = oldPlayer ? oldPlayer->BeginBoringEmotionTime : 0;

        auto op = engine::Assets::Get().InstantiateAsync(templateName, &core->GetNode(), false);
        co_await op;
        SceneObject* figure = op->Result();
        // Checked again after the wait, during which the place or the whole stage may have been
        // destroyed.
        if (!figure || !placeRef || !levelRef) continue;
        if (old) {
            // ReleaseInstance is tried only when the caller says the figures came from an earlier
            // swap; if it returns false, the figure is destroyed like any other.
            if (!existingAddressable || !engine::Assets::Get().ReleaseInstance(old.Get())) engine::Destroy(old.Get());
        }
        Player* player = figure->GetComponent<Player>();
        placeRef->player = player;
        if (!player) continue;
        player->LastHaveDiskTime = lastHave;
        player->BeginInactionEmotionTime = inaction;
        player->BeginBoringEmotionTime = boring;
        auto* look = figure->GetComponentInChildren<LookAtObject>(true);
        // A swap after a win keeps the celebration going: the new figure stops following the puck,
        // faces the neutral way and starts the win animation.
        if (wasWin) {
            if (look) {
                look->SetEnabled(false);
                look->GetNode().SetRotation(engine::QUAT_IDENTITY);
            }
            player->IsWinState = true;
            if (engine::Animator* animator = player->playerAnimator.Get()) animator->Play(_WIN_JUMP);
        }
        player->SetNumber(numbers[i]);
        i = (i + 1) % numbers.size();
        if (look) look->SetLookAt(levelRef->Disk ? &levelRef->Disk->GetSceneObject() : nullptr);
    }
}

// ---- Restart and unloading --------------------------------------------------------------------

void LevelManager::RestartLevel() {
    // Comes before ActivateNextLevel because it raises _loadPending: the activation then waits for
    // the fresh load instead of finding the old handle, already activated, and returning.
    LoadLevel(_levelType, _currentLevelNumber);
    if (VelorApp::HasSdk()) VelorApp::Sdk().ShowInterstitial(VelorApp::AD_INTERSTITIAL_LEVEL_FAILED);
    ActivateNextLevel();
}

// Removes the stages left behind, newest first. The current stage is not among them, as it is
// queued only once a following stage is activated. The unload handle kept here is what
// LoadLevelSequence waits for before the next load.
void LevelManager::UnloadBellowStages() {
    if (_bellowScenePathList.empty()) return;
    for (auto it = _bellowScenePathList.rbegin(); it != _bellowScenePathList.rend(); ++it) {
        if (Level* level = it->level.Get())
            if (game::Disk* original = level->OriginalDisk.Get()) engine::Destroy(&original->GetSceneObject());
        if (engine::Scene* scene = engine::World::Get().FindScene(it->sceneHandle))
            _unloadHandle = engine::Assets::Get().UnloadSceneAsync(scene);
    }
    _bellowScenePathList.clear();
}

void LevelManager::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<LevelManager>("LevelManager");
    DescribeSingleton(b);
    // Scene data refers to fields and operations by these strings, so renaming one also means
    // changing the data that uses it.
    b.Field("groundColors", &LevelManager::groundColors)
        .Field("coinsGroundColors", &LevelManager::coinsGroundColors)
        .Operation("Init", &LevelManager::Init)
        .Operation("LoadStartingLevel", &LevelManager::LoadStartingLevel)
        .Operation("RestartLevel", &LevelManager::RestartLevel)
        .Operation("UnloadBellowStages", &LevelManager::UnloadBellowStages)
        .Operation("SetSkin", &LevelManager::SetSkin);
}

}  // namespace game
