#pragma once
// UIScaler: on the user-interface canvas, picks how the layout scales with the phone's aspect.
// Tall screens (height / width above 1.8) scale by width, so the sides are never cut off;
// everything else, 16:9 included, scales by height. Decided once, when the canvas first becomes
// active.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace game {

class UIScaler : public engine::Component {
public:
    static constexpr float TALL_SCREEN_RATIO = 1.8f;

    // The canvas scaler's width-or-height match for a screen of `width` x `height` pixels.
    static float MatchFor(int width, int height);

    static void Describe();

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::Canvas> _canvasScaler;
};

}  // namespace game
