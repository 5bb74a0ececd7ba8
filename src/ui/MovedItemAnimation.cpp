/*
 * Plays a reward as two parallel tweened phases, icons flying to a target and an integer counting
 * up, and hands over to the next queued run when both have ended. TryMove either starts directly
 * or queues; DoMove copies the settings into a shared Run and launches both phases. Their
 * callbacks carry that Run, so overlapping runs do not mix, and reach the animation itself through
 * a weak pointer. CompleteFlying and CompleteChangingValue each clear one phase flag on the Run
 * and call TryComplete, which advances the queue once neither phase is left. The animation's own
 * flags follow only the latest run.
 */
#include "ui/MovedItemAnimation.h"

#include <vector>

#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/SequenceMovedItemAnimation.h"
#include "util/Circle.h"

namespace game {

// What one run was started with, and how far it has got. Callbacks of a run read its own copy,
// so an owner that sets the fields again for the next run (or runs the same animation twice at
// once) does not change a run under way.
struct MovedItemAnimation::Run {
    // The members from here to `sequence` are filled by position in DoMove. A new setting must go
    // in the same place in both lists, since two swapped neighbours of the same type would still
    // compile.
    int animatedCnt = 0;
    float commonDuration = 0;
    float flyDuration = 0;
    float endScale = 0;
    int beginValue = 0;
    Action startFlyAction;
    std::function<void(int, int)> updateAction;
    Action completeFlyAction;
    Action completeChangingValueAction;
    std::string itemTemplate;
    std::function<engine::Vec3(int)> beginPosFunc;
    engine::Vec3 endPos{0, 0, 0};
    float spreadPos = 0;
    Korvex::FloatMinMax spread;
    engine::Ref<engine::ui::RectTransform> parentTransform;
    engine::Ease flyingEase = engine::Ease::InOutSine;
    bool isUseZoom = false;
    float zoomInDurationPart = 0;
    float intervalDurationPart = 0;
    float zoomOutDurationPart = 0;
    float beginSpreadRadius = 0;
    float endSpreadRadius = 0;
    std::shared_ptr<SequenceMovedItemAnimation> sequence;

    int current = 0;  // the count's value
    // Progress flags, left out of DoMove's list so that they start false. `flying` and `changing`
    // are raised as their phase is set up; `over` latches once the queue has been told.
    bool flying = false;
    bool changing = false;
    bool over = false;

