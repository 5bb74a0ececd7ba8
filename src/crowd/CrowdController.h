#pragma once
// CrowdController: one stage's crowd. On its first frame it turns the stage's seats (written by
// the stands, Tribuna) into spawn requests of the default entity world, one viewer and its
// shadow per seat, dressed in the colours of the stage's scheme; the crowd systems
// (CrowdSystems.h) do the rest. Every entity of the crowd carries the stage's group number, the
// identity number of its Level, so the level manager can move or remove one stage's crowd.
// When the controller goes, it asks for its crowd's removal.
//
// Sits on a direct child of the stage's root, which carries the Level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStates.h"
#include "crowd/ColorScheme.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ecs/Entity.h"
#include "util/FloatMinMax.h"

namespace engine::ecs {
class EntityManager;
}  // namespace engine::ecs

namespace engine {
class Material;
}

namespace game {

class Level;

class CrowdController : public engine::Component {
public:
    std::string viewerTemplate;  // one viewer, a scene-object template
    std::string shadowTemplate;  // one shadow
    Korvex::FloatMinMax durationRange{0.3f, 0.6f};  // seconds of a viewer's rise
    Korvex::FloatMinMax heightRange{0.2f, 0.5f};
    Korvex::FloatMinMax scaleRange{0.45f, 0.6f};  // also the viewer's rest height above its floor
    Korvex::FloatMinMax jumpStrength{0.3f, 1.0f};  // min: puck far from the gates; max: at them
    Korvex::FloatMinMax shadowSizeRange{0.5f, 1.5f};
    std::vector<engine::Color> crowdColors{{0.8f, 0.2f, 0.2f, 1}};
    std::vector<engine::Vec3> viewersPositions;  // world positions of the seats
    std::shared_ptr<const ColorScheme> crowdColorScheme;

    // The scheme a crowd of a `type` level wears: with the default graphics the manager's bonus
    // scheme for coin and boss levels and its current one for ordinary levels; otherwise one of
    // the five packaged schemes, drawn. Nullptr when none can be read.
    static std::shared_ptr<const ColorScheme> SchemeFor(LevelType type);

    std::int32_t GroupID() const { return _groupID; }
    const std::vector<engine::ecs::Entity>& ViewerTemplates() const { return _viewerEntityTemplates; }
    engine::ecs::Entity ShadowTemplate() const { return _shadowEntityTemplate; }

    // Seats a culling block holds: a stand's few rows, culled at one test.
    static constexpr std::size_t SEATS_PER_CULL_BLOCK = 64;

    static void Describe();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ChooseColors();
    std::vector<engine::ecs::Entity> MakeCullBlocks(engine::ecs::EntityManager& em) const;

    std::int32_t _groupID = 0;
    std::int32_t _objectCount = 0;
    engine::Ref<Level> _level;
    std::vector<std::shared_ptr<engine::Material>> _viewersMaterials;
    std::vector<engine::ecs::Entity> _viewerEntityTemplates;
    engine::ecs::Entity _shadowEntityTemplate;
    bool _spawned = false;
};

}  // namespace game
