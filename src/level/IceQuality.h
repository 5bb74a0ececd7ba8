#pragma once
// IceQuality: the ice of a stage in the graphics quality of the game. On creation it takes the
// high- and the low-quality material (an override set in the stage, else the packaged one of
// the material set the remote configuration chooses); whenever it is enabled it shows the one
// of the game manager's quality, and SetMaterialByQuality switches on a quality change (wired
// by a QualityChangerListener on the same object).
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace game {

class IceQuality : public engine::Component {
public:
    static constexpr const char* _HIGH_QUALITY_PATH = "Graphics/IceHigh_Mat";
    static constexpr const char* _HIGH_QUALITY_PATH_DEFAULT = "Graphics/Default/IceHigh_D_Mat";
    static constexpr const char* _LOW_QUALITY_PATH = "Graphics/IceLow_Mat";
    static constexpr const char* _LOW_QUALITY_PATH_DEFAULT = "Graphics/Default/IceLow_D_Mat";

    // Resource paths of materials that win over the packaged ones; empty: none.
    std::string overrideHighQualityMaterial;
    std::string overrideLowQualityMaterial;

    void SetMaterialByQuality(bool isHigh);
    const std::shared_ptr<engine::Material>& HighQualityMaterial() const { return _highQualityMaterial; }
    const std::shared_ptr<engine::Material>& LowQualityMaterial() const { return _lowQualityMaterial; }

    static void Describe();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::shared_ptr<engine::Material> _highQualityMaterial;
    std::shared_ptr<engine::Material> _lowQualityMaterial;
    engine::Ref<engine::Renderer> _renderer;
};

}  // namespace game