    // Works from the run's copied values, so icons keep their spacing when the owner changes the
    // fields before they are made. Five icons over 1 second leave at 0, 0.25, 0.5, 0.75 and 1. The
    // early return keeps a single icon from dividing by zero.
    float Delay(int i) const {
        if (animatedCnt < 2) return 0.0f;
        return commonDuration * static_cast<float>(i) / static_cast<float>(animatedCnt - 1);
    }
};

namespace {

// Mixed into the run's seed so the scatter does not repeat the shared generator's numbers.
constexpr std::uint64_t SCATTER_SEED = 0x6D6F766564697465ull;

}  // namespace

// Animations made under the same game seed begin with the same scatter; SetSeed sets one apart.
MovedItemAnimation::MovedItemAnimation() : _random(engine::Random::Seed() ^ SCATTER_SEED) {}

void MovedItemAnimation::TryMove(PreAction preAction) {
    if (!sequence) {
        DoMove(preAction);
        return;
    }
    // The entry holds a weak pointer, so waiting in the queue does not keep the animation alive.
    sequence->waitingList.push_back(MovedItemAnimationWaiting{std::move(preAction), weak_from_this()});
    // A count of 1 means this entry is alone and nobody else would start it. With more entries,
    // the start is left to TryComplete of a run before it.
    if (sequence->Count() == 1) sequence->TryNext();
}

void MovedItemAnimation::DoMove(const PreAction& preAction) {
    // Must come before the copy below, or the values the pre-action sets would miss this run.
    if (preAction) preAction(*this);
    auto run = std::make_shared<Run>(Run{animatedCnt,
                                         commonDuration,
                                         flyDuration,
                                         endScale,
                                         beginValue,
                                         startFlyAction,
                                         updateAction,
                                         completeFlyAction,
                                         completeChangingValueAction,
                                         itemTemplate,
                                         beginPosFunc,
                                         endPos,
                                         spreadPos,
                                         spread,
                                         parentTransform,
                                         flyingEase,
                                         isUseZoom,
                                         zoomInDurationPart,
                                         intervalDurationPart,
                                         zoomOutDurationPart,
                                         beginSpreadRadius,
                                         endSpreadRadius,
                                         sequence});
    run->current = beginValue;
    // Set before the phases start: later callbacks compare their run with `_current` to decide
    // whether they may clear the animation's flags.
    _current = run;
    MakeFlyAnimation(run);
    MakeChangeValueAnimation(run);
}

float MovedItemAnimation::Delay(int i) const {
    if (animatedCnt < 2) return 0.0f;
    return commonDuration * static_cast<float>(i) / static_cast<float>(animatedCnt - 1);
}

void MovedItemAnimation::MakeFlyAnimation(const std::shared_ptr<Run>& run) {
    run->flying = true;
    _isFlying = true;
    // Empty unless a shared_ptr owns this object; the lock below would then fail and no icon would
    // be made.
    std::weak_ptr<MovedItemAnimation> self = weak_from_this();
    engine::Tweens::Wait(0)
        .SetDelay(additionalDelay)
        .OnStart([run] {
            if (run->startFlyAction) run->startFlyAction();
        })
        .OnComplete([self, run] {
            std::shared_ptr<MovedItemAnimation> animation = self.lock();
            if (!animation) return;
            if (run->animatedCnt <= 0) {
                // Nothing flies: the flight is over as it begins, or the run could never end.
                run->flying = false;
                // A newer run may already be flying, and its flag must not be cleared by an older
                // one.
                if (animation->_current == run) animation->_isFlying = false;
                animation->TryComplete(run);
                return;
            }
            for (int i = 0; i < run->animatedCnt; ++i) animation->MakeIcon(run, i);
        });
}

// Draws the icon's start, end and curve, then starts its flight and optional zoom. The draws all
// come from `_random`, so changing their order changes the scatter that a given seed produces.
void MovedItemAnimation::MakeIcon(const std::shared_ptr<Run>& run, int index) {
    const Run& r = *run;
    const float delay = r.Delay(index);
    const engine::Vec3 begin = r.beginPosFunc ? r.beginPosFunc(index) : engine::Vec3(0, 0, 0);
    const engine::Vec2 start =
        Korvex::Circle({begin.x, begin.y}, r.beginSpreadRadius).GetPointInside(_random);
    const engine::Vec2 end =
        Korvex::Circle({r.endPos.x, r.endPos.y}, r.endSpreadRadius).GetPointInside(_random);
    const engine::Vec3 p0(start, 0.0f);
    const engine::Vec3 p1(end, 0.0f);

    engine::ui::RectTransform* parent = r.parentTransform.Get();
    engine::SceneObject* icon = engine::Assets::Get().Instantiate(
        r.itemTemplate, parent ? &parent->GetSceneObject().GetNode() : nullptr);
    engine::ui::RectTransform* rect = icon ? icon->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect) {
        // Placed from the parent's bottom-left corner, so a position is the parent's own units.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->anchoredPosition = start;
    }

    // The curve's control point: a point on the straight line, pushed off it in proportion to the
    // distance. From (0, 0) to (300, 400) the length is 500; with spreadPos 0.5, r1 = 0.2 and r2 =
    // -0.4, the middle (150, 200) moves by (100, -100) to (250, 100).
    const engine::Vec3 m = p0 + (p1 - p0) * r.spreadPos;
    const float length = glm::length(p1 - p0);
    const float r1 = r.spread.Random(_random);
    const float r2 = r.spread.Random(_random);
    const engine::Vec3 control(m.x + length * r1, m.y + length * r2 * 0.5f, m.z);

    std::weak_ptr<MovedItemAnimation> self = weak_from_this();
    engine::Ref<engine::SceneObject> iconRef(icon);
    engine::Ref<engine::ui::RectTransform> rectRef(rect);
    // Gives the icon up before reporting the landing. The icon may be gone or never made; the
    // landing is reported all the same, because the last one ends the flight.
    auto land = [self, run, index, iconRef] {
        if (engine::SceneObject* o = iconRef.Get())
            if (!engine::Assets::Get().ReleaseInstance(o)) engine::Destroy(o);
        if (std::shared_ptr<MovedItemAnimation> animation = self.lock())
            animation->CompleteFlying(run, index);
    };
    engine::Tween path = engine::Tweens::Path(
                             [rectRef](engine::Vec3 p) {
                                 if (engine::ui::RectTransform* moved = rectRef.Get())
                                     moved->anchoredPosition = {p.x, p.y};
                             },
                             {p0, p0, p0, control, p1}, r.flyDuration, PATH_SUBDIVISIONS)
                             .SetEase(r.flyingEase)
                             .SetDelay(delay)
                             .OnComplete(land);
    // Linked to the icon when there is one, so a screen torn down mid-flight stops the tween; an
    // icon that could not be made still lands on time, and the run still ends.
    if (icon) path.SetLink(*icon);

