/*
 * Loads a stage by name and checks its objects against the rules a stage has to meet, writing each
 * finding as a sentence for the designer. LoadStage parses the scene file and builds the scene in
 * the World; ValidateStage then inspects a scene through helpers that append to one shared list,
 * so a single run shows as many problems as it can. It stops early just when there is not exactly
 * one Level, because the later checks read their settings from it. An empty list means that no
 * rule was broken.
 */
#include "checker/StageValidator.h"

#include <fmt/format.h>

#include "actors/IceHole.h"
#include "actors/PlayerPlace.h"
#include "actors/Teleport.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneData.h"
#include "engine/physics/SphereCollider.h"
#include "level/BossObstacle.h"
#include "level/Level.h"
#include "util/TransformDeepChildExtension.h"

namespace checker {

namespace {

using engine::SceneObject;

// Every T of the scene, active or not, in creation order.
template <class T>
std::vector<T*> SceneComponents(const engine::Scene& scene) {
    std::vector<T*> out;
    for (SceneObject* o : scene.AllObjects())
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}

// "Stage/Coins/Coin": where an object sits, for a designer to find it.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const engine::Node* n = object.GetNode().Parent(); n; n = n->Parent()) path = n->Owner().Name() + "/" + path;
    return path;
}

// The path and the place on the ice, for objects that are often named alike (teleports, places).
std::string WhereIs(const SceneObject& object) {
    // x and z are printed because they are the two axes of the ice plane.
    engine::Vec3 p = object.GetNode().Position();
    return fmt::format("'{}' at ({:g}, {:g})", PathOf(object), p.x, p.z);
}

// Null counts as not in the scene. The scene is compared because a reference can be set and still
// lead to an object outside the stage.
bool InScene(const SceneObject* object, const engine::Scene& scene) { return object && object->GetScene() == &scene; }

// Height is ignored: bounds that are flat in y pass, while a zero or negative extent in x or z
// fails.
bool HasArea(const engine::Bounds& b) { return b.extents.x > 0 && b.extents.z > 0; }

std::string Describe(const engine::Bounds& b) {
    engine::Vec3 size = b.Size();
    return fmt::format("{:g} x {:g}", size.x, size.z);
}

void CheckIce(const game::Level& level, std::vector<std::string>& problems) {
    const engine::Node& root = level.GetNode();
    engine::Node* aiIce = game::TransformDeepChildExtension::FindDeepChildNameStartsWith(root, "ai_ice");
    engine::Node* snowdrift = game::TransformDeepChildExtension::FindDeepChildNameStartsWith(root, "snowdrift");
    // The same preference as in the stage picture: ai_ice wins over snowdrift. The tag is then
    // required under the chosen asset, so one below a separate snowdrift does not make up for a
    // bare ai_ice.
    engine::Node* ice = aiIce ? aiIce : snowdrift;
    if (!ice) {
        problems.push_back("no ice asset: no object named \"ai_ice...\" or \"snowdrift...\" under the Level");
        return;
    }
    if (!ice->Owner().GetComponentInChildren<game::IceFieldTag>(true))
        problems.push_back(fmt::format("the ice asset '{}' has no IceFieldTag", PathOf(ice->Owner())));
}

void CheckCoins(const engine::Scene& scene, const game::Level& level, std::vector<std::string>& problems) {
    int coins = 0;
    for (SceneObject* o : scene.AllObjects())
        if (o->CompareTag("Coin")) ++coins;
    auto containers = SceneComponents<game::CoinContainer>(scene);
    // With several containers it is unclear which count to compare with, so the check ends after
    // reporting them.
    if (containers.size() > 1) {
        problems.push_back(fmt::format("{} CoinContainers (at most one)", containers.size()));
        return;
    }
    bool coinStage = level.levelType == game::LevelType::Coins;
    // A coin stage needs the container even when it holds no coins. On other stages its absence
    // matters just when there are coins to count.
    if (containers.empty()) {
        if (coinStage)
            problems.push_back(fmt::format("a coin stage without a CoinContainer ({} coins)", coins));
        else if (coins > 0)
            problems.push_back(fmt::format("{} coins but no CoinContainer to count them", coins));
        return;
    }
    // The declared count must equal the number of tagged objects: 10 declared with 9 tagged is a
    // problem on a stage of any type. When both are 0 they agree, which is accepted except on a
    // coin stage.
    int declared = containers.front()->coinCount;
    if (declared != coins)
        problems.push_back(fmt::format("the CoinContainer declares {} coins, the stage holds {} tagged \"Coin\"",
                                       declared, coins));
    else if (coinStage && coins == 0)
        problems.push_back("a coin stage without coins");
}

// The level type and the component must agree in both directions. Several bosses on a boss stage
// pass, and on another stage the first one found is named.
void CheckBoss(const engine::Scene& scene, const game::Level& level, std::vector<std::string>& problems) {
    auto bosses = SceneComponents<game::BossObstacle>(scene);
    bool bossStage = level.levelType == game::LevelType::Boss;
    if (bossStage && bosses.empty()) problems.push_back("a boss stage without a BossObstacle");
    if (!bossStage && !bosses.empty())
        problems.push_back(fmt::format("a BossObstacle ('{}') on a {} stage", PathOf(bosses.front()->GetSceneObject()),
                                       game::ToString(level.levelType)));
}

void CheckTeleports(const engine::Scene& scene, std::vector<std::string>& problems) {
    for (game::Teleport* t : SceneComponents<game::Teleport>(scene)) {
        std::string name = WhereIs(t->GetSceneObject());
        game::Teleport* partner = t->connected.Get();
        // The order of these tests matters. Null is ruled out before the partner is used, and a
        // teleport paired with itself has to be caught before the test for pointing back, which it
        // would pass.
        if (!partner) {
            problems.push_back(fmt::format("the teleport {} has no partner", name));
        } else if (partner == t) {
            problems.push_back(fmt::format("the teleport {} is its own partner", name));
        } else if (!InScene(&partner->GetSceneObject(), scene)) {
            problems.push_back(fmt::format("the partner of the teleport {} is not in the stage", name));
        } else if (partner->connected.Get() != t) {
            // `back` may be null, which the message gives as "nothing". If A leads to B and B
            // leads to C, this is reported for A; B is judged in its own turn.
            game::Teleport* back = partner->connected.Get();
            problems.push_back(fmt::format("the teleport {} is paired with {}, which points to {}", name,
                                           WhereIs(partner->GetSceneObject()),
                                           back ? WhereIs(back->GetSceneObject()) : "nothing"));
        } else if (partner->type != t->type && t < partner) {
            // At this point the two point at each other, so both would report the mismatch.
            // Comparing their addresses lets just one of them do it.
            problems.push_back(fmt::format("the teleports {} (type {}) and {} (type {}) are paired but of different types",
                                           name, t->type, WhereIs(partner->GetSceneObject()), partner->type));
        }
    }
}

// The radius of the puck the stage plays with: its template's sphere, 0.5 when it has none.
float PuckRadius(const game::Level& level) {
    // A missing template is tolerated here, so the hole check can still run; ValidateStage reports
    // the template itself.
    if (!engine::Assets::Get().HasTemplate(level.diskTemplate)) return 0.5f;
    auto data = engine::Assets::Get().TemplateData(level.diskTemplate);
    if (!data || data->roots.empty()) return 0.5f;
    // Just the first root's own components are searched, and the first sphere with a numeric
    // radius decides. It grows with the larger horizontal scale: radius 0.4 at scale (2, 1, 1.5)
    // gives 0.8.
    const engine::data::ObjectData& root = data->roots.front();
    for (const auto& c : root.components)
        if (c.type && c.type->name == "SphereCollider" && c.fields.contains("radius") && c.fields["radius"].is_number())
            return c.fields["radius"].get<float>() * std::max(root.scale.x, root.scale.z);
    return 0.5f;
}

// A hole must lie outside every place's reach: a puck caught at the rim of a circle that the hole
// cuts into is spun into it before a player can throw.
void CheckHoles(const engine::Scene& scene, const game::Level& level, std::vector<std::string>& problems) {
    const float puck = PuckRadius(level);
    for (game::IceHole* hole : SceneComponents<game::IceHole>(scene)) {
        const SceneObject& object = hole->GetSceneObject();
        auto* trigger = object.GetComponent<engine::SphereCollider>();
        // Without a sphere there is no radius to measure, so the hole is passed over.
        if (!trigger) continue;
        engine::Vec3 scale = object.GetNode().LossyScale();
        // The reach is the scaled trigger radius plus the puck's radius, the distance at which the
        // puck's edge touches the trigger. A trigger of 0.6 at scale 2 with a puck of 0.5 reaches
        // 1.7. Absolute values keep a mirrored object from giving a negative reach.
        float reach = trigger->Radius() * std::max(std::abs(scale.x), std::abs(scale.z)) + puck;
        engine::Vec3 h = object.GetNode().Position();
        for (game::PlayerPlace* place : SceneComponents<game::PlayerPlace>(scene)) {
            // No core means no circle to measure from; CheckPlaces reports such a place.
            if (!place->orbitCore) continue;
            engine::Vec3 c = place->orbitCore->GetNode().Position();
            // Measured on the ice plane, so a difference in height between hole and core does not
            // count as distance.
            float d = glm::length(engine::Vec3(h.x - c.x, 0, h.z - c.z));
            // With a grab radius of 2 and a reach of 1.7 the limit is 3.7: a hole 3.5 away is
            // reported, one at exactly 3.7 is not.
            if (d < place->grabRadius + reach)
                problems.push_back(fmt::format("the ice hole {} reaches into the circle of the place {}: {:.2f} apart, "
                                               "at least {:.2f} needed (grab radius {:g} + the hole's reach {:.2f})",
                                               WhereIs(object), WhereIs(place->GetSceneObject()), d,
                                               place->grabRadius + reach, place->grabRadius, reach));
        }
    }
}

void CheckPlaces(const engine::Scene& scene, const game::Level& level, std::vector<std::string>& problems) {
    game::PlayerPlace* begin = level.beginPlayerPlace.Get();
    if (!begin)
        problems.push_back("no begin place: the Level's beginPlayerPlace is not set");
    else if (!InScene(&begin->GetSceneObject(), scene))
        problems.push_back("the begin place is not in the stage");
    for (game::PlayerPlace* place : SceneComponents<game::PlayerPlace>(scene)) {
        if (!place->orbitCore) problems.push_back(fmt::format("the place {} has no orbitCore", WhereIs(place->GetSceneObject())));
        // Written as a negated comparison so that NaN is reported too; `<= 0` would let it
        // through.
        if (!(place->grabRadius > 0))
            problems.push_back(fmt::format("the place {} has a grab radius of {:g}", WhereIs(place->GetSceneObject()),
                                           place->grabRadius));
    }
}

}  // namespace

