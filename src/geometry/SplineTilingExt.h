#pragma once
// SplineTilingExt: long shapes (the rink's boards) built from short source meshes laid along
// the object's Bézier path, one piece on each curve of it, each bent onto its curve.
//
// A rebuild converts the path (PathCreator, on the same object) into a spline, draws one source
// mesh for each curve from the tiling's own seeded stream (so the same path and seed always lay
// the same pieces, whatever else the game has drawn), bends the pieces with the object's
// MeshBenderExt, merges them into one mesh and hands it to the object's mesh filter, renderer
// and mesh collider (made when missing). With `useBoxCollider` the collider gets a simpler
// shape instead: each source mesh as a box of `partitionCountInBox` cross-sections, bent the
// same way, so the puck meets smooth faces rather than every detail of the pieces. With
// `colliderEdge` as well, one side of those boxes becomes a ChainCollider instead of the mesh
// collider: one unbroken wall, where a mesh collider's separate triangles would kick a puck
// that slides over their joins.
//
// Building costs milliseconds, so in play the tiling is rebuilt only with `updateInPlayMode`
// on. Otherwise what the content tool built once and kept stays: the rendered mesh as the
// packaged mesh `bakedMesh` (which the mesh filter names too, so that it is there from the
// moment the stage is loaded, for the stage's bounds), and the collider's as
// `bakedColliderMesh`, handed to the collider when the object is enabled.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsMaterial.h"
#include "geometry/MeshBenderExt.h"
#include "geometry/Spline.h"
#include "geometry/StopwatchHelper.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
class MeshCollider;
class ChainCollider;
}  // namespace engine

namespace geometry {

class PathCreator;

class SplineTilingExt : public engine::Component {
public:
    struct MeshInfo {
        std::shared_ptr<engine::Mesh> mesh;
        std::shared_ptr<engine::Mesh> modifiedMesh;  // the boxed version (CalculateMeshBoarder)
    };

    std::vector<std::string> meshes;  // source meshes, packaged resources ("Meshes/BoardPiece")
    std::string material;             // of the renderer
    engine::PhysicsMaterial physicMaterial;
    Vec3 translation{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 scale{1, 1, 1};
    bool generateCollider = true;  // not consulted: the collider always gets a mesh
    bool updateInPlayMode = false;
    bool curveSpace = false;       // must be on for anything to be built: one piece per curve
    MeshBenderExt::FillingMode mode = MeshBenderExt::FillingMode::StretchToInterval;
    bool useBoxCollider = false;
    int partitionCountInBox = 10;  // cross-sections of a boxed piece, at least 2
    // With useBoxCollider: 0, the collider is the mesh collider; 1 or -1, a chain collider along
    // the boxes' +z or -z side (to the left or the right of the way the path runs), facing
    // away from the pieces.
    int colliderEdge = 0;
    std::string bakedMesh;         // the kept build's packaged meshes; empty: none
    std::string bakedColliderMesh;
    int seed = 1;                  // of the stream the pieces are drawn from

    // Builds the tiling now from the path and hands it over (the content tool's call; in play,
    // Update's when a rebuild is pending and `updateInPlayMode` is on).
    void Rebuild();
    // What the last rebuild made (or what was loaded from `bakedMesh`); nullptr before.
    const std::shared_ptr<engine::Mesh>& BuiltMesh() const { return _builtMesh; }
    const std::shared_ptr<engine::Mesh>& ColliderMesh() const { return _colliderMesh; }
    const std::vector<int>& RandomSourceMeshList() const { return _randomSourceMeshList; }
    const Spline& GetSpline() const { return _spline; }
    // The chain collider's points as the last build gives them (colliderEdge), in order.
    std::vector<Vec3> ChainPoints() const;
    float Delta() const { return _sw.Delta(); }
    // The last build as the packaged meshes keep it (MeshResource.h).
    nlohmann::json BakedMeshJson() const;
    nlohmann::json BakedColliderJson() const;

    // The boxed version of a source mesh: `partitions` cross-sections, evenly spaced from the
    // mesh's smallest to its largest x, each the rectangle of half extents (halfY, halfZ)
    // round the centre of the mesh's bounds, joined by their four sides and closed at both ends.
    static std::shared_ptr<engine::Mesh> CalculateMeshBoarder(const engine::Mesh& mesh, int partitions, float halfY,
                                                              float halfZ);

    static void Describe();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsureComponents();
    void BendMeshes(const std::vector<std::shared_ptr<engine::Mesh>>& sources,
                    std::vector<std::shared_ptr<engine::Mesh>>& results);
    static std::shared_ptr<engine::Mesh> Merge(const std::vector<std::shared_ptr<engine::Mesh>>& pieces);
    void HandOver();
    bool LoadBaked();

    bool _toUpdate = false;
    engine::Ref<PathCreator> _pathCreator;
    engine::ListenerId _pathListener = 0;
    engine::Ref<engine::MeshFilter> _meshFilter;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<engine::MeshCollider> _meshCollider;
    engine::Ref<engine::ChainCollider> _chainCollider;
    engine::Ref<MeshBenderExt> _meshBenderExt;
    Spline _spline;
    Vec3 _maxSizeMesh{0, 0, 0};
    std::vector<MeshInfo> _sourceMeshList;
    std::vector<int> _randomSourceMeshList;
    std::vector<std::shared_ptr<engine::Mesh>> _bendedMeshList;
    std::shared_ptr<engine::Mesh> _builtMesh;
    std::shared_ptr<engine::Mesh> _colliderMesh;
    StopwatchHelper _sw;
};

}  // namespace geometry
