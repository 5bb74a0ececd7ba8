#pragma once
// UnisexMaterial: the ground colour of the stages. A ground object (one whose name holds
// "Ground", while the regular material set is in use) shows the previous stage's colour from
// the moment it is enabled and fades to the new stage's colour over 0.5 s once the stage has
// been activated (LoadEnd); both colours are the level manager's ground colour range. The
// plain material set keeps its one ground colour: nothing fades.
//
// The colour goes into the renderer's property block ("_BaseColor"), so the shared ground
// material is never copied. The fade runs on the frame clock and is tied to this component: a
// new fade stops a running one, and it dies with the component.
#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {
class Renderer;
}

namespace game {

class UnisexMaterial : public engine::Component {
public:
    static constexpr float _CHANGE_COLOR_DURATION = 0.5f;

    // Fades from the first colour of the ground colour range to the second; equal colours start
    // no fade.
    void ChangeColor();
    bool IsGround() const { return _isGround; }
    bool IsFading() const { return _tween.IsPlaying(); }

    static void Describe();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Init();
    void SetColor(const engine::Color& color);

    engine::Tween _tween;
    engine::Ref<engine::Renderer> _renderer;
    engine::MaterialPropertyBlock _propertyBlock;
    bool _isGround = false;
};

}  // namespace game
