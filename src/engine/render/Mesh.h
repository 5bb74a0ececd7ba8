#pragma once
// Mesh: vertices with normals and texture coordinates, and triangle indices (quads are stored
// as two triangles). Built procedurally for the game's shapes or from vertex lists the game
// computes (grab rings, the trajectory strip, bent borders).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// The shapes a mesh filter can make without a vertex list. Sizes are full extents. Figure is the
// hockey player and BossFigure the boss, a bulky masked goalkeeper (FigureMesh.h), each filling
// its size exactly as a capsule of that size would; Key, Cup and Coin are the pickups and the
// boss's prize (PropMeshes.h), fitted to their size the same way.
enum class MeshKind : std::int32_t {
    None = 0,
    Box = 1,
    Sphere = 2,
    Cylinder = 3,
    Capsule = 4,
    Plane = 5,
    Quad = 6,
    Custom = 7,
    Figure = 8,
    Key = 9,
    Cup = 10,
    Coin = 11,
    BossFigure = 12
};

class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // triangles
    // A closed solid with outward normals (the box, ball, cylinder and capsule primitives):
    // seen through, only its near side is drawn.
    bool closed = false;

    // Recomputes Bounds() from the vertices (zero box for an empty mesh).
    void RecalculateBounds();
    // Smooth normals from the triangles, pointing to the side their corners wind clockwise
    // round (the front face in our left-handed world).
    void RecalculateNormals();
    const Bounds& LocalBounds() const { return _bounds; }
    // Quads (four indices each, in order) become two triangles.
    void SetQuads(const std::vector<std::uint32_t>& quads);
    void Clear();
    std::uint64_t Version() const { return _version; }  // changes with every rebuild, for GPU uploads
    void Touch() { ++_version; }

    // Primitives centred on the origin; `size` is the full extent on each axis.
    static std::shared_ptr<Mesh> Box(const Vec3& size);
    static std::shared_ptr<Mesh> Sphere(float diameter, int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(float diameter, float height, int segments = 24);  // along y
    static std::shared_ptr<Mesh> Capsule(float diameter, float height, int segments = 16);   // along y
    static std::shared_ptr<Mesh> Plane(const Vec2& size);  // on x-z, facing +y
    static std::shared_ptr<Mesh> Quad(const Vec2& size);   // on x-y, facing -z
    // A surface of revolution about y from a profile of (radius, height) points; a point given
    // twice makes a hard edge there.
    static std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int segments);
    static std::shared_ptr<Mesh> Make(MeshKind kind, const Vec3& size);
    // One mesh per shape and size for the whole program, so every coin or board of a size draws
    // in one batch. Shared: a caller that wants to change a shape builds its own with Make.
    // Kinds without a shape (None, Custom) get a new empty mesh each time.
    static std::shared_ptr<Mesh> SharedPrimitive(MeshKind kind, const Vec3& size);

private:
    Bounds _bounds;
    std::uint64_t _version = 1;
};

}  // namespace engine
