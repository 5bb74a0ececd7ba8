/*
 * Lays one source mesh on each curve of the path, bends it there and merges the bent pieces into a
 * render mesh and a collider mesh. Rebuild computes the two meshes and LoadBaked reads them from
 * packaged resources; both store them in _builtMesh and _colliderMesh and finish with HandOver,
 * which passes them to the object's components. OnEnable finds those components and listens to the
 * path, whose changes only set _toUpdate. Update turns that flag into at most one rebuild a call.
 */
#include "geometry/SplineTilingExt.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/ChainCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshResource.h"
#include "engine/render/Renderer.h"
#include "geometry/BezierConverter.h"
#include "geometry/PathCreator.h"

namespace geometry {

void SplineTilingExt::OnEnable() {
    // The listener's id is kept so that OnDisable can remove exactly this one. Its lambda captures
    // this, so it must not outlive the component. Path changes made while disabled go unheard,
    // which is why _toUpdate is set here regardless.
    _pathCreator = GetComponent<PathCreator>();
    if (PathCreator* path = _pathCreator.Get())
        _pathListener = path->pathChanged.AddListener([this] { _toUpdate = true; });
    _toUpdate = true;
    EnsureComponents();
    // In play the kept build stands until a rebuild is asked for.
    if (!updateInPlayMode && !bakedMesh.empty()) LoadBaked();
}

void SplineTilingExt::OnDisable() {
    if (PathCreator* path = _pathCreator.Get()) path->pathChanged.RemoveListener(_pathListener);
    _pathListener = 0;
}

void SplineTilingExt::Update() {
    if (!updateInPlayMode || !_toUpdate) return;
    Rebuild();
}

// Finds or adds the components HandOver and BendMeshes work with. Only the collider that
// colliderEdge selects is made; the other reference is not touched, and HandOver skips a collider
// whose reference is empty.
void SplineTilingExt::EnsureComponents() {
    engine::SceneObject& o = GetSceneObject();
    // The tag carries the component type into the generic lambda, since the found pointer may be
    // null and is only tested. An existing component is reused, so repeated calls add no second
    // one.
    auto ensure = [&o](auto* found, auto tag) {
        using T = typename decltype(tag)::type;
        return found ? found : o.AddComponent<T>();
    };
    _meshFilter = ensure(o.GetComponent<engine::MeshFilter>(), std::type_identity<engine::MeshFilter>{});
    _meshRenderer = ensure(o.GetComponent<engine::MeshRenderer>(), std::type_identity<engine::MeshRenderer>{});
    if (colliderEdge != 0)
        _chainCollider = ensure(o.GetComponent<engine::ChainCollider>(), std::type_identity<engine::ChainCollider>{});
    else
        _meshCollider = ensure(o.GetComponent<engine::MeshCollider>(), std::type_identity<engine::MeshCollider>{});
    _meshBenderExt = ensure(o.GetComponent<MeshBenderExt>(), std::type_identity<MeshBenderExt>{});
}

void SplineTilingExt::Rebuild() {
    // Cleared before the work rather than after it, so that a path change signalled during the
    // rebuild still asks for another.
    _toUpdate = false;
    // Rebuild can be called directly, before OnEnable has filled the references; the path lookup
    // below has a fallback for the same reason.
    if (!_meshBenderExt.Get()) EnsureComponents();
    _sw.Start();

    _sourceMeshList.clear();
    // Largest height and depth over all source meshes. Every box gets this same cross-section
    // size, so the collider doesn't narrow or widen where different meshes follow each other:
    // heights of 1 and 3 give a halfY of 1.5 to both. Length is left out because each box keeps
    // its own mesh's x range.
    _maxSizeMesh = Vec3(0);
    for (const std::string& path : meshes) {
        auto mesh = engine::LoadMeshResource(path);
        if (!mesh) mesh = std::make_shared<engine::Mesh>();  // logged; an empty piece
        // Extents are half sizes, hence the doubling; the maxima are halved again for
        // CalculateMeshBoarder.
        const Vec3 size = mesh->LocalBounds().extents * 2.0f;
        _maxSizeMesh.y = std::max(_maxSizeMesh.y, size.y);
        _maxSizeMesh.z = std::max(_maxSizeMesh.z, size.z);
        _sourceMeshList.push_back({mesh, nullptr});
    }

    if (PathCreator* path = _pathCreator.Get() ? _pathCreator.Get() : GetComponent<PathCreator>())
        BezierConverter::Convert(*path, _spline);
    else
        _spline.Clear();

    // One piece for each curve, drawn from the tiling's own stream. Every source mesh can be
    // drawn, the last one too.
    engine::RandomStream stream(static_cast<std::uint64_t>(seed));
    // Holds one index into _sourceMeshList for each curve. The rendered and the boxed pieces are
    // both picked through it, so the collider follows the same sequence as the visible mesh. With
    // no source meshes it stays empty, and the merged mesh comes out empty too.
    _randomSourceMeshList.clear();
    if (!meshes.empty())
        for (std::size_t i = 0; i < _spline.Curves().size(); ++i)
            _randomSourceMeshList.push_back(stream.Range(0, static_cast<int>(meshes.size())));

    std::vector<std::shared_ptr<engine::Mesh>> sources;
    for (int index : _randomSourceMeshList) sources.push_back(_sourceMeshList[static_cast<std::size_t>(index)].mesh);
    BendMeshes(sources, _bendedMeshList);
    _builtMesh = Merge(_bendedMeshList);

    if (useBoxCollider) {
        // Boxes are made once for each source mesh, not for each curve; pieces that drew the same
        // mesh share its box as their bending source.
        for (MeshInfo& info : _sourceMeshList)
            info.modifiedMesh =
                CalculateMeshBoarder(*info.mesh, partitionCountInBox, _maxSizeMesh.y / 2, _maxSizeMesh.z / 2);
        std::vector<std::shared_ptr<engine::Mesh>> boxed, bentBoxes;
        for (int index : _randomSourceMeshList) boxed.push_back(_sourceMeshList[static_cast<std::size_t>(index)].modifiedMesh);
        BendMeshes(boxed, bentBoxes);
        _colliderMesh = Merge(bentBoxes);
    } else {
        // Both members now point to the same mesh object, so a change made through one shows in
        // the other.
        _colliderMesh = _builtMesh;
    }
    HandOver();

    _sw.Stop();
    // Delta is the stopwatch's average over recent rebuilds, not the time of this one alone.
    spdlog::debug("Update time = {}", _sw.Delta());
}

void SplineTilingExt::BendMeshes(const std::vector<std::shared_ptr<engine::Mesh>>& sources,
                                 std::vector<std::shared_ptr<engine::Mesh>>& results) {
    // Cleared before the early returns, so with curveSpace off or no bender the old pieces don't
    // linger, and Merge then yields an empty mesh rather than a null one.
    results.clear();
    if (!curveSpace) return;
    MeshBenderExt* bender = _meshBenderExt.Get();
    if (!bender) return;
    const auto& curves = _spline.Curves();
    for (std::size_t i = 0; i < curves.size() && i < sources.size(); ++i) {
        // One bender serves all the pieces in turn, so each needs a fresh result mesh; with a
        // shared one, every entry in results would point to the last piece bent.
        bender->SetResult(std::make_shared<engine::Mesh>());
        bender->SetSource(SourceMesh::Build(sources[i])
                              .Translate(translation)
                              .Rotate(engine::Euler(rotation))
                              .Scale(scale));
        // The address points into _spline's own curves, so it holds only until the spline is
        // converted again or cleared.
        bender->SetInterval(&curves[i]);
        bender->SetMode(mode);
        bender->Compute();
        results.push_back(bender->Result());
    }
}

std::shared_ptr<engine::Mesh> SplineTilingExt::Merge(const std::vector<std::shared_ptr<engine::Mesh>>& pieces) {
    auto merged = std::make_shared<engine::Mesh>();
    for (const auto& piece : pieces) {
        // A piece's indices count from its own first vertex, so they are shifted by the vertices
        // already merged. If the first piece has 24 vertices, index 5 of the second becomes 29.
        // The base must be read before the piece's vertices are appended.
        const auto base = static_cast<std::uint32_t>(merged->vertices.size());
        merged->vertices.insert(merged->vertices.end(), piece->vertices.begin(), piece->vertices.end());
        merged->normals.insert(merged->normals.end(), piece->normals.begin(), piece->normals.end());
        merged->uvs.insert(merged->uvs.end(), piece->uvs.begin(), piece->uvs.end());
        for (std::uint32_t index : piece->indices) merged->indices.push_back(base + index);
    }
    merged->RecalculateBounds();
    return merged;
}

void SplineTilingExt::HandOver() {
    // Shared last step of Rebuild and LoadBaked. It reads only the stored meshes and settings, so
    // both meshes must be in place before it is called.
    if (!_meshFilter.Get()) EnsureComponents();
    if (engine::MeshFilter* filter = _meshFilter.Get()) {
        filter->kind = engine::MeshKind::Custom;
        filter->SetMesh(_builtMesh);
    }
    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) renderer->materials = {material};
    if (engine::MeshCollider* collider = _meshCollider.Get()) {
        std::vector<int> triangles;
        // The mesh keeps unsigned indices while the collider is given ints, so they are converted
        // element by element. The vertices are passed as a copy, which leaves _colliderMesh whole
        // for ChainPoints and BakedColliderJson.
        if (_colliderMesh) triangles.assign(_colliderMesh->indices.begin(), _colliderMesh->indices.end());
        collider->SetMaterial(physicMaterial);
        collider->SetMesh(_colliderMesh ? _colliderMesh->vertices : std::vector<Vec3>{}, std::move(triangles));
    }
    if (engine::ChainCollider* chain = _chainCollider.Get()) {
        const PathCreator* path = _pathCreator.Get() ? _pathCreator.Get() : GetComponent<PathCreator>();
        chain->SetMaterial(physicMaterial);
        chain->SetChain(ChainPoints(), path && path->IsClosed());
    }
}