// Gives null where ValidateStage reports no Level, several Levels or one that is not on a root
// object, so a caller gets either the one valid Level or nothing.
game::Level* FindStageLevel(const engine::Scene& scene) {
    auto levels = SceneComponents<game::Level>(scene);
    if (levels.size() != 1 || levels.front()->GetNode().Parent()) return nullptr;
    return levels.front();
}

std::vector<std::string> ValidateStage(const engine::Scene& scene, const StageExpectation& expected) {
    std::vector<std::string> problems;
    auto levels = SceneComponents<game::Level>(scene);
    if (levels.empty()) {
        problems.push_back("no Level component");
        return problems;
    }
    if (levels.size() > 1) {
        std::string where;
        // The first path opens with a quote and later ones with a comma before it, giving 'A',
        // 'B/C'.
        for (game::Level* l : levels) where += (where.empty() ? "'" : ", '") + PathOf(l->GetSceneObject()) + "'";
        problems.push_back(fmt::format("{} Level components ({}); a stage has exactly one", levels.size(), where));
        return problems;
    }
    const game::Level& level = *levels.front();
    // Noted without stopping: the single Level can still be read, so the remaining checks go on.
    if (level.GetNode().Parent())
        problems.push_back(fmt::format("the Level is on '{}', not on a root object", PathOf(level.GetSceneObject())));
    // Without an expected type the comparison is skipped, as for a scene that the catalogue gives
    // no kind.
    if (expected.levelType && *expected.levelType != level.levelType)
        problems.push_back(fmt::format("the Level is of type {} but the catalogue lists the scene as {}",
                                       game::ToString(level.levelType), game::ToString(*expected.levelType)));

    CheckIce(level, problems);
    if (!HasArea(level.cameraBounds))
        problems.push_back(fmt::format("the camera bounds have no area ({})", Describe(level.cameraBounds)));
    if (!HasArea(level.levelBounds))
        problems.push_back(fmt::format("the level bounds have no area ({})", Describe(level.levelBounds)));

    CheckPlaces(scene, level, problems);
    // Null is tested first so that a reference that was not set gets its own message instead of
    // "not in the stage".
    if (!level.gates)
        problems.push_back("no gates: the Level's gates are not set");
    else if (!InScene(level.gates.Get(), scene))
        problems.push_back("the gates are not in the stage");
    // An empty name is told apart from an unknown one, since the first needs a setting and the
    // second needs content. Neither stops the hole check, which then assumes a puck radius of 0.5.
    if (level.diskTemplate.empty())
        problems.push_back("no puck template: the Level's diskTemplate is empty");
    else if (!engine::Assets::Get().HasTemplate(level.diskTemplate))
        problems.push_back(fmt::format("the puck template '{}' is not in the content", level.diskTemplate));

    // These helpers do not use each other's findings; their order just sets the order of the
    // report. Each one guards against the missing references it could meet, so earlier problems
    // need not end the run.
    CheckCoins(scene, level, problems);
    CheckBoss(scene, level, problems);
    CheckTeleports(scene, problems);
    CheckHoles(scene, level, problems);
    return problems;
}

LoadedStage LoadStage(const std::string& name) {
    LoadedStage out;
    engine::Assets& assets = engine::Assets::Get();
    // Returns before a scene is created, so `scene` keeps its initial value and a caller must look
    // at it before use.
    if (!assets.HasScene(name)) {
        out.problems.push_back("not in the content");
        return out;
    }
    std::filesystem::path path = assets.ScenePath(name);
    engine::data::SceneData data = engine::data::ParseSceneFile(path.string(), path.filename().string());
    // Parse problems do not end the load: whatever was read is still instantiated, so the stage
    // can be inspected along with its errors.
    out.problems = data.problems;
    // The scene has to exist first, because Instantiate puts the parsed objects into it.
    out.scene = engine::World::Get().CreateScene(name);
    auto made = engine::data::Instantiate(data, out.scene);
    // Added after the parse problems, so the list follows the order of loading. The stage rules
    // are not applied here; that takes a separate call to ValidateStage.
    out.problems.insert(out.problems.end(), made.problems.begin(), made.problems.end());
    return out;
}

}  // namespace checker
