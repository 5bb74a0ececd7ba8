/*
 * Runs one figure's emotion bubble as a small state machine driven by tweens. A picture enters
 * through SetEmotion, which brings the bubble up if it is hidden or shrinking and then adds an
 * item with its own grow, hold and shrink sequence. The items share one counter, and the one that
 * brings it back to zero starts the bubble's shrink. Attach or Init has to come first, because the
 * bubble, the settings and the life that the tweens are linked to are set there.
 */
#include "crowd/EmotionPanel.h"

#include <spdlog/spdlog.h>

#include "crowd/EmotionBubble.h"
#include "crowd/EmotionController.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::SceneObject;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

// The owner's life is stored before the early returns and before Init, which falls back to the
// bubble's life only when none is set. On each early return emotionPanelTransform is left as it
// was, and while it is empty SetEmotion drops every picture.
void EmotionPanel::Attach(const engine::Component& owner, SceneObject* anchor) {
    _ownerLife = owner.Life();
    if (!anchor || !EmotionController::IsInstanceCreated()) return;
    const std::string& name = EmotionController::Instance()->emotionPanelTemplate;
    SceneObject* made = engine::Assets::Get().Instantiate(name, &anchor->GetNode());
    if (!made) {
        spdlog::warn("the emotion bubble template '{}' is missing; '{}' shows no emotions", name, owner.Name());
        return;
    }
    EmotionBubble* bubble = made->GetComponent<EmotionBubble>();
    engine::ui::RectTransform* rect = bubble ? bubble->bubble.Get() : nullptr;
    if (!rect) {
        spdlog::warn("the emotion bubble template '{}' has no bubble; '{}' shows no emotions", name, owner.Name());
        return;
    }
    emotionPanelTransform = &rect->GetSceneObject();
    emotionPanelCanvasGroup = rect->GetComponent<engine::ui::CanvasGroup>();
    Init();
}

void EmotionPanel::Init() {
    if (_ownerLife.expired())
        if (SceneObject* bubble = emotionPanelTransform.Get()) _ownerLife = bubble->Life();
    // Scale and alpha are set ahead of the controller check, so the bubble starts hidden even when
    // the default settings stay in use.
    SetPanelScale(MIN_PANEL_SCALE);
    SetAlpha(0);
    if (!EmotionController::IsInstanceCreated()) return;
    // The settings are copied, so a change made on the controller after this point does not reach
    // the panel until Init runs again.
    const EmotionController& c = *EmotionController::Instance();
    _showEmotionPanelParams = c.showEmotionPanelParams;
    _hideEmotionPanelParams = c.hideEmotionPanelParams;
    _showEmotionParams = c.showEmotionParams;
    _hideEmotionParams = c.hideEmotionParams;
    _emotionItemLifeDuration = c.emotionItemLifeDuration;
    _emotionItemTemplate = c.emotionItemTemplate;
}

// While the bubble is Showing or Shown only an item is added; a new grow starts only from Hidden
// or Hiding.
void EmotionPanel::SetEmotion(const EmotionIcon* icon) {
    if (!emotionPanelTransform) return;  // no bubble: the picture goes unseen
    switch (_emotionPanelState) {
        case EmotionPanelState::Hidden:
            ShowEmotionPanel(_showEmotionPanelParams.duration);
            break;
        case EmotionPanelState::Showing:
        case EmotionPanelState::Shown: break;
        case EmotionPanelState::Hiding:
            // The shortened grow starts from where the shrink stopped; the full one, started
            // after it, is the one whose value is left on the bubble.
            StopHidingPanel();
            ShowEmotionPanel(_showEmotionPanelParams.duration);
            break;
    }
    AddEmotion(icon);
}

void EmotionPanel::ShowEmotionPanel(float duration) {
    SceneObject* bubble = emotionPanelTransform.Get();
    if (!bubble) return;
    // The state changes before the tween runs, so a second picture arriving during the grow finds
    // Showing and does not start another one.
    _emotionPanelState = EmotionPanelState::Showing;
    SetAlpha(1);
    // The grow begins at the current scale, not at the minimum, which lets it serve a hidden
    // bubble and a half-shrunk one alike.
    Tweens::To([this] { return PanelScale(); }, [this](float s) { SetPanelScale(s); }, 1.0f, duration)
        .SetEase(_showEmotionPanelParams.ease)
        .SetLink(Life())
        .AlsoLink(*bubble)
        .OnComplete([this] { _emotionPanelState = EmotionPanelState::Shown; });
}

