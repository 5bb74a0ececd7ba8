#pragma once
// Renderers: what makes an object visible. A MeshRenderer draws the mesh of the MeshFilter on
// its object; a SkinnedMeshRenderer carries its own mesh (the player figures). Both have
// material slots and per-slot property overrides, and world-space bounds, which the level
// uses to measure its stage.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshKind kind = MeshKind::None;
    Vec3 size{1, 1, 1};
    // A packaged mesh (MeshResource.h) instead of a shape; empty: none.
    std::string mesh;

    // The mesh; loaded from `mesh`, or built from kind and size, when first asked for (a mesh
    // that cannot be loaded is logged, and the shape stands in).
    const std::shared_ptr<Mesh>& GetMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

class Renderer : public Component {
public:
    std::vector<std::string> materials;  // resource paths, one per slot
    bool castShadows = true;
    int sortingOrder = 0;

    std::size_t MaterialCount() const;
    // The shared material of a slot (nullptr when the slot is empty).
    std::shared_ptr<Material> GetSharedMaterial(std::size_t slot = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> material, std::size_t slot = 0);
    // This renderer's own copy of the slot's material, made on first use.
    std::shared_ptr<Material> GetMaterial(std::size_t slot = 0);
    void SetMaterial(std::shared_ptr<Material> material, std::size_t slot = 0) { SetSharedMaterial(std::move(material), slot); }

    void GetPropertyBlock(MaterialPropertyBlock& out, std::size_t slot = 0) const;
    void SetPropertyBlock(const MaterialPropertyBlock& block, std::size_t slot = 0);
    bool HasPropertyBlock(std::size_t slot = 0) const;
    // The colour a slot draws with: the override when set, else the material's.
    Color EffectiveColor(const std::string& property = BASE_COLOR, std::size_t slot = 0) const;

    // Axis-aligned box around the renderer in world space.
    Bounds WorldBounds() const;
    virtual Bounds LocalBounds() const = 0;
    // The mesh this renderer draws (nullptr: nothing to draw, as for a particle system's renderer).
    virtual const std::shared_ptr<Mesh>* DrawMesh() = 0;
    // A slot's own property overrides, when it has any (nullptr otherwise); no copy.
    const MaterialPropertyBlock* PropertyBlock(std::size_t slot = 0) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Resolve() const;
    mutable std::vector<std::shared_ptr<Material>> _resolved;
    mutable bool _isResolved = false;
    std::vector<MaterialPropertyBlock> _blocks;
};

class MeshRenderer : public Renderer {
public:
    Bounds LocalBounds() const override;
    const std::shared_ptr<Mesh>* DrawMesh() override;
};

class SkinnedMeshRenderer : public Renderer {
public:
    MeshKind kind = MeshKind::Capsule;
    Vec3 size{0.6f, 1.8f, 0.6f};

    const std::shared_ptr<Mesh>& GetMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    Bounds LocalBounds() const override;
    const std::shared_ptr<Mesh>* DrawMesh() override { return &GetMesh(); }

private:
    std::shared_ptr<Mesh> _mesh;
};

// The box around `local` transformed by `matrix`.
Bounds TransformBounds(const Bounds& local, const Mat4& matrix);

}  // namespace engine
