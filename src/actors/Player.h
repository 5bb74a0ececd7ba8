#pragma once
// Player: the figure standing at a player place. It shows a shirt number, takes its colours
// through a four-colour material, plays win, fall and throw effects, and keeps the times the
// emotions need.
//
// The figure turns towards the puck through the LookAtObject on one of its children (the level
// manager points it at the stage's puck).
#include <memory>
#include <string>

#include "crowd/EmotionPanel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Node;
class SceneObject;
class ParticleSystem;
class SkinnedMeshRenderer;
class Animator;
class TextMesh;
class Material;
}  // namespace engine

namespace game {

class LookAtObject;

class Player : public engine::Component {
public:
    // Names of the four colour slots of the player material (top-left, top-right, bottom-left,
    // bottom-right) and of the animator triggers.
    static constexpr const char* SKIN_COLOR_ID = "_ColorTL";
    static constexpr const char* HELMET_COLOR_ID = "_ColorTR";
    static constexpr const char* SHIRT_COLOR_ID = "_ColorBL";
    static constexpr const char* LEGS_COLOR_ID = "_ColorBR";
    static constexpr const char* WIN_ANIMATION_TRIGGER = "WinTrigger";
    static constexpr const char* FALL_ANIMATION_TRIGGER = "FallTrigger";

    // The skin's icon (a sprite resource); nothing in the game reads it, the catalogue keeps
    // its own skin icons.
    std::string iconSprite;
    // Node of the emotion bubble above the player: the bubble stands over it on the screen.
    engine::Ref<engine::SceneObject> emotionPanelTransform;
    // A point on the player: a held puck is drawn in to the slot's distance from the orbit
    // centre, and a returned puck is put at the slot.
    engine::Ref<engine::SceneObject> slot;
    engine::Ref<engine::TextMesh> numberText;
    engine::Ref<engine::ParticleSystem> throwEffect;
    int number = 0;
    engine::Color numberColor{1, 1, 1, 1};
    // When false the player keeps its own materials and the colours are not applied.
    bool useMaterialRemap = true;
    engine::Ref<engine::SkinnedMeshRenderer> playerRenderer;
    engine::Ref<engine::Animator> playerAnimator;
    std::string playerMaterial;  // resource path of the four-colour material
    engine::Color skinColor{1, 0.8f, 0.65f, 1};
    engine::Color helmetColor{1, 1, 1, 1};
    engine::Color shirtColor{0.9f, 0.1f, 0.1f, 1};
    engine::Color legsColor{0.1f, 0.1f, 0.2f, 1};

    // True after the win animation was started, false after the fall animation.
    bool IsWinState = false;
    // Game time the player last held the puck (each throw, and the level start).
    float LastHaveDiskTime = 0;
    // Starts of the current periods without the puck and of idleness, for the emotions.
    float BeginInactionEmotionTime = 0;
    float BeginBoringEmotionTime = 0;

    // The LookAtObject of this figure: the first one on this object or below, cached.
    game::LookAtObject* LookAtObject();

    void PlayWinAnimation();
    void PlayFallAnimation();
    // Restarts the throw effect from its beginning.
    void PlayThrowEffect();
    void SetNumber(int value);
    // Shows a picture in the emotion bubble (nullptr: an item without a picture).
    void SetEmotion(const EmotionIcon* icon);
    game::EmotionPanel& EmotionPanel() { return _emotionPanel; }

    // With useMaterialRemap: the player's own copy of playerMaterial.
    void CacheMaterials();
    // The number text shows `number` in `numberColor`.
    void ApplyNumber();
    // With useMaterialRemap: puts the player's copy on the figure and the four colours in it.
    void ApplyColors(bool isEditor);
    const std::shared_ptr<engine::Material>& PlayerMaterialInstance() const { return _playerMaterial; }

    static void Describe();

protected:
    void Start() override;

private:
    engine::Ref<game::LookAtObject> _lookAtObject;
    std::shared_ptr<engine::Material> _playerMaterial;
    game::EmotionPanel _emotionPanel;
};

}  // namespace game
