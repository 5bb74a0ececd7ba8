#pragma once
// IceCubeQuality: a piece of ice placed in a stage (a block, a ramp) in the graphics quality of
// the game. Its two materials are named in the stage; it shows the one of the game manager's
// quality whenever it is enabled, and follows a quality change only through a listener wired in
// the stage to SetMaterialByQuality.
#include <string>

#include "engine/Component.h"

namespace engine {
class Renderer;
}

namespace game {

class IceCubeQuality : public engine::Component {
public:
    std::string highQualityMaterial;  // resource paths
    std::string lowQualityMaterial;

    void SetMaterialByQuality(bool isHigh);

    static void Describe();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Renderer> _renderer;
};

}  // namespace game
