/*
 * Moves the player from level to level and applies the device settings kept across runs: graphics
 * quality and vibration, along with the sky. The first LoadEnd reads the saved progress, and the
 * LevelReady after it loads and activates the starting level. A win counts once both a LevelEnd
 * that is no loss and OnWinLevelState have come; WinStep then saves the counts and loads the next
 * level, which stays inactive until Next. SkipLevel takes the same path after a rewarded advert.
 * SaveProgress writes the counters back whole, so LoadEndForStart must have read them first.
 */
#include "core/GameManager.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "core/Haptics.h"
#include "economy/StatisticsManager.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"
#include "sdk/VelorApp.h"
#include "ui/CompleteLevelPanel.h"
#include "util/SaturatingMath.h"

namespace game {

GameManager::GameManager() : _levelSelectionLogic(_levelNumbers) {}

void GameManager::OnConstruct() {
    GameEvents::LoadEnd.Subscribe(this, &GameManager::LoadEndForStart);
    GameEvents::LoadEnd.Subscribe(this, &GameManager::OnAnyLoadEnd);
    GameEvents::LevelEnd.Subscribe(this, &GameManager::OnLevelEnd);
    // Pushed to the haptics gate even when it equals the value held, which may be stale.
    _isVibrationActive = !StatisticsManager::VibrationActive();
    SetIsVibrationActive(StatisticsManager::VibrationActive());

    const VelorGameConfig& config = GameConfig();
    _skyMaterialName = config.use_default_graphic ? _SKYBOX_MAT_NAME_DEFAULT : _SKYBOX_MAT_NAME;
    // The skybox is replaced only when the material loads; otherwise the one already set stays.
    if (engine::Assets::Get().LoadResource(_skyMaterialName))
        engine::RenderSettings::Get().skybox = _skyMaterialName;
    else
        spdlog::warn("sky material {} not found", _skyMaterialName);

    PlatformInfo platform = PlatformInfo::Current();
    // The answer overwrites the configured default, and Start falls back on it through
    // StartingHighQuality, so this has to run before Start.
    isHighQualityDefault = ChooseHighQuality(isHighQualityDefault, platform, config);
    spdlog::info("graphics quality {} for this device (cores {}, memory {} MB, API level {})",
                 isHighQualityDefault ? "high" : "low", platform.processorCount, platform.systemMemoryMb,
                 platform.androidApiLevel);
}

void GameManager::OnDestruct() {
    GameEvents::LoadEnd.Unsubscribe(this, &GameManager::LoadEndForStart);
    GameEvents::LoadEnd.Unsubscribe(this, &GameManager::OnAnyLoadEnd);
    // Still subscribed only if teardown comes between the first LoadEnd and the LevelReady that
    // follows it.
    GameEvents::LevelReady.Unsubscribe(this, &GameManager::SecondLoadEnd);
    GameEvents::LevelEnd.Unsubscribe(this, &GameManager::OnLevelEnd);
}

void GameManager::Start() {
    SetHighQuality(StartingHighQuality());
    GameEvents::OnStart();
    if (VelorApp::HasSdk())
        VelorApp::Sdk().LevelStarted(Korvex::SaturatingAdd(StatisticsManager::CompletedLevelCount(), 1));
}

// The graphics device decides first and the configured value counts only for Null and Other. The
// hardware minimums can then lower the answer but never raise it: Vulkan with a configured false
// becomes true, then false again if the device has one core fewer than hd_min_coresCount. Values
// equal to a minimum pass.
bool GameManager::ChooseHighQuality(bool configured, const PlatformInfo& platform, const VelorGameConfig& config) {
    bool high = configured;
    switch (platform.graphicsDevice) {
        case GraphicsDevice::Direct3D11:
        case GraphicsDevice::OpenGLES3:
        case GraphicsDevice::Metal:
        case GraphicsDevice::OpenGLCore:
        case GraphicsDevice::Direct3D12:
        case GraphicsDevice::Vulkan:
            high = true;
            break;
        case GraphicsDevice::OpenGLES2:
            high = false;
            break;
        case GraphicsDevice::Null:
        case GraphicsDevice::Other:
            break;
    }
    if (high)
        high = platform.processorCount >= config.hd_min_coresCount && platform.systemMemoryMb >= config.hd_min_memory &&
               platform.androidApiLevel >= config.hd_min_api;
    return high;
}

// Applies and announces the quality without saving it, so the startup value is never recorded as
// the player's own choice.
void GameManager::SetHighQuality(bool value) {
    _highQuality = value;
    engine::RenderSettings::Get().highQuality = value;
    GameEvents::OnHighQualityChange(value);
}

void GameManager::SetHighQualityByPlayer(bool value) {
    SetHighQuality(value);
    // The saved choice is an optional, and an empty one differs from both true and false. The
    // player's first choice is therefore saved even when it matches the default, and a later
    // change of default no longer affects them.
    if (StatisticsManager::HighQualityChoice() != value) {
        StatisticsManager::SetHighQualityChoice(value);
        StatisticsManager::Save();
    }
}

bool GameManager::CurrentHighQuality() {
    return IsInstanceCreated() ? Instance()->HighQuality() : engine::RenderSettings::Get().highQuality;
}

// Sets the render flag at once but raises no event and leaves _highQuality alone; Start picks the
// forced value up and announces it. Passing no value lifts the override without putting the
// earlier flag back.
void GameManager::ForceHighQuality(std::optional<bool> value) {
    _forcedHighQuality = value;
    if (value) engine::RenderSettings::Get().highQuality = *value;
}

// A forced value wins over the player's saved choice, and that wins over the default worked out
// for the device.
bool GameManager::StartingHighQuality() const {
    if (_forcedHighQuality) return *_forcedHighQuality;
    return StatisticsManager::HighQualityChoice().value_or(isHighQualityDefault);
}

bool GameManager::IsVibrationActive() { return _isVibrationActive; }

void GameManager::SetIsVibrationActive(bool value) {
    if (value == _isVibrationActive) return;
    _isVibrationActive = value;
    Haptics::SetVibrationActive(value);
    // The startup call passes the stored value itself, so it reaches the haptics gate without
    // causing a save.
    if (StatisticsManager::VibrationActive() != value) {
        StatisticsManager::SetVibrationActive(value);
        StatisticsManager::Save();
    }
}

LevelSelectionLogic& GameManager::LevelLogic() { return Instance()->_levelSelectionLogic; }

void GameManager::ShowDebug(const std::string& text) {
    GameManager* manager = Instance();
    manager->_debugText = text;
    spdlog::debug("debug: {}", text);
    if (engine::ui::Text* line = manager->debugText.Get()) {
        if (!line->GetSceneObject().ActiveSelf()) line->GetSceneObject().SetActive(true);
        line->text = text;
    }
}

void GameManager::LoadStartingLevel() { LevelManager::Instance()->LoadStartingLevel(); }

void GameManager::LoadEndForStart() {
    // Runs for the first load only: LoadEnd comes again with later loads, and reading the counters
    // or starting over then would undo the progress of the session.
    GameEvents::LoadEnd.Unsubscribe(this, &GameManager::LoadEndForStart);
    GameEvents::LevelReady.Subscribe(this, &GameManager::SecondLoadEnd);
    // Level selection and both counters are filled before OnFirstLoadEnd, so its listeners find
    // them ready.
    LoadAndCalculateNextLevelNum();
    _completedSimpleLevelCount = StatisticsManager::CompletedSimpleLevelCount();
    _completedLevelCount = StatisticsManager::CompletedLevelCount();
    GameEvents::OnFirstLoadEnd();
}

// Also runs once. Unlike later levels, which wait for Next, the starting level is activated right
// after it is loaded.
void GameManager::SecondLoadEnd(LevelType) {
    GameEvents::LevelReady.Unsubscribe(this, &GameManager::SecondLoadEnd);
    std::tie(_levelType, _nextLevelNum) = _levelSelectionLogic.LevelNumAfterStarting();
    LoadNextLevel();
    LevelManager::ActivateNextLevel();
    if (CompleteLevelPanel* screen = completeLevelPanel.Get()) screen->Setup();
}

void GameManager::LoadAndCalculateNextLevelNum() { _levelSelectionLogic.Load(); }

void GameManager::LoadNextLevel() { LevelManager::Instance()->LoadLevel(_levelType, _nextLevelNum); }

// Clearing _nextTaken lets Next through again, now that there is a new level to go to. The current
// level is marked complete before the next number is calculated, and the result is loaded but not
// activated.
void GameManager::NextLoadEnd() {
    _nextTaken = false;
    _levelSelectionLogic.CompleteLevel();
    std::tie(_levelType, _nextLevelNum) = _levelSelectionLogic.CalculateNextLevelNum();
    LoadNextLevel();
}

void GameManager::SaveProgress() {
    // Saved counters stay at the top of int rather than wrap round to a negative count.
    if (LevelManager::LevelType() == LevelType::Simple)
        _completedSimpleLevelCount = Korvex::SaturatingAdd(_completedSimpleLevelCount, 1);
    _completedLevelCount = Korvex::SaturatingAdd(_completedLevelCount, 1);
    StatisticsManager::SetCompletedSimpleLevelCount(_completedSimpleLevelCount);
    StatisticsManager::SetCompletedLevelCount(_completedLevelCount);
    // The total passed here already includes the level just finished.
    if (VelorApp::HasSdk()) VelorApp::Sdk().LevelCompleted(_completedLevelCount, 0);
    StatisticsManager::Save();
}

// One half of a meeting with OnLevelEnd: whichever comes second runs WinStep. If the level's end
// has not been reported yet, the request is only noted in _winStepDue.
void GameManager::OnWinLevelState() {
    if (_winEnded) {
        WinStep();
        return;
    }
    _winStepDue = true;
}

void GameManager::OnLevelEnd(LevelEndType kind) {
    // A loss leaves both flags as they are, so it can never set off the win step.
    if (kind == LevelEndType::Loose) return;
    _winEnded = true;
    if (_winStepDue) WinStep();
}

// Drops a half-finished pair, so a flag left from one level cannot join with a signal from the
// next and count a win too early.
void GameManager::OnAnyLoadEnd() {
    _winEnded = false;
    _winStepDue = false;
}

void GameManager::WinStep() {
    _winStepDue = false;
    // Once per won level, however often the step is asked for.
    _winEnded = false;
    // The level counted and the next one chosen reach the disk as one save, never apart.
    StatisticsManager::SaveBatch oneSave;
    // Counting comes first, then NextLoadEnd moves the selection on and loads the following level.
    SaveProgress();
    NextLoadEnd();
}

void GameManager::Next() {
    // A second press before NextLoadEnd has chosen another level would report a start and show an
    // advert twice for the same level.
    if (_nextTaken) {
        spdlog::debug("next level asked for again before another was chosen: ignored");
        return;
    }
    _nextTaken = true;
    if (VelorApp::HasSdk()) {
        // The finished level is already in the count, so with 4 completed this reports level 5.
        VelorApp::Sdk().LevelStarted(Korvex::SaturatingAdd(_completedLevelCount, 1));
        VelorApp::Sdk().ShowInterstitial(VelorApp::AD_INTERSTITIAL);
    }
    LevelManager::ActivateNextLevel();
}

namespace {

// A level is passed over only from a screen after its ending: during play (or between levels) a
// skip would count a level as won while it is still being played, or the level after it.
bool LevelHasEnded() {
    // Without a GameLogic instance the state reads as Halted, which counts as not ended.
    const GameState state = GameLogic::GetGameState();
    return state == GameState::Loose || state == GameState::WinLevel;
}

}  // namespace

// The ending is checked before the advert and again when it closes, since the game can change
// state in between. The callback holds Refs and tests them for null instead of relying on raw
// pointers to the manager and the button. An advert that was not completed successfully changes
// nothing.
void GameManager::SkipLevel(engine::SceneObject* button) {
    if (!LevelHasEnded()) {
        spdlog::warn("skip refused: no level has ended");
        return;
    }
    if (!VelorApp::HasSdk() || !VelorApp::Sdk().IsRewardedAvailable(VelorApp::AD_REWARDED_SKIP)) return;
    engine::Ref<GameManager> self(this);
    engine::Ref<engine::SceneObject> buttonRef(button);
    VelorApp::Sdk().ShowRewarded(VelorApp::AD_REWARDED_SKIP, [self, buttonRef](bool success) {
        GameManager* manager = self.Get();
        // The advert may close after the game moved on (its retry was pressed meanwhile).
        if (!success || !manager || !LevelHasEnded()) return;
        if (engine::SceneObject* b = buttonRef.Get()) b->SetActive(false);
        {
            // A skipped level is counted just like a won one. The inner braces end the batch
            // before Next runs, so the save is not held open while the interstitial is requested
            // and the level activated.
            StatisticsManager::SaveBatch oneSave;
            manager->SaveProgress();
            manager->NextLoadEnd();
        }
        // Gets past its own guard because NextLoadEnd has just cleared _nextTaken.
        manager->Next();
    });
}

void GameManager::ShowRateAppPopup() {
    // The first request can come after the third completed level.
    if (_completedLevelCount > 2 && VelorApp::HasSdk()) VelorApp::Sdk().ShowRateApp();
}

// Price of the next skin given how many are already bought. Without the multiplier it grows evenly
// and the first is free: at 100 per skin, 0 bought costs 0 and 3 bought cost 300.
int GameManager::CostOf(int bought, bool useMultiply, int costPerSkin, int costPerSkinMultiply) {
    // Worked out in floating point and held at int's ends: a price can grow past any count.
    if (!useMultiply) return Korvex::SaturatingToInt(static_cast<double>(bought) * costPerSkin);
    // The exponent is one less than the number bought, so the base price applies with one skin
    // owned. With a base of 25 and a multiplier of 2, 1 bought gives 25 and 3 give 100, while 0
    // gives 12.5, cut to 12.
    double factor = std::pow(static_cast<double>(costPerSkinMultiply), static_cast<double>(bought) - 1);
    return Korvex::SaturatingToInt(std::trunc(factor * costPerSkin));
}

// Only owned skins that are also on the coin list raise the price; a purchased skin missing from
// that list does not count.
int GameManager::GetCost() const {
    const auto& owned = StatisticsManager::Consumable().purchasedPlayerSkins;
    int bought = 0;
    for (const std::string& name : AddressableManager::Instance()->GetPlayerPerCoinsList())
        if (owned.count(name) > 0) ++bought;
    const VelorGameConfig& config = GameConfig();
    return CostOf(bought, isUseMultiplyForCost, config.costPerSkin, config.costPerSkinMultiply);
}

int GameManager::GetAndroidApiLevel() { return PlatformInfo::Current().androidApiLevel; }

void GameManager::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<GameManager>("GameManager");
    DescribeSingleton(b);
    // The strings are the registered names and do not follow a rename of the C++ member.
    // SetHighQuality and SetHighQualityByPlayer are both registered, but only the second saves the
    // choice.
    b.Field("isUseMultiplyForCost", &GameManager::isUseMultiplyForCost)
        .Field("isHighQualityDefault", &GameManager::isHighQualityDefault)
        .Field("debugText", &GameManager::debugText)
        .Field("completeLevelPanel", &GameManager::completeLevelPanel)
        .Operation("LoadStartingLevel", &GameManager::LoadStartingLevel)
        .Operation("OnWinLevelState", &GameManager::OnWinLevelState)
        .Operation("NextLoadEnd", &GameManager::NextLoadEnd)
        .Operation("SaveProgress", &GameManager::SaveProgress)
        .Operation("Next", &GameManager::Next)
        .Operation("ShowRateAppPopup", &GameManager::ShowRateAppPopup)
        .Operation("SetHighQuality", &GameManager::SetHighQuality)
        .Operation("SetHighQualityByPlayer", &GameManager::SetHighQualityByPlayer)
        .Operation("SkipLevel", &GameManager::SkipLevel);
}

}  // namespace game
