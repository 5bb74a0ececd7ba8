/*
 * Turns a scene object's tree into one template entity: the enabled renderers of its active nodes
 * are gathered, their meshes baked into a single mesh in the root's space, and the result stored
 * as components beside the root's local pose. Conversion by name keeps the joined mesh, material
 * and shadow flag in a map under that name, so a later conversion skips the joining but still
 * makes and destroys an object to read its pose.
 */
#include "engine/ecs/EntityTemplates.h"

#include <map>

#include <spdlog/spdlog.h>

#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/data/Assets.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine::ecs {

namespace {

struct Drawn {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
};

std::map<std::string, Drawn> g_joined;
const SessionState::Member joinedState("EntityTemplates", SessionState::Stage::Engine, [] { g_joined.clear(); });

// Depth first, parent before children, so the first node found here decides the joined mesh's
// material and shadow flag. An inactive node ends the walk for its whole subtree; a disabled
// renderer leaves out only its own node.
void Gather(const Node& node, std::vector<const Node*>& out) {
    if (!node.Owner().ActiveSelf()) return;
    if (auto* r = node.Owner().GetComponent<MeshRenderer>(); r && r->Enabled()) out.push_back(&node);
    for (const Node* child : node.Children()) Gather(*child, out);
}

// The object tree's meshes as one mesh in the root's own space (the root's pose left out).
Drawn Join(SceneObject& root) {
    std::vector<const Node*> parts;
    Gather(root.GetNode(), parts);
    Drawn drawn;
    if (parts.empty()) return drawn;
    auto* first = parts.front()->Owner().GetComponent<MeshRenderer>();
    drawn.material = first->GetSharedMaterial(0);
    drawn.castShadows = first->castShadows;
    // One renderer on the root itself: its (shared) mesh as it is.
    if (parts.size() == 1 && parts.front() == &root.GetNode()) {
        if (const std::shared_ptr<Mesh>* mesh = first->DrawMesh()) drawn.mesh = *mesh;
        return drawn;
    }
    auto joined = std::make_shared<Mesh>();
    const Mat4 toRoot = root.GetNode().WorldToLocalMatrix();
    for (const Node* part : parts) {
        const std::shared_ptr<Mesh>* mesh = part->Owner().GetComponent<MeshRenderer>()->DrawMesh();
        if (!mesh || !*mesh) continue;
        // Cancels the root's pose, which the entity carries in its own components; baked in as
        // well, it would apply twice.
        const Mat4 m = toRoot * part->LocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular under uneven scale: scaled by (2, 1,
        // 1), a normal (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m)));
        // Each part's indices count from its own first vertex: after 24 joined vertices, index 2
        // becomes 26.
        const auto base = static_cast<std::uint32_t>(joined->vertices.size());
        const Mesh& src = **mesh;
        for (std::size_t i = 0; i < src.vertices.size(); ++i) {
            joined->vertices.push_back(Vec3(m * Vec4(src.vertices[i], 1)));
            // Missing normals and uvs get defaults, so both arrays stay as long as the vertices.
            joined->normals.push_back(i < src.normals.size() ? Normalize(normals * src.normals[i]) : Vec3(0, 1, 0));
            joined->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2(0, 0));
        }
        for (std::uint32_t index : src.indices) joined->indices.push_back(base + index);
        joined->closed = joined->closed || src.closed;
    }
    joined->RecalculateBounds();
    drawn.mesh = std::move(joined);
    return drawn;
}

Entity Make(EntityManager& entities, const SceneObject& root, const Drawn& drawn) {
    Entity e = entities.Create();
    entities.Add(e, Prefab{});
    const Node& node = root.GetNode();
    entities.Add(e, Position{node.LocalPosition()});
    entities.Add(e, Rotation{node.LocalRotation()});
    entities.Add(e, NonUniformScale{node.LocalScale()});
    if (drawn.mesh) {
        entities.Add(e, RenderMesh{drawn.mesh, drawn.material, drawn.castShadows});
        const Bounds& b = drawn.mesh->LocalBounds();
        entities.Add(e, RenderBounds{b.center, glm::length(b.extents)});
    }
    return e;
}

}  // namespace

Entity EntityTemplates::Convert(EntityManager& entities, SceneObject& root) { return Make(entities, root, Join(root)); }

Entity EntityTemplates::Convert(EntityManager& entities, const std::string& name) {
    auto cached = g_joined.find(name);
    // The template is made once as a scene object to read it, then taken out of the world.
    SceneObject* object = Assets::Get().Instantiate(name);
    if (!object) {
        spdlog::error("entity template: no template '{}'", name);
        return NULL_ENTITY;
    }
    if (cached == g_joined.end()) cached = g_joined.emplace(name, Join(*object)).first;
    // Must come before the object is destroyed, since the pose is read from its node.
    Entity e = Make(entities, *object, cached->second);
    DestroyImmediate(object);
    return e;
}

void EntityTemplates::ClearCache() { g_joined.clear(); }

}  // namespace engine::ecs