std::vector<Vec3> SplineTilingExt::ChainPoints() const {
    std::vector<Vec3> points;
    if (!_colliderMesh || colliderEdge == 0) return points;
    // The boxed pieces are rings of four corners a cross-section (CalculateMeshBoarder): the
    // second and third lie on the -z and +z sides. A piece's first section is its neighbour's
    // last, so it is met twice.
    const std::size_t corner = colliderEdge > 0 ? 2 : 1;
    const auto& v = _colliderMesh->vertices;
    // The stride of four stays aligned across merged pieces because each box has a multiple of
    // four vertices; it relies on bending to keep their number and order. With corner 2 it visits
    // vertices 2, 6, 10 and so on.
    for (std::size_t i = corner; i < v.size(); i += 4)
        if (points.empty() || glm::distance(points.back(), v[i]) > 1e-4f) points.push_back(v[i]);
    // A chain stops what comes from the right of the way it runs: the left side's wall runs
    // against the path, so that it faces away from the pieces, as the right side's does.
    if (colliderEdge > 0) std::reverse(points.begin(), points.end());
    return points;
}

bool SplineTilingExt::LoadBaked() {
    engine::MeshFilter* filter = _meshFilter.Get();
    // The filter may already hold this very mesh, in which case it is reused instead of loaded
    // again. Without a separate collider mesh the rendered one serves for both.
    auto render = filter && filter->mesh == bakedMesh ? filter->GetMesh() : engine::LoadMeshResource(bakedMesh);
    auto collider = bakedColliderMesh.empty() ? render : engine::LoadMeshResource(bakedColliderMesh);
    // Checked before either member is assigned, so a failed load leaves the earlier meshes and
    // components as they were.
    if (!render || !collider) return false;  // logged
    _builtMesh = std::move(render);
    _colliderMesh = std::move(collider);
    HandOver();
    return true;
}