void EmotionPanel::HideEmotionPanel() {
    SceneObject* bubble = emotionPanelTransform.Get();
    if (!bubble) return;
    _emotionPanelState = EmotionPanelState::Hiding;
    _hidePanelTween = Tweens::To([this] { return PanelScale(); }, [this](float s) { SetPanelScale(s); },
                                 MIN_PANEL_SCALE, _hideEmotionPanelParams.duration)
                          .SetEase(_hideEmotionPanelParams.ease)
                          .SetLink(Life())
                          .AlsoLink(*bubble)
                          .OnComplete([this] {
                              // Alpha drops only once the shrink is over, so the bubble stays
                              // visible while it gets smaller.
                              _emotionPanelState = EmotionPanelState::Hidden;
                              SetAlpha(0);
                          });
}

void EmotionPanel::StopHidingPanel() {
    // Without the kill the shrink would go on writing the scale against the new grow, and at its
    // end would set Hidden and alpha 0 on a bubble that is in use.
    _hidePanelTween.Kill();
    // The time is cut to the part of the scale still missing: with a duration of 0.1 and a shrink
    // stopped at 0.25, the grow takes 0.075 seconds.
    ShowEmotionPanel(_showEmotionPanelParams.duration * (1 - PanelScale()));
}

void EmotionPanel::AddEmotion(const EmotionIcon* icon) {
    SceneObject* bubble = emotionPanelTransform.Get();
    if (!bubble) return;
    SceneObject* item = engine::Assets::Get().Instantiate(_emotionItemTemplate, &bubble->GetNode());
    if (!item) {
        spdlog::warn("the emotion item template '{}' is missing", _emotionItemTemplate);
        return;
    }
    auto* text = item->GetComponentInChildren<engine::ui::Text>(true);
    if (text) text->text = icon ? icon->emoji : std::string();
    auto* rect = item->GetComponent<engine::ui::RectTransform>();
    // Items sit on a point of the bubble, so their size is their sizeDelta. A text is not fitted
    // to its rectangle: the emoji's size follows the item's height instead, so the picture grows
    // and shrinks with its item.
    const Vec2 target = rect ? rect->sizeDelta : ITEM_SIZE_WITHOUT_RECT;
    const float fontSize = text ? text->fontSize : 0;
    // The setter outlives this call inside the tweens, so it holds Refs and asks them again at
    // each step instead of keeping raw pointers.
    engine::Ref<engine::ui::RectTransform> rectRef(rect);
    engine::Ref<engine::ui::Text> textRef(text);
    auto setSize = [rectRef, textRef, target, fontSize](Vec2 v) {
        if (engine::ui::RectTransform* r = rectRef.Get()) r->sizeDelta = v;
        // With a target height of 1 and a font size of 30, a height of 0.5 gives 15. The check on
        // target.y avoids a division by zero for an item without height.
        if (engine::ui::Text* t = textRef.Get()) t->fontSize = target.y > 0 ? fontSize * v.y / target.y : 0;
    };
    // The target and the font size were read above, before this wipes them. Zeroing now keeps the
    // item from appearing at full size before its sequence starts.
    setSize(Vec2(0));
    auto grow = Tweens::FromTo(setSize, Vec2(0), target, _showEmotionParams.duration).SetEase(_showEmotionParams.ease);
    auto shrink = Tweens::FromTo(setSize, target, Vec2(0), _hideEmotionParams.duration).SetEase(_hideEmotionParams.ease);
    engine::Ref<SceneObject> itemRef(item);
    // With the default timings the item grows until 0.4 s, holds until 2.4 s and is destroyed at
    // 2.7 s. The counter goes up at the start and down at the end of the hold, so it leaves out
    // items that are already shrinking. For pictures at 0 s and 1 s it reads 1 at 2.4 s and
    // reaches 0 at 3.4 s, and only then does the bubble hide.
    Tweens::NewSequence()
        .Append(grow)
        .AppendInterval(_emotionItemLifeDuration)
        .AppendCallback([this] {
            // The bubble shrinks away while its last picture does.
            if (--_activeEmotionCount == 0) HideEmotionPanel();
        })
        .Append(shrink)
        .SetLink(Life())
        .AlsoLink(*item)
        .OnStart([this] { ++_activeEmotionCount; })
        .OnComplete([itemRef] {
            if (SceneObject* done = itemRef.Get()) engine::Destroy(done);
        });
}

// Reading x is enough because SetPanelScale writes the same value to all three axes.
float EmotionPanel::PanelScale() const {
    SceneObject* bubble = emotionPanelTransform.Get();
    return bubble ? bubble->GetNode().LocalScale().x : MIN_PANEL_SCALE;
}

void EmotionPanel::SetPanelScale(float scale) {
    if (SceneObject* bubble = emotionPanelTransform.Get()) bubble->GetNode().SetLocalScale(Vec3(scale));
}

void EmotionPanel::SetAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = emotionPanelCanvasGroup.Get()) group->alpha = alpha;
}

std::weak_ptr<engine::LifeToken> EmotionPanel::Life() const { return _ownerLife; }

}  // namespace game