    // The zoom waits the same delay as the path, so an icon stays at the hidden scale until it
    // departs. With a 1 second flight and shares 0.4, 0.3 and 0.3 it grows until 0.4, holds until
    // 0.7 and is hidden again at 1, as it lands. Shares that do not add up to 1 break that match.
    if (r.isUseZoom && icon) {
        icon->GetNode().SetLocalScale(engine::Vec3(HIDDEN_SCALE));
        const float fly = r.flyDuration;
        engine::Tweens::NewSequence()
            .AppendInterval(delay)
            .Append(engine::NodeTweens::Scale(*icon, engine::Vec3(r.endScale), fly * r.zoomInDurationPart)
                        .SetEase(r.flyingEase))
            .AppendInterval(fly * r.intervalDurationPart)
            .Append(engine::NodeTweens::Scale(*icon, engine::Vec3(HIDDEN_SCALE), fly * r.zoomOutDurationPart)
                        .SetEase(r.flyingEase))
            .SetLink(*icon);
    }
}

void MovedItemAnimation::MakeChangeValueAnimation(const std::shared_ptr<Run>& run) {
    run->changing = true;
    _isChangingValue = true;
    // Fixed here and captured by value, as `addedValue` is not part of the Run.
    const int end = beginValue + addedValue;
    std::weak_ptr<MovedItemAnimation> self = weak_from_this();
    auto report = [run] {
        if (run->updateAction) run->updateAction(run->beginValue, run->current - run->beginValue);
    };
    // No ease of its own: the count takes the tweens' default.
    engine::Tweens::FromTo([run](int v) { run->current = v; }, beginValue, end,
                           run->commonDuration + run->flyDuration)
        .SetDelay(additionalDelay)
        .OnUpdate(report)
        .OnComplete([self, run, end] {
            // Sets and reports the exact end whatever the last update gave: from 100 with 8 added,
            // the closing report is (100, 8). It precedes the completion action, which can
            // therefore rely on the final value having been told.
            run->current = end;
            if (run->updateAction) run->updateAction(run->beginValue, end - run->beginValue);
            if (std::shared_ptr<MovedItemAnimation> animation = self.lock())
                animation->CompleteChangingValue(run);
        });
}

void MovedItemAnimation::CompleteFlying(const std::shared_ptr<Run>& run, int index) {
    if (run->completeFlyAction) run->completeFlyAction();
    // Delays grow with the index and flights last equally long, so the highest index marks the end
    // of the flight without counting landings.
    if (index == run->animatedCnt - 1) {
        run->flying = false;
        if (_current == run) _isFlying = false;
    }
    TryComplete(run);
}

void MovedItemAnimation::CompleteChangingValue(const std::shared_ptr<Run>& run) {
    // The action runs while the run still counts as changing, so the queue cannot move on before
    // it returns. Should it start a new run, the `_current` test below protects that run's flag.
    if (run->completeChangingValueAction) run->completeChangingValueAction();
    run->changing = false;
    if (_current == run) _isChangingValue = false;
    TryComplete(run);
}

void MovedItemAnimation::TryComplete(const std::shared_ptr<Run>& run) {
    // Reached after each landing and after the count, so it usually returns here. `over` keeps a
    // further call from completing the queue's entry twice.
    if (!run->sequence || run->flying || run->changing || run->over) return;
    run->over = true;
    std::shared_ptr<SequenceMovedItemAnimation> queue = run->sequence;
    // The finished entry has to leave the queue before the count is read, or the test would see
    // this run as one still waiting.
    queue->Complete();
    if (queue->Count() > 0) queue->TryNext();
}

engine::Vec3 MovedItemAnimation::ScreenToPosition(const engine::Vec2& screen,
                                                  const engine::ui::RectTransform& parent) {
    const engine::ui::Affine2& toScreen = parent.ToScreen();
    // Undoes the parent's scale and offset, then measures from its lower corner, matching the
    // icons' (0, 0) anchors. With offset (10, 20), scale 2 and a rectangle starting at (-400,
    // -300), the screen point (110, 220) becomes (50, 100) and then (450, 400).
    engine::Vec2 local = (screen - toScreen.offset) / toScreen.scale;
    return {local - parent.CanvasRect().min, 0.0f};
}

engine::Vec3 MovedItemAnimation::PositionOf(const engine::ui::RectTransform& element,
                                            const engine::ui::RectTransform& parent) {
    // Goes through screen space, so the element need not be a child of `parent`.
    return ScreenToPosition(element.ScreenRect().Center(), parent);
}

}  // namespace game