// Before any build or load this gives the JSON of an empty mesh instead of dereferencing null.
nlohmann::json SplineTilingExt::BakedMeshJson() const { return engine::MeshToJson(_builtMesh ? *_builtMesh : engine::Mesh()); }

nlohmann::json SplineTilingExt::BakedColliderJson() const {
    return engine::MeshToJson(_colliderMesh ? *_colliderMesh : engine::Mesh());
}

std::shared_ptr<engine::Mesh> SplineTilingExt::CalculateMeshBoarder(const engine::Mesh& mesh, int partitions,
                                                                    float halfY, float halfZ) {
    auto boxed = std::make_shared<engine::Mesh>();
    // Fewer than two sections would make the step below divide by zero or a negative number; such
    // input, like a mesh without vertices, gives an empty box.
    if (partitions < 2 || mesh.vertices.empty()) return boxed;
    const engine::Bounds& b = mesh.LocalBounds();
    const Vec3 min = b.center - b.extents, max = b.center + b.extents;
    const float cy = b.center.y, cz = b.center.z;
    // The sections run from one end of the piece to the other, so that neighbouring pieces'
    // boxes meet and leave no gap for the puck between them.
    const float step = (max.x - min.x) / static_cast<float>(partitions - 1);
    for (int i = 0; i < partitions; ++i) {
        // The last section takes max.x itself, so rounding in the step cannot leave the box short.
        // With x from 0 to 4 and 3 partitions the step is 2 and the sections stand at 0, 2 and 4.
        const float x = i + 1 == partitions ? max.x : min.x + step * static_cast<float>(i);
        // The corner order is a contract: the side faces join corner j to j + 1, and ChainPoints
        // picks corners 1 and 2 by position.
        for (const Vec3& corner : {Vec3(x, cy - halfY, cz - halfZ), Vec3(x, cy + halfY, cz - halfZ),
                                   Vec3(x, cy + halfY, cz + halfZ), Vec3(x, cy - halfY, cz + halfZ)}) {
            boxed->vertices.push_back(corner);
            boxed->normals.push_back(Vec3(0, 1, 0));
            boxed->uvs.push_back(Vec2(0, 0));
        }
    }
    auto side = [&](std::uint32_t first) {
        for (std::uint32_t k : {first, first + 1, first + 2, first, first + 2, first + 3}) boxed->indices.push_back(k);
    };
    side(0);
    // First vertex of the last section: 8 for 3 partitions, whose vertices run from 0 to 11.
    side(static_cast<std::uint32_t>(4 * partitions - 4));
    for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(partitions); ++i)
        for (std::uint32_t j = 0; j < 4; ++j) {
            // The modulo closes the ring: for i = 0 and j = 3, c is 3 and next is 0, giving the
            // triangles 3, 0, 4 and 3, 4, 7.
            const std::uint32_t c = 4 * i + j, next = 4 * i + (j + 1) % 4;
            for (std::uint32_t k : {c, next, next + 4, c, next + 4, c + 4}) boxed->indices.push_back(k);
        }
    boxed->RecalculateBounds();
    return boxed;
}

