#pragma once
// Player: the figure standing at a player place. It shows a shirt number, takes its colours
// through a four-colour material, plays win, fall and throw effects, and keeps the times the
// emotions need.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Node;
class SceneObject;
class ParticleSystem;
class SkinnedMeshRenderer;
class Animator;
class TextMesh;
}  // namespace engine

namespace game {

class Player : public engine::Component {
public:
    engine::Ref<engine::SceneObject> emotionPanelTransform;
    // A point on the player: a held puck is drawn in to the slot's distance from the orbit
    // centre, and a returned puck is put at the slot.
    engine::Ref<engine::SceneObject> slot;
    engine::Ref<engine::TextMesh> numberText;
    engine::Ref<engine::ParticleSystem> throwEffect;
    int number = 0;
    engine::Color numberColor{1, 1, 1, 1};
    bool useMaterialRemap = true;
    engine::Ref<engine::SkinnedMeshRenderer> playerRenderer;
    engine::Ref<engine::Animator> playerAnimator;
    std::string playerMaterial;
    engine::Color skinColor{1, 0.8f, 0.65f, 1};
    engine::Color helmetColor{1, 1, 1, 1};
    engine::Color shirtColor{0.9f, 0.1f, 0.1f, 1};
    engine::Color legsColor{0.1f, 0.1f, 0.2f, 1};

    bool IsWinState = false;
    float LastHaveDiskTime = 0;
    float BeginInactionEmotionTime = 0;
    float BeginBoringEmotionTime = 0;
};

}  // namespace game
