/*
 * Supplies renderers with their meshes, materials, colour overrides and bounds, fetching meshes
 * and materials on first use and keeping them. Material access goes through Resolve, which reads
 * the slot names once; after that, slots change through the setters, not by editing the names.
 * Enabling a renderer lists it for drawing and disabling takes it off.
 */
#include "engine/render/Renderer.h"

#include "engine/SceneObject.h"
#include "engine/render/MeshResource.h"
#include "engine/render/Renderables.h"

namespace engine {

const std::shared_ptr<Mesh>& MeshFilter::GetMesh() {
    // A mesh given to SetMesh wins over both sources; giving it null makes the next call load or
    // build again.
    if (!_mesh && !mesh.empty()) _mesh = LoadMeshResource(mesh);
    if (!_mesh) _mesh = Mesh::SharedPrimitive(kind, size);
    return _mesh;
}

void Renderer::Resolve() const {
    if (_isResolved) return;
    _resolved.clear();
    for (const auto& name : materials) _resolved.push_back(name.empty() ? nullptr : MaterialLibrary::Get(name));
    _isResolved = true;
}

std::size_t Renderer::MaterialCount() const {
    Resolve();
    return _resolved.size();
}

std::shared_ptr<Material> Renderer::GetSharedMaterial(std::size_t slot) const {
    Resolve();
    return slot < _resolved.size() ? _resolved[slot] : nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material, std::size_t slot) {
    // Must come first: a later first Resolve would clear the list and lose the material stored
    // here.
    Resolve();
    if (slot >= _resolved.size()) _resolved.resize(slot + 1);
    if (slot >= materials.size()) materials.resize(slot + 1);
    // The name is read before the move below empties the pointer.
    materials[slot] = material ? material->Name() : std::string();
    _resolved[slot] = std::move(material);
}

// A copy is known only by its name's ending, so Clone has to add that ending or each call would
// copy again. The copy replaces the resolved pointer alone; the slot's name stays that of the
// shared material.
std::shared_ptr<Material> Renderer::GetMaterial(std::size_t slot) {
    auto shared = GetSharedMaterial(slot);
    if (!shared) return nullptr;
    static const std::string INSTANCE = " (Instance)";
    const std::string& n = shared->Name();
    bool own = n.size() > INSTANCE.size() && n.compare(n.size() - INSTANCE.size(), INSTANCE.size(), INSTANCE) == 0;
    if (own) return shared;
    auto copy = shared->Clone();
    _resolved[slot] = copy;
    return copy;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, std::size_t slot) const {
    // Assigned, not built anew: the caller's block keeps its storage from one frame to the next.
    if (slot < _blocks.size())
        out = _blocks[slot];
    else
        out = MaterialPropertyBlock{};
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t slot) {
    if (slot >= _blocks.size()) _blocks.resize(slot + 1);
    _blocks[slot] = block;
}

// The pointer leads into the block list, so don't keep it across SetPropertyBlock, which may grow
// and move that list.
const MaterialPropertyBlock* Renderer::PropertyBlock(std::size_t slot) const {
    return slot < _blocks.size() && !_blocks[slot].IsEmpty() ? &_blocks[slot] : nullptr;
}

void Renderer::OnEnable() { Renderables<Renderer>::Add(this); }
void Renderer::OnDisable() { Renderables<Renderer>::Remove(this); }

const std::shared_ptr<Mesh>* MeshRenderer::DrawMesh() {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? &filter->GetMesh() : nullptr;
}

bool Renderer::HasPropertyBlock(std::size_t slot) const { return slot < _blocks.size() && !_blocks[slot].IsEmpty(); }

Color Renderer::EffectiveColor(const std::string& property, std::size_t slot) const {
    if (slot < _blocks.size())
        if (auto c = _blocks[slot].GetColor(property)) return *c;
    auto m = GetSharedMaterial(slot);
    return m ? m->GetColor(property) : Color{1, 1, 1, 1};
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    Vec3 lo = local.Min(), hi = local.Max();
    Vec3 first = Vec3(m * Vec4(lo, 1));
    // Starts as a zero-size box on the first corner, so the origin is not drawn in by mistake.
    Bounds out{first, Vec3(0)};
    for (int i = 1; i < 8; ++i) {
        // The bits of i choose low or high per axis: 5 gives high x, low y, high z.
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(Vec3(m * Vec4(corner, 1)));
    }
    return out;
}

Bounds Renderer::WorldBounds() const { return TransformBounds(LocalBounds(), GetNode().LocalToWorldMatrix()); }

Bounds MeshRenderer::LocalBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->GetMesh()->LocalBounds() : Bounds{};
}

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::GetMesh() {
    if (!_mesh) _mesh = Mesh::SharedPrimitive(kind, size);
    return _mesh;
}

Bounds SkinnedMeshRenderer::LocalBounds() const {
    // Asking for bounds may build the mesh, hence the cast.
    return const_cast<SkinnedMeshRenderer*>(this)->GetMesh()->LocalBounds();
}

}  // namespace engine