void SplineTilingExt::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<SplineTilingExt>("SplineTilingExt")
        .Field("meshes", &SplineTilingExt::meshes)
        .Field("material", &SplineTilingExt::material)
        .Field("physicMaterial", &SplineTilingExt::physicMaterial)
        .Field("translation", &SplineTilingExt::translation)
        .Field("rotation", &SplineTilingExt::rotation)
        .Field("scale", &SplineTilingExt::scale)
        .Field("generateCollider", &SplineTilingExt::generateCollider)
        .Field("updateInPlayMode", &SplineTilingExt::updateInPlayMode)
        .Field("curveSpace", &SplineTilingExt::curveSpace)
        .Field("mode", &SplineTilingExt::mode)
        .Field("useBoxCollider", &SplineTilingExt::useBoxCollider)
        .Field("partitionCountInBox", &SplineTilingExt::partitionCountInBox)
        .Field("colliderEdge", &SplineTilingExt::colliderEdge)
        .Field("bakedMesh", &SplineTilingExt::bakedMesh)
        .Field("bakedColliderMesh", &SplineTilingExt::bakedColliderMesh)
        .Field("seed", &SplineTilingExt::seed)
        .Check([](SplineTilingExt& t, engine::data::FieldChecker& f) {
            // The minimum of 2 matches CalculateMeshBoarder, which returns an empty box below it.
            f.AtLeast("partitionCountInBox", t.partitionCountInBox, 2, 10);
        });
}

}  // namespace geometry
