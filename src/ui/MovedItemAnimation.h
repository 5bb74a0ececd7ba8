#pragma once
// MovedItemAnimation: icons flying across the screen to the counter that receives a reward (coins
// to the balance, a key to its slot), while a number counts from its old value to its new one.
// A plain object, configured field by field by its owner, usually once when the owning screen is
// made, with some fields set again just before each run (often by the pre-action of TryMove).
//
// One run has two phases that start together, and it is over when both have ended:
//   - the flight: after `additionalDelay` the `animatedCnt` icons are made at once, each around
//     its start point; icon i waits Delay(i) (the departures spread evenly over
//     `commonDuration`), then flies along a curve bowed sideways by a random control point to
//     around `endPos` in `flyDuration`, growing and shrinking on the way with `isUseZoom`; it is
//     destroyed as it lands. So the last icon lands at additionalDelay + commonDuration +
//     flyDuration.
//   - the count: after `additionalDelay`, `beginValue` to `beginValue + addedValue` over
//     commonDuration + flyDuration, telling `updateAction` (begin, change so far) on every update,
//     so it ends with the last icon's landing.
// Without a `sequence` the run starts at once and its owner learns of its end only through the
// actions. With one, TryMove queues the run, and the queue starts each run when the one before is
// over (SequenceMovedItemAnimation.h).
//
// Positions are in the units of `parentTransform`'s rectangle, from its bottom-left corner, in the
// plane z = 0; PositionOf and ScreenToPosition turn an element's place or a screen point into them.
//
// Clock and life. Every step runs on the frame clock of the tweens. Each icon's tweens are linked
// to the icon; the callbacks hold the animation weakly, so an animation (or its owner) destroyed
// mid-run leaves nothing that calls into it. Hold animations in a shared_ptr.
//
// Each run keeps the settings it started with, so an owner may set the fields again for its next
// run while one is under way.
//
// The scatter draws from a generator of the animation's own, seeded from the game's seed: icons
// are decoration, and drawing their scatter from the shared generator would change what the play
// draws next.
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/tween/Ease.h"
#include "util/FloatMinMax.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class SequenceMovedItemAnimation;

class MovedItemAnimation : public std::enable_shared_from_this<MovedItemAnimation> {
public:
    using Action = std::function<void()>;
    using PreAction = std::function<void(MovedItemAnimation&)>;

    MovedItemAnimation();

    // The queue this animation joins; none runs it at once.
    std::shared_ptr<SequenceMovedItemAnimation> sequence;
    int animatedCnt = 0;
    float additionalDelay = 0;  // seconds before anything starts
    float commonDuration = 0;   // seconds over which the departures are spread
    float flyDuration = 0;      // seconds of one icon's flight
    float endScale = 0;         // the scale an icon grows to (zoom only)
    int beginValue = 0;
    int addedValue = 0;                             // may be negative
    Action startFlyAction;                          // the icons are about to be made
    std::function<void(int, int)> updateAction;     // (beginValue, change so far), each step of the count
    Action completeFlyAction;                       // each time an icon lands
    Action completeChangingValueAction;             // the count has ended
    std::string itemTemplate;                       // the icon: a template of the content
    std::function<engine::Vec3(int)> beginPosFunc;  // start of icon i; none: the origin
    engine::Vec3 endPos{0, 0, 0};
    // Where the control point lies between start (0) and end (1).
    float spreadPos = 0;
    // Factors of the start-to-end distance pushing the control point sideways (x) and up (y / 2).
    Korvex::FloatMinMax spread{0, 0};
    engine::Ref<engine::ui::RectTransform> parentTransform;
    engine::Ease flyingEase = engine::Ease::InOutSine;
    bool isUseZoom = false;
    // Shares of flyDuration spent growing, at full size and shrinking.
    float zoomInDurationPart = 0.4f;
    float intervalDurationPart = 0.3f;
    float zoomOutDurationPart = 0.3f;
    float beginSpreadRadius = 100;  // scatter around each start point
    float endSpreadRadius = 100;    // scatter around the destination

    // The scale of an icon before it departs and after it lands (never zero, so it keeps a shape).
    static constexpr float HIDDEN_SCALE = 0.001f;
    static constexpr int PATH_SUBDIVISIONS = 10;

    // Runs at once without a sequence; with one, queues the run and starts it when it is the only
    // one queued.
    void TryMove(PreAction preAction = {});
    // Calls `preAction` with this animation, then starts the flight and the count.
    void DoMove(const PreAction& preAction = {});
    // The departure delay of icon i: 0 below two icons, else commonDuration * i / (animatedCnt - 1).
    float Delay(int i) const;

    // The phases of the latest run.
    bool IsFlying() const { return _isFlying; }
    bool IsChangingValue() const { return _isChangingValue; }

    // Reseeds the scatter (tests; a new owner).
    void SetSeed(std::uint64_t seed) { _random = engine::RandomStream(seed); }

    // The centre of `element` in the units of `parent` (see above); both must have been laid out.
    static engine::Vec3 PositionOf(const engine::ui::RectTransform& element,
                                   const engine::ui::RectTransform& parent);
    // A screen point (pixels, origin bottom left) in the units of `parent`.
    static engine::Vec3 ScreenToPosition(const engine::Vec2& screen, const engine::ui::RectTransform& parent);

private:
    struct Run;
    void MakeFlyAnimation(const std::shared_ptr<Run>& run);
    void MakeChangeValueAnimation(const std::shared_ptr<Run>& run);
    void MakeIcon(const std::shared_ptr<Run>& run, int index);
    void CompleteFlying(const std::shared_ptr<Run>& run, int index);
    void CompleteChangingValue(const std::shared_ptr<Run>& run);
    void TryComplete(const std::shared_ptr<Run>& run);

    bool _isFlying = false;
    bool _isChangingValue = false;
    std::shared_ptr<Run> _current;
    engine::RandomStream _random;
};

}  // namespace game
