#pragma once
// GameManager: drives the program around the play. On creation it fixes the frame rate, takes
// the saved vibration setting, picks the sky and the default graphics quality for this device
// (applied on its first frame, unless the player chose a quality, which is saved and wins);
// it starts the first level after the starting stage and moves from level to level, counting
// and saving the levels won and asking the publisher SDK for its adverts and analytics.
//
// Start-up: the catalogue's loading-end event (scene data) starts the level manager and the
// starting stage. The first LoadEnd (the starting stage activated) sets up the level selection
// from the saved progress and raises FirstLoadEnd; the first LevelReady (the camera has reached
// the starting stage) loads the first real level and lets it follow at once. Both handlers serve
// the first stage only. The manager must be created before the game logic so that, on the first
// LoadEnd, the selection is set up before the play of the starting stage begins (the scene puts
// its object first).
//
// The level-won step (OnWinLevelState, bound in the scene to the won state) counts the level,
// saves, and starts loading the next one. The won state is entered before the play's ending
// has done its bookkeeping (progress points, the gift check against the simple levels completed
// so far, keys, cups); the step therefore waits until LevelEnd has been raised for the win, so
// that bookkeeping sees the counts without this level.
#include <optional>
#include <string>

#include "core/GameStates.h"
#include "core/PlatformInfo.h"
#include "core/SceneSingleton.h"
#include "engine/SessionState.h"
#include "progression/LevelNumberSource.h"
#include "progression/LevelSelectionLogic.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Text;
}

namespace game {

class CompleteLevelPanel;
struct VelorGameConfig;

class GameManager : public SceneSingleton<GameManager> {
public:
    static constexpr const char* _SKYBOX_MAT_NAME_DEFAULT = "Graphics/Default/Skybox_D_Mat";
    static constexpr const char* _SKYBOX_MAT_NAME = "Graphics/Skybox_Mat";
    static constexpr int TARGET_FRAME_RATE = 60;

    bool isUseMultiplyForCost = false;
    bool isHighQualityDefault = true;
    engine::Ref<engine::ui::Text> debugText;  // the debug output line (optional)
    // The level-complete screen, whose strip is built once the first real level is on its way.
    engine::Ref<CompleteLevelPanel> completeLevelPanel;

    GameManager();

    bool HighQuality() const { return _highQuality; }
    // Stores the value, hands it to the renderer (what a low quality spares, RenderSettings)
    // and raises HighQualityChange, also when it did not change.
    void SetHighQuality(bool value);
    // The player's choice (the settings' switch): SetHighQuality, and the choice saved for the
    // next start when it differs from the one saved.
    void SetHighQualityByPlayer(bool value);
    // The quality in force: the manager's; without a manager (a stage or a screen played
    // alone), the renderer's.
    static bool CurrentHighQuality();
    // A quality for this run only (the command line's), over the player's choice and the
    // device's default; not saved. Drawn at once, also without a manager. Nothing: none.
    static void ForceHighQuality(std::optional<bool> value);
    // The quality the first frame applies: the forced one, else the player's saved choice, else
    // `isHighQualityDefault`.
    bool StartingHighQuality() const;

    static bool IsVibrationActive();
    // A different value is stored, pushed to the haptics gate, written to the saved setting and
    // saved; the same value does nothing.
    static void SetIsVibrationActive(bool value);

    static LevelSelectionLogic& LevelLogic();
    // Activates `debugText` if it is inactive and shows `text` there (and in the log at debug level).
    static void ShowDebug(const std::string& text);
    const std::string& DebugText() const { return _debugText; }
    const std::string& SkyMaterialName() const { return _skyMaterialName; }

    void LoadStartingLevel();
    void LoadEndForStart();
    void SecondLoadEnd(LevelType levelType);
    void LoadAndCalculateNextLevelNum();
    void LoadNextLevel();
    void NextLoadEnd();
    void SaveProgress();
    void OnWinLevelState();
    void Next();
    // From a screen after a level's ending (refused while a level is played): the rewarded
    // advert, then the next level as if this one had been won.
    void SkipLevel(engine::SceneObject* button);
    void ShowRateAppPopup();
    int GetCost() const;
    static int GetAndroidApiLevel();

    // The next level to load, as last computed.
    LevelType NextLevelType() const { return _levelType; }
    int NextLevelNumber() const { return _nextLevelNum; }
    int CompletedLevelCountMirror() const { return _completedLevelCount; }
    int CompletedSimpleLevelCountMirror() const { return _completedSimpleLevelCount; }

    // The default quality for a device: the interface decides first (OpenGL ES 2 low; the
    // modern interfaces high; others keep `configured`), then a high quality needs enough
    // processors, memory and Android API level.
    static bool ChooseHighQuality(bool configured, const PlatformInfo& platform, const VelorGameConfig& config);
    // The price of the next skin bought with coins, `bought` of the per-coins skins owned.
    static int CostOf(int bought, bool useMultiply, int costPerSkin, int costPerSkinMultiply);

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;
    void Start() override;

private:
    void OnLevelEnd(LevelEndType kind);
    void OnAnyLoadEnd();
    void WinStep();

    std::string _debugText;
    std::string _skyMaterialName;
    LevelManagerNumberSource _levelNumbers;
    LevelSelectionLogic _levelSelectionLogic;
    LevelType _levelType = LevelType::Simple;
    int _nextLevelNum = 0;
    int _completedSimpleLevelCount = 0;
    int _completedLevelCount = 0;
    bool _highQuality = false;
    // The won level's LevelEnd has been raised (cleared when the next stage is activated).
    bool _winEnded = false;
    // OnWinLevelState came before that LevelEnd: the step runs when it is raised.
    bool _winStepDue = false;
    // Next has moved on to the level chosen last; a second call before the next choice (a
    // screen's button and a flow both going on after one ending) must not move on again.
    bool _nextTaken = false;

    static inline std::optional<bool> _forcedHighQuality;
    static inline const engine::SessionState::Member _forcedQualityStatic{
        "GameManager forced quality", engine::SessionState::Stage::Game, [] { _forcedHighQuality.reset(); }};
    static inline bool _isVibrationActive = false;
    static inline const engine::SessionState::Member _vibrationStatic{
        "GameManager vibration", engine::SessionState::Stage::Game, [] { _isVibrationActive = false; }};
};

}  // namespace game
