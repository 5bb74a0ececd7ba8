#pragma once
// IceHole: a hole in the ice that swallows the puck. It counts the pucks it swallows in this
// level and shows the count on its bar and its count text; the game logic sinks the puck when it
// enters the hole's trigger, calls IncreaseCatchedPucks, and loses the level when IsEnd (else
// the puck comes back after respawnDelay).
//
// The bar (fill and colour) is a ring around the hole (`fillImage`, optional); the hole also
// keeps the values shown (FillAmount, FillColor). The count is world text above the hole.
#include "actors/ColorGradient.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class RadialFill;
class TextMesh;
}

namespace game {

class IceHole : public engine::Component {
public:
    static constexpr float FILL_DURATION = 0.2f;
    static constexpr float TEXT_POP_DURATION = 1.0f;
    static constexpr int PUCK_COUNT = 3;  // of a new hole

    ColorGradient fillColor;                 // bar colour by fill (0..1)
    engine::Ref<engine::TextMesh> countText;  // optional
    engine::Ref<engine::RadialFill> fillImage;  // optional: the bar
    // The puck that makes the count equal to this loses the level; at least 1 (checked where
    // content loads).
    int puckCount = PUCK_COUNT;
    float respawnDelay = 1;   // seconds before a swallowed puck comes back
    float diameter = 1;       // uniform scale of the hole
    int PucksCatched = 0;

    // True when the hole has swallowed all the pucks it can.
    bool IsEnd() const { return PucksCatched == puckCount; }
    // One more puck swallowed: count it, pop the count text, move the bar to the new fill.
    void IncreaseCatchedPucks();
    // Scales the hole to `diameter`.
    void SetSize();
    // Sets the alpha of a text's colour.
    static void SetAlpha(engine::TextMesh& graphic, float value);

    float FillAmount() const { return _fillAmount; }
    engine::Color FillColor() const { return _fillColor; }

    static void Describe();

protected:
    void Start() override;

private:
    void ShowFill();
    engine::Tween _progressTween;
    float _fillAmount = 0;
    engine::Color _fillColor{1, 1, 1, 1};
};

}  // namespace game
