/*
 * Turns a stage's seats into spawn requests for the crowd systems. Start picks the colours,
 * converts one viewer template per colour and one shadow template, groups the seats into culling
 * blocks, then queues a request per seat. The spawn system instantiates from those templates
 * later, so they are kept until OnDestroy. Requests and blocks carry _groupID, by which OnDestroy
 * asks the cleanup system to remove the crowd instead of tracking its entities here.
 */
#include "crowd/CrowdController.h"

#include <algorithm>
#include <cmath>

#include "crowd/CrowdColorSchemeManager.h"
#include "crowd/CrowdComponents.h"
#include "crowd/CrowdRandom.h"
#include "crowd/CrowdSystems.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityTemplates.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/render/Material.h"
#include "level/Level.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"

namespace game {

using namespace engine::ecs;

std::shared_ptr<const ColorScheme> CrowdController::SchemeFor(LevelType type) {
    if (GameConfig().use_default_graphic) {
        CrowdColorSchemeManager* schemes = CrowdColorSchemeManager::Instance();
        schemes->EnsureLoaded();
        return type != LevelType::Simple ? schemes->BonusColorScheme : schemes->GetRandomSimpleColorScheme();
    }
    // The upper bound is exclusive, so n is 1 to 5. The level type plays no part in this branch.
    const int n = CrowdRandom().Range(1, 6);
    return ColorScheme::Load("crowd_color_schemes/" + std::to_string(n));
}

void CrowdController::ChooseColors() {
    auto scheme = SchemeFor(LevelManager::LevelType());
    if (!GameConfig().use_default_graphic) crowdColorScheme = scheme;
    // Without a scheme the stage's own colours stay.
    if (scheme) crowdColors = scheme->crowdColors;
}

void CrowdController::Start() {
    // Must precede the test for empty colours below, since the scheme replaces the colours set in
    // the scene.
    ChooseColors();
    _objectCount = static_cast<std::int32_t>(viewersPositions.size());
    if (engine::Node* parent = GetNode().Parent()) _level = parent->Owner().GetComponent<Level>();
    if (_objectCount == 0 || crowdColors.empty()) return;

    EntityWorld& world = EntityWorld::Default();
    CrowdSystems::AddTo(world);
    EntityManager& em = world.Entities();
    // Without a Level on the parent, the controller's own id serves as the group number.
    _groupID = static_cast<std::int32_t>(_level ? _level->GetInstanceId() : GetInstanceId());
    std::shared_ptr<engine::Material> shared = CrowdColorSchemeManager::ViewerMaterial();
    for (const engine::Color& color : crowdColors) {
        Entity templ = EntityTemplates::Convert(em, viewerTemplate);
        // Leaving here keeps _spawned false: OnDestroy still destroys the templates converted so
        // far but requests no cleanup.
        if (templ.IsNull()) return;
        RenderMesh* drawn = em.Get<RenderMesh>(templ);
        // One material per colour, a copy of the shared viewer material (or the template's).
        std::shared_ptr<engine::Material> base = shared ? shared : (drawn ? drawn->material : nullptr);
        // Cloned because SetColor would otherwise recolour the shared material, and with it the
        // viewers of every other colour.
        auto material = base ? base->Clone() : std::make_shared<engine::Material>("Viewer");
        material->SetColor(engine::BASE_COLOR, color);
        if (drawn) drawn->material = material;
        _viewersMaterials.push_back(material);
        _viewerEntityTemplates.push_back(templ);
    }
    _shadowEntityTemplate = EntityTemplates::Convert(em, shadowTemplate);
    if (_shadowEntityTemplate.IsNull()) return;
    // Shadows have no colour of their own, so they use the shared material itself, without a copy.
    if (auto material = CrowdColorSchemeManager::ShadowMaterial())
        if (RenderMesh* drawn = em.Get<RenderMesh>(_shadowEntityTemplate)) drawn->material = material;

    // Needs all the templates converted first: the size of the blocks is taken from the templates'
    // bounds.
    const std::vector<Entity> blocks = MakeCullBlocks(em);
    engine::RandomStream& random = CrowdRandom();
    for (std::size_t i = 0; i < viewersPositions.size(); ++i) {
        const engine::Vec3& seat = viewersPositions[i];
        CrowdSpawnData spawn;
        // Matches the way MakeCullBlocks cuts the list: seats 0 to 63 use block 0, and seat 130
        // uses block 130 / 64 = 2.
        spawn.cullBlock = blocks[i / SEATS_PER_CULL_BLOCK];
        spawn.groupID = _groupID;
        // Each seat draws duration, height, scale and colour from the seeded stream in this order;
        // reordering the draws changes the look of the whole crowd.
        spawn.duration = durationRange.Random(random);
        spawn.height = heightRange.Random(random);
        spawn.scale = scaleRange.Random(random);
        spawn.viewerTemplate =
            _viewerEntityTemplates[static_cast<std::size_t>(random.Range(0, static_cast<int>(_viewerEntityTemplates.size())))];
        spawn.jumpStrength = jumpStrength;
        spawn.shadowSizeRange = shadowSizeRange;
        spawn.shadowTemplate = _shadowEntityTemplate;
        spawn.initPosition = seat;
        // Each request is an entity of its own, which the spawn system destroys once it has
        // recorded the viewer and shadow.
        em.Add(em.Create(), spawn);
    }
    _spawned = true;
}

// The seats come stand by stand, row by row: each run of SEATS_PER_CULL_BLOCK of them is a
// culling block, a sphere round every place its viewers and shadows can be in (a viewer from its
// floor to the top of its highest jump), moved and removed with the stage's crowd.
std::vector<Entity> CrowdController::MakeCullBlocks(EntityManager& em) const {
    // How far a drawn mesh reaches from its entity's position at scale 1.
    auto reach = [&em](Entity templ) {
        // Centre offset plus radius bounds the mesh however it is turned: a centre 0.5 away with
        // radius 1 reaches 1.5. A template without bounds counts as 0.
        const RenderBounds* b = em.Get<RenderBounds>(templ);
        return b ? glm::length(b->center) + b->radius : 0.0f;
    };
    float viewerReach = 0;
    for (Entity templ : _viewerEntityTemplates) viewerReach = std::max(viewerReach, reach(templ));
    // Takes the larger magnitude of the two ends, so a reversed or negative range still gives the
    // full extent.
    const float largestScale = std::max(std::abs(scaleRange.min), std::abs(scaleRange.max));
    const float largestShadow = std::max(std::abs(shadowSizeRange.min), std::abs(shadowSizeRange.max));
    // One margin serves both meshes: a viewer reach of 1 at scale 0.6 gives 0.6, a shadow reach of
    // 0.5 at size 1.5 gives 0.75, so the margin is 0.75.
    const float margin = std::max(viewerReach * largestScale, reach(_shadowEntityTemplate) * largestShadow);
    // The jump system lifts a viewer by strength * height * progress, with progress at most 1. The
    // default ranges give 0.5 * 1.0 = 0.5; negative values count as 0 so they never lower the top
    // of the box.
    const float highestJump = std::max(0.0f, std::max(heightRange.min, heightRange.max)) *
                              std::max({0.0f, jumpStrength.min, jumpStrength.max});
    std::vector<Entity> blocks;
    for (std::size_t first = 0; first < viewersPositions.size(); first += SEATS_PER_CULL_BLOCK) {
        // The last block may be short: 130 seats make blocks of 64, 64 and 2.
        const std::size_t end = std::min(viewersPositions.size(), first + SEATS_PER_CULL_BLOCK);
        engine::Vec3 low = viewersPositions[first], high = low;
        for (std::size_t i = first; i < end; ++i) {
            low = glm::min(low, viewersPositions[i]);
            high = glm::max(high, viewersPositions[i]);
        }
        low.y -= largestScale;  // the floor under the biggest viewer
        high.y += highestJump;
        Entity block = em.Create();
        em.Add(block, Position{(low + high) * 0.5f});
        // Half the diagonal reaches the corners of the box from its centre: sides 2, 3 and 6 have
        // diagonal 7, so 3.5 plus the margin.
        em.Add(block, CullBounds{glm::length(high - low) * 0.5f + margin});
        // The offset and cleanup systems select entities by this number, which is how a block
        // follows its viewers.
        em.Add(block, CrowdGroup{_groupID});
        blocks.push_back(block);
    }
    return blocks;
}

void CrowdController::OnDestroy() {
    EntityManager& em = EntityWorld::Default().Entities();
    for (Entity templ : _viewerEntityTemplates) em.Destroy(templ);
    _viewerEntityTemplates.clear();
    em.Destroy(_shadowEntityTemplate);
    _shadowEntityTemplate = NULL_ENTITY;
    // Without queued seats there is no crowd to remove, only the templates above.
    if (!_spawned) return;
    // The cleanup system also drops seats of this group that are still waiting to be spawned.
    em.Add(em.Create(), CrowdCleanupData{_groupID});
    _spawned = false;
}

void CrowdController::Describe() {
    // The strings are the field names used by the scene data, so renaming one here means renaming
    // it there too.
    engine::data::ComponentRegistry::Get()
        .Add<CrowdController>("CrowdController")
        .Field("viewerTemplate", &CrowdController::viewerTemplate)
        .Field("shadowTemplate", &CrowdController::shadowTemplate)
        .Field("durationRange", &CrowdController::durationRange)
        .Field("heightRange", &CrowdController::heightRange)
        .Field("scaleRange", &CrowdController::scaleRange)
        .Field("jumpStrength", &CrowdController::jumpStrength)
        .Field("shadowSizeRange", &CrowdController::shadowSizeRange)
        .Field("crowdColors", &CrowdController::crowdColors)
        .Field("viewersPositions", &CrowdController::viewersPositions);
}

}  // namespace game
