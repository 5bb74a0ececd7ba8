#pragma once
// GroundMaterialChanger: the ground around a stage's rink in the material set the remote
// configuration chooses, or in a material named in the stage. Applied on its first frame.
#include <string>

#include "engine/Component.h"

namespace engine {
class Renderer;
}

namespace game {

class GroundMaterialChanger : public engine::Component {
public:
    static constexpr const char* _GROUND_PATH = "Graphics/Ground_Mat";
    static constexpr const char* _GROUND_PATH_DEFAULT = "Graphics/Default/Ground_D_Mat";

    std::string overrideMaterial;  // resource path; empty: the packaged ground

    static void Describe();

protected:
    void Start() override;

private:
    engine::Ref<engine::Renderer> _renderer;
};

}  // namespace game
