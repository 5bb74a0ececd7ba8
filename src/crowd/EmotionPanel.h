#pragma once
// EmotionPanel: the emotion bubble over one figure (each Player and the boss own one). It grows
// in when the first picture arrives, shows each picture for a while, and shrinks away after the
// last one:
//
//   Hidden  --picture-->  Showing  --grown-->  Shown  --last picture's hold over-->  Hiding
//   Hiding  --shrunk-->   Hidden;              Hiding  --picture-->  Showing (grows back)
//
// Every picture is an item of its own, made from the controller's item template inside the
// bubble: it grows to its size, holds for the item life, and shrinks away; items overlap.
//
// The bubble is interface drawn over the scene, kept over the figure's head on the screen by
// its EmotionBubble (the engine's interface is screen-space; a screen-space bubble also keeps
// the emoji the same readable size however far the camera is). Attach makes it from the
// controller's bubble template as a child of the figure's emotion node, so it goes with the
// figure.
//
// Clocks: every tween runs on the frame clock. They are tied to the owner's life and to the
// bubble (or the item), so nothing of a destroyed figure is ever touched again.
#include <memory>
#include <string>

#include "crowd/EmotionTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "util/TweenParams.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace game {

class EmotionPanel {
public:
    // The bubble's uniform scale while hidden.
    static constexpr float MIN_PANEL_SCALE = 0.001f;
    // The size an item grows to when it has no interface rectangle of its own.
    static constexpr engine::Vec2 ITEM_SIZE_WITHOUT_RECT{2, 1};

    // The bubble (pictures are made as its children) and its group (alpha 1 while shown, 0
    // while hidden). Attach sets both; code may set them itself before Init.
    engine::Ref<engine::SceneObject> emotionPanelTransform;
    engine::Ref<engine::ui::CanvasGroup> emotionPanelCanvasGroup;

    // Makes the bubble from the controller's bubble template under `anchor` (the figure's
    // emotion node) and sets the two fields, then Init. `owner` is the figure: the bubble's
    // animations end with it. Without a controller, a template or an anchor there is no bubble,
    // and pictures are let go unseen.
    void Attach(const engine::Component& owner, engine::SceneObject* anchor);
    // Scale 0.001, alpha 0; copies the controller's settings (its defaults without one).
    void Init();

    // Shows a picture (nullptr: an item without a picture).
    void SetEmotion(const EmotionIcon* icon);
    void ShowEmotionPanel(float duration);
    void HideEmotionPanel();
    // Stops the shrink where it stands and grows back from there.
    void StopHidingPanel();
    void AddEmotion(const EmotionIcon* icon);

    EmotionPanelState State() const { return _emotionPanelState; }
    int ActiveEmotionCount() const { return _activeEmotionCount; }

private:
    float PanelScale() const;
    void SetPanelScale(float scale);
    void SetAlpha(float alpha);
    std::weak_ptr<engine::LifeToken> Life() const;

    TweenParams _showEmotionPanelParams{0.1f, 0, engine::Ease::Linear};
    TweenParams _hideEmotionPanelParams{0.3f, 0, engine::Ease::Linear};
    TweenParams _showEmotionParams{0.4f, 0, engine::Ease::OutBack};
    TweenParams _hideEmotionParams{0.3f, 0, engine::Ease::InQuad};
    float _emotionItemLifeDuration = 2;
    std::string _emotionItemTemplate;
    int _activeEmotionCount = 0;
    EmotionPanelState _emotionPanelState = EmotionPanelState::Hidden;
    engine::Tween _hidePanelTween;
    // The figure's life (or the bubble's, when set in code without Attach).
    std::weak_ptr<engine::LifeToken> _ownerLife;
};

}  // namespace game
